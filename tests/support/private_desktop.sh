# shellcheck shell=bash
# A desktop of the script's own, sourced by the scripts that run the program or the desktop's
# helpers (xdg-open, xdg-email, xdg-mime, LibreOffice, Wine): a home, config, data, cache, state
# and runtime folder of its own, no desktop session, no session bus, no browser and no mailcap, so
# that nothing the machine's user or its administrator chose (a mail client registered for
# mailto:, a word processor for RTF, a KDE or GNOME session, a BROWSER or MAILER) reaches a test.
# tests/support/private_desktop.h is the same desktop for the C++ suites: the two set and remove
# the same variables, which tests/qt/private_desktop_test.cpp checks.
#
#   private_desktop_start    makes the folders in a new temporary folder, $PRIVATE_DESKTOP, and
#                            exports the desktop's environment
#   private_desktop_stop     removes the folder
#
# What xdg-utils reads, and what each variable here answers:
#   HOME, XDG_CONFIG_HOME    mimeapps.list (the user's defaults), KDE's emaildefaults, ~/.mailcap
#   XDG_DATA_HOME            applications/*.desktop and applications/mimeapps.list of the user
#   XDG_CONFIG_DIRS          the system's mimeapps.list (/etc/xdg when unset)
#   XDG_DATA_DIRS            the system's applications/: desktop entries, mimeapps.list,
#                            defaults.list and mimeinfo.cache (/usr/local/share:/usr/share when
#                            unset). The private one keeps the system's MIME database, icons and
#                            themes, which name no program, by links.
#   XDG_RUNTIME_DIR          flatpak-info, which sends everything to the desktop portal
#   DBUS_SESSION_BUS_ADDRESS the GNOME session manager that detectDE asks for; a socket that is not
#                            there: no bus, and none started for the display either
#   BROWSER                  the last resort of xdg-open and xdg-email; when it is empty they try a
#                            list of well-known browsers, so it names a program that always fails
#   MAILCAPS                 run-mailcap's files (~/.mailcap and /etc/mailcap otherwise), which
#                            xdg-open tries for a file: an empty one
#   removed                  the desktop session (XDG_CURRENT_DESKTOP, DE, KDE_FULL_SESSION,
#                            GNOME_DESKTOP_SESSION_ID, DESKTOP_SESSION, ...), MAILER, TERMINAL,
#                            xdg-utils' own settings, the session manager, and the Qt and GTK
#                            settings a desktop session gives its programs (theme, style, input
#                            method, scaling)
# The display (DISPLAY, WAYLAND_DISPLAY, XAUTHORITY) is no part of it: tests/support/x_session.sh
# gives a script a display of its own.

# The variables a desktop session sets that the private desktop removes.
private_desktop_removed=(
  XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE XDG_MENU_PREFIX
  XDG_UTILS_DEBUG_LEVEL XDG_UTILS_INSTALL_MODE
  DE DESKTOP DESKTOP_SESSION
  KDE_FULL_SESSION KDE_SESSION_VERSION KDE_SESSION_UID KDEHOME KDEDIRS
  GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID LXQT_SESSION_CONFIG
  MAILER TERMINAL SESSION_MANAGER
  QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_IM_MODULE GTK_IM_MODULE XMODIFIERS GTK_MODULES
  QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
  QT_FONT_DPI GDK_SCALE GDK_DPI_SCALE SAL_USE_VCLPLUGIN
)

private_desktop_start() {
  local root
  root=$(mktemp -d "${TMPDIR:-/tmp}/torvena-desktop-XXXXXX") || return 1
  export PRIVATE_DESKTOP=$root
  mkdir -p "$root/home/.config" "$root/home/.local/share/applications" "$root/home/.local/state" \
    "$root/home/.cache" "$root/etc/xdg" "$root/share/applications" "$root/run"
  chmod 700 "$root/run"
  : > "$root/mailcap"
  local shared
  for shared in mime icons themes; do
    [[ -e /usr/share/$shared ]] && ln -s "/usr/share/$shared" "$root/share/$shared"
  done

  export HOME=$root/home
  export XDG_CONFIG_HOME=$root/home/.config
  export XDG_DATA_HOME=$root/home/.local/share
  export XDG_STATE_HOME=$root/home/.local/state
  export XDG_CACHE_HOME=$root/home/.cache
  export XDG_CONFIG_DIRS=$root/etc/xdg
  export XDG_DATA_DIRS=$root/share
  export XDG_RUNTIME_DIR=$root/run
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$root/run/bus
  export BROWSER=false
  export MAILCAPS=$root/mailcap
  unset "${private_desktop_removed[@]}"
}

private_desktop_stop() {
  [[ -n ${PRIVATE_DESKTOP:-} ]] && rm -rf "$PRIVATE_DESKTOP"
  unset PRIVATE_DESKTOP
  return 0
}
