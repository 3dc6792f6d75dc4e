#!/usr/bin/env bash
# Builds the libFuzzer programs of fuzz/ with clang (build-fuzz/) and runs each
# for SECONDS (default 60), all at once, each from a scratch copy of its seed
# corpus and crash fixtures. A crash, leak or timeout is kept as
# build-fuzz/crashes/TARGET/crash-... and makes the script fail: copy it into
# fuzz/crashes/TARGET/ with a name saying what it shows once it is fixed.
#   bash scripts/fuzz.sh            # the short run of CI
#   bash scripts/fuzz.sh 3600 4     # an hour each, four jobs per target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${2:-1}"
targets=(case_parser problem_reader registry_reader session_request argument_conversion)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
  -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzzer}"

work=build-fuzz/runs
rm -rf "$work"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/tmp" build-fuzz/crashes/$t
  cp fuzz/corpus/$t/* "$work/$t/corpus/"
  [ -d fuzz/crashes/$t ] && cp fuzz/crashes/$t/* "$work/$t/corpus/" 2>/dev/null || true
  # The targets write the error log and run files of a session into TMPDIR.
  parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
  ( cd "$work/$t" && TMPDIR="$PWD/tmp" ASAN_OPTIONS=detect_leaks=1 \
      "../../fuzz/${t}_fuzzer" corpus -max_total_time="$seconds" "${parallel[@]}" \
      -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="../../crashes/$t/" >log.txt 2>&1 ) &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
done
for t in "${targets[@]}"; do
  # With several jobs each writes its own log (and log.txt repeats them).
  logs=("$work/$t"/fuzz-*.log)
  [ -e "${logs[0]}" ] || logs=("$work/$t/log.txt")
  runs=$(grep -h "stat::number_of_executed_units" "${logs[@]}" | awk '{s += $2} END {print s + 0}')
  found=$(find build-fuzz/crashes/$t -type f | wc -l)
  echo "fuzz: $t: $runs inputs in ${seconds}s, $found crash(es)"
  [ "$found" -eq 0 ] && continue
  failed=1
  # What it found, so a run whose folder is gone (CI) still shows the input.
  for file in build-fuzz/crashes/$t/*; do
    echo "fuzz: $t: $file ($(wc -c <"$file") bytes): $(od -An -c -w64 -N256 "$file" | tr -s ' ' | head -4 | tr '\n' ' ')"
  done
  grep -h -A12 -m1 "ERROR: \|SUMMARY: \|==ERROR" "${logs[@]}" | head -30 || true
done
exit "$failed"
