#!/usr/bin/env bash
# The Windows programs load only DLLs that every Windows has: the libraries and the C++ runtime
# are linked into them.
#   system_dlls.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump=$1
shift
system="kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 imm32 version winmm setupapi ws2_32 iphlpapi msvcrt"
status=0
for program in "$@"; do
  for dll in $("$objdump" -p "$program" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z'); do
    if [[ " $system " != *" ${dll%.dll} "* ]]; then
      echo "$(basename "$program") needs $dll, which Windows does not have" >&2
      status=1
    fi
  done
done
[ "$status" -eq 0 ] && echo "only Windows' own DLLs"
exit "$status"
