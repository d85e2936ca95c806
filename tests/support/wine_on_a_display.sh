#!/usr/bin/env bash
# Runs a Windows program under Wine on the caller's display, or, when there is none, in an X
# session of its own (with_x_session.sh): for the suites that make real windows.
#
#   wine_on_a_display.sh PROGRAM [ARG...]
set -euo pipefail
if [[ -n ${DISPLAY:-} ]]; then
  exec wine "$@"
fi
X_SESSION_SCREEN=${X_SESSION_SCREEN:-1280x1024x24} exec bash "$(dirname "${BASH_SOURCE[0]}")/with_x_session.sh" wine "$@"
