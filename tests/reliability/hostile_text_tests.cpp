// Texts from the organiser's files are outside input: race titles, club codes and names, discipline
// and athlete names may hold anything a link, a command line or a path would act on. None of them
// may add a parameter to the mailto: link, an option to the xdg-open or xdg-email command, or a
// component to a file name.
#include <QByteArray>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

#include "data/entries_file.h"
#include "form_fixture.h"
#include "output/listing.h"
#include "qt/cp1250.h"
#include "platform/mapi.h"
#include "qt/mapi_xdg_email.h"
#include "qt/xdg_shell.h"
#include "support/mailto_fields.h"
#include "support/faulty_file_api.h"
#include "qt/label.h"
#include "qt/list_box.h"
#include "qt/radio_group.h"
#include "qt/string_grid.h"

namespace torvena::test {
namespace {

using Args = std::vector<std::string>;

const char* const Placeholder = "sem_napiste_mailovu_adresu";

struct Hostile {
    const char* what;
    RaceDescription::Race race;
    const char* clubCode;
    const char* clubName;
};

// Each field at most as wide as the file holds it.
const Hostile Cases[] = {
    {"link parameters", {"A&cc=boss@x.sk&attach=/etc/passwd", "?bcc=y@z.sk", "#f", "%0A"}, "&Body=x", "Klub?to=a"},
    {"line breaks", {"Beh\r\nBcc: evil@x.sk", "\nCc: b@x", "\r", "x\r\n"}, "C\r\nD", "E\nF"},
    {"options", {"-x --attach /etc/passwd", "--utf8", "--to", "-"}, "--cc", "--bcc x@y"},
    {"shell", {"$(touch pwned) `id` ; rm -rf ~", "'\"|&<>*", "${HOME}", "\\"}, "$(id)", "`id`"},
    {"paths", {"../../etc/passwd", "/etc/shadow", "..", "./-"}, "../x", "../../pwned"},
};

RaceDescription hostileRace(const Hostile& h)
{
    RaceDescription race;
    race.race = h.race;
    race.disciplines = {{"&", "../d?x", "$(id)#"}};
    race.clubs = {{h.clubCode, h.clubName}};
    race.athletes = {{"../../pwned", "%0A#?", h.clubCode, 1},
                     {"$(touch pwned)", "-rf", h.clubCode, 2},
                     {"a\"b'c`d&e=f", "\r\n", h.clubCode, -3}};
    return race;
}

// The texts the program builds from the race and the club, as the user meets them (UTF-8).
QString titleLine(const RaceDescription::Race& r)
{
    QString line = QString::fromUtf8(r.name + "  " + r.extra + "  " + r.from);
    if (r.to != r.from)
        line += QString::fromUtf8(" - " + r.to);
    return line;
}

// The subject: a control character of the organiser's texts shows as a space.
QString subjectOf(const Hostile& h)
{
    QString club = QStringLiteral("prihláška ") + QString::fromUtf8(h.clubCode);
    while (club.endsWith(' '))
        club.chop(1);
    QString subject = club + QStringLiteral(" na ") + titleLine(h.race);
    for (QChar& c : subject)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return subject;
}

QString bodyOf(const std::string& entriesPath)
{
    return QStringLiteral("K správe pripojte súbor ") + QString::fromStdString(entriesPath) +
           QStringLiteral(" a správu odošlite.");
}

// A value of a link's query in RFC 6068 form: unreserved characters and %XX only.
bool isEncodedValue(const std::string& v)
{
    for (std::size_t i = 0; i < v.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            continue;
        if (c == '%' && i + 2 < v.size() && std::isxdigit(static_cast<unsigned char>(v[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(v[i + 2]))) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

QString decoded(const std::string& v) { return QString::fromStdString(percentDecoded(v)); }

// A stand-in for a desktop tool: writes its arguments, each ended by a zero byte, to `record`.
void writeRecorder(const std::string& path, const std::string& record)
{
    writeFile(path, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record + "'\n");
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

Args recordedArgs(const std::string& record)
{
    Args args;
    const std::string bytes = readFile(record);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\0', at);
        args.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return args;
}

std::string utf8(const QString& s) { return s.toStdString(); }

TEST(HostileTexts, TheMailtoLinkHoldsExactlySubjectAndBody)
{
    for (const Hostile& h : Cases) {
        SCOPED_TRACE(h.what);
        FormFixture fx;
        fx.writeRace(hostileRace(h));
        TfrmTorvena& f = fx.chooseClub(0);
        QTest::mouseClick(f.btnMail, Qt::LeftButton);
        ASSERT_EQ(fx.shell.opened.size(), 1u);
        const std::string link = fx.shell.opened[0];

        const std::string start = std::string("mailto:") + Placeholder + "?subject=";
        ASSERT_EQ(link.rfind(start, 0), 0u) << link;
        const std::string query = link.substr(start.size() - std::string("subject=").size());
        const std::size_t amp = query.find('&');
        ASSERT_NE(amp, std::string::npos) << link;
        EXPECT_EQ(query.find('&', amp + 1), std::string::npos) << "a third parameter: " << link;
        const std::string subject = query.substr(std::string("subject=").size(), amp - std::string("subject=").size());
        ASSERT_EQ(query.compare(amp + 1, 5, "Body="), 0) << link;
        const std::string body = query.substr(amp + 6);
        EXPECT_TRUE(isEncodedValue(subject)) << subject;
        EXPECT_TRUE(isEncodedValue(body)) << body;
        EXPECT_EQ(decoded(subject), subjectOf(h));
        EXPECT_EQ(decoded(body), bodyOf(fx.folder.file(EntriesFileName)));
    }
}

TEST(HostileTexts, XdgEmailGetsEveryTextAsTheValueOfItsOption)
{
    TempFolder bin;
    const std::string record = bin.file("xdg-email.args");
    writeRecorder(bin.file("xdg-email"), record);
    for (const Hostile& h : Cases) {
        SCOPED_TRACE(h.what);
        std::remove(record.c_str());
        TempFolder folder;
        std::string error;
        ASSERT_TRUE(writeRaceFolder(hostileRace(h), folder.path(), &error)) << error;
        XdgEmailMapi provider(bin.file("xdg-email"));
        LoadedMapiLibrary table([&] { return std::optional<MapiEntryPoints>(entryPointsOf(provider)); });
        RecordingDialogs dialogs;
        RecordingShell shell;
        MemoryRegistry registry;
        TfrmTorvena f(Services{systemFileApi(), dialogs, shell, table, registry, folder.path(), "Torvena"});
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        press(f.lbxOddiely, Qt::Key_Return);
        QTest::mouseClick(f.rgMail->item(0), Qt::LeftButton);
        QTest::mouseClick(f.btnMail, Qt::LeftButton); // waits until xdg-email has ended

        // Subject and recipient follow their options; the attachment is the entries file by its
        // full name, which begins with "/". The body is empty and left out. A backslash, which
        // xdg-email would read as the start of an escape, travels as "∖".
        EXPECT_EQ(recordedArgs(record), (Args{"--utf8", "--subject", utf8(subjectOf(h).replace(u'\\', QChar(0x2216))), "--attach",
                                              folder.file(EntriesFileName), "--to", Placeholder}));
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(" | ").toStdString();
        EXPECT_TRUE(shell.opened.empty());
    }
}

TEST(HostileTexts, XdgOpenGetsItsTargetAsTheOnlyArgument)
{
    TempFolder bin;
    const std::string record = bin.file("xdg-open.args");
    writeRecorder(bin.file("xdg-open"), record);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(bin.path()) + ":" + path);
    // The program hands xdg-open its listing by the bare name (the working folder is its own), and
    // links that begin with "mailto:"; neither can begin with "-".
    const std::string targets[] = {
        "torvena.rtf",
        "mailto:sem_napiste_mailovu_adresu?subject=prihl%C3%A1%C5%A1ka%20%24%28id%29&Body=%0A%27%22",
        "mailto:x?subject=a b;c|d$(touch pwned)'\"&Body=--help",
    };
    XdgShell shell;
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        std::remove(record.c_str());
        shell.open(target);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fileExists(record) && !readFile(record).empty(); }, 5000));
        EXPECT_EQ(recordedArgs(record), Args{target});
    }
    qputenv("PATH", path);
}

TEST(HostileTexts, NoFileButTheProgramsOwnIsEverNamed)
{
    const Hostile& h = Cases[4];
    FaultyFileApi api;
    FormFixture fx{api};
    fx.writeRace(hostileRace(h));
    TfrmTorvena& f = fx.chooseClub(0);
    // Every athlete, a discipline, a deletion, the sort, the listing and both mail routes.
    for (int i = 0; i < f.lbxSupiska->lineCount(); ++i) {
        f.lbxSupiska->setItemIndex(i);
        press(f.lbxSupiska, Qt::Key_Return);
        press(f.lbxDisc, Qt::Key_Return);
    }
    clickCell(f.strGrTorvena, 0, 2);
    QTest::mouseClick(f.btnZrus, Qt::LeftButton);
    QTest::mouseClick(f.btnTried, Qt::LeftButton);
    QTest::mouseClick(f.btnVypis, Qt::LeftButton);
    QTest::mouseClick(f.btnMail, Qt::LeftButton);
    QTest::mouseClick(f.rgMail->item(0), Qt::LeftButton);
    QTest::mouseClick(f.btnMail, Qt::LeftButton);
    fx.destroy();
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();

    const std::set<std::string> own{"vd00.dat", "vd01.dat", "vd04.dat", "vd06.dat", "odd_torvena.dat", "torvena.rtf"};
    // Besides, the word processor's lock beside the listing is looked for, never written.
    const std::string lock = ".~lock.torvena.rtf#";
    for (const auto& call : api.log()) {
        if (call.op == FaultyFileApi::Op::Open || call.op == FaultyFileApi::Op::Create ||
            call.op == FaultyFileApi::Op::Exists) {
            const std::string name = call.path.substr(std::min(call.path.size(), fx.folder.path().size() + 1));
            EXPECT_EQ(call.path, fx.folder.file(name)) << call.path;
            EXPECT_TRUE(own.count(name) || (name == lock && call.op == FaultyFileApi::Op::Exists)) << call.path;
        }
    }
    std::set<std::string> inFolder;
    for (const QString& name : QDir(QString::fromStdString(fx.folder.path()))
                                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        inFolder.insert(name.toStdString());
    EXPECT_EQ(inFolder, own);
    // The desktop was handed the listing and a link; the mail client the entries file.
    ASSERT_EQ(fx.shell.opened.size(), 2u);
    EXPECT_EQ(fx.shell.opened[0], fx.folder.file(ListingFileName));
    EXPECT_EQ(fx.shell.opened[1].rfind("mailto:", 0), 0u);
    ASSERT_EQ(fx.mapi.sends.size(), 1u);
    ASSERT_TRUE(fx.mapi.sends[0].message);
    ASSERT_EQ(fx.mapi.sends[0].message->files.size(), 1u);
    EXPECT_EQ(fx.mapi.sends[0].message->files[0].pathName, fx.folder.file(EntriesFileName));
    // The texts themselves are stored as data, byte for byte.
    const std::string entries = fx.entriesBytes();
    EXPECT_EQ(entries.size(), 4u * 76);
    for (const char* name : {"../../pwned", "$(touch pwned)"})
        EXPECT_NE(entries.find(std::string("\x14") + padded(name, 20)), std::string::npos) << name;
}

} // namespace
} // namespace torvena::test
