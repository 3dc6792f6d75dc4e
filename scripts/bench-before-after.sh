#!/usr/bin/env bash
# Before/after figures of the property benchmarks from one run: the benchmark
# programs of an earlier build (BEFORE, e.g. a build of the commit before a
# change) and of build/ run in turn, ROUNDS times, so both see the same load.
# Prints per benchmark the median over all rounds' medians and the least time
# of each, with the counters (EOS evaluations) of the last round, and the load.
#   bash scripts/bench-before-after.sh BEFORE-BUILD-DIR [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
before=${1:?usage: bench-before-after.sh BEFORE-BUILD-DIR [ROUNDS]}
rounds=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  for side in before after; do
    dir=$([ "$side" = before ] && echo "$before" || echo build)
    for program in proplib_bench props_bench; do
      [ -x "$dir/stage/bin/$program" ] || continue
      "$dir/stage/bin/$program" --benchmark_repetitions=5 --benchmark_out_format=json \
        --benchmark_out="$out/$side-$program-$round.json" >/dev/null 2>&1
    done
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" <<'EOF'
import glob, json, os, statistics, sys
folder = sys.argv[1]
runs = {}  # (side, name) -> list of times (us), counters
for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
    side = os.path.basename(path).split("-")[0]
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b["run_name"].split("/repeats")[0]
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
        entry = runs.setdefault((side, name), {"times": [], "counters": {}})
        entry["times"].append(b["cpu_time"] * scale)
        entry["counters"] = {k: v for k, v in b.items() if k in ("EOS", "EOS/point")}
names = sorted({n for _, n in runs}, key=lambda n: (not n.startswith("Engine"), n))
print(f"{'benchmark':28} {'before median':>13} {'after median':>12} {'ratio':>6} {'before least':>12} "
      f"{'after least':>11}  EOS before -> after")
for n in names:
    b, a = runs.get(("before", n)), runs.get(("after", n))
    if not b or not a:
        continue
    bm, am = statistics.median(b["times"]), statistics.median(a["times"])
    eos = " -> ".join(f"{c['EOS'] if 'EOS' in c else c.get('EOS/point', '')}" for c in (b["counters"], a["counters"]))
    print(f"{n:28} {bm:11.2f}us {am:10.2f}us {am / bm:6.2f} {min(b['times']):10.2f}us {min(a['times']):9.2f}us  {eos}")
EOF
