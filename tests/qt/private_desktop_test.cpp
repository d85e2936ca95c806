// The private desktop of the tests that run the desktop's helpers for real: no mail client or
// other program that the machine's desktop knows reaches the real xdg-email inside it, by any of
// the ways xdg-utils looks for one; and the scripts' private_desktop.sh makes the same desktop as
// the C++ one.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/file_bytes.h"
#include "support/private_desktop.h"
#include "support/temp_folder.h"

namespace torvena::test {
namespace {

namespace fs = std::filesystem;

// The exit code of a shell command, or -1 when it did not end normally.
int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveXdgUtils() { return ::access("/usr/bin/xdg-email", X_OK) == 0 && ::access("/usr/bin/xdg-mime", X_OK) == 0; }

// The folder's tree as find prints it with "%y %p %l": each entry's type letter, its path from the
// folder and, for a link, where it points; sorted.
std::vector<std::string> tree(const std::string& root)
{
    std::vector<std::string> entries{"d . "};
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const fs::file_status st = e.symlink_status();
        const char type = fs::is_symlink(st) ? 'l' : fs::is_directory(st) ? 'd' : fs::is_fifo(st) ? 'p' : 'f';
        entries.push_back(std::string(1, type) + " ./" + e.path().lexically_relative(root).generic_string() + " " +
                          (type == 'l' ? fs::read_symlink(e.path()).string() : ""));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(PrivateDesktop, TheScriptsMakeTheSameDesktop)
{
    TempFolder out;
    PrivateDesktop reference;
    const std::vector<EnvironmentVariable> variables = reference.variables();
    const std::string root = reference.root();
    const std::vector<std::string> layout = tree(root);

    // The machine's desktop session: every variable of the desktop has a value of the machine's.
    std::vector<EnvironmentVariable> machine;
    for (const EnvironmentVariable& v : variables)
        machine.push_back({v.name, "machine:" + v.name});
    const ScopedEnvironment session(machine);
    ASSERT_EQ(run("env -0 > '" + out.file("before") + "'"), 0);
    const std::string script = "set -eu\nsource \"$1\"\nprivate_desktop_start\n"
                               "printf '%s' \"$PRIVATE_DESKTOP\" > \"$2/root\"\nenv -0 > \"$2/after\"\n"
                               "(cd \"$PRIVATE_DESKTOP\" && find . -printf '%y %p %l\\n' | LC_ALL=C sort) > \"$2/tree\"\n"
                               "private_desktop_stop\n";
    writeFile(out.file("script"), script);
    ASSERT_EQ(run("bash '" + out.file("script") + "' '" TORVENA_SOURCE_DIR "/tests/support/private_desktop.sh' '" +
                  out.path() + "'"),
              0);

    const auto parse = [](const std::string& bytes) {
        std::map<std::string, std::string> env;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
            const std::string entry = bytes.substr(start, end - start);
            const std::size_t eq = entry.find('=');
            env[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
        }
        return env;
    };
    const std::map<std::string, std::string> before = parse(readFile(out.file("before")));
    const std::map<std::string, std::string> after = parse(readFile(out.file("after")));
    const std::string shellRoot = readFile(out.file("root"));
    ASSERT_FALSE(shellRoot.empty());
    EXPECT_FALSE(fs::exists(shellRoot)) << "private_desktop_stop left " << shellRoot;

    // Every variable as the C++ desktop has it, its folders in the script's own root.
    for (const EnvironmentVariable& v : variables) {
        SCOPED_TRACE(v.name);
        const auto it = after.find(v.name);
        if (!v.value) {
            EXPECT_EQ(it, after.end()) << "still set: " << it->second;
            continue;
        }
        ASSERT_NE(it, after.end());
        std::string expected = *v.value;
        for (std::size_t at; (at = expected.find(root)) != std::string::npos;)
            expected.replace(at, root.size(), shellRoot);
        EXPECT_EQ(it->second, expected);
    }
    // And the script changes nothing else, but for bash's own variables and the root's name.
    std::vector<std::string> changed;
    for (const auto& [name, value] : after)
        if (before.count(name) == 0 || before.at(name) != value)
            changed.push_back(name);
    for (const auto& [name, value] : before)
        if (after.count(name) == 0)
            changed.push_back(name);
    std::vector<std::string> unexplained;
    for (const std::string& name : changed) {
        const bool known = std::any_of(variables.begin(), variables.end(), [&](const auto& v) { return v.name == name; });
        if (!known && name != "PRIVATE_DESKTOP" && name != "SHLVL" && name != "_" && name != "OLDPWD" && name != "PWD")
            unexplained.push_back(name);
    }
    EXPECT_EQ(unexplained, std::vector<std::string>{});
    // The same folders, files and links.
    std::vector<std::string> shellTree;
    std::istringstream lines(readFile(out.file("tree")));
    for (std::string line; std::getline(lines, line);)
        shellTree.push_back(line);
    EXPECT_EQ(shellTree, layout);
}

TEST(PrivateDesktop, GivesTheEnvironmentBackWhenItGoes)
{
    const ScopedEnvironment outer({{"HOME", "/home/klub"}, {"MAILER", "thunderbird"}, {"XDG_DATA_DIRS", std::nullopt}});
    std::string root;
    {
        PrivateDesktop desktop;
        root = desktop.root();
        EXPECT_EQ(std::string(std::getenv("HOME")), desktop.home());
        EXPECT_EQ(std::getenv("MAILER"), nullptr);
        EXPECT_EQ(std::string(std::getenv("XDG_DATA_DIRS")), desktop.dataDir());
        EXPECT_TRUE(fs::is_directory(desktop.runtimeDir()));
        EXPECT_EQ(fs::status(desktop.runtimeDir()).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    EXPECT_EQ(std::string(std::getenv("HOME")), "/home/klub");
    EXPECT_EQ(std::string(std::getenv("MAILER")), "thunderbird");
    EXPECT_EQ(std::getenv("XDG_DATA_DIRS"), nullptr);
    EXPECT_FALSE(fs::exists(root));
}

// Whatever the machine has installed and registered (Thunderbird for mailto:, LibreOffice for
// RTF), the private desktop has no default program.
TEST(PrivateDesktop, KnowsNoProgramOfTheMachine)
{
    if (!haveXdgUtils())
        GTEST_SKIP() << "xdg-utils is not installed";
    PrivateDesktop desktop;
    for (const char* type : {"x-scheme-handler/mailto", "x-scheme-handler/http", "text/rtf", "application/rtf",
                             "application/pdf", "text/plain"}) {
        SCOPED_TRACE(type);
        const std::string answer = desktop.root() + "/answer";
        EXPECT_EQ(run(std::string("xdg-mime query default ") + type + " > '" + answer + "' 2>/dev/null"), 0);
        EXPECT_EQ(readFile(answer), "") << "the default: " << readFile(answer);
    }
}

// A stand-in registered inside is the default there.
TEST(PrivateDesktop, TheDefaultRegisteredInsideIsTheOneXdgMimeNames)
{
    if (!haveXdgUtils())
        GTEST_SKIP() << "xdg-utils is not installed";
    PrivateDesktop desktop;
    desktop.setDefaultApplication("x-scheme-handler/mailto", "torvena-test-mail.desktop", desktop.home() + "/mail");
    desktop.setDefaultApplication("text/rtf", "torvena-test-writer.desktop", desktop.home() + "/writer");
    writeFile(desktop.home() + "/mail", "#!/bin/sh\n");
    writeFile(desktop.home() + "/writer", "#!/bin/sh\n");
    ::chmod((desktop.home() + "/mail").c_str(), 0755);
    ::chmod((desktop.home() + "/writer").c_str(), 0755);
    const std::pair<const char*, const char*> defaults[] = {
        {"x-scheme-handler/mailto", "torvena-test-mail.desktop\n"},
        {"text/rtf", "torvena-test-writer.desktop\n"},
    };
    for (const auto& [type, id] : defaults) {
        SCOPED_TRACE(type);
        const std::string answer = desktop.root() + "/answer";
        EXPECT_EQ(run(std::string("xdg-mime query default ") + type + " > '" + answer + "' 2>/dev/null"), 0);
        EXPECT_EQ(readFile(answer), id);
    }
}

// A stand-in of the machine's desktop (itself a private desktop, so that the real machine's
// programs play no part) on which a way of the desktop's helpers to find a program is set up; a
// recording program and the desktops' openers, each of which writes down that it was called, come
// first on PATH.
class MachineDesktop : public testing::Test {
protected:
    using Install = std::function<std::vector<EnvironmentVariable>(PrivateDesktop&)>;
    struct Way {
        const char* way;
        Install install;
    };

    void SetUp() override
    {
        if (!haveXdgUtils())
            GTEST_SKIP() << "xdg-utils is not installed";
        for (const char* name : {"thunderbird", "kde-open5", "kmailservice", "gio", "exo-open", "gdbus"}) {
            writeFile(bin_.file(name), "#!/bin/sh\necho \"$0 $*\" >> '" + called_ + "'\nexit 0\n");
            ASSERT_EQ(::chmod(bin_.file(name).c_str(), 0755), 0);
        }
    }

    // The desktop entry of the recording program, without its MimeType line.
    std::string entry() const { return "[Desktop Entry]\nType=Application\nName=Program\nExec=" + client_ + " %u\n"; }

    static Way way(const char* name, std::vector<EnvironmentVariable> variables)
    {
        return {name, [variables](PrivateDesktop&) { return variables; }};
    }

    // On the machine's desktop with the way set up the command reaches the recording program or
    // an opener; inside a private desktop of its own it does not, and ends with `refused`. A real
    // program of the machine that it starts all the same (LibreOffice, say) is ended with it.
    void expectOnlyTheMachineReaches(const std::vector<Way>& ways, const std::string& helper, int refused)
    {
        const std::string command = "timeout 60 " + helper;
        for (const Way& w : ways) {
            SCOPED_TRACE(w.way);
            PrivateDesktop machine;
            const ScopedEnvironment session(w.install(machine));
            ::unlink(called_.c_str());
            EXPECT_EQ(run(command + " >/dev/null 2>&1"), 0) << "the way reaches no program even on the machine";
            EXPECT_TRUE(fs::exists(called_)) << "the way does not reach the recording program even on the machine";

            ::unlink(called_.c_str());
            {
                PrivateDesktop own;
                EXPECT_EQ(run(command + " >/dev/null 2>&1"), refused);
            }
            EXPECT_FALSE(fs::exists(called_)) << readFile(called_);
        }
    }

    TempFolder bin_;
    std::string called_ = bin_.file("called");
    std::string client_ = bin_.file("thunderbird");
    ScopedEnvironment path_{
        {{"PATH", bin_.path() + ":/usr/bin:/bin"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}};
};

// Each way by which xdg-email finds a mail client. Inside, xdg-email says that there is none
// (exit code 3).
TEST_F(MachineDesktop, NoMailClientOfTheMachineReachesXdgEmail)
{
    const std::string mailto = "x-scheme-handler/mailto";
    expectOnlyTheMachineReaches(
        {
            {"a desktop entry for mailto: among the system's applications",
             [&](PrivateDesktop& m) {
                 writeFile(m.dataDir() + "/applications/thunderbird.desktop", entry() + "MimeType=" + mailto + ";\n");
                 return std::vector<EnvironmentVariable>{};
             }},
            {"the system's mimeinfo.cache",
             [&](PrivateDesktop& m) {
                 writeFile(m.dataDir() + "/applications/mail.desktop", entry());
                 writeFile(m.dataDir() + "/applications/mimeinfo.cache", "[MIME Cache]\n" + mailto + "=mail.desktop;\n");
                 return std::vector<EnvironmentVariable>{};
             }},
            {"the system's mimeapps.list in XDG_CONFIG_DIRS",
             [&](PrivateDesktop& m) {
                 writeFile(m.dataDir() + "/applications/mail.desktop", entry());
                 writeFile(m.configDir() + "/mimeapps.list", "[Default Applications]\n" + mailto + "=mail.desktop\n");
                 return std::vector<EnvironmentVariable>{};
             }},
            {"the system's applications/mimeapps.list",
             [&](PrivateDesktop& m) {
                 writeFile(m.dataDir() + "/applications/mail.desktop", entry());
                 writeFile(m.dataDir() + "/applications/mimeapps.list", "[Default Applications]\n" + mailto + "=mail.desktop\n");
                 return std::vector<EnvironmentVariable>{};
             }},
            {"the user's default (xdg-mime default)",
             [&](PrivateDesktop& m) {
                 m.setDefaultApplication(mailto, "thunderbird.desktop", client_);
                 return std::vector<EnvironmentVariable>{};
             }},
            way("MAILER", {{"MAILER", client_}}),
            way("BROWSER", {{"BROWSER", client_}}),
            way("a KDE session", {{"KDE_FULL_SESSION", "true"}, {"KDE_SESSION_VERSION", "5"}}),
            way("a desktop named in DE", {{"DE", "kde"}}),
            way("a GNOME session", {{"XDG_CURRENT_DESKTOP", "GNOME"}}),
            way("an Xfce session", {{"DESKTOP_SESSION", "xfce"}}),
            {"a Flatpak sandbox",
             [](PrivateDesktop& m) {
                 writeFile(m.runtimeDir() + "/flatpak-info", "[Application]\nname=org.example.Mail\n");
                 return std::vector<EnvironmentVariable>{};
             }},
        },
        "xdg-email --utf8 --subject prihlaska --to anna@klub.sk", 3);
}

// Each way by which xdg-open finds the program for the listing, on a display (the desktop's
// opener looks up a file's type only there). Inside, xdg-open says that there is none (exit code
// 3).
TEST_F(MachineDesktop, NoProgramOfTheMachineOpensTheListing)
{
    const TempFolder race;
    const std::string listing = race.file("torvena.rtf");
    writeFile(listing, "{\\rtf1\\ansi\\ansicpg1250 {\\fonttbl{\\f0 Courier New;}}\\f0 Zoznam\\par}\n");
    const ScopedEnvironment display(std::vector<EnvironmentVariable>{{"DISPLAY", ":99"}});
    const std::string type = "text/rtf";
    std::vector<Way> ways{
        {"a desktop entry for RTF among the system's applications",
         [&](PrivateDesktop& m) {
             writeFile(m.dataDir() + "/applications/writer.desktop", entry() + "MimeType=" + type + ";\n");
             return std::vector<EnvironmentVariable>{};
         }},
        {"the user's default (xdg-mime default)",
         [&](PrivateDesktop& m) {
             m.setDefaultApplication(type, "writer.desktop", client_);
             return std::vector<EnvironmentVariable>{};
         }},
        way("BROWSER", {{"BROWSER", client_}}),
        way("a KDE session", {{"KDE_FULL_SESSION", "true"}, {"KDE_SESSION_VERSION", "5"}}),
        way("a GNOME session", {{"XDG_CURRENT_DESKTOP", "GNOME"}}),
    };
    // run-mailcap, which xdg-open tries for a file, reads the system's mailcap; it takes the type
    // from the name, by mime.types.
    if (::access("/usr/bin/run-mailcap", X_OK) == 0)
        ways.push_back({"the system's mailcap", [&](PrivateDesktop& m) {
                            writeFile(m.root() + "/mailcap", "application/rtf; " + client_ + " %s\n");
                            return std::vector<EnvironmentVariable>{};
                        }});
    expectOnlyTheMachineReaches(ways, "xdg-open '" + listing + "'", 3);
}

} // namespace
} // namespace torvena::test
