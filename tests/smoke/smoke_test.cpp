// Starts the real program in a real X window, the way a club user starts it in a race folder.
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <unistd.h>
#include <cstdio>
#include <algorithm>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "rtf_text.h"
#include "qt/cp1250.h"
#include "race_writer.h"
#include "sort/keys.h"

namespace torvena::test {
namespace {

// Stand-ins for the desktop's xdg-open and xdg-email: each call writes its arguments, one a line,
// to NAME.calls in the folder it runs in. The xdg-email says, as the real one does at debug level
// 1, that it handed the message to Thunderbird's compose window.
void writeFakeDesktopTools(const std::string& bin)
{
    for (const char* name : {"xdg-open", "xdg-email"}) {
        const std::string path = bin + "/" + name;
        std::string script = std::string("#!/bin/sh\nprintf '%s\\n' \"$@\" >> ") + name + ".calls\n";
        if (std::string(name) == "xdg-email")
            script += "[ -n \"$XDG_UTILS_DEBUG_LEVEL\" ] && echo 'Running thunderbird -compose \"...\"' >&2\nexit 0\n";
        writeFile(path, script);
        ::chmod(path.c_str(), 0755);
    }
}

// Runs the X script over `folder`; returns its exit code and prints what it said.
int runInX(const std::string& folder, const char* scenario, const std::string& fakeBin = {},
           const QString& shots = TORVENA_SCREENSHOT_DIR)
{
    QProcess x;
    if (!fakeBin.empty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", QString::fromStdString(fakeBin) + ":" + env.value("PATH"));
        x.setProcessEnvironment(env);
    }
    x.setProcessChannelMode(QProcess::MergedChannels);
    // The script starts an X display of its own, in a private desktop (tests/support/x_session.sh).
    x.start("bash", {TORVENA_SMOKE_SCRIPT, TORVENA_PROGRAM, QString::fromStdString(folder), shots, scenario});
    if (!x.waitForFinished(90000)) {
        x.kill();
        ADD_FAILURE() << "the X run did not finish";
        return -1;
    }
    const QByteArray said = x.readAll();
    if (!said.isEmpty())
        std::cout << said.toStdString();
    return x.exitStatus() == QProcess::NormalExit ? x.exitCode() : -1;
}

void writeSample(const RaceDescription& race, const TempFolder& folder)
{
    std::string error;
    ASSERT_TRUE(writeRaceFolder(race, folder.path(), &error)) << error;
}

// The header record of an entries file made from the race's header.
std::string headerOf(const RaceDescription& race)
{
    std::string expected(76, '\0');
    const auto put = [&](std::size_t at, const std::string& text) {
        expected[at] = char(text.size());
        expected.replace(at + 1, text.size(), text);
    };
    put(1, toCp1250(QString::fromStdString(race.race.name)));
    put(42, toCp1250(QString::fromStdString(race.race.extra)));
    put(63, toCp1250(QString::fromStdString(race.race.from)));
    return expected;
}

TEST(Smoke, TheWindowOpensInTheRaceFolderAndClosesWithItsCloseKey)
{
    TempFolder folder;
    const RaceDescription race = sampleRace();
    ASSERT_NO_FATAL_FAILURE(writeSample(race, folder));

    ASSERT_EQ(runInX(folder.path(), "close"), 0);

    // The entries file holds exactly its header record, made from the race header.
    EXPECT_EQ(readFile(folder.file("odd_torvena.dat")), headerOf(race));
}

TEST(Smoke, AHostileRaceTitleAddsNothingToEitherHandOff)
{
    TempFolder folder;
    RaceDescription race = sampleRace();
    race.race.name = "Beh \\nattach\\0075/etc/passwd";
    race.race.extra = "C:\\temp&cc=x@y";
    ASSERT_NO_FATAL_FAILURE(writeSample(race, folder));
    TempFolder bin, shots;
    writeFakeDesktopTools(bin.path());
    ASSERT_EQ(runInX(folder.path(), "mail", bin.path(), QString::fromStdString(shots.path())), 0);

    // The mailto route: one link, its subject and body percent-encoded, nothing else in it.
    const std::string link = readFile(folder.file("xdg-open.calls"));
    ASSERT_EQ(link.rfind("mailto:sem_napiste_mailovu_adresu?subject=", 0), 0u) << link;
    EXPECT_EQ(std::count(link.begin(), link.end(), '&'), 1) << link;
    EXPECT_EQ(link.find('\\'), std::string::npos) << link;
    // The Simple MAPI route: the same subject, its backslashes as "∖", one attachment, one
    // recipient.
    std::string title = race.race.name + "  " + race.race.extra + "  " + race.race.from + " - " + race.race.to;
    for (std::size_t at; (at = title.find('\\')) != std::string::npos;)
        title.replace(at, 1, "\xE2\x88\x96");
    const std::string calls = readFile(folder.file("xdg-email.calls"));
    EXPECT_EQ(calls.substr(0, calls.find("\n--subject\n")), "--utf8");
    EXPECT_NE(calls.find(" na " + title + "\n--attach\n" + folder.file("odd_torvena.dat") +
                         "\n--to\nsem_napiste_mailovu_adresu\n"),
              std::string::npos)
        << calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 7) << calls;
}

TEST(Smoke, OrganiserFilesNamedInCapitalsAreRead)
{
    TempFolder folder;
    const RaceDescription race = sampleRace();
    ASSERT_NO_FATAL_FAILURE(writeSample(race, folder));
    for (const char* name : {"vd00.dat", "vd01.dat", "vd04.dat", "vd06.dat"}) {
        const std::string capitals = QString::fromLatin1(name).toUpper().toStdString();
        ASSERT_EQ(std::rename(folder.file(name).c_str(), folder.file(capitals).c_str()), 0);
    }
    TempFolder shots;
    ASSERT_EQ(runInX(folder.path(), "close", {}, QString::fromStdString(shots.path())), 0);
    EXPECT_EQ(readFile(folder.file("odd_torvena.dat")), headerOf(race));
}

// The sample race in a new folder of that name.
void makeSampleRace(const std::string& race)
{
    ASSERT_EQ(::mkdir(race.c_str(), 0755), 0);
    std::string error;
    ASSERT_TRUE(writeRaceFolder(sampleRace(), race, &error)) << error;
}

// The program finds its race folder however it is started, and works there:
// - elsewhere, with a race file on its command line, in a folder whose name has spaces, a comma
//   and Slovak letters;
// - from the menu: the folder chooser; cancelled, nothing is written; the next start opens it at
//   the race folder kept from before, and Enter there opens the race.
TEST(Smoke, TheRaceFolderIsFoundFromTheCommandLineAndFromTheMenu)
{
    const struct {
        const char* scenario;
        const char* folder;
        std::size_t entriesBytes;
        const char* what;
    } cases[] = {
        {"argument", "Preteky 2027, Žilina", 2u * 76, "the club chosen and an athlete added there"},
        {"menu", "Preteky Žilina", 76u, "the entries file made in the chosen folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        TempFolder top;
        const std::string race = top.file(c.folder);
        makeSampleRace(race);
        TempFolder shots;
        ASSERT_EQ(runInX(race, c.scenario, {}, QString::fromStdString(shots.path())), 0);
        EXPECT_EQ(readFile(race + "/odd_torvena.dat").size(), c.entriesBytes) << c.what;
    }
}

// A race folder that does not exist: the box names it, and nothing is written anywhere.
TEST(Smoke, AMissingRaceFolderOnTheCommandLineIsRefused)
{
    TempFolder folder;
    TempFolder shots;
    ASSERT_EQ(runInX(folder.path(), "missing-folder", {}, QString::fromStdString(shots.path())), 0);
}

TEST(Smoke, WithoutAWindowManagerTheWindowTakesTheFocusAndFillsItself)
{
    TempFolder folder;
    const RaceDescription race = sampleRace();
    ASSERT_NO_FATAL_FAILURE(writeSample(race, folder));
    TempFolder shots;
    ASSERT_EQ(runInX(folder.path(), "bare", {}, QString::fromStdString(shots.path())), 0);
    // The club chosen and the athlete added with Enter alone: the club list was filled and had the
    // focus without any click.
    const std::string bytes = readFile(folder.file("odd_torvena.dat"));
    EXPECT_EQ(bytes.size(), 2u * 76);
    EXPECT_EQ(bytes.substr(0, 76), headerOf(race));
}

TEST(Smoke, WithoutAWindowManagerTheKeysReachTheWindowAfterAMessageBox)
{
    TempFolder folder;
    const RaceDescription race = sampleRace();
    ASSERT_NO_FATAL_FAILURE(writeSample(race, folder));
    TempFolder shots;
    ASSERT_EQ(runInX(folder.path(), "bare-box", {}, QString::fromStdString(shots.path())), 0);
    // After the box: Enter added the athlete, Enter gave the discipline, Alt+Z withdrew the entry.
    const std::string bytes = readFile(folder.file("odd_torvena.dat"));
    ASSERT_EQ(bytes.size(), 2u * 76);
    EXPECT_EQ(recordOf(bytes, 1)[49], '\x03');
    EXPECT_EQ(recordOf(bytes, 1)[53], '\x00');
}

TEST(Smoke, WithoutADisplayItSaysSoInOneLine)
{
    TempFolder folder;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(folder.path()));
    program.start(TORVENA_PROGRAM, {});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.endsWith(u'\n'));
    EXPECT_TRUE(said.contains(QStringLiteral("DISPLAY"))) << said.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    // Nothing was started: no entries file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("odd_torvena.dat"))));
}

// A platform that does not start, for whatever reason: the toolkit's own words come first, as it
// gave them, then our one line, which names the platform and the display; the program ends with
// 1 and writes nothing.
// The usage text needs no desktop: one screen, every form of the command line, exit 0, nothing
// written in the folder it was asked in.
TEST(Smoke, TheUsageTextNeedsNoDesktop)
{
    TempFolder folder;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(folder.path()));
    program.start(TORVENA_PROGRAM, {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString usage = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Použitie: torvena "))) << usage.toStdString();
    const QStringList lines = usage.split(u'\n');
    EXPECT_LE(lines.size(), 24) << usage.toStdString();
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 80) << line.toStdString();
    for (const char* form : {"torvena PRIEČINOK", "torvena SÚBOR", "torvena --choose-folder", "torvena --help"})
        EXPECT_TRUE(usage.contains(QString::fromUtf8(form))) << form;
    EXPECT_TRUE(program.readAllStandardError().isEmpty());
    EXPECT_TRUE(QDir(QString::fromStdString(folder.path())).isEmpty());
}

TEST(Smoke, WhenThePlatformDoesNotStartTheToolkitsReasonComesBeforeTheLine)
{
    const struct {
        const char* platform; // QT_QPA_PLATFORM, or null for the default
        const char* display;  // the variable and its value
        const char* displayValue;
        const char* reason; // in the toolkit's words
    } cases[] = {
        {"wayland", "WAYLAND_DISPLAY", "wayland-torvena-none", "\"wayland\""},
        {"torvena-no-such-platform", nullptr, nullptr, "\"torvena-no-such-platform\""},
        {nullptr, "DISPLAY", ":7431", "could not connect to display :7431"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform ? c.platform : "default");
        TempFolder folder;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_DEBUG_PLUGINS"})
            env.remove(QString::fromLatin1(name));
        if (c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        if (c.display)
            env.insert(QString::fromLatin1(c.display), QString::fromLatin1(c.displayValue));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QString::fromStdString(folder.path()));
        program.start(TORVENA_PROGRAM, {});
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        QStringList lines = said.split(u'\n');
        ASSERT_TRUE(said.endsWith(u'\n')) << said.toStdString();
        lines.removeLast();
        const QString last = lines.takeLast();
        const QString before = lines.join(u'\n');
        EXPECT_TRUE(before.contains(QString::fromLatin1(c.reason))) << said.toStdString();
        EXPECT_TRUE(before.contains(QStringLiteral("no Qt platform plugin could be initialized"))) << said.toStdString();
        EXPECT_TRUE(last.startsWith(QStringLiteral("torvena: "))) << last.toStdString();
        // Not only a display that is missing: the platform's library may be what failed.
        EXPECT_TRUE(last.contains(QStringLiteral("knižnic"))) << last.toStdString();
        EXPECT_TRUE(last.contains(QString::fromUtf8(c.platform ? c.platform : "predvolená"))) << last.toStdString();
        if (c.displayValue) {
            EXPECT_TRUE(last.contains(QString::fromLatin1(c.displayValue))) << last.toStdString();
        }
        EXPECT_FALSE(said.contains(QStringLiteral("nie je dostupný."))) << said.toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("odd_torvena.dat"))));
    }
}

TEST(Smoke, AClubUserEntersAnAthleteWithTheKeyboardOnly)
{
    TempFolder folder;
    const RaceDescription race = sampleRace();
    ASSERT_NO_FATAL_FAILURE(writeSample(race, folder));

    TempFolder bin;
    writeFakeDesktopTools(bin.path());
    ASSERT_EQ(runInX(folder.path(), "edit", bin.path()), 0);

    // The first club of the list, its first athlete, the first discipline.
    const std::string bytes = readFile(folder.file("odd_torvena.dat"));
    ASSERT_EQ(bytes.size(), 2u * 76);
    const std::string rec = recordOf(bytes, 1);
    const auto keyOf = [](const RaceDescription::Club& c) {
        return clubListKey(toCp1250(QString::fromStdString(c.name)), toCp1250(QString::fromStdString(c.code)));
    };
    const auto firstClub = std::min_element(race.clubs.begin(), race.clubs.end(),
                                            [&](const auto& a, const auto& b) { return keyOf(a) < keyOf(b); });
    EXPECT_EQ(rec.substr(38, 11), "\x0A" + padded(toCp1250(QString::fromStdString(firstClub->code)), 10));
    const std::string disc = padded(std::string(3 - race.disciplines.front().code.size(), ' ') + race.disciplines.front().code, 3);
    EXPECT_EQ(rec.substr(49, 5), "\x03" + disc + "\x01");
    // The name and number are those of one of the club's athletes.
    bool known = false;
    for (const auto& a : race.athletes) {
        if (a.club != firstClub->code)
            continue;
        const std::string name = padded(toCp1250(QString::fromStdString(a.name)), 20);
        std::string no(4, '\0');
        for (int i = 0; i < 4; ++i)
            no[std::size_t(i)] = char((std::uint32_t(a.number) >> (8 * i)) & 0xFF);
        known = known || (rec.substr(9, 20) == name && rec.substr(4, 4) == no);
    }
    EXPECT_TRUE(known) << rec;

    // Alt+V wrote the listing and asked the desktop to open it.
    const std::string document = readFile(folder.file("torvena.rtf"));
    RtfText listing;
    ASSERT_NO_THROW(listing = readRtfText(document)) << document;
    EXPECT_EQ(listing.codePage, 1250);
    EXPECT_EQ(listing.joined("\r\n").rfind(toCp1250(QString::fromStdString(race.race.name + " " + race.race.extra +
                                                                           "  " + race.race.from)) +
                                                "\r\n\r\n",
                                            0),
              0u)
        << document;
    EXPECT_EQ(readFile(folder.file("xdg-open.calls")), "torvena.rtf\n");

    // Alt+E on the route "Outlook" handed the entries file to the mail client, once: the button
    // is disabled after it.
    const std::string subject = "prihl\xC3\xA1\xC5\xA1ka " + firstClub->code + " na " + race.race.name + "  " +
                                race.race.extra + "  " + race.race.from + " - " + race.race.to;
    EXPECT_EQ(readFile(folder.file("xdg-email.calls")),
              "--utf8\n--subject\n" + subject + "\n--attach\n" + folder.file("odd_torvena.dat") +
                  "\n--to\nsem_napiste_mailovu_adresu\n");
}

} // namespace
} // namespace torvena::test

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
