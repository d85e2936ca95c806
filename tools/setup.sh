#!/usr/bin/env bash
# Installs the Debian packages that a make goal needs, only when one is missing. As a user who is
# not root it prints the one install line to run and stops.
#
#   tools/setup.sh run     building and running the program: make build, make run
#   tools/setup.sh check   that, and the Linux tests in build/: make check, make screenshot
#   tools/setup.sh test    everything: the sanitizer build, fuzzing, the Windows build and its
#                          tests under Wine, the Windows package, the benchmark: make test (the
#                          default)
# The Makefile picks the group of the widest goal it was asked for.
set -euo pipefail

group=${1:-test}

# Building and running. The configure step (CMakeLists.txt) requires Qt 6 (Core, Gui, Widgets,
# Test; Qt's own CMake files require OpenGL's headers) and GoogleTest, also for `make run`: the
# tests are part of the one build. qt6-base-dev brings the Qt platform plugins, without which no
# window opens.
run=(
  cmake make g++
  qt6-base-dev libgl-dev
  libgtest-dev
  # xdg-open and xdg-email: the listing and the mail hand-off
  xdg-utils
  # the fonts the lists and the listing fall back to
  fonts-dejavu-core fonts-liberation
  # the toolkit's own texts in Slovak: the folder chooser of the menu start
  qt6-translations-l10n
)

# The Linux tests.
check=(
  # the X display of the smoke and sudden-end tests (tests/support/x_session.sh), its window
  # manager, keys and clicks (xdotool), xprop and xwininfo (x11-utils), screenshots (import)
  xvfb xauth openbox xdotool x11-utils imagemagick
  # the listing in the word processor: soffice; pdfinfo, pdftotext and pdftoppm
  libreoffice-writer-nogui poppler-utils
  # the icon test renders the drawings (rsvg-convert); the package test validates the desktop
  # entry (desktop-file-validate)
  librsvg2-bin desktop-file-utils
  # the package test reads the race header's file type as the desktop does: update-mime-database
  # (shared-mime-info) and gio (libglib2.0-bin)
  shared-mime-info libglib2.0-bin
  # the package test checks the package as Debian and the software centres do: lintian,
  # appstreamcli (appstream), and the font packages' faces with fc-scan (fontconfig)
  lintian appstream fontconfig
)

# Everything else `make test` runs, and the developer's tools.
test=(
  # the fuzz build: clang with libFuzzer and the sanitizers' runtimes
  clang-14 libclang-rt-14-dev
  # the Windows build (GoogleTest from its sources, built with MinGW-w64), its tests under Wine,
  # its package (makensis) and the package's test (python3, which the Windows configure step
  # requires)
  g++-mingw-w64-x86-64 googletest wine wine64 nsis python3
  # the benchmark (make bench), built where Google Benchmark is installed
  libbenchmark-dev
  # torvena-code-tables, which writes the code tables from the system's ICU
  libicu-dev
  # developer's tools that no build or test here uses: GoogleMock, valgrind (a look at a failure
  # by hand), pkg-config
  libgmock-dev valgrind pkg-config
)

case $group in
  run) packages=("${run[@]}") ;;
  check) packages=("${run[@]}" "${check[@]}") ;;
  test) packages=("${run[@]}" "${check[@]}" "${test[@]}") ;;
  *)
    echo "usage: tools/setup.sh [run|check|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Torvena needs these Debian packages, which are not installed. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
