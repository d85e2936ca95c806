// A race folder as it comes: unpacked from an archive with symbolic links in it, made under a
// strict file mode mask, changed by another program, named with letters outside Windows-1250 or
// with bytes that are no UTF-8 at all. The program's own files stay its own, and every path it
// hands on names the very file.
#include <QByteArray>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "club_race.h"
#include "output/listing.h"
#include "rtf_text.h"
#include "support/mailto_fields.h"
#include "qt/radio_group.h"

namespace torvena::test {
namespace {

void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

const QString ListingFailed = QString::fromUtf8("Nemôžem pokračovať, zrejme je spustený opis prihlášok vo Worde");

TEST(OwnFiles, AreNeverReachedThroughALinkOrASecondName)
{
    enum class Way { Symbolic, Dangling, Hard };
    struct Case {
        const char* name;
        const char* file; // the link's name in the race folder
        Way way;
    };
    const Case cases[] = {
        {"entries file, linked to a file elsewhere", EntriesFileName, Way::Symbolic},
        {"entries file, linked to no file", EntriesFileName, Way::Dangling},
        {"entries file, a second name of a file elsewhere", EntriesFileName, Way::Hard},
        {"listing, linked to a file elsewhere", ListingFileName, Way::Symbolic},
        {"listing, linked to no file", ListingFileName, Way::Dangling},
        {"listing, a second name of a file elsewhere", ListingFileName, Way::Hard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture fx;
        fx.writeRace(clubRace());
        TempFolder elsewhere;
        const std::string target = elsewhere.file("precious.txt");
        const std::string link = fx.folder.file(c.file);
        if (c.way != Way::Dangling)
            writeFile(target, "somebody else's file\n");
        if (c.way == Way::Hard)
            ASSERT_EQ(::link(target.c_str(), link.c_str()), 0);
        else
            ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

        const bool entries = std::string(c.file) == EntriesFileName;
        if (entries) {
            // The entries file cannot be opened: the club list is there, the file is not open.
            TfrmTorvena& f = fx.activate();
            EXPECT_EQ(fx.dialogs.texts(), QStringList{"File access denied."});
            EXPECT_EQ(f.lbxOddiely->lineCount(), 3);
            EXPECT_FALSE(f.logic().entries.isOpen());
        } else {
            fx.writeEntries(storedEntriesFile());
            TfrmTorvena& f = fx.chooseClub(ZIL);
            click(f.btnVypis);
            EXPECT_EQ(fx.dialogs.texts(), QStringList{ListingFailed});
            EXPECT_TRUE(fx.shell.opened.empty());
        }
        // The file the link names is untouched, or still not there, and the link stays a link.
        if (c.way != Way::Dangling)
            EXPECT_EQ(readFile(target), "somebody else's file\n");
        else
            EXPECT_FALSE(fileExists(target));
        struct stat st {};
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        if (c.way == Way::Hard)
            EXPECT_EQ(st.st_nlink, 2u);
        else
            EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
}

// Restores the process's file mode mask when the test ends.
class FileModeMask {
public:
    explicit FileModeMask(mode_t mask) : old_(::umask(mask)) {}
    ~FileModeMask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(OwnFiles, AStrictFileModeMaskLeavesThemWritable)
{
    FormFixture fx;
    fx.writeRace(clubRace());
    const FileModeMask mask(0222);
    TfrmTorvena& f = fx.chooseClub(ZIL);
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
    press(f.lbxSupiska, Qt::Key_Return);
    click(f.btnVypis);
    click(f.btnVypis); // the listing of a moment ago is not read-only either
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(fx.shell.opened.size(), 2u);
    for (const char* name : {EntriesFileName, ListingFileName}) {
        struct stat st {};
        ASSERT_EQ(::stat(fx.folder.file(name).c_str(), &st), 0);
        EXPECT_NE(st.st_mode & S_IWUSR, 0u) << name;
    }
    // The next start opens the file and shows the entry.
    fx.destroy();
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(fx.chooseClub(ZIL).logic().RowList->size(), 2u);
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
}

TEST(OwnFiles, AListingAfterTheFileWasShortenedListsTheRecordsThatAreThere)
{
    FormFixture fx;
    fx.writeRace(clubRace());
    fx.writeEntries(storedEntriesFile());
    TfrmTorvena& f = fx.chooseClub(ZIL); // the club's rows read the whole file
    // Another program cuts the file inside record 5: records 1 to 4 are left.
    ASSERT_EQ(::truncate(fx.folder.file(EntriesFileName).c_str(), off_t(5 * 76 + 20)), 0);
    click(f.btnVypis);
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
    ASSERT_EQ(fx.shell.opened.size(), 1u);
    const std::string listing = readRtfText(readFile(fx.folder.file(ListingFileName))).joined("\n");
    for (int recNo = 1; recNo <= 10; ++recNo) {
        const StoredEntry& e = storedEntry(recNo);
        if (e.active == 0)
            continue;
        EXPECT_EQ(listing.find(cp(e.name)) != std::string::npos, recNo <= 4) << e.name;
    }
}

// Percent-decoding of a link's part, byte for byte.
std::string decoded(const std::string& part) { return percentDecoded(part); }

TEST(OwnFiles, FoldersNamedOutsideWindows1250HandOnTheRealPath)
{
    for (const char* name : {"H\xC3\xA5kon-\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB1\xD0\xB5\xD0\xB3", "z\xC3\xA1vod-\xFF-x"}) {
        SCOPED_TRACE(name);
        FormFixture fx;
        fx.useRaceFolder(name);
        fx.writeRace(clubRace());
        TfrmTorvena& f = fx.chooseClub(ZIL);
        EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
        const std::string entries = fx.raceFile(EntriesFileName);
        ASSERT_TRUE(fileExists(entries));

        // The mailto route names the file in its text.
        pressAccessKey(f.btnMail, Qt::Key_E);
        ASSERT_EQ(fx.shell.opened.size(), 1u);
        const std::string& link = fx.shell.opened[0];
        const std::size_t body = link.find("&Body=");
        ASSERT_NE(body, std::string::npos);
        EXPECT_EQ(decoded(link.substr(body + 6)), "K spr\xC3\xA1ve pripojte s\xC3\xBA" "bor " + entries + " a spr\xC3\xA1vu odo\xC5\xA1lite.");

        // The Simple MAPI route attaches it.
        click(f.rgMail->item(0));
        pressAccessKey(f.btnMail, Qt::Key_E);
        ASSERT_EQ(fx.mapi.sends.size(), 1u);
        ASSERT_TRUE(fx.mapi.sends[0].message);
        ASSERT_EQ(fx.mapi.sends[0].message->files.size(), 1u);
        EXPECT_EQ(fx.mapi.sends[0].message->files[0].pathName, entries);
        EXPECT_EQ(fx.mapi.sends[0].message->files[0].fileName, EntriesFileName);
        EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
    }
}

} // namespace
} // namespace torvena::test
