#!/usr/bin/env bash
# Starts an X display of its own in a private desktop (tests/support/x_session.sh), a window
# manager and the program in a race folder, then works like a club user with real key events:
# chooses the third club, adds athletes, gives them disciplines and deletes a row. After each action it waits (with a timeout) until the
# entries file shows that action's effect, and right after the last one it ends the program with
# SIGKILL, as a crash or a power cut would, without any chance to close a file.
# Exits 0 when every action reached the file and the program died of the signal.
# Usage: sudden_end.sh PROGRAM FOLDER
set -euo pipefail
program=$1 folder=$2
entries="$folder/odd_torvena.dat"

# Waits until the command given succeeds, for at most ten seconds.
wait_for() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $*" >&2
  return 1
}
size_is() { [[ $(stat -c %s "$entries" 2>/dev/null || echo 0) -eq $1 ]]; }
byte_is() { [[ "$(od -An -tu1 -j "$1" -N1 "$entries" | tr -d ' ')" == "$2" ]]; }
# Byte offsets in the entries file: record n starts at 76 * n; its discipline code's length byte
# is at 49, its active flag at 53.
disc_len() { echo $((76 * $1 + 49)); }
active_flag() { echo $((76 * $1 + 53)); }

source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
x_session_start
x_session_window_manager

(cd "$folder" && exec "$program") &
app=$!

wid=$(timeout 20 xdotool search --sync --name '^   Torvena  1\.5$' | head -n 1)
[[ -n "$wid" ]] || { echo "no window titled '   Torvena  1.5'" >&2; exit 1; }
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
# The first activation makes the entries file with its header record.
wait_for size_is 76 || { echo "the window was never activated" >&2; exit 1; }
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true

xdotool key Down Down Return            # choose the club ŠK Žilina (it writes nothing)
xdotool key Return                      # add Adamec Ivan: record 1
wait_for size_is 152
xdotool key Return                      # his discipline, 100 m
wait_for byte_is "$(disc_len 1)" 3
xdotool key Down Return                 # add Cibuľa Dano: record 2
wait_for size_is 228
xdotool key Down Return                 # his discipline, skok do diaľky
wait_for byte_is "$(disc_len 2)" 3
xdotool key Down Return                 # add Ďurica Ján: record 3
wait_for size_is 304
xdotool key alt+z                       # delete his row again
wait_for byte_is "$(active_flag 3)" 0
# Back into the roster with the mouse: a click on its sixth line (13-pixel lines under a one-pixel
# frame, the list at top 25), then Enter adds Šimko Pavol: record 4.
xdotool mousemove --window "$wid" 60 $((25 + 1 + 5 * 13 + 6)) click 1
xdotool key Return
wait_for size_is 380

kill -KILL "$app"
status=0
wait "$app" || status=$?
if [[ $status -ne 137 ]]; then
  echo "the program ended with status $status, not by SIGKILL" >&2
  exit 1
fi
