// xdg-open as the program uses it: the target as its one argument, and the user told when the
// desktop could not open it, at once or later, while a program that goes on running (the word
// processor, the mail client) is not waited for.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "qt/xdg_shell.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using namespace std::chrono_literals;

// Runs XdgShell against a small shell script standing in for xdg-open, so each test picks the exit
// status and how long the program runs. Reports land in failures_ through the callback that
// shell() installs, and the tests read them there: straight after open() for a quick exit, or
// after running the event loop for a late one.
class XdgShellTest : public testing::Test {
protected:
    void xdgOpen(const std::string& script)
    {
        std::ofstream(program_, std::ios::binary) << "#!/bin/sh\n" << script << "\n";
        ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
    }
    XdgShell shell(std::chrono::milliseconds grace = 1500ms)
    {
        // The callback holds this fixture's address, so a late report must arrive before the test
        // ends.
        return XdgShell({[this](const std::string& t) { failures_ << QString::fromStdString(t); }, {}, {}}, program_,
                        grace);
    }

    test::TempFolder folder_;
    // Built from folder_, so it must stay declared after it.
    std::string program_ = folder_.file("xdg-open");
    QStringList failures_;
};

TEST_F(XdgShellTest, ADesktopThatCannotOpenTheTargetIsReported)
{
    const struct {
        const char* script;
        const char* target;
        const char* said; // the start of the message, or nothing
    } cases[] = {
        {"exit 0", "mailto:x?subject=a", nullptr},
        {"exit 3", "mailto:x?subject=a", "Nie je nastavený poštový program: v systéme nie je program pre e-mailové odkazy"},
        {"exit 3", "torvena.rtf", "V systéme nie je program, ktorý by otvoril súbor torvena.rtf"},
        {"exit 2", "torvena.rtf", "Nedá sa otvoriť súbor torvena.rtf"},
        {"exit 4", "torvena.rtf", "Program pre súbor torvena.rtf sa nepodarilo spustiť"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.target);
        failures_.clear();
        xdgOpen(c.script);
        // The script exits well within the 1500 ms grace, so its report is expected by the time
        // open() returns.
        shell().open(c.target);
        if (c.said == nullptr) {
            EXPECT_TRUE(failures_.empty()) << failures_.join(" | ").toStdString();
        } else {
            ASSERT_EQ(failures_.size(), 1);
            EXPECT_TRUE(failures_[0].startsWith(QString::fromUtf8(c.said))) << failures_[0].toStdString();
        }
    }
    ::unlink(program_.c_str());
    failures_.clear();
    shell().open("torvena.rtf");
    ASSERT_EQ(failures_.size(), 1);
    EXPECT_TRUE(failures_[0].contains(QStringLiteral("xdg-utils")));
}

TEST_F(XdgShellTest, AProgramThatGoesOnRunningIsNotWaitedForAndALaterFailureIsStillReported)
{
    // QCoreApplication keeps references to argc and argv, so they must outlive app.
    int argc = 1;
    char name[] = "shell_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    xdgOpen("sleep 1\nexit 4");
    QElapsedTimer clock;
    clock.start();
    // The shell is a temporary, gone after this statement; the later report must not depend on it.
    shell(200ms).open("torvena.rtf");
    // Waiting for the script would take at least 1000 ms, while the grace is 200 ms.
    EXPECT_LT(clock.elapsed(), 900);
    EXPECT_TRUE(failures_.empty());
    // Runs the event loop until the exit, about a second after the start, is reported.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !failures_.isEmpty(); }, 5000));
    ASSERT_EQ(failures_.size(), 1);
    EXPECT_TRUE(failures_[0].contains(QStringLiteral("kódom 4"))) << failures_[0].toStdString();
}

} // namespace
} // namespace torvena
