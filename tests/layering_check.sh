#!/usr/bin/env bash
# Every #include of src/ keeps to its folder's rule (cmake/layering.cmake writes the rules, from
# what each folder's libraries link, into <build>/layering.txt):
#   - a project header only from the folder itself or from a folder that its libraries link;
#   - the core: only the C++ standard library besides (no Qt, no Windows, no POSIX header);
#   - qt/ nothing of Windows, win32/ and posix/ nothing of Qt.
# The skin of the other system is not part of this build; it keeps the same rule against the core
# and may include nothing of the skin of this one.
# Usage: layering_check.sh SOURCE_DIR LAYERING_TXT
set -euo pipefail
src=$1/src
rules=$2

declare -A kind reach
while read -r folder folder_kind folders; do
  [[ -z $folder || $folder == \#* ]] && continue
  kind[$folder]=$folder_kind
  reach[$folder]=$folders
done < "$rules"

core_folders=()
for f in "${!kind[@]}"; do [[ ${kind[$f]} == core ]] && core_folders+=("$f"); done

failed=0
complain() { echo "$1" >&2; failed=1; }
checked=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [[ -z ${kind[$folder]:-} ]]; then
    case $folder in
      win32) kind[$folder]=win32 reach[$folder]="win32 ${core_folders[*]}" ;;
      qt) kind[$folder]=qt reach[$folder]="qt posix ${core_folders[*]}" ;;
      posix) kind[$folder]=posix reach[$folder]="posix data" ;;
      *) complain "src/$folder has no rule: it makes no library this build knows"; continue ;;
    esac
  fi
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    while IFS= read -r line; do
      number=${line%%:*}
      text=${line#*:}
      where="src/$folder/$(basename "$file"):$number"
      if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([a-z0-9_]+)/ ]]; then
        from=${BASH_REMATCH[1]}
        [[ " ${reach[$folder]} " == *" $from "* ]] ||
          complain "$where includes from src/$from, which src/$folder does not link: $text"
      elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
        header=${BASH_REMATCH[1]}
        case ${kind[$folder]} in
          core) [[ $header =~ ^[a-z_]+$ ]] ||
                  complain "$where: the toolkit-free core includes a header of a toolkit or a system: $text" ;;
          posix) [[ $header =~ ^Q ]] && complain "$where: the POSIX seam includes Qt: $text" ;;
          win32) [[ $header =~ ^Q ]] && complain "$where: the Windows skin includes Qt: $text" ;;
          qt) [[ $header =~ ^(windows|commctrl|windowsx|shellapi|shlobj|objbase)\.h$ ]] &&
                complain "$where: the Qt skin includes Windows: $text" ;;
        esac
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
  done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
[[ $failed -eq 0 ]] || exit 1
echo "every include of $checked files keeps to its folder's rule (${#core_folders[@]} core folders)"
