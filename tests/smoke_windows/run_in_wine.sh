#!/usr/bin/env bash
# The Windows program in a real X window under Wine, driven by real key events only, as a club
# user drives it. Starts an X display of its own in a private desktop (tests/support/x_session.sh)
# and runs with its own Wine prefix.
#
# Usage: run_in_wine.sh WORK_DIR SCENARIO...   (the scenarios run one after another in one prefix)
#   journey   the task bar's one entry, titled with the application title, through which the form
#             minimized by the window manager comes back; then the club chosen with Enter, two
#             athletes added with their disciplines, the rows sorted
#             and one deleted, the listing (Alt+V) and both mail routes (Alt+E on the mailto route,
#             then on "Outlook" with the recording MAPI32.DLL in the system folder and a planted
#             one beside the program and in the race folder, which is never loaded), ended with Enter
#             on "Návrat". The same keys up to the deletion are given to the Linux program in a
#             copy of the race folder, and the two entries files must be equal byte for byte.
#   no-header the race header vd00.dat missing: the error box at the start, then the window.
#   read-only the entries file read-only: the error box at the first activation, and at the end
#             the box of the entries file that was never open.
#   no-mapi   MAPI32.DLL missing: Alt+E on "Outlook" says so.
#   shortcuts the access keys amid the entry rhythm: Alt+Z followed by Enter, Alt+U followed by
#             Down and Enter, Enter with Alt and Shift held in each list. The same keys are given
#             to the Linux program, and the two entries files must be equal byte for byte: an
#             access key leaves the focus where it was on both systems.
#   grid-editing  the grid's editing keys amid the entry rhythm: Tab into the grid, typing, Left
#             and Right inside the editor, Enter, Up and Left on the closed editor, F2, Escape,
#             Up and Down with the editor open, Home, Tab out and Shift+Tab back to the roster,
#             Enter in the lists, Alt+U to refill the grid, Tab into it again and a letter typed.
#             The same keys are given to the Linux program, the two entries files must be equal
#             byte for byte, and both programs' windows are shot after the keys
#             (shots/grid-editing.png, shots/grid-editing-linux.png).
#   type-ahead  letters typed into the roster and the discipline list amid the entry rhythm (Enter
#             adds, Enter sets a discipline): a letter, the same letter again, two characters typed
#             quickly, a space, an upper-case letter. The same keys are given to the Linux program,
#             and the two entries files must be equal byte for byte: both lists move alike.
#   argument  the journey's keys, the listing and both mail routes, with Torvena.exe started in its
#             own folder and the race's "Vd00.Dat" on its command line, as Explorer starts a program
#             that a file is dropped on; the race folder's name has a space and a comma. Everything
#             is written in the race folder, nothing in the folder it was started in.
#   missing-folder  a race folder on the command line that does not exist: the box naming it,
#             exit status 2, nothing written.
#   menu-start  Torvena.exe --choose-folder, as the Start menu's shortcut starts it, in a folder
#             without a race: the folder chooser, and no error box. Escape ends the program with
#             nothing written anywhere. Then a folder without vd00.dat is typed into the chooser:
#             the error box, and the chooser again; the race folder: the window works there, and
#             the folder is remembered. The third start's chooser opens at that folder ("."
#             picks it).
#   roster-order  a club whose athletes' names differ only in accents, letter case, hyphens,
#             apostrophes, spaces and "ch" (roster_order_race.json): every athlete added in the
#             order the roster shows, each with a discipline. The same keys are given to the Linux
#             program, and the two entries files must be equal byte for byte: both show the
#             roster in one order.
# Environment: TORVENA_EXE, TORVENA_SAMPLE_EXE (writes the race folder), TORVENA_OPEN_RECORDER (the
# stand-in for the programs the shell opens), TORVENA_MAPI_DLL (the recording MAPI32.DLL, put into
# the prefix's system folder), TORVENA_PLANTED_MAPI_DLL (a MAPI32.DLL that writes into the record of
# the recording one when it is loaded, put beside the program and into the race folder),
# TORVENA_LINUX_PROGRAM (the Linux program, which gets the same keys).
# WORK_DIR/SCENARIO receives: race/ (the race folder, with the planted MAPI32.dll), program/
# (Torvena.exe and the planted MAPI32.dll), shots/*.png,
# open.record (what the shell opened), mapi.record (every Simple MAPI call).
set -euo pipefail
top=$1
shift
mkdir -p "$top"
top=$(cd "$top" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ -x ${TORVENA_LINUX_PROGRAM:-} ]] ||
  { echo "TORVENA_LINUX_PROGRAM names no program: '${TORVENA_LINUX_PROGRAM:-}'" >&2; exit 1; }

# The display and the desktop, whatever the caller's are: Wine's shell folders, the menu entries
# and file types it gives the desktop, and the programs winebrowser hands links to are the private
# desktop's.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
x_session_start
# A prefix of its own, whatever the caller's is: its Wine server is ended at the end.
export WINEDEBUG=-all
WINEPREFIX=$(mktemp -d /tmp/torvena-smoke-wine-XXXXXX)
export WINEPREFIX
app=
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  x_session_stop
  return 0
}
trap cleanup EXIT

# Waits until the command given succeeds, for at most twenty seconds.
wait_for() {
  for _ in $(seq 400); do
    "$@" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $*" >&2
  return 1
}
# The same for at most five seconds.
wait_briefly() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
size_is() { [[ $(stat -c %s "$entries" 2>/dev/null || echo 0) -eq $1 ]]; }
changed_from() { [[ $(md5sum < "$entries") != "$1" ]]; }
program_ended() { ! kill -0 "$app" 2>/dev/null; }
# The program's window has the keyboard again (a program the shell started may have taken it).
has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$wid" ]]; }
# After a message box: the window manager gives the focus back to the window.
main_window() {
  wait_for find_main && wait_for has_focus
}
# The form's window, looked for again and again rather than with --sync: a window that goes while
# xdotool looks at it (a box, the folder chooser) ends its search with an X error.
find_main() {
  wid=$(xdotool search --onlyvisible --name '^   Torvena  1\.5$' 2>/dev/null | head -n 1 || true)
  [[ -n $wid ]]
}
non_empty() { [[ -s $1 ]]; }
# The window manager's clients that the task bar lists (those that do not ask to be left out of
# it), one line each: its id and its name.
taskbar_entries() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ,); do
    xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR && continue
    echo "$w $(xprop -id "$w" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')"
  done
}
# Exactly one entry, titled with the application title; `button` is its window.
one_taskbar_entry() {
  local entries
  entries=$(taskbar_entries)
  [[ $(wc -l <<< "$entries") -eq 1 && ${entries#* } == Torvena ]] || return 1
  button=${entries%% *}
}
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# A message box: a shown window titled with the application title, other than the task bar
# button's window, which has the same title and no size (the X window of one pixel).
message_box() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Torvena$' 2>/dev/null); do
    [[ $(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ { print $2 }') -gt 1 ]] && { box=$w; return 0; }
  done
  return 1
}
picture=
settled() {
  local now
  now=$(import -window "$wid" rgb:- 2>/dev/null | md5sum)
  [[ $now == "$picture" ]] && return 0
  picture=$now
  return 1
}
painted() { picture= && wait_for settled; }
shot() { painted; import -window "$wid" "$shots/$1.png"; }

# The prefix made once, before the clock of any wait starts.
wineboot -i >/dev/null 2>&1
wineserver -w
# The shell's "open" for the listing and for mailto links goes to the recorder.
recorder=$(winepath -w "$TORVENA_OPEN_RECORDER")
# (Wine's classes root is its own tree: HKCU\Software\Classes does not reach it.)
wine reg add 'HKCR\.rtf' /ve /d TorvenaTest.Listing /f >/dev/null 2>&1
wine reg add 'HKCR\TorvenaTest.Listing\shell\open\command' /ve /d "\"$recorder\" \"%1\"" /f >/dev/null 2>&1
wine reg add 'HKCR\mailto' /ve /d 'URL:MailTo Protocol' /f >/dev/null 2>&1
wine reg add 'HKCR\mailto' /v 'URL Protocol' /d '' /f >/dev/null 2>&1
wine reg add 'HKCR\mailto\shell\open\command' /ve /d "\"$recorder\" \"%1\"" /f >/dev/null 2>&1
# The mail client's default profile, which the "Outlook" route logs on to.
wine reg add 'HKCU\Software\Microsoft\Windows Messaging Subsystem\Profiles' /v DefaultProfile /d 'Klub Žilina' /f >/dev/null 2>&1
wineserver -w
# The mail client's Simple MAPI is the system's MAPI32.DLL: the recorder takes the place of Wine's.
bash "$here/../win32/install_system_mapi32.sh" "$TORVENA_MAPI_DLL"

x_session_window_manager

# The chooser of the menu start is shown, and is the only window titled for the program.
chooser_window() {
  chooser=$(xdotool search --onlyvisible --name '^Vyberte prie.*inok pretekov$' 2>/dev/null | head -n 1)
  [[ -n $chooser ]] && ! message_box
}
# Starts Torvena.exe as the Start menu does, in the shortcut's folder, and waits for its chooser.
start_from_menu() {
  (cd "$program" && exec env LANG=sk_SK.UTF-8 LC_ALL=sk_SK.UTF-8 wine "$program/Torvena.exe" --choose-folder) &
  app=$!
  wait_for chooser_window || { echo "no folder chooser (or a box beside it)" >&2; return 1; }
  wid=$chooser
  xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || true
}
# Types a folder's name into the chooser's name field and picks it.
pick_folder() {
  xdotool type --delay 20 "$1"
  xdotool key Return
}
remembered_folders() { wine reg query 'HKCU\Software\Torvena' /v RaceFolders 2>/dev/null | tr -d '\r' | sed -n 's/^ *RaceFolders *REG_MULTI_SZ *//p'; }

menu_start() {
  local empty="$work/empty" status
  mkdir -p "$empty"
  touch "$work/before"
  start_from_menu || return 1
  shot menu-chooser
  xdotool key Escape
  wait_for program_ended || { echo "cancelling the chooser did not end the program" >&2; return 1; }
  wait "$app" && status=0 || status=$?
  app=
  [[ $status == 0 ]] || { echo "cancelling the chooser ended with $status" >&2; return 1; }
  [[ -z $(find "$race" "$program" "$empty" -newer "$work/before" -type f) && ! -e $entries ]] ||
    { echo "cancelled, the program wrote: $(find "$work" -newer "$work/before" -type f)" >&2; return 1; }
  [[ -z $(remembered_folders) ]] || { echo "cancelled, the program remembered $(remembered_folders)" >&2; return 1; }

  start_from_menu || return 1
  pick_folder "$(winepath -w "$empty")"
  local box=
  wait_for message_box || { echo "no box for the folder without vd00.dat" >&2; return 1; }
  wid=$box
  shot menu-no-race-box
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool key Return
  wait_for chooser_window || { echo "the chooser did not ask again" >&2; return 1; }
  pick_folder "$(winepath -w "$race")"
  wait_for find_main || { echo "no window after the race folder was picked" >&2; return 1; }
  wait_for test -f "$entries" || { echo "the chosen race folder's entries file was never made" >&2; return 1; }
  shot menu-window
  [[ -z $(find "$program" "$empty" -newer "$work/before" -type f) ]] ||
    { echo "the program wrote outside the race folder: $(find "$program" "$empty" -newer "$work/before" -type f)" >&2; return 1; }
  main_window
  xdotool key --clearmodifiers alt+F4
  wait_for program_ended || { echo "the program did not end" >&2; return 1; }
  app=
  [[ $(remembered_folders) == "$(winepath -w "$race")" ]] ||
    { echo "the program remembered '$(remembered_folders)'" >&2; return 1; }

  # The next start opens the chooser at the race folder picked last.
  rm "$entries"
  start_from_menu || return 1
  pick_folder .
  wait_for find_main || { echo "no window after the folder shown was picked" >&2; return 1; }
  wait_for test -f "$entries" || { echo "the chooser did not open at the race folder picked last" >&2; return 1; }
  main_window
  xdotool key --clearmodifiers alt+F4
  wait_for program_ended || { echo "the program did not end" >&2; return 1; }
  app=
}

run_scenario() {
scenario=$1 work="$top/$1"
race="$work/race" program="$work/program" shots="$work/shots"
[[ $scenario == argument ]] && race="$work/Preteky 2027, Trnava"
entries="$race/odd_torvena.dat"
rm -rf "$work"
mkdir -p "$race" "$program" "$shots"
: > "$work/open.record"
: > "$work/mapi.record"
description=()
if [[ $scenario == roster-order ]]; then
  description=(--from "$here/roster_order_race.json")
  [[ $TORVENA_SAMPLE_EXE == *.exe ]] && description=(--from "$(winepath -w "$here/roster_order_race.json")")
fi
if [[ $TORVENA_SAMPLE_EXE == *.exe ]]; then
  wine "$TORVENA_SAMPLE_EXE" "${description[@]}" "$(winepath -w "$race")" >/dev/null
else
  "$TORVENA_SAMPLE_EXE" "${description[@]}" "$race" >/dev/null
fi
cp "$TORVENA_EXE" "$program/Torvena.exe"
# Someone else's MAPI32.DLL in the race folder, which the program was copied into (WINEDLLOVERRIDES
# below makes the loader prefer such a file to Wine's own, as Windows does).
cp "$TORVENA_PLANTED_MAPI_DLL" "$program/MAPI32.dll"
[[ $scenario == no-header ]] && rm "$race/vd00.dat"
if [[ $scenario == read-only ]]; then
  printf '%076d' 0 | tr 0 '\0' > "$entries"
  chmod a-w "$entries"
fi
cp -r "$race" "$work/linux-race"
cp "$TORVENA_PLANTED_MAPI_DLL" "$race/MAPI32.dll"
if [[ $scenario == menu-start ]]; then
  menu_start
  return
fi


overrides='mapi32=n,b'
[[ $scenario == no-mapi ]] && overrides='mapi32=d'
# The recorders are Windows programs: they get Windows paths. The program runs in the Slovak
# locale, whose ANSI code page, 1250, is the one Simple MAPI's texts then arrive in.
open_record=$(winepath -w "$work/open.record") mapi_record=$(winepath -w "$work/mapi.record")
# Started as Explorer starts a program that a race file or folder is dropped on: in the program's
# folder, the name on the command line.
start_in=$race arguments=()
[[ $scenario == argument ]] && start_in=$program arguments=("$(winepath -w "$race")\\Vd00.Dat")
[[ $scenario == missing-folder ]] && start_in=$program arguments=("$(winepath -w "$work/chyba")")
touch "$work/before"
(cd "$start_in" && TORVENA_OPEN_RECORD="$open_record" TORVENA_MAPI_RECORD="$mapi_record" \
  exec env WINEDLLOVERRIDES=$overrides LANG=sk_SK.UTF-8 LC_ALL=sk_SK.UTF-8 wine "$program/Torvena.exe" "${arguments[@]}") &
app=$!
written_outside_race() { find "$work" -newer "$work/before" -type f ! -path "$race/*" ! -name '*.record' ! -path "$shots/*"; }

# A message box titled by the program file's name; Enter closes it.
expect_box() {
  local box=
  wait_for message_box || wait_for message_box || { echo "no message box titled 'Torvena'" >&2; return 1; }
  wid=$box
  shot "$1"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool key Return
  wait_for sh -c "! xwininfo -id $box >/dev/null 2>&1 || ! xwininfo -id $box | grep -q IsViewable"
}

if [[ $scenario == missing-folder ]]; then
  expect_box missing-folder-box
  wait_for program_ended || { echo "the program did not end after its box" >&2; return 1; }
  status=0
  wait "$app" || status=$?
  app=
  [[ $status == 2 ]] || { echo "the refused start ended with $status" >&2; return 1; }
  [[ -z $(find "$work" -newer "$work/before" -type f ! -path "$shots/*") ]] ||
    { echo "the refused start wrote $(find "$work" -newer "$work/before" -type f)" >&2; return 1; }
  return 0
fi

if [[ $scenario == no-header ]]; then
  expect_box no-header-box
fi
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^   Torvena  1\.5$' | head -n 1)
[[ -n "$wid" ]] || { echo "no window titled '   Torvena  1.5'" >&2; return 1; }

if [[ $scenario == read-only ]]; then
  expect_box read-only-box
  main_window
  shot read-only-window
  xdotool key --clearmodifiers alt+F4
  # The entries file was never open, and closing it at the end says so.
  expect_box read-only-end-box
  wait_for program_ended
  app=
  return 0
fi

wait_for test -f "$entries" || { echo "the window was never activated" >&2; return 1; }
shot club-selection
# The task bar: one entry, the application title, whose window owns the form. The window
# manager minimizes the form: the program goes to its entry; activating the entry brings the
# form back with the keyboard.
if [[ $scenario == journey ]]; then
  wait_for one_taskbar_entry || { echo "the task bar lists: $(taskbar_entries | tr '\n' '|')" >&2; return 1; }
  [[ $(xprop -id "$wid" WM_TRANSIENT_FOR) == *"# $(printf '0x%x' "$button")" ]] ||
    { echo "the form does not belong to the task bar entry's window" >&2; return 1; }
  xdotool windowminimize "$wid"
  wait_for unmapped "$wid" && wait_for iconic "$button" || { echo "the program did not minimize" >&2; return 1; }
  one_taskbar_entry || { echo "minimized, the task bar lists: $(taskbar_entries | tr '\n' '|')" >&2; return 1; }
  xdotool windowactivate "$button" >/dev/null 2>&1 || true
  # Now and then, on a busy machine, the window manager drops the form's activation that follows
  # the entry's (seen once in about eight runs): the form is back on the screen without the
  # keyboard. A user clicks the entry again; so does the test, once, and says so.
  if ! wait_briefly has_focus; then
    echo "the form came back from the task bar without the keyboard; the entry is activated again" >&2
    xdotool windowactivate "$button" >/dev/null 2>&1 || true
    wait_for has_focus || { echo "the form did not come back from the task bar" >&2; return 1; }
  fi
  one_taskbar_entry || { echo "restored, the task bar lists: $(taskbar_entries | tr '\n' '|')" >&2; return 1; }
  shot restored
fi
if [[ $scenario == no-header ]]; then
  xdotool key --clearmodifiers alt+F4
  wait_for program_ended
  app=
  return 0
fi

# What the shell opened and what reached Simple MAPI, against what the entries file's Windows
# path and the race's texts make.
check_hand_offs() {
  local file rtf expected_link
  file=$(winepath -w "$entries")
  rtf=$(winepath -w "$race/torvena.rtf")
  [[ $(sed -n 1p "$work/open.record") == "$rtf" ]] || { echo "the shell opened: $(sed -n 1p "$work/open.record")" >&2; return 1; }
  # The link: subject and body percent-encoded UTF-8; the body names the file by its Windows path.
  expected_link="mailto:sem_napiste_mailovu_adresu?subject=prihl%C3%A1%C5%A1ka%20TRNAVA%20na%20Ve%C4%BEk%C3%A1%20cena%20"
  [[ $(sed -n 2p "$work/open.record") == "$expected_link"* ]] || { echo "the mail link: $(sed -n 2p "$work/open.record")" >&2; return 1; }
  local encoded_path
  encoded_path=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$file")
  [[ $(sed -n 2p "$work/open.record") == *"&Body=K%20spr%C3%A1ve%20pripojte%20s%C3%BAbor%20$encoded_path%20a%20spr%C3%A1vu%20odo%C5%A1lite." ]] ||
    { echo "the mail link's body does not name $file" >&2; return 1; }
  # Logon to the default profile of the registry, one send, logoff: each call's every argument,
  # the message's every field.
  local calls
  calls=$(grep '^[A-Z]' "$work/mapi.record" | tr '\n' ' ')
  [[ $calls == "MAPILogon MAPISendMail MAPILogoff " ]] || { echo "Simple MAPI calls: $calls" >&2; return 1; }
  expect_in MAPILogon \
    "  ulUIParam = 0x0" \
    "  lpszProfileName = \"Klub \\x8Eilina\"" \
    "  lpszPassword = null" \
    "  flFlags = 0x2" \
    "  ulReserved = 0" \
    "  *lplhSession = 0x5e55" || return 1
  expect_in MAPISendMail \
    "  lhSession = 0x0" \
    "  lpMessage.ulReserved = 0" \
    "  lpMessage.lpszSubject = \"prihl\\xE1\\x9Aka TRNAVA na Ve\\xBEk\\xE1 cena \\x8Eiliny v atletike  \\x8Atadi\\xF3n pod Dub\\xF2om  14.06.2027 - 15.06.2027\"" \
    "  lpMessage.lpszNoteText = \"\"" \
    "  lpMessage.lpszMessageType = null" \
    "  lpMessage.flFlags = 0x0" \
    "  lpMessage.lpOriginator = null" \
    "  lpMessage.nRecipCount = 1" \
    "  lpMessage.lpRecips[0].ulRecipClass = 1" \
    "  lpMessage.lpRecips[0].lpszName = \"sem_napiste_mailovu_adresu\"" \
    "  lpMessage.lpRecips[0].lpszAddress = \"sem_napiste_mailovu_adresu\"" \
    "  lpMessage.lpRecips[0].ulEIDSize = 0" \
    "  lpMessage.nFileCount = 1" \
    "  lpMessage.lpFiles[0].flFlags = 0x0" \
    "  lpMessage.lpFiles[0].nPosition = 0xffffffff" \
    "  lpMessage.lpFiles[0].lpszPathName = \"${file//\\/\\\\}\"" \
    "  lpMessage.lpFiles[0].lpszFileName = \"odd_torvena.dat\"" \
    "  lpMessage.lpFiles[0].lpFileType = null" \
    "  flFlags = 0x9" \
    "  ulReserved = 0" \
    "  result = 0" || return 1
  expect_in MAPILogoff \
    "  lhSession = 0x5e55" \
    "  ulUIParam = 0x0" \
    "  flFlags = 0x0" \
    "  ulReserved = 0" || return 1
}
# Every line given is a line of the record of that call.
expect_in() {
  local call=$1 line
  shift
  local record
  record=$(awk -v call="$call" '/^[A-Z]/ { inside = ($0 == call) } inside' "$work/mapi.record")
  for line in "$@"; do
    grep -qxF -- "$line" <<< "$record" || { echo "not in the record of $call: $line" >&2; return 1; }
  done
}

# The entry-editing keys, given to whichever program has the focus.
edit_keys() {
  xdotool key Return                          # choose the first club
  xdotool key Return                          # add its first athlete
  wait_for size_is 152
  xdotool key Return                          # the first discipline
  wait_for sh -c "[ \"\$(od -An -tu1 -j 125 -N1 '$entries' | tr -d ' ')\" = 3 ]"
  xdotool key Down Return                     # the second athlete
  wait_for size_is 228
  local before
  before=$(md5sum < "$entries")
  xdotool key Down Return                     # the second discipline
  wait_for changed_from "$before"
  xdotool key alt+u                           # sort the rows
  before=$(md5sum < "$entries")
  xdotool key alt+z                           # delete the current row
  wait_for changed_from "$before"
}

# Every athlete of the roster in the order it shows, each with the first discipline: Enter adds
# the highlighted athlete, Enter in the discipline list gives the entry its discipline and the
# focus back to the roster, Down goes to the next athlete.
roster_keys() {
  local athletes=$1 i before
  xdotool key Return                          # choose the only club
  for ((i = 1; i <= athletes; i++)); do
    xdotool key Return                        # add the highlighted athlete
    wait_for size_is $((76 * (i + 1)))
    before=$(md5sum < "$entries")
    xdotool key Return                        # the first discipline
    wait_for changed_from "$before"
    xdotool key Down                          # the next athlete
  done
}
roster_athletes=16

# Access keys amid the rhythm, and Enter with modifiers held; every key whose work changes the
# entries file is waited for.
shortcut_keys() {
  local before
  xdotool key Return                          # choose the first club
  xdotool key Return                          # add the first athlete
  wait_for size_is 152
  before=$(md5sum < "$entries")
  xdotool key Return                          # its discipline
  wait_for changed_from "$before"
  xdotool key Down shift+Return               # the second athlete, Shift held
  wait_for size_is 228
  before=$(md5sum < "$entries")
  xdotool key alt+Return                      # its discipline, Alt held
  wait_for changed_from "$before"
  before=$(md5sum < "$entries")
  xdotool key alt+z                           # delete the current row
  wait_for changed_from "$before"
  xdotool key Return                          # the roster has the focus still: an athlete
  wait_for size_is 304
  xdotool key alt+u                           # sort the rows, the focus stays in the disciplines
  before=$(md5sum < "$entries")
  xdotool key Down ctrl+Return                # the second discipline, Ctrl held
  wait_for changed_from "$before"
}

# The grid's editing keys between the entries. Nothing typed reaches the entries file, and every
# key after the grid's lands where the same rule puts it on both systems: a key the grid handled
# otherwise would leave the focus elsewhere and the later Enters would add or set other entries.
grid_keys() {
  local before
  xdotool key Return                          # choose the first club
  xdotool key Return                          # add the first athlete
  wait_for size_is 152
  before=$(md5sum < "$entries")
  xdotool key Return                          # its discipline
  wait_for changed_from "$before"
  xdotool key Down Return                     # the second athlete
  wait_for size_is 228
  before=$(md5sum < "$entries")
  xdotool key Return                          # its discipline; the focus back in the roster
  wait_for changed_from "$before"
  xdotool key Tab Tab                         # into the grid: the editor opens on row 2's discipline
  xdotool key a b Left Left x Right y         # the text typed over, the caret moved inside: "xayb"
  xdotool key Return                          # closed, the text kept
  xdotool key Up Left                         # closed: row 1's born text
  xdotool key F2 z Escape                     # opened, typed into and undone
  xdotool key k l Down                        # typed over; the editor follows to row 2
  xdotool key Home m Return                   # "m" in front of row 2's born text
  xdotool key n Tab                           # typed over, and out to "Zruš riadok"
  xdotool key shift+Tab shift+Tab shift+Tab   # back through the grid and the disciplines
  xdotool key Return                          # the roster: its athlete again
  wait_for size_is 304
  before=$(md5sum < "$entries")
  xdotool key Down Return                     # the second discipline; the focus back in the roster
  wait_for changed_from "$before"
  xdotool key alt+u                           # sort: every row refilled, the typed texts gone
  xdotool key Tab Tab w                       # into the grid again, a letter over the current cell
}

if [[ $scenario == grid-editing ]]; then
  grid_keys
  shot grid-editing
  xdotool key alt+n
fi

# The first club's roster (AK Slávia Trnava) reads Baláž Dávid, Baláž Ľubomír, Bôrik René, Čierna
# Božena, Ďurica Juraj, Horváth Šimon, Hudáková Zuzana, Kováč Šimon, Kováčová Eva, Kováčová
# Zuzana, ... Vaňo Ondrej, ... Žiak Juraj; the disciplines' lines begin with their codes, right-aligned ("  7",
# " 11", ... " 51", " 52", " 61").
type_ahead_keys() {
  local before
  xdotool key Return                          # choose the first club
  xdotool type k                              # Kováč Šimon
  xdotool key Return
  wait_for size_is 152
  before=$(md5sum < "$entries")
  xdotool type --delay 50 ' 5'                # " 51", skok do diaľky
  xdotool key Return
  wait_for changed_from "$before"
  xdotool type --delay 50 kk                  # Kováčová Eva, then Kováčová Zuzana
  xdotool key Return
  wait_for size_is 228
  before=$(md5sum < "$entries")
  xdotool type --delay 50 '  '                # from " 51" on: " 52", then " 61"
  xdotool key Return
  wait_for changed_from "$before"
  xdotool type --delay 50 hu                  # Horváth Šimon, then Hudáková Zuzana
  xdotool key Return
  wait_for size_is 304
  before=$(md5sum < "$entries")
  xdotool key Down Return                     # the arrow goes on from " 61"
  wait_for changed_from "$before"
  xdotool key shift+v                         # V, letter case ignored: Vaňo Ondrej
  xdotool key Return
  wait_for size_is 380
}

if [[ $scenario == type-ahead ]]; then
  type_ahead_keys
  shot type-ahead
  xdotool key alt+n
fi

if [[ $scenario == roster-order ]]; then
  roster_keys $roster_athletes
  shot roster-order
  xdotool key alt+n
fi

if [[ $scenario == shortcuts ]]; then
  shortcut_keys
  shot shortcuts
  xdotool key alt+n
fi

if [[ $scenario == journey || $scenario == argument ]]; then
  edit_keys
  shot entry-editing
  xdotool key alt+v                           # the listing, opened by the shell
  wait_for non_empty "$work/open.record"
  wait_for test -s "$race/torvena.rtf"
  wait_for has_focus
  lines=$(wc -l < "$work/open.record")
  xdotool key alt+e                           # the mailto route
  wait_for sh -c "[ \$(wc -l < '$work/open.record') -gt $lines ]"
  # The focus is on Návrat after the hand-off: back to the mail choice, and up to "Outlook".
  wait_for has_focus
  xdotool key shift+Tab shift+Tab Up
  xdotool key alt+e
  wait_for sh -c "grep -q '^MAPISendMail' '$work/mapi.record'"
  shot after-mail
  xdotool key Return                          # Návrat has the focus again: Enter ends
  check_hand_offs
fi

if [[ $scenario == no-mapi ]]; then
  xdotool key Return                          # choose the first club
  painted
  xdotool key shift+Tab shift+Tab shift+Tab Up   # from the roster back round to the mail choice
  xdotool key alt+e
  expect_box no-mapi-box
  main_window
  xdotool key --clearmodifiers alt+F4
fi

wait_for program_ended || { echo "the program did not end" >&2; return 1; }
wait "$app" || true
app=
[[ $scenario == argument && -n $(written_outside_race) ]] &&
  { echo "written outside the race folder: $(written_outside_race)" >&2; return 1; }

if [[ $scenario == journey || $scenario == roster-order || $scenario == shortcuts || $scenario == grid-editing ||
      $scenario == type-ahead ]]; then
  entries="$work/linux-race/odd_torvena.dat"
  (cd "$work/linux-race" && exec "$TORVENA_LINUX_PROGRAM") &
  app=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^   Torvena  1\.5$' | head -n 1)
  wait_for test -f "$entries"
  case $scenario in
    journey) edit_keys ;;
    roster-order) roster_keys $roster_athletes ;;
    shortcuts) shortcut_keys ;;
    grid-editing) grid_keys && shot grid-editing-linux ;;
    type-ahead) type_ahead_keys ;;
  esac
  xdotool key alt+n
  wait_for program_ended
  app=
  cmp "$race/odd_torvena.dat" "$entries" || { echo "the two programs wrote different entries files" >&2; return 1; }
fi
return 0
}

for scenario in "$@"; do
  echo "scenario $scenario"
  run_scenario "$scenario"
done
