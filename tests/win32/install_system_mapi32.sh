#!/usr/bin/env bash
# Puts the recording MAPI32.DLLs where a system's Simple MAPI lives: into the system folder of the
# Wine prefix the tests run in (a 64-bit prefix's system folder is system32), under the lower-case
# names of Wine's own files, which they replace. The program loads MAPI32.DLL from there only.
# Usage: install_system_mapi32.sh DLL...   (WINEPREFIX must name the tests' own prefix)
set -euo pipefail
if [[ -z ${WINEPREFIX:-} ]]; then
  echo "WINEPREFIX names no prefix: the tests put their MAPI32.DLL into a prefix of their own, never into ~/.wine" >&2
  exit 1
fi
system32=$WINEPREFIX/drive_c/windows/system32
if [[ ! -d $system32 ]]; then
  env -u DISPLAY wineboot -i >/dev/null 2>&1
  wineserver -w
fi
[[ -d $system32 ]] || { echo "no system folder in $WINEPREFIX" >&2; exit 1; }
for dll in "$@"; do
  name=$(basename "$dll")
  cp -f "$dll" "$system32/${name,,}"
done
