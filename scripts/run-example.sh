#!/usr/bin/env bash
# Builds the project, installs it into a registry file of its own under build/
# and extracts the bundled example case (or the case given, taken from the
# caller's folder) as flowsheet JSON. Only the JSON goes to stdout, so
# `bash scripts/run-example.sh > plant.json` gives a JSON document; the build
# and the install step report on stderr.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
case_file="$(realpath -m -- "${1:-$root/examples/plant.vxw}")"
bash "$root/scripts/build.sh" >&2
export QVARNEX_REGISTRY="$root/build/registry.reg"
"$root/build/stage/bin/qvarnex" register --registry "$QVARNEX_REGISTRY" >/dev/null
"$root/build/stage/bin/qvarnex" extract "$case_file"
