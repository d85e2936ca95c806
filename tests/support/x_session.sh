# shellcheck shell=bash
# An X session of the script's own, sourced by the scripts that show a real window: a fresh Xvfb
# display on a free number, with its own authority file, inside the private desktop of
# private_desktop.sh, and optionally the window manager. Everything it started ends, and its
# folder goes, when the script exits.
#
#   x_session_start            the private desktop and the display: exports DISPLAY and
#                              XAUTHORITY, removes WAYLAND_DISPLAY. X_SESSION_SCREEN is the screen
#                              (1024x768x24 unless set).
#   x_session_window_manager   starts openbox with the configuration the system installed (never
#                              a user's) and returns once it has taken the display over
#   x_session_stop             ends the window manager and the display, removes the folder. It
#                              is the EXIT trap that x_session_start sets; a script that sets an
#                              EXIT trap of its own calls it from there.
source "$(dirname "${BASH_SOURCE[0]}")/private_desktop.sh"

x_session_server= x_session_wm=

x_session_start() {
  private_desktop_start || return 1
  trap x_session_stop EXIT
  # A signal ends the script through its EXIT trap, so that nothing it started outlives it.
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  export XAUTHORITY=$PRIVATE_DESKTOP/Xauthority
  local cookie number=
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # The server accepts every cookie its file holds, whichever display an entry names; the client
  # gets the entry of its display once the server has said which one it took.
  : > "$XAUTHORITY"
  xauth -q -f "$XAUTHORITY" add :0 . "$cookie" || return 1
  # -displayfd: the server takes the first free display number itself (no two sessions that
  # start together can take the same one) and writes it when it accepts clients. -noreset: a
  # server resets when its last client leaves, and one connecting just then is turned away.
  mkfifo "$PRIVATE_DESKTOP/display-number"
  Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "${X_SESSION_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    3>"$PRIVATE_DESKTOP/display-number" >"$PRIVATE_DESKTOP/xvfb.log" 2>&1 &
  x_session_server=$!
  read -r -t 30 number < "$PRIVATE_DESKTOP/display-number" || true
  if [[ ! $number =~ ^[0-9]+$ ]]; then
    echo "Xvfb did not start: $(cat "$PRIVATE_DESKTOP/xvfb.log")" >&2
    return 1
  fi
  xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie" || return 1
  export DISPLAY=:$number
  unset WAYLAND_DISPLAY
}

x_session_window_manager() {
  openbox --config-file /etc/xdg/openbox/rc.xml --sm-disable >/dev/null 2>&1 &
  x_session_wm=$!
  # The window manager has taken the display over when it names its check window.
  local _
  for _ in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$x_session_wm" 2>/dev/null || break
    sleep 0.05
  done
  echo "the window manager did not take the display over" >&2
  return 1
}

x_session_stop() {
  local pid
  for pid in $x_session_wm $x_session_server; do
    kill "$pid" 2>/dev/null || continue
    wait "$pid" 2>/dev/null || true
  done
  x_session_wm= x_session_server=
  private_desktop_stop
}
