#!/usr/bin/env bash
# Fails when a C++ source of the repository is not laid out as .clang-format says.
# With --fix, lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run -Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
git ls-files -z '*.cpp' '*.h' '*.cc' '*.hpp' | xargs -0 clang-format "${mode[@]}"
