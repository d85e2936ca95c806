/*
 * Gives a test process an environment and a folder tree of its own. makeDesktop creates the
 * folders inside a TempFolder and lists the variables that point to them; ScopedEnvironment writes
 * that list into the process environment, remembers each former value and puts it back in its
 * destructor. setDefaultApplication then only writes files below those folders. The environment
 * belongs to the whole process, so desktops that overlap must end in the reverse order of their
 * start.
 */
#include "support/private_desktop.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace torvena::test {

namespace fs = std::filesystem;

namespace {

void put(const EnvironmentVariable& v)
{
    if (v.value)
        ::setenv(v.name.c_str(), v.value->c_str(), 1);
    else
        ::unsetenv(v.name.c_str());
}

// Makes the desktop's folders under `root` and returns its variables, in the order
// private_desktop.sh exports them.
std::vector<EnvironmentVariable> makeDesktop(const TempFolder& root)
{
    const std::string home = root.file("home");
    for (const std::string& folder : {home + "/.config", home + "/.local/share/applications", home + "/.local/state",
                                      home + "/.cache", root.file("etc/xdg"), root.file("share/applications"),
                                      root.file("run")})
        fs::create_directories(folder);
    // create_directories goes by the umask, while programs expect XDG_RUNTIME_DIR to be open to
    // its owner alone.
    if (::chmod(root.file("run").c_str(), 0700) != 0)
        throw std::runtime_error("cannot make the private desktop's runtime folder");
    // The temporary stream creates an empty file, so MAILCAPS names a mailcap that exists and has
    // no entries.
    std::ofstream(root.file("mailcap"));
    // The system's MIME database, icons and themes name no program: they stay.
    for (const char* shared : {"mime", "icons", "themes"}) {
        const fs::path system = fs::path("/usr/share") / shared;
        std::error_code ec;
        // The folder share is there already, made as the parent of share/applications. A system
        // folder that is absent is skipped. TempFolder later removes the links, not what they lead
        // to.
        if (fs::exists(system, ec))
            fs::create_directory_symlink(system, root.file(std::string("share/") + shared));
    }

    std::vector<EnvironmentVariable> variables{
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_STATE_HOME", home + "/.local/state"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_CONFIG_DIRS", root.file("etc/xdg")},
        {"XDG_DATA_DIRS", root.file("share")},
        {"XDG_RUNTIME_DIR", root.file("run")},
        // A socket that is not there: no session bus, and none started for the display either.
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root.file("run/bus")},
        // xdg-open and xdg-email try a list of well-known browsers when BROWSER is empty.
        {"BROWSER", "false"},
        {"MAILCAPS", root.file("mailcap")},
    };
    for (const std::string& name : PrivateDesktop::removedVariables())
        variables.push_back({name, std::nullopt});
    return variables;
}

} // namespace

ScopedEnvironment::ScopedEnvironment(const std::vector<EnvironmentVariable>& changes)
{
    // With A=1 before and the changes A=2 and A=3, before_ collects A=1 and then A=2; undone from
    // the back, that ends at A=1.
    for (const EnvironmentVariable& v : changes) {
        const char* now = std::getenv(v.name.c_str());
        // The value is copied before put(), as setenv may invalidate the pointer that getenv
        // returned.
        before_.push_back({v.name, now != nullptr ? std::optional<std::string>(now) : std::nullopt});
        put(v);
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    // The last change first: a name given twice gets its first value back.
    for (auto it = before_.rbegin(); it != before_.rend(); ++it)
        put(*it);
}

const std::vector<std::string>& PrivateDesktop::removedVariables()
{
    static const std::vector<std::string> names{
        "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "XDG_SESSION_TYPE", "XDG_MENU_PREFIX",
        "XDG_UTILS_DEBUG_LEVEL", "XDG_UTILS_INSTALL_MODE",
        "DE", "DESKTOP", "DESKTOP_SESSION",
        "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "KDE_SESSION_UID", "KDEHOME", "KDEDIRS",
        "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG",
        "MAILER", "TERMINAL", "SESSION_MANAGER",
        "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_IM_MODULE", "GTK_IM_MODULE", "XMODIFIERS", "GTK_MODULES",
        "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
        "QT_FONT_DPI", "GDK_SCALE", "GDK_DPI_SCALE", "SAL_USE_VCLPLUGIN",
    };
    return names;
}

// The order of the members matters: folder_ must exist before makeDesktop fills it, and variables_
// before entered_ applies it. Destruction runs backwards, so the old environment is back before
// the folder is removed.
PrivateDesktop::PrivateDesktop() : variables_(makeDesktop(folder_)), entered_(variables_) {}

void PrivateDesktop::setDefaultApplication(const std::string& mimeType, const std::string& desktopId,
                                           const std::string& command)
{
    std::ofstream(dataHome() + "/applications/" + desktopId) << "[Desktop Entry]\nType=Application\nName=" << desktopId
                                                              << "\nExec=" << command << " %u\nMimeType=" << mimeType
                                                              << ";\n";
    // mimeapps.list is written anew on each call, so defaults_ has to remember the earlier types;
    // a second call for a type replaces its line.
    defaults_[mimeType] = desktopId;
    std::ofstream list(configHome() + "/mimeapps.list");
    list << "[Default Applications]\n";
    for (const auto& [type, id] : defaults_)
        list << type << '=' << id << '\n';
}

} // namespace torvena::test
