#!/usr/bin/env bash
# Fails when clang-tidy, with the checks of .clang-tidy, finds anything in a C++
# source of the native build. Uses the compile commands of build/ (made by
# scripts/build.sh, which it runs when they are missing).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || bash scripts/build.sh
# Sized deallocation is part of C++14 and later; clang leaves it off unless asked.
run-clang-tidy -p build -quiet -j "${QV_TIDY_JOBS:-$(nproc)}" \
  -extra-arg=-Wno-unknown-warning-option -extra-arg=-fsized-deallocation \
  "$PWD/(bench|client|contracts|examples|extract|pinch|platform|props|server|standins|tests|tree)/" >build/clang-tidy.log 2>&1 || {
  grep -E "(warning|error):" build/clang-tidy.log | sort -u
  echo "check-tidy: clang-tidy found the problems above (full output: build/clang-tidy.log)"
  exit 1
}
echo "check-tidy: no findings"
