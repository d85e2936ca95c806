// Bad organiser files and an entries file that cannot be made or opened: each ends in the error
// box and leaves the window in the state reached, never a crash.
#include <QPushButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "form_fixture.h"
#include "qt/cp1250.h"
#include "qt/label.h"
#include "qt/list_box.h"
#include "qt/string_grid.h"
#include "qt/value_list.h"

namespace torvena::test {
namespace {

// The argument is read in full before the write begins, so the file can be cut in place. A size
// beyond its end leaves the content as it was.
void truncateTo(const std::string& path, std::size_t size) { writeFile(path, readFile(path).substr(0, size)); }

// The window as the form lays it out, before creation has changed anything.
void expectDesignState(TfrmTorvena& f)
{
    // This caption has letters outside ASCII, so its bytes are decoded before the comparison; the
    // plain "oddiel" below is compared as it stands.
    EXPECT_EQ(fromCp1250(f.lbPreteky->caption()), QStringLiteral("názov pretekov"));
    EXPECT_EQ(f.lbOddiel->caption(), "oddiel");
    // isVisibleTo asks whether the control would show if the form did, so the check also holds
    // while the window itself is not on the screen.
    EXPECT_TRUE(f.lbxSupiska->isVisibleTo(&f));
    EXPECT_TRUE(f.lbxDisc->isVisibleTo(&f));
    EXPECT_TRUE(f.pnlTorvena->isVisibleTo(&f));
    EXPECT_EQ(f.lbxSupiska->geometry(), QRect(0, 25, 263, 220));
    EXPECT_EQ(f.lbxDisc->geometry(), QRect(0, 252, 263, 73));
    // Row 0 holds the column headings. They are still blank here because creation fills them in
    // only after the race header has been read.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(f.strGrTorvena->cell(c, 0), "");
    EXPECT_EQ(f.lbxDisc->lineCount(), 0);
    EXPECT_EQ(f.VListDisc->lineCount(), 0);
}

TEST(StartupFailures, MissingRaceHeaderLeavesTheDesignStateAndAnEmptyHeaderRecord)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    std::remove(fx.folder.file("vd00.dat").c_str());
    TfrmTorvena& f = fx.create();
    // An assertion and not an expectation, as the next lines index the first dialog.
    ASSERT_EQ(fx.dialogs.shown.size(), 1u);
    EXPECT_EQ(fx.dialogs.shown[0].kind, "error box");
    EXPECT_EQ(fx.dialogs.shown[0].title, "Torvena");
    EXPECT_EQ(fx.dialogs.shown[0].text, "File not found.");
    expectDesignState(f);

    // The failed creation does not stop activation: the clubs are still listed and the entries
    // file is made. Its header comes from the race record in memory, which nothing has filled,
    // hence 76 zero bytes and no second error box.
    fx.activate();
    EXPECT_EQ(f.lbxOddiely->lineCount(), 3);
    EXPECT_EQ(readFile(fx.folder.file("odd_torvena.dat")), std::string(76, '\0'));
    EXPECT_EQ(fx.dialogs.shown.size(), 1u);
}

TEST(StartupFailures, ShortRaceHeaderKeepsTheBytesThatWereThere)
{
    FormFixture fx;
    RaceDescription race = smallRace();
    race.race = {"Beh", "Nitra", "1.1.2027", "2.1.2027"};
    fx.writeRace(race);
    // A text field is a length byte and its characters. The name takes 1 + 40 = 41 bytes, then
    // come the second length byte and "Nitr": 41 + 1 + 4 = 46.
    truncateTo(fx.folder.file("vd00.dat"), 46); // the name and four letters of the extra text
    TfrmTorvena& f = fx.create();
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"Read beyond end of file."});
    expectDesignState(f);

    fx.activate();
    std::string expected(76, '\0');
    // The entries file's header has one byte before the name, so the fields start at 1 and 42
    // instead of 0 and 41. The literal is split after the length byte because B and e are hex
    // digits and would be taken into the \x escape.
    expected.replace(1, 4, "\x03"
                           "Beh");
    // The length byte still says 5 although only four letters arrived; the fifth stays zero.
    expected.replace(42, 5, "\x05"
                            "Nitr");
    EXPECT_EQ(readFile(fx.folder.file("odd_torvena.dat")), expected);
}

TEST(StartupFailures, MissingDisciplinesStillShowTheTitleAndHeader)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    // The race header is intact, so creation gets through the title and the grid's headings and
    // stops only at the disciplines.
    std::remove(fx.folder.file("vd01.dat").c_str());
    TfrmTorvena& f = fx.create();
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"File not found."});
    EXPECT_EQ(fromCp1250(f.lbPreteky->caption()), QStringLiteral("Jarná cena  Žilina  12.05.2027 - 13.05.2027"));
    EXPECT_EQ(f.lbOddiel->caption(), "");
    EXPECT_EQ(f.strGrTorvena->cell(0, 0), "        meno");
    EXPECT_FALSE(f.pnlTorvena->isVisibleTo(&f));
    EXPECT_EQ(f.lbxDisc->lineCount(), 0);
    EXPECT_EQ(f.VListDisc->lineCount(), 0);
}

TEST(StartupFailures, MissingClubFileStopsActivationBeforeTheRowListAndEntriesFile)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    std::remove(fx.folder.file("vd04.dat").c_str());
    TfrmTorvena& f = fx.activate();
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"File not found."});
    EXPECT_TRUE(f.lbxOddiely->isVisible());
    EXPECT_EQ(f.lbxOddiely->geometry(), QRect(1, 25, 400, 410));
    EXPECT_EQ(f.lbxOddiely->lineCount(), 0);
    // Activation reads the clubs first, then makes the row list, then opens the entries file; a
    // failure at the first step leaves the other two undone.
    EXPECT_EQ(f.logic().RowList, nullptr);
    EXPECT_FALSE(f.logic().entries.isOpen());
    EXPECT_FALSE(fileExists(fx.folder.file("odd_torvena.dat")));

    // At the end, closing the entries file that was never opened is reported too.
    fx.destroy();
    // The dialogs' texts add up over the fixture's life, so the activation error comes first and
    // the one from closing second.
    EXPECT_EQ(fx.dialogs.texts(), (QStringList{"File not found.", "I/O error 103."}));
}

TEST(StartupFailures, ReadOnlyEntriesFileIsLeftClosedAndUnchanged)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    const std::string path = fx.folder.file("odd_torvena.dat");
    const std::string content = std::string(76, '\0') + std::string(76, 'e');
    writeFile(path, content);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    TfrmTorvena& f = fx.activate();
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"File access denied."});
    // The clubs and the row list come before the entries file in activation, so both are there
    // despite the refusal.
    EXPECT_EQ(f.lbxOddiely->lineCount(), 3);
    EXPECT_NE(f.logic().RowList, nullptr);
    EXPECT_FALSE(f.logic().entries.isOpen());
    fx.destroy();
    EXPECT_EQ(fx.dialogs.texts(), (QStringList{"File access denied.", "I/O error 103."}));
    EXPECT_EQ(readFile(path), content);
}

TEST(StartupFailures, AnEntriesFileThatCannotBeCreatedIsNotLeftBehind)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    // Without write permission on the folder no file can be added to it or removed from it, but
    // those already there can still be opened. The clubs therefore load and only the creation of
    // the entries file fails.
    ASSERT_EQ(::chmod(fx.folder.path().c_str(), 0555), 0);
    TfrmTorvena& f = fx.activate();
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"File access denied."});
    EXPECT_EQ(f.lbxOddiely->lineCount(), 3);
    EXPECT_NE(f.logic().RowList, nullptr);
    EXPECT_FALSE(f.logic().entries.isOpen());
    EXPECT_FALSE(fileExists(fx.folder.file("odd_torvena.dat")));
    ::chmod(fx.folder.path().c_str(), 0700);
}

TEST(StartupFailures, ReadOnlyOrganiserFileCannotBeOpened)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    // Mode 0444 still allows reading, so the refusal comes from opening the file for writing as
    // well. The outcome matches that of a race header that is not there.
    ASSERT_EQ(::chmod(fx.folder.file("vd00.dat").c_str(), 0444), 0);
    TfrmTorvena& f = fx.create();
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"File access denied."});
    expectDesignState(f);
}

TEST(StartupFailures, OddSizesAndOverlongLengthBytesAreHarmless)
{
    FormFixture fx;
    RaceDescription race = smallRace();
    race.race = {"Prvý záznam", "", "1.1.2027", "1.1.2027"};
    fx.writeRace(race);
    // A second race record is never read; half a discipline record and a club file's trailing
    // bytes are ignored.
    std::string header = readFile(fx.folder.file("vd00.dat"));
    std::string second = header;
    // A different name length makes the second record tell: were it the one used, the title would
    // begin with "Prvý " alone.
    second[0] = 5;
    writeFile(fx.folder.file("vd00.dat"), header + second);
    writeFile(fx.folder.file("vd01.dat"), readFile(fx.folder.file("vd01.dat")) + std::string(30, 'x'));
    std::string clubs = readFile(fx.folder.file("vd04.dat"));
    // The name's length byte follows the 11 bytes before it, and its 40 characters end the record
    // at byte 52. A length of 200 taken at its word would run on into the following clubs, and the
    // 51 bytes added below are too few for another record.
    clubs[11] = char(200); // the first club's name claims 200 characters of a 40-character field
    writeFile(fx.folder.file("vd04.dat"), clubs + std::string(51, 'y'));

    TfrmTorvena& f = fx.activate();
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join("|").toStdString();
    // The empty second field keeps its separators, two spaces on either side, which makes four in
    // a row. Equal first and last days are shown as one date, without the dash.
    EXPECT_EQ(fromCp1250(f.lbPreteky->caption()), QStringLiteral("Prvý záznam    1.1.2027"));
    EXPECT_EQ(f.lbxDisc->lineCount(), 2);
    ASSERT_EQ(f.VListOdd->lineCount(), 3);
    // Here 51 counts the characters of a list line. It is the same for the club with the overlong
    // length as for the others, so the name was cut to its field.
    EXPECT_EQ(f.VListOdd->line(0).size(), 51u);
    for (int i = 0; i < f.lbxOddiely->lineCount(); ++i)
        EXPECT_EQ(f.lbxOddiely->line(i).size(), 51u);
}

TEST(StartupFailures, EmptyFilesGiveEmptyListsWithoutAnError)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    writeFile(fx.folder.file("vd01.dat"), "");
    // 51 bytes are less than one club record, so this file counts as empty just like the one of no
    // bytes above.
    writeFile(fx.folder.file("vd04.dat"), std::string(51, 'z'));
    TfrmTorvena& f = fx.activate();
    EXPECT_TRUE(fx.dialogs.shown.empty());
    EXPECT_EQ(f.lbxDisc->lineCount(), 0);
    EXPECT_EQ(f.lbxOddiely->lineCount(), 0);
    // With no lines there is nothing to select, and the index is -1 instead of 0.
    EXPECT_EQ(f.lbxOddiely->itemIndex(), -1);
    EXPECT_EQ(f.VListOdd->lineCount(), 0);
    // Empty lists do not cut activation short: it still reaches its last step, the entries file.
    EXPECT_TRUE(f.logic().entries.isOpen());
}

} // namespace
} // namespace torvena::test
