#!/usr/bin/env bash
# Builds the Debian package from the build tree into a scratch folder and checks what apt and the
# desktop will see: the control fields, the declared dependencies against the libraries the
# programs link and the faces the window is laid out with, the exact file list, the programs'
# hardening, what lintian, appstreamcli and desktop-file-validate say, and the unpacked desktop
# entry, AppStream metadata, icons and programs.
#
#   deb_test.sh BUILD/CPackConfig.cmake VERSION
set -uo pipefail
config=$1
version=$2
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cpack --config "$config" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$scratch/out/torvena_${version}_${arch}.deb
if [[ ! -f $deb ]]; then
  echo "FAIL: no torvena_${version}_${arch}.deb; cpack made: $(ls "$scratch/out")" >&2
  exit 1
fi

# --- control fields -------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == torvena ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', the project's is $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Maintainer) =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>\ ]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[[ -n $(field Section) ]] || fail "no Section"
description=$(field Description)
summary=$(head -n 1 <<<"$description")
[[ -n $summary && ${#summary} -le 80 ]] || fail "the Description's summary line '$summary' is empty or too long"
(( $(wc -l <<<"$description") >= 3 )) || fail "the Description has no long description"
grep -q '^[[:space:]]*;' <<<"$description" && fail "a line of the Description begins with ';': a CMake list was joined into it"

# --- dependencies ---------------------------------------------------------------------------
depends=$(field Depends)
# Every name, in any alternative, without its version.
mapfile -t names < <(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$')
declared=" ${names[*]} "
for name in "${names[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null)
  [[ $status == "install ok installed" ]] || fail "Depends names '$name', which is no package installed here"
done
# What no library link shows: the window needs a platform plugin, the listing and the mail
# hand-off need xdg-open and xdg-email.
for name in qt6-qpa-plugins xdg-utils; do
  [[ $declared == *" $name "* ]] || fail "Depends lacks $name"
done
[[ $declared == *" fonts-"* ]] || fail "Depends names no font package"
# The faces the window's layout is measured with, the first ones src/qt/fonts.cpp asks for: the
# form's captions in Liberation Sans, the lists' and the grid's lines in Liberation Mono. Whichever
# font package of the Depends field apt picks, it holds both; an alternative with other faces
# (DejaVu) would let apt pick a face with which captions are cut.
layout_faces=("Liberation Sans" "Liberation Mono")
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
  [[ $group == *fonts-* ]] || continue
  IFS='|' read -ra alternatives <<<"$group"
  for alternative in "${alternatives[@]}"; do
    name=$(sed 's/(.*)//; s/[[:space:]]//g' <<<"$alternative")
    families=$(dpkg -L "$name" 2>/dev/null | grep -E '\.(ttf|otf)$' | xargs -r fc-scan --format '%{family[0]}\n' | sort -u)
    for face in "${layout_faces[@]}"; do
      grep -qxF "$face" <<<"$families" || fail "Depends lets apt pick $name for the fonts, which has no $face, the face the layout is measured with"
    done
  done
done

if ! dpkg -x "$deb" "$scratch/root"; then
  echo "FAIL: dpkg -x could not unpack the package" >&2
  exit 1
fi

# Every library a program links comes from a package the Depends field names.
owner_of() {
  local path=$1 candidate
  for candidate in "$path" "/usr$path" "$(realpath -e "$path" 2>/dev/null)"; do
    [[ -n $candidate ]] || continue
    dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 && return
  done
}
for program in "$scratch"/root/usr/bin/*; do
  name=$(basename "$program")
  readelf -S "$program" | grep -q '\.debug_info' && fail "$name carries debug information; the package strips its programs"
  while read -r lib; do
    path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib { print $3 }')
    if [[ -z $path || ! -e $path ]]; then
      fail "$name needs $lib, which is not found here"
      continue
    fi
    package=$(owner_of "$path")
    if [[ -z $package ]]; then
      fail "$name needs $lib ($path), which no package owns"
    elif [[ $declared != *" $package "* ]]; then
      fail "$name needs $lib from $package, which Depends does not name"
    fi
  done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done

# --- the file list --------------------------------------------------------------------------
expected=(
  ./usr/bin/torvena
  ./usr/bin/torvena-data
  ./usr/share/applications/torvena.desktop
  ./usr/share/doc/torvena/README.md
  ./usr/share/doc/torvena/torvena-data.md
  ./usr/share/mime/packages/torvena.xml
  ./usr/share/doc/torvena/copyright
  ./usr/share/doc/torvena/changelog.gz
  ./usr/share/man/man1/torvena.1.gz
  ./usr/share/man/man1/torvena-data.1.gz
  ./usr/share/metainfo/example.c_seed_67a1e059.torvena.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/torvena.svg
)
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/torvena.png")
done
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [[ $actual != "$wanted" ]]; then
  fail "the package's files differ from the expected list:"
  diff <(echo "$wanted") <(echo "$actual") | sed 's/^/    /' >&2
fi
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ && $2 != "root/root" { print $6 }' | grep -q . && fail "files not owned by root/root"
for program in torvena torvena-data; do
  [[ -x $scratch/root/usr/bin/$program ]] || fail "usr/bin/$program is not executable"
done

# --- hardening ------------------------------------------------------------------------------
# Each program as Debian builds its own: position-independent, its relocations read-only after
# every symbol is bound at the start (RELRO, BIND_NOW), the stack protector and the checked
# functions of the C library (_FORTIFY_SOURCE).
for program in "$scratch"/root/usr/bin/*; do
  name=$(basename "$program")
  readelf -hW "$program" | grep -q 'Type: *DYN' || fail "$name is not a position-independent executable"
  readelf -lW "$program" | grep -q GNU_RELRO || fail "$name has no RELRO segment"
  readelf -dW "$program" | grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' || fail "$name is not linked with BIND_NOW (-z now)"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name is built without the stack protector"
  grep -qE '__[a-z0-9_]+_chk@' <<<"$symbols" || fail "$name calls none of the C library's checked functions (_FORTIFY_SOURCE)"
done

# --- lintian ----------------------------------------------------------------------------------
# No error and no warning.
lintian_output=$(lintian --fail-on none --display-info "$deb" 2>"$scratch/lintian.err") ||
  fail "lintian did not run: $(cat "$scratch/lintian.err")"
while read -r line; do
  [[ $line =~ ^[EW]:\ torvena[^:]*:\ ([^ ]+)(\ (.*))?$ ]] || continue
  fail "lintian: $line"
done <<<"$lintian_output"
grep -q '^[EWI]: ' <<<"$lintian_output" || [[ -z $lintian_output ]] ||
  fail "lintian's report is not in the form this test reads: $lintian_output"

# --- what the desktop reads -----------------------------------------------------------------
# The copyright file in Debian's machine-readable form, with LICENSE's notice and terms.
copyright=$scratch/root/usr/share/doc/torvena/copyright
if [[ -f $copyright ]]; then
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
  notice=$(sed -n 's/^Copyright (c) //p' "$sources/LICENSE")
  grep -qxF "Copyright: $notice" "$copyright" || fail "the copyright file lacks LICENSE's notice '$notice'"
  # The text after the last "License: Expat", the stand-alone licence paragraph.
  terms=$(awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' "$copyright" |
    sed 's/^ //; s/^\.$//')
  [[ $terms == "$(sed -n '/^Permission is hereby granted/,$p' "$sources/LICENSE")" ]] ||
    fail "the copyright file's licence differs from LICENSE's terms"
fi
# The changelog: this version first, gzipped without a time stamp.
changelog=$scratch/root/usr/share/doc/torvena/changelog.gz
if [[ -f $changelog ]]; then
  [[ $(zcat "$changelog" | head -n 1) == "torvena ($version) "* ]] || fail "the changelog does not begin with version $version"
  [[ $(od -An -tu1 -j4 -N4 "$changelog" | tr -d ' \n') == 0000 ]] || fail "the changelog is not gzipped without a time stamp (gzip -9n)"
fi

# The manual page: man reads it without a warning, and it names every form of the command line
# that the usage text names.
page=$scratch/root/usr/share/man/man1/torvena.1.gz
if [[ -f $page ]]; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man warns of torvena(1): $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b)
  for form in 'torvena --choose-folder' 'torvena --help' 'EXIT STATUS' 'odd_torvena.dat' 'torvena.ini'; do
    grep -qF -- "$form" <<<"$text" || fail "torvena(1) does not mention '$form'"
  done
  gzip -l "$page" >/dev/null 2>&1 && [[ $(od -An -tu1 -j4 -N4 "$page" | tr -d ' \n') == 0000 ]] ||
    fail "torvena(1) is not gzipped without a time stamp (gzip -9n)"
fi

# torvena-data(1) the same way: every command and option of its usage, and its exit statuses.
page=$scratch/root/usr/share/man/man1/torvena-data.1.gz
if [[ -f $page ]]; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man warns of torvena-data(1): $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b)
  for form in 'torvena-data dump' 'torvena-data check' 'torvena-data sample' '--from' '--print-sample' \
    '--csv[=FORM]' 'excel' 'plain' '--kind KIND' '--help' '--version' 'EXIT STATUS' 'EXAMPLES'; do
    grep -qF -- "$form" <<<"$text" || fail "torvena-data(1) does not mention '$form'"
  done
  gzip -l "$page" >/dev/null 2>&1 && [[ $(od -An -tu1 -j4 -N4 "$page" | tr -d ' \n') == 0000 ]] ||
    fail "torvena-data(1) is not gzipped without a time stamp (gzip -9n)"
fi

entry=$scratch/root/usr/share/applications/torvena.desktop
if [[ -f $entry ]]; then
  # Not even a hint: the categories are the menu's own, each with what it needs beside it.
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  [[ -z $report ]] || fail "desktop-file-validate: $report"
  value() { sed -n "s/^$1=//p" "$entry"; }
  [[ $(value Name) == Torvena ]] || fail "the entry's Name is '$(value Name)'"
  [[ -n $(value Comment) && -n $(value 'Comment\[sk\]') ]] || fail "the entry lacks its English or Slovak Comment"
  # The class the program's window names itself by: the desktop matches the window with the entry.
  [[ $(value StartupWMClass) == torvena ]] || fail "the entry's StartupWMClass is '$(value StartupWMClass)', not the window's class torvena"
  # The file manager hands the entry the race header it opens it with.
  # From the menu, without a file, the program asks for the race folder.
  [[ $(value Exec) == "torvena --choose-folder %f" ]] || fail "the entry's Exec is '$(value Exec)', not 'torvena --choose-folder %f'"
  [[ $(value MimeType) == "application/x-torvena-race;" ]] || fail "the entry's MimeType is '$(value MimeType)'"
  exec_program=$(value Exec | cut -d' ' -f1)
  [[ -x $scratch/root/usr/bin/$exec_program ]] || fail "Exec=$exec_program is not a program of the package"
  icon=$(value Icon)
  [[ -f $scratch/root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "Icon=$icon has no scalable icon"
fi
# The AppStream metadata: valid, offline (its screenshot's address is not fetched), for the
# desktop entry of the package and the version of the package.
metainfo=$(find "$scratch/root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | head -n 1)
if [[ -n $metainfo ]]; then
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
  report=$(appstreamcli validate-tree --no-net "$scratch/root" 2>&1) || fail "appstreamcli validate-tree: $report"
  id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$metainfo")
  [[ $(basename "$metainfo") == "$id.metainfo.xml" ]] || fail "the metainfo of '$id' is named $(basename "$metainfo")"
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [[ -n $launchable && -f $scratch/root/usr/share/applications/$launchable ]] ||
    fail "the metainfo launches '$launchable', which is no desktop entry of the package"
  grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"" "$metainfo" ||
    fail "the metainfo has no release $version with a date"
  release_date=$(sed -n "s|.*<release version=\"$version\" date=\"\([0-9-]*\)\".*|\1|p" "$metainfo")
  if [[ -f $changelog ]]; then
    changed=$(date -u -d "$(zcat "$changelog" | sed -n 's/^ -- .*>  //p' | head -n 1)" +%F)
    [[ $changed == "$release_date" ]] || fail "the changelog dates $version $changed, the metainfo $release_date"
  fi
  grep -q '<image[^>]*>https://[^<]*/docs/entry-editing.png</image>' "$metainfo" ||
    fail "the metainfo's screenshot is not the entry editing picture of the repository"
  for tag in summary description categories 'content_rating type="oars-1.1"' 'project_license>MIT' 'metadata_license>MIT'; do
    grep -q "<$tag" "$metainfo" || fail "the metainfo lacks <$tag"
  done
fi
# The race header's type, in a MIME database of the test's own: vd00.dat in any letter case is
# of it, and so is nothing else.
types=$scratch/root/usr/share/mime/packages/torvena.xml
if [[ -f $types ]]; then
  mkdir -p "$scratch/mime/mime/packages" "$scratch/names"
  cp "$types" "$scratch/mime/mime/packages/"
  cp /usr/share/mime/packages/freedesktop.org.xml "$scratch/mime/mime/packages/"
  update-mime-database "$scratch/mime/mime" >/dev/null 2>&1 || fail "update-mime-database refuses the race header's type"
  for name in vd00.dat VD00.DAT Vd00.Dat vd01.dat vd00.dat.bak; do
    printf 'x' > "$scratch/names/$name"
    type=$(XDG_DATA_HOME="$scratch/mime" XDG_DATA_DIRS="$scratch/mime" gio info -a standard::content-type "$scratch/names/$name" 2>/dev/null |
      sed -n 's/^ *standard::content-type: //p')
    case $name in
      vd00.dat | VD00.DAT | Vd00.Dat) want=application/x-torvena-race ;;
      *) want=other ;;
    esac
    if [[ $want == other ]]; then
      [[ $type != application/x-torvena-race ]] || fail "$name is taken for the race header"
    else
      [[ $type == "$want" ]] || fail "$name is of the type '$type', not $want"
    fi
  done
fi
# Each PNG is as large as the folder it is installed in says (width and height from its header).
for size in "${sizes[@]}"; do
  png=$scratch/root/usr/share/icons/hicolor/${size}x${size}/apps/torvena.png
  [[ -f $png ]] || continue
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(( (w3 << 24) | (w2 << 16) | (w1 << 8) | w0 ))
  h=$(( (h3 << 24) | (h2 << 16) | (h1 << 8) | h0 ))
  [[ $w == "$size" && $h == "$size" ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done

# --- the unpacked companion runs ------------------------------------------------------------
data=$scratch/root/usr/bin/torvena-data
if [[ -x $data ]]; then
  "$data" sample "$scratch/race" >/dev/null || fail "the packaged torvena-data cannot write the sample"
  "$data" check "$scratch/race" >/dev/null || fail "the packaged torvena-data finds errors in the sample"
fi

# --- the file manager opens a race ------------------------------------------------------------
# As a desktop opens a double-clicked file: xdg-open on GNOME hands it to gio, which takes the race
# header's type from the package's MIME database and the entry that takes that type from the
# package's applications. Torvena, started in another folder, then works in the race's folder.
program=$scratch/root/usr/bin/torvena
if [[ -x $program && -f $scratch/race/vd00.dat && -d $scratch/mime/mime ]]; then
  if ! (
    source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
    x_session_start || exit 1
    update-desktop-database "$scratch/root/usr/share/applications" 2>/dev/null
    mkdir -p "$scratch/started-in"
    cd "$scratch/started-in"
    mv "$scratch/race/vd00.dat" "$scratch/race/VD00.DAT"
    XDG_DATA_DIRS="$scratch/mime:$scratch/root/usr/share" XDG_CURRENT_DESKTOP=GNOME PATH="$scratch/root/usr/bin:$PATH" \
      xdg-open "$scratch/race/VD00.DAT" >"$scratch/xdg-open.log" 2>&1 || { echo "xdg-open failed: $(cat "$scratch/xdg-open.log")"; exit 1; }
    opened=
    for _ in $(seq 400); do
      [[ -f $scratch/race/odd_torvena.dat ]] && { opened=1; break; }
      sleep 0.05
    done
    # The window's process, which gio started for the test, ends with the test.
    for _ in $(seq 100); do
      pid=$(xdotool search --name '^   Torvena  1\.5$' getwindowpid 2>/dev/null | head -n 1)
      [[ -n $pid ]] && break
      sleep 0.05
    done
    [[ -n ${pid:-} ]] && kill "$pid"
    [[ -n $opened ]] || { echo "the race header opened through xdg-open did not start Torvena in its folder"; exit 1; }
    [[ -z $(ls -A "$scratch/started-in") ]] || { echo "written where xdg-open was run: $(ls -A "$scratch/started-in")"; exit 1; }
  ) >"$scratch/open.log" 2>&1; then
    fail "$(cat "$scratch/open.log")"
  fi
fi

if (( failures > 0 )); then
  echo "$failures check(s) failed for $(basename "$deb")" >&2
  exit 1
fi
echo "$(basename "$deb"): control data, dependencies, files, desktop entry and icons as expected"
