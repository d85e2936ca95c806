#!/usr/bin/env bash
# Runs inside a fresh X display (xvfb-run): starts a window manager and the program in a race
# folder, waits for its window, takes a screenshot, closes the window with Alt+F4 and waits for
# the program to end.
# Usage: run_in_x.sh PROGRAM FOLDER SCREENSHOT
set -euo pipefail
program=$1 folder=$2 screenshot=$3

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# Wait until the window manager has taken the display over.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

(cd "$folder" && exec "$program") &
app=$!

wid=$(timeout 20 xdotool search --sync --name '^   Torvena  1\.5$' | head -n 1)
[[ -n "$wid" ]] || { echo "no window titled '   Torvena  1.5'" >&2; exit 1; }

# The entries file appears at the window's first activation.
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
for _ in $(seq 200); do
  [[ -f "$folder/odd_torvena.dat" ]] && break
  sleep 0.05
done
[[ -f "$folder/odd_torvena.dat" ]] || { echo "the window was never activated" >&2; exit 1; }
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 0.5
mkdir -p "$(dirname "$screenshot")"
import -frame -window "$wid" "$screenshot"

xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
for _ in $(seq 200); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$app" 2>/dev/null; then
  echo "the program did not end after Alt+F4" >&2
  kill "$app"
  exit 1
fi
wait "$app"
