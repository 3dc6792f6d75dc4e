#!/usr/bin/env bash
# Installs what the Windows binaries need beyond scripts/setup.sh: the IDL
# compiler widl, the system IDL files and stdole2.tlb it compiles the type
# libraries against, and Wine to run and test the binaries here.
# Idempotent; runs as root (or through sudo).
set -euo pipefail

bash "$(dirname "$0")/setup.sh"
bash "$(dirname "$0")/install-debian-packages.sh" mingw-w64-tools libwine-dev wine64
