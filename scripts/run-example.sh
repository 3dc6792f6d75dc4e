#!/usr/bin/env bash
# Builds the project, installs it into a registry file of its own under build/
# and extracts the bundled example case (or the case given) as flowsheet JSON.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QVARNEX_REGISTRY="$PWD/build/registry.reg"
build/stage/bin/qvarnex register --registry "$QVARNEX_REGISTRY" >/dev/null
build/stage/bin/qvarnex extract "${1:-examples/plant.vxw}"
