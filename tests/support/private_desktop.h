#pragma once
// A desktop of the test's own for the desktop's helpers that a test runs for real (xdg-email,
// xdg-open, xdg-mime, LibreOffice): while the object lives, this process, and every program it
// starts, has a home, config, data, cache, state and runtime folder of its own, no desktop session,
// no session bus, no browser and no mailcap. Nothing the machine's user or administrator chose (a
// mail client registered for mailto:, a word processor for RTF, a KDE or GNOME session, BROWSER,
// MAILER) reaches the test; a stand-in that the test wants as a handler is registered inside.
// tests/support/private_desktop.sh is the same desktop for the scripts; its comment says what
// xdg-utils reads and what each variable answers. The display (DISPLAY, WAYLAND_DISPLAY,
// XAUTHORITY) is no part of it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace torvena::test {

// A variable of the environment: its value, or none for a variable that is removed.
struct EnvironmentVariable {
    std::string name;
    std::optional<std::string> value;
};

// Sets and removes the variables given while the object lives, and gives each its value of before
// (or removes it again) when the object goes.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<EnvironmentVariable>& changes);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<EnvironmentVariable> before_;
};

class PrivateDesktop {
public:
    PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // The folder everything is in.
    const std::string& root() const { return folder_.path(); }
    std::string home() const { return folder_.file("home"); }
    // XDG_CONFIG_HOME and XDG_DATA_HOME, the user's; XDG_CONFIG_DIRS and XDG_DATA_DIRS, the
    // system's (one folder each); XDG_RUNTIME_DIR.
    std::string configHome() const { return home() + "/.config"; }
    std::string dataHome() const { return home() + "/.local/share"; }
    std::string configDir() const { return folder_.file("etc/xdg"); }
    std::string dataDir() const { return folder_.file("share"); }
    std::string runtimeDir() const { return folder_.file("run"); }

    // Every variable the desktop sets, with its value, and every one it removes, without.
    const std::vector<EnvironmentVariable>& variables() const { return variables_; }
    // The names of the variables of a desktop session that the private desktop removes.
    static const std::vector<std::string>& removedVariables();

    // Makes `command` the desktop's default program for `mimeType` (x-scheme-handler/mailto,
    // text/rtf, ...): a desktop entry `desktopId` in the user's applications whose Exec runs it
    // with the target as its one argument, named as the default in the user's mimeapps.list.
    void setDefaultApplication(const std::string& mimeType, const std::string& desktopId, const std::string& command);

private:
    TempFolder folder_;
    std::vector<EnvironmentVariable> variables_;
    ScopedEnvironment entered_;
    std::map<std::string, std::string> defaults_;
};

} // namespace torvena::test
