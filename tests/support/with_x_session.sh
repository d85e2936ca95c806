#!/usr/bin/env bash
# Runs a command in an X session of its own (tests/support/x_session.sh): a fresh display in a
# private desktop, with openbox when --window-manager comes first. Exits with the command's code;
# the display, the window manager and the desktop's folder end with it.
#
#   with_x_session.sh [--window-manager] COMMAND [ARG...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
window_manager=
if [[ ${1:-} == --window-manager ]]; then
  window_manager=1
  shift
fi
[[ $# -gt 0 ]] || { echo "usage: with_x_session.sh [--window-manager] COMMAND [ARG...]" >&2; exit 2; }
x_session_start
[[ -z $window_manager ]] || x_session_window_manager
status=0
"$@" || status=$?
exit "$status"
