#!/usr/bin/env bash
# A newcomer's first hour, as CI walks it: a fresh clone of this repository;
# the README's two commands as they are written; the tree left as it was; a
# manual that points nowhere outside the repository; the README's sample case
# extracted; then every shell block of the README and of the manual in turn
# (each document in a shell of its own, set up as the README says) and every
# example of the program's help. Any command that fails fails the walk.
set -euo pipefail
source_tree="$(cd "$(dirname "$0")/.." && pwd)"
bash "$source_tree/scripts/install-debian-packages.sh" jq git >&2

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
git clone -q "$source_tree" "$work/clone"
cd "$work/clone"

fail() {
  echo "newcomer: $*" >&2
  exit 1
}

# The README's two commands, verbatim.
echo "newcomer: bash scripts/setup.sh && bash scripts/run-example.sh" >&2
bash scripts/setup.sh && bash scripts/run-example.sh > "$work/plant.json"
jq -e '.exchangers[0].name == "E1"' "$work/plant.json" > /dev/null || fail "run-example.sh did not write the flowsheet JSON"
echo "newcomer: bash scripts/setup.sh && bash scripts/test.sh" >&2
bash scripts/setup.sh && bash scripts/test.sh > "$work/test.log" || { tail -50 "$work/test.log"; fail "the tests failed"; }

# Tests and runs write into build/ and temporary folders only.
left="$(git status --porcelain --ignored | grep -v ' build/$' || true)"
[ -z "$left" ] || fail "files left in the tree: $left"

# Documents point only inside the repository, and their links lead somewhere.
documents=(README.md docs/*.md examples/README.md examples/*/README.md data/README.md)
if grep -n '/work/\|shared/' "${documents[@]}"; then fail "a document points outside the repository"; fi
for doc in "${documents[@]}"; do
  for link in $(grep -o '](\([^)#]*\))' "$doc" | sed 's/^](//; s/)$//' | grep -v '^https\?:'); do
    [ -e "$(dirname "$doc")/$link" ] || fail "$doc links to $link, which does not exist"
  done
done

# The README's environment: the staged bin/ on PATH, an absolute registry.
setup="$(grep '^export ' README.md)"
[ -n "$setup" ] || fail "the README sets up no environment"
eval "$setup"
qvarnex register > /dev/null

# The README's sample case extracts its block, without a warning.
mkdir -p build/try
awk '/^## Writing a case/ { section = 1 } section && /^```$/ { if (inside) exit; inside = 1; next } inside' README.md \
  > build/try/heater.vxw
qvarnex extract build/try/heater.vxw > "$work/heater.json" 2> "$work/heater.err" || fail "the sample case does not extract"
jq -e '.blocks[0].name == "B1"' "$work/heater.json" > /dev/null || fail "the sample case lost its block"
[ ! -s "$work/heater.err" ] || fail "the sample case warns: $(cat "$work/heater.err")"

# Every shell block of every document, in order, one shell per document
# (blocks marked `sh`; a long run a document shows goes in an unmarked block).
for doc in "${documents[@]}"; do
  commands="$(awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 } inside' "$doc")"
  # The README's two commands were run above.
  [ "$doc" != README.md ] || commands="$(echo "$commands" | grep -v 'bash scripts/setup.sh && bash scripts/')"
  [ -n "$commands" ] || continue
  echo "newcomer: the commands of $doc" >&2
  script="$work/$(echo "$doc" | tr '/' '_').sh"
  { echo "set -euo pipefail"; [ "$doc" = README.md ] || echo "$setup"; echo "$commands"; } > "$script"
  bash "$script" > "$work/out.txt" 2> "$work/err.txt" ||
    { tail -20 "$work/out.txt" >&2; cat "$work/err.txt" >&2; fail "a command of $doc failed"; }
done

# Every example of the program's help (registered anew after each, since one
# of them is `qvarnex unregister`).
for command in $(qvarnex --help | awk '/^commands:/ { on = 1; next } on && /^$/ { exit } on { print $1 }'); do
  [ "$command" != help ] && [ "$command" != completion ] || continue
  qvarnex help "$command" | awk '/^examples:/ { on = 1; next } on && /^  / { sub(/^  /, ""); print }' |
    while IFS= read -r example; do
      echo "newcomer: $example" >&2
      bash -c "set -euo pipefail; $example" > /dev/null 2> "$work/err.txt" ||
        { cat "$work/err.txt" >&2; fail "the help example of $command failed: $example"; }
      qvarnex register > /dev/null
    done
done
echo "newcomer: every documented command works"
