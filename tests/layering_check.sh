#!/usr/bin/env bash
# The toolkit-free core includes no Qt header, no header of the Qt side of the platform layer and
# nothing of Windows but in its one Windows seam (the file layer's Win32 functions); the Windows
# window includes no Qt.
# Usage: layering_check.sh SOURCE_DIR
set -euo pipefail
src=$1/src
core=("$src/data" "$src/sort" "$src/mail" "$src/editing" "$src/output" "$src/form"
      "$src/platform/mapi.h" "$src/platform/mapi.cpp" "$src/platform/registry.h" "$src/platform/registry.cpp"
      "$src/platform/shell.h" "$src/platform/dialogs.h" "$src/platform/code_page.h" "$src/ui/controls.h"
      "$src/ui/value_lines.h" "$src/ui/value_lines.cpp" "$src/ui/grid_cells.h" "$src/ui/sorted_lines.h" "$src/ui/sorted_lines.cpp")
qt_side='platform/(cp1250|qt_dialogs|xdg_shell|mapi_xdg_email|helper_process)\.h|ui/(list_box|string_grid|label|radio_group|button|fonts|value_list|widget_control)\.h|app/'
windows_side='windows\.h|commctrl\.h|platform/win32_|win32/'
failed=0
found=$(grep -rnE "^\s*#\s*include\s*[<\"](Q[A-Za-z]|qt|$qt_side)" "${core[@]}" || true)
if [[ -n $found ]]; then
  echo "the toolkit-free core includes the toolkit:" >&2
  echo "$found" >&2
  failed=1
fi
found=$(grep -rnE "^\s*#\s*include\s*[<\"]($windows_side)" "${core[@]}" | grep -v "^$src/data/win32_file_api\.cpp:" || true)
if [[ -n $found ]]; then
  echo "the toolkit-free core includes the Windows skin or the system's headers:" >&2
  echo "$found" >&2
  failed=1
fi
found=$(grep -rnE "^\s*#\s*include\s*[<\"](Q[A-Za-z]|qt|$qt_side|ui/(list_box|string_grid|label|radio_group|button|fonts|value_list|widget_control)\.h)" \
  "$src/win32" "$src"/platform/win32_* || true)
if [[ -n $found ]]; then
  echo "the Windows window includes the toolkit:" >&2
  echo "$found" >&2
  failed=1
fi
[[ $failed -eq 0 ]] || exit 1
echo "toolkit-free core: no Qt include in ${#core[@]} places, nothing of Windows outside its file seam; the Windows window: no Qt"
