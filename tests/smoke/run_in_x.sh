#!/usr/bin/env bash
# Starts an X display of its own in a private desktop (tests/support/x_session.sh), a window
# manager and the program in a race folder, waits for its window, takes a screenshot, closes the
# window with Alt+F4 and waits for the program to end.
# Nothing activates the window for the program: it asks for the focus itself, and its first
# activation fills the club list and creates the entries file without any click.
# With the scenario "edit" it first works like a club user with the keyboard only: Enter chooses
# the selected club, Enter adds the selected athlete, Enter gives the entry the selected
# discipline; a second screenshot shows the window in entry editing. "bare" runs without a window
# manager: the club list takes Enter, and the athlete Enter adds reaches the entries file.
# "mail" chooses the club and hands the entries file over on both routes: Alt+E on the mailto
# route, then on "Outlook". "bare-box" runs without a window manager, with the pointer away from the
# window: Enter in the empty grid's discipline list brings a message box, Enter closes it, and the
# keys after it, Alt+Z among them, must reach the window.
# "argument" starts the program in an empty folder of its own with the race folder's vd00.dat on
# its command line: the window works in the race folder, as if started there, and nothing appears
# in the folder it was started in. "missing-folder" names a folder that does not exist: an error
# box names it, Enter closes it, the program ends with 2 and writes nothing anywhere.
# "menu" starts the program as the desktop's menu entry does (--choose-folder) in an empty folder:
# the folder chooser, no error box; Escape ends it with 0, nothing written anywhere. Then, with the
# race folder remembered from an earlier start, the chooser opens at it and Enter picks it: the
# window works there.
# Every scenario checks that the idle window does not wake up: its main thread sleeps through a
# second (a polling timer wakes it many times a second); "bare" checks the two seconds right after
# the first activation as well, and that the start kept the line font's figures in the user's cache.
# Usage: run_in_x.sh PROGRAM FOLDER SCREENSHOT_DIR [close|edit|bare|bare-box|mail|argument|missing-folder|menu]
set -euo pipefail
program=$1 folder=$2 shots=$3 scenario=${4:-close}
entries="$folder/odd_torvena.dat"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
x_session_start

# Waits until the command given succeeds, for at most ten seconds.
wait_for() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $*" >&2
  return 1
}
size_at_least() { [[ $(stat -c %s "$entries" 2>/dev/null || echo 0) -ge $1 ]]; }
byte_is() { [[ "$(od -An -tu1 -j "$1" -N1 "$entries" | tr -d ' ')" == "$2" ]]; }
program_ended() { ! kill -0 "$app" 2>/dev/null; }
# Waits until the window's picture, its frame included, holds still: two captures in a row are the
# same. The program paints what an action changed right after the action, so a settled picture
# shows it.
picture=
settled() {
  local now
  now=$(import -frame -window "$wid" rgb:- 2>/dev/null | md5sum)
  [[ $now == "$picture" ]] && return 0
  picture=$now
  return 1
}
painted() { picture= && wait_for settled; }
# The program takes the keys and clicks in the order they come, each after the one before has
# done its work, so a key that follows one whose effect cannot be seen needs no wait of its own.

# How often the program's main thread has woken up so far (each wake-up is a voluntary
# switch away from it when it sleeps again).
wake_ups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$app/task/$app/status"; }
# At most LIMIT wake-ups in SECONDS seconds (said as WHEN in the message).
sleeps_through() {
  local seconds=$1 limit=$2 when=$3 before after
  before=$(wake_ups)
  sleep "$seconds" # the span measured, not a wait for anything
  after=$(wake_ups)
  if (( after - before > limit )); then
    echo "the idle window woke up $((after - before)) times $when" >&2
    return 1
  fi
}
sleeps_through_a_second() { sleeps_through 1 3 "in a second"; }
# Right after the first activation, for two seconds: a window that looked for its frame every
# 40 ms, a frame that never comes without a window manager, would wake fifty times; one that waits
# for the window system's events sleeps, but for the few the start itself brings.
sleeps_after_the_start() { sleeps_through 2 6 "in the two seconds after its start"; }
# The start kept what it measured of the line font for the next one.
fonts_kept() {
  local kept=$XDG_CACHE_HOME/Torvena/fonts
  grep -q $'^line font .*\tsize [0-9]* ink ' "$kept" 2>/dev/null && return 0
  echo "no line font's figures kept in $kept: $(cat "$kept" 2>&1)" >&2
  return 1
}
# The window, without a frame, stands in the middle of the screen.
centred_bare() {
  local x y sw sh
  read -r x y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
  read -r sw sh < <(xwininfo -root | awk '/^  Width/ {w = $2} /^  Height/ {h = $2} END {print w, h}')
  [[ $x -eq $(((sw - 726) / 2)) && $y -eq $(((sh - 470) / 2)) ]] && return 0
  echo "the window without a frame stands at $x,$y, not in the middle of the $sw x $sh screen" >&2
  return 1
}

# What the window manager, the task bar and the desktop read: the caption stays the window's own,
# the icon name is the application title, and the window's class is the one the desktop entry
# names.
named_for_the_desktop() {
  local props title class
  props=$(xprop -id "$wid" _NET_WM_NAME _NET_WM_ICON_NAME WM_CLASS)
  title=torvena # the application title of the program file "torvena"
  class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "${BASH_SOURCE[0]}")/../../packaging/torvena.desktop")
  local ok=1
  grep -qxF '_NET_WM_NAME(UTF8_STRING) = "   Torvena  1.5"' <<< "$props" || ok=
  grep -qxF "_NET_WM_ICON_NAME(UTF8_STRING) = \"$title\"" <<< "$props" || ok=
  [[ -n $class ]] && grep -qE "^WM_CLASS\(STRING\) = \"[^\"]*\", \"$class\"\$" <<< "$props" || ok=
  [[ -n $ok ]] && return 0
  echo "the window names itself for the desktop as: $props (expected the icon name '$title' and the class '$class')" >&2
  return 1
}

[[ $scenario == bare* ]] || x_session_window_manager

start=$folder
case $scenario in
  argument | missing-folder)
    start=$(mktemp -d "$PRIVATE_DESKTOP/start.XXXXXX")
    name="$folder/vd00.dat"
    [[ $scenario == missing-folder ]] && name="$folder/chýba, \\ \"priečinok\""
    (cd "$start" && exec "$program" "$name") &
    ;;
  menu) start=$(mktemp -d "$PRIVATE_DESKTOP/start.XXXXXX") ;;
  *) (cd "$folder" && exec "$program") & ;;
esac
app=$!
nothing_in_start() {
  [[ $start == "$folder" || -z $(ls -A "$start") ]] && return 0
  echo "written in the folder the program was started in: $(ls -A "$start")" >&2
  return 1
}
# After `what` (the words for the step that should have ended it): the program has ended with
# status `want`, and wrote nothing where it was started.
ends_with() {
  local want=$1 what=$2 status=0
  wait_for program_ended || { echo "the program did not end after $what" >&2; kill "$app"; return 1; }
  wait "$app" || status=$?
  [[ $status == "$want" ]] || { echo "the program ended with $status after $what" >&2; return 1; }
  nothing_in_start
}

if [[ $scenario == missing-folder ]]; then
  box=$(timeout 20 xdotool search --sync --name '^torvena$' | head -n 1)
  [[ -n "$box" ]] || { echo "no error box titled 'torvena'" >&2; exit 1; }
  mkdir -p "$shots"
  import -window root "$shots/missing-folder.png"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool key Return
  ends_with 2 "its box" || exit 1
  [[ ! -e $entries ]] || { echo "an entries file was written" >&2; exit 1; }
  exit 0
fi

if [[ $scenario == menu ]]; then
  settings="$XDG_CONFIG_HOME/Torvena/torvena.ini"
  # The chooser, the one window titled for the program; looked for again and again (see below).
  chooser_shown() {
    chooser=$(xdotool search --onlyvisible --name '^Vyberte priečinok pretekov$' 2>/dev/null | head -n 1 || true)
    [[ -n $chooser ]] && [[ -z $(xdotool search --onlyvisible --name '^torvena$' 2>/dev/null || true) ]]
  }
  from_menu() {
    (cd "$start" && exec "$program" --choose-folder) &
    app=$!
    wait_for chooser_shown || { echo "no folder chooser, or an error box beside it" >&2; return 1; }
    xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || true
  }
  from_menu || exit 1
  mkdir -p "$shots"
  import -window root "$shots/menu-chooser.png"
  xdotool key Escape
  ends_with 0 "Escape in the chooser" || exit 1
  [[ ! -e $entries && ! -e $settings ]] || { echo "the cancelled start wrote $entries or $settings" >&2; exit 1; }

  mkdir -p "$(dirname "$settings")"
  printf '[General]\nraceFolders=%s, /tmp/an earlier race\n' "$folder" > "$settings"
  from_menu || exit 1
  xdotool key Return                     # the folder the chooser opened at
fi

# Looked for again and again rather than with --sync: a window that goes while xdotool looks at
# it (the folder chooser's, the toolkit's own helpers) ends a waiting search with an X error.
find_window() {
  wid=$(xdotool search --name '^   Torvena  1\.5$' 2>/dev/null | head -n 1 || true)
  [[ -n $wid ]]
}
wid=
for _ in $(seq 400); do
  find_window && break
  sleep 0.05
done
[[ -n "$wid" ]] || { echo "no window titled '   Torvena  1.5'" >&2; exit 1; }

# The entries file appears at the window's first activation, which nobody but the program asked
# for.
wait_for test -f "$entries" || { echo "the window was never activated" >&2; exit 1; }
mkdir -p "$shots"
if [[ $scenario == menu ]]; then
  nothing_in_start || exit 1
  grep -qxF "raceFolders=$folder, /tmp/an earlier race" "$settings" ||
    { echo "the chosen folder is not remembered first: $(cat "$settings")" >&2; exit 1; }
fi
if [[ $scenario == argument ]]; then
  nothing_in_start || exit 1
  xdotool key Return                     # choose the club
  xdotool key Return                     # add the athlete
  wait_for size_at_least 152
fi
if [[ $scenario == bare ]]; then
  sleeps_after_the_start
  fonts_kept
  painted                                # the club list
  import -window root "$shots/bare-club-selection.png"
  centred_bare
  sleeps_through_a_second
  xdotool key Return                     # choose the club: the club list has the focus
  xdotool key Return                     # add the athlete: the roster has the focus now
  wait_for size_at_least 152
  kill "$app"
  wait "$app" || true
  exit 0
fi
if [[ $scenario == bare-box ]]; then
  painted
  xdotool mousemove 0 0                  # keys go to the focused window, not the one under the pointer
  xdotool key Return                     # choose the club
  xdotool key Tab                        # to the discipline list
  xdotool key Return                     # no row to give the discipline: the message box
  box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Torvena$' | head -n 1)
  [[ -n $box ]] || { echo "no message box titled 'Torvena'" >&2; exit 1; }
  xdotool key Return                     # closes the box; the roster has the focus again
  wait_for sh -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable"
  xdotool key Return                     # add the athlete
  wait_for size_at_least 152 || { echo "the keys after the box were lost; focus: $(xdotool getwindowfocus 2>&1)" >&2; exit 1; }
  xdotool key Return                     # give the entry its discipline
  wait_for byte_is 125 3
  xdotool key alt+z                      # withdraw it
  wait_for byte_is 129 0 || { echo "Alt+Z after the box did nothing" >&2; exit 1; }
  import -window root "$shots/bare-after-box.png"
  kill "$app"
  wait "$app" || true
  exit 0
fi
# The window manager's frame, not only the client area, stands in the middle of the screen (the
# frame becomes known a moment after the window appears).
centred() {
  read -r cx cy < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
  local extents
  extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ $extents == *=* ]] || return 1 # not set by the window manager yet
  read -r l r t b <<< "$(sed 's/.*= //; s/,//g' <<< "$extents")"
  read -r sw sh < <(xwininfo -root | awk '/^  Width/ {w = $2} /^  Height/ {h = $2} END {print w, h}')
  fx=$((cx - l)) fy=$((cy - t)) fw=$((726 + l + r)) fh=$((470 + t + b))
  [[ $fx -eq $(((sw - fw) / 2)) && $fy -eq $(((sh - fh) / 2)) ]]
}
if ! wait_for centred; then
  echo "the framed window ($fw x $fh) stands at $fx,$fy, not in the middle of the $sw x $sh screen" >&2
  exit 1
fi
painted                                  # the club list and the frame
import -frame -window "$wid" "$shots/club-selection.png"
sleeps_through_a_second
named_for_the_desktop

if [[ $scenario == edit ]]; then
  xdotool key Return                     # choose the club
  xdotool key Return                     # add the athlete: the roster has the focus now
  wait_for size_at_least 152
  xdotool key Return                     # give the entry its discipline
  wait_for byte_is 125 3
  painted                                # the discipline in the grid
  import -frame -window "$wid" "$shots/entry-editing.png"

  xdotool key alt+v                      # the listing, opened by the desktop
  wait_for test -s "$folder/xdg-open.calls"
  xdotool mousemove --window "$wid" 487 430 click 1   # the mail route "Outlook"
  xdotool key alt+e                      # hand the entries file to the mail client on it
  wait_for test -s "$folder/xdg-email.calls"
  # The button is disabled now: nothing happens. The test reads xdg-email.calls once the program
  # has ended, and the program ends only with the key after this one.
  xdotool key alt+e
fi

if [[ $scenario == mail ]]; then
  xdotool key Return                     # choose the club
  xdotool key alt+e                      # the mailto route
  wait_for test -s "$folder/xdg-open.calls"
  xdotool mousemove --window "$wid" 487 430 click 1   # the mail route "Outlook"
  xdotool key alt+e
  wait_for test -s "$folder/xdg-email.calls"
fi

# The window has long had its first activation; making sure it has the focus now keeps a busy
# machine from sending the last key elsewhere.
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
if [[ $scenario == edit || $scenario == mail ]]; then
  xdotool key Return                     # the focus is on Návrat after the hand-off: Enter ends
else
  xdotool key --clearmodifiers alt+F4
  # On a machine busy with other tests the window manager now and then misses the key (about one
  # run in 30 with every core busy): the program idles with its window focused. One more Alt+F4
  # then, said in the test's output.
  if ! wait_for program_ended; then
    echo "Alt+F4 was not taken within ten seconds; pressing it once more" >&2
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+F4
  fi
fi
if ! wait_for program_ended; then
  echo "the program did not end after Alt+F4 or Enter on Návrat" >&2
  # What a look at the failure needs: where the keyboard was, what the program was doing, the
  # screen.
  echo "focus: $(xdotool getwindowfocus getwindowname 2>&1); program: $(ps -o stat=,wchan= -p "$app" 2>&1)" >&2
  import -window root "$shots/not-ended.png" 2>/dev/null || true
  kill "$app"
  exit 1
fi
wait "$app"
nothing_in_start
