#!/usr/bin/env bash
# Renders the program's icon into the PNG sizes of the icon theme: icons/torvena-SIZE.png. The
# 16-pixel picture has its own drawing, torvena-16.svg; every other size comes from torvena.svg.
# Run it after changing either drawing; the packaging tests fail while the PNGs are out of date.
set -euo pipefail
cd "$(dirname "$0")"
out=${1:-icons}
mkdir -p "$out"
for size in 16 32 48 64 128 256; do
  source=torvena.svg
  [[ $size -eq 16 ]] && source=torvena-16.svg
  rsvg-convert --width "$size" --height "$size" --format png --output "$out/torvena-$size.png" "$source"
done
