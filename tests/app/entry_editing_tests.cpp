// Choosing the club, the roster, and building the entry grid through real input, checked against
// the controls and the entries file byte for byte.
#include <QPushButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include "editing/club_choice.h"
#include "editing/entry_grid.h"
#include "form_fixture.h"
#include "qt/cp1250.h"
#include "sort/keys.h"
#include "qt/label.h"
#include "qt/value_list.h"

namespace torvena::test {
namespace {

// smallRace() lists ZIL first, but the form sorts by name: AK Bratislava, then Ľubochňa, then ŠK
// Žilina. Renaming a club there can shift these indices.
constexpr int BA01 = 0, TT = 1, ZIL = 2; // club list lines of smallRace(), in name order

std::vector<std::string> rosterOf(TfrmTorvena& f)
{
    std::vector<std::string> lines;
    for (int i = 0; i < f.lbxSupiska->lineCount(); ++i)
        lines.push_back(f.lbxSupiska->line(i));
    return lines;
}

std::string roster(const char* name, const char* born, int number)
{
    // The number starts at byte 34 (20 + 1 + 8 + 5) and is not padded, so a minus sign takes that
    // position. Names are converted before padding because the widths count bytes: Ď is two bytes
    // in UTF-8 but one in Windows-1250.
    return padded(cp(name), 20) + " " + padded(cp(born), 8) + "     " + std::to_string(number);
}

TEST(ClubChoice, CaptionTurnsTheNameAroundItsFirstComma)
{
    // The caption is the text after the first comma, a space, then the text before it. "X, Y"
    // gives " Y" + " " + "X", so the blank after the comma survives in front. Without a comma the
    // whole name counts as the first part and the second is empty, which leaves "X " with a
    // trailing space.
    const std::pair<const char*, const char*> cases[] = {
        {"X, Y", " Y X"}, {"X,Y", "Y X"}, {"X", "X "}, {"X,", " X"}, {",Y", "Y "}, {"X, Y, Z", " Y, Z X"}, {"", " "},
    };
    for (const auto& [name, caption] : cases)
        EXPECT_EQ(clubCaptionOfLine(padded(name, 40) + " " + padded("C", 10)), caption) << name;
    // Only the padding on the right is dropped before the turn. Leading blanks belong to the name,
    // and the final space is the separator.
    EXPECT_EQ(clubCaptionOfLine(padded("  A B  ", 40) + " " + padded("C", 10)), "  A B ");
}

TEST(ClubChoice, DoubleClickOrEnterWithAnyModifierChoosesTheClub)
{
    // Each way gets its own fixture in the loop below, because choosing a club hides the club list
    // and a second way could not start from the same state.
    struct Way {
        const char* name;
        std::function<void(TfrmTorvena&)> choose;
    };
    const Way ways[] = {
        {"double click", [](TfrmTorvena& f) { doubleClickLine(f.lbxOddiely, TT); }},
        {"Enter", [](TfrmTorvena& f) { f.lbxOddiely->setItemIndex(TT); press(f.lbxOddiely, Qt::Key_Return); }},
        {"Shift+Enter",
         [](TfrmTorvena& f) { f.lbxOddiely->setItemIndex(TT); press(f.lbxOddiely, Qt::Key_Return, Qt::ShiftModifier); }},
        {"Ctrl+keypad Enter",
         [](TfrmTorvena& f) { f.lbxOddiely->setItemIndex(TT); press(f.lbxOddiely, Qt::Key_Enter, Qt::ControlModifier); }},
    };
    for (const Way& way : ways) {
        FormFixture fx;
        RaceDescription race = smallRace();
        // Zelený is written before Biely, so the roster check below also proves the sort. The
        // negative number must come through unchanged.
        race.athletes.push_back({"Zelený Ivan", "2009", "TT", -5});
        race.athletes.push_back({"Biely Ivan", "2009", "TT", 7});
        fx.writeRace(race);
        TfrmTorvena& f = fx.activate();
        way.choose(f);
        SCOPED_TRACE(way.name);
        EXPECT_TRUE(fx.dialogs.shown.empty());
        // The code keeps its full width of 10 bytes, blanks included.
        EXPECT_EQ(f.logic().CurrentClubCode, "TT        ");
        EXPECT_EQ(fromCp1250(f.lbOddiel->caption()), QStringLiteral(" TJ Ľubochňa"));
        EXPECT_FALSE(f.lbxOddiely->isVisible());
        EXPECT_TRUE(f.pnlTorvena->isVisible());
        EXPECT_TRUE(f.lbxSupiska->isVisible());
        EXPECT_TRUE(f.lbxSupiska->hasFocus());
        EXPECT_EQ(f.lbxSupiska->itemIndex(), 0);
        EXPECT_EQ(rosterOf(f), (std::vector<std::string>{roster("Biely Ivan", "2009", 7),
                                                         roster("Zelený Ivan", "2009", -5)}));
        EXPECT_TRUE(f.lbxDisc->isVisible());
        EXPECT_EQ(f.lbxDisc->geometry(), QRect(0, 252, 263, 196));
        EXPECT_EQ(f.lbxDisc->itemIndex(), 0);
        // One heading row and one blank row: a club without entries still shows a row to fill.
        // Both row list items are null, hence the two -1 values.
        EXPECT_EQ(f.strGrTorvena->rowCount(), 2);
        EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));
    }
}

TEST(ClubChoice, OtherKeysChooseNothing)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.activate();
    // The keys go to the same form one after another, so none of them may choose a club even after
    // the earlier ones.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_A, Qt::Key_Escape})
        press(f.lbxOddiely, key);
    EXPECT_TRUE(f.lbxOddiely->isVisible());
    EXPECT_EQ(f.logic().CurrentClubCode, "");
    EXPECT_FALSE(f.pnlTorvena->isVisible());
}

TEST(ClubChoice, AnEmptyClubListFailsWithTheListIndexError)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    // The club list is emptied after writeRace() has filled it and before the form is created, so
    // the form starts with no club line and an item index of -1.
    writeFile(fx.folder.file("vd04.dat"), "");
    TfrmTorvena& f = fx.activate();
    press(f.lbxOddiely, Qt::Key_Return);
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"List index out of bounds (-1)"});
    // The views are switched before the club line is read. The error therefore leaves the panel
    // showing, with no club code, no caption and no roster.
    EXPECT_FALSE(f.lbxOddiely->isVisible());
    EXPECT_TRUE(f.pnlTorvena->isVisible());
    EXPECT_EQ(f.logic().CurrentClubCode, "");
    EXPECT_FALSE(f.lbxSupiska->isVisible());
    EXPECT_EQ(f.lbOddiel->caption(), "");
}

TEST(Roster, ListsOnlyTheExactClubCodeInSlovakOrder)
{
    FormFixture fx;
    RaceDescription race = smallRace();
    // Eleven athletes give nine lines: "zil" and " ZIL" are other codes, as case and leading
    // blanks count. In Slovak order every Č follows every C, so Cibula precedes čepan, and Ch is a
    // letter after H, so Horák precedes Chalupa. Among the namesakes 2011 comes before 2012,
    // although a 2012 athlete is written first.
    race.athletes = {
        {"Horák Jozef", "2010", "ZIL", 1},   {"Chalupa Milan", "2010", "ZIL", 2}, {"Cibula Ján", "2011", "ZIL", 3},
        {"čepan Adam", "2011", "ZIL", 4},    {"Dávid Ondrej", "2012", "ZIL", 5},  {"dávid Ondrej", "2012", "ZIL", 6},
        {"Ďurica Pavol", "2012", "ZIL", 7},  {"Cudzí Karol", "2012", "zil", 8},   {"Posunutý Ema", "2012", " ZIL", 9},
        {"Dávid Ondrej", "2011", "ZIL", 10}, {"Dávid Ondrej", "2011", "ZIL", 100},
    };
    fx.writeRace(race);
    TfrmTorvena& f = fx.chooseClub(ZIL);
    EXPECT_EQ(rosterOf(f), (std::vector<std::string>{
                               roster("Cibula Ján", "2011", 3),
                               roster("čepan Adam", "2011", 4),
                               roster("Dávid Ondrej", "2011", 10),
                               roster("Dávid Ondrej", "2011", 100),
                               roster("Dávid Ondrej", "2012", 5),
                               roster("dávid Ondrej", "2012", 6),
                               roster("Ďurica Pavol", "2012", 7),
                               roster("Horák Jozef", "2010", 1),
                               roster("Chalupa Milan", "2010", 2),
                           }));
}

TEST(Roster, AClubWithoutAthletesAddsNothing)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(TT);
    // Taken after the club was chosen, so the comparison covers only the Enter and the double
    // click.
    const std::string before = fx.entriesBytes();
    EXPECT_EQ(f.lbxSupiska->lineCount(), 0);
    EXPECT_EQ(f.lbxSupiska->itemIndex(), -1);
    press(f.lbxSupiska, Qt::Key_Return);
    // There is no item whose rectangle could be clicked, so a fixed point near the top left is
    // used instead of doubleClickLine(). Unlike the empty club list, an empty roster ignores both
    // inputs without an error.
    QTest::mouseDClick(f.lbxSupiska->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(fx.entriesBytes(), before);
    EXPECT_TRUE(fx.dialogs.shown.empty());
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));
}

TEST(Roster, LinesReadBackByPosition)
{
    EXPECT_EQ(parseRosterLine(roster("Novák Peter", "2010", -123)).number, -123);
    EXPECT_EQ(parseRosterLine(roster("Novák Peter", "2010", 2147483647)).number, 2147483647);
    const RosterLineFields f = parseRosterLine(roster("Novák Peter", "1.1.10", 5));
    // Parsing cuts by position and keeps the blanks, so the fields come back at their full widths
    // of 20 and 8.
    EXPECT_EQ(f.name, padded(cp("Novák Peter"), 20));
    EXPECT_EQ(f.born, padded("1.1.10", 8));
    // 2147483648 is one past the largest 32-bit value accepted above. Blanks, hexadecimal and a
    // doubled or lone sign are refused too.
    for (const char* bad : {"", "12a", "-", "2147483648", " 12", "0x10", "+-5", "+"}) {
        try {
            parseInteger(bad);
            // Reached only when nothing was thrown. It does not stop the loop, so the remaining
            // texts are still tried.
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

// The rhythm of a club user: Enter in the roster adds, Enter in the disciplines sets, with the
// focus going back and forth. The entries buffer carries its bytes into every written record.
TEST(EntryGrid, AddingAndSettingDisciplinesWithEnterOnly)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(ZIL);
    ASSERT_EQ(rosterOf(f).size(), 2u); // Ďurica Ján, Novák Peter
    const std::string header = recordOf(fx.entriesBytes(), 0);
    // overlayEntry() pads name and born text but not the club, so the code is given at its full 10
    // bytes.
    const std::string club = "ZIL       ";

    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_TRUE(f.lbxDisc->hasFocus());
    // The first entry fills the blank row instead of adding one, so the count stays at 2.
    EXPECT_EQ(f.strGrTorvena->rowCount(), 2);
    EXPECT_EQ(gridRow(f, 1), (std::vector<std::string>{padded(cp("Ďurica Ján"), 20), padded("2011", 8), "", ""}));
    EXPECT_EQ(f.strGrTorvena->row(), 1);
    EXPECT_EQ(f.strGrTorvena->col(), 2);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1}));
    // Nothing was read yet, so the buffer still holds the header record it wrote at creation.
    const std::string first = overlayEntry(header, 12, cp("Ďurica Ján"), "2011", club, "", 1);
    EXPECT_EQ(fx.entriesBytes(), header + first);

    press(f.lbxDisc, Qt::Key_Down);
    press(f.lbxDisc, Qt::Key_Return);
    EXPECT_TRUE(f.lbxSupiska->hasFocus());
    // The cells show shortened texts: 12 characters of the discipline and 13 of the category.
    EXPECT_EQ(gridRow(f, 1), (std::vector<std::string>{padded(cp("Ďurica Ján"), 20), padded("2011", 8),
                                                       cp("skok do diaľ"), cp("staršie žiačk")}));
    // The code is right-aligned in three bytes, so LJ becomes " LJ". Only record 1 is rewritten,
    // and the file keeps its length.
    const std::string firstWithLJ = overlayEntry(first, 12, cp("Ďurica Ján"), "2011", club, " LJ", 1);
    EXPECT_EQ(fx.entriesBytes(), header + firstWithLJ);

    press(f.lbxSupiska, Qt::Key_Down);
    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(f.strGrTorvena->rowCount(), 3);
    EXPECT_EQ(f.strGrTorvena->row(), 2);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1, 2}));
    press(f.lbxDisc, Qt::Key_Up);
    press(f.lbxDisc, Qt::Key_Return);
    // The base is the previous record, not the header: the buffer last held Ďurica's entry, and
    // its unset bytes pass into Novák's.
    const std::string second = overlayEntry(firstWithLJ, 11, cp("Novák Peter"), "2010", club, "  1", 1);
    EXPECT_EQ(fx.entriesBytes(), header + firstWithLJ + second);

    // Another discipline for the same row replaces the code in place.
    clickCell(f.strGrTorvena, 0, 2);
    doubleClickLine(f.lbxDisc, 1);
    EXPECT_EQ(gridRow(f, 2)[2], cp("skok do diaľ"));
    EXPECT_EQ(fx.entriesBytes(), header + firstWithLJ + overlayEntry(second, 11, cp("Novák Peter"), "2010", club, " LJ", 1));
    EXPECT_TRUE(fx.dialogs.shown.empty());
}

} // namespace
} // namespace torvena::test
