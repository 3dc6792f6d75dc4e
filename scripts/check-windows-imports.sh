#!/usr/bin/env bash
# Fails when a staged Windows module or program imports a DLL that is not part
# of the system (the GCC runtime must be linked in, see cmake/mingw-w64.cmake).
# Usage: scripts/check-windows-imports.sh STAGE-FOLDER
set -euo pipefail
stage="${1:?usage: check-windows-imports.sh STAGE-FOLDER}"
system='^(kernel32|user32|advapi32|ole32|oleaut32|shell32|shlwapi|comdlg32|msvcrt|ucrtbase|bcrypt|ws2_32|api-ms-win-.*)\.dll$'
found=0
status=0
while IFS= read -r -d '' binary; do
  found=$((found + 1))
  while read -r dll; do
    if ! [[ "${dll,,}" =~ $system ]]; then
      echo "check-windows-imports: $binary imports $dll, which Windows does not have" >&2
      status=1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$stage" -type f \( -name '*.dll' -o -name '*.exe' \) -print0)
[ "$found" -gt 0 ] || { echo "check-windows-imports: no binaries under $stage" >&2; exit 1; }
[ "$status" -eq 0 ] && echo "check-windows-imports: $found binaries import only system DLLs"
exit "$status"
