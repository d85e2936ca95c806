// Loading a club's entries, deleting and sorting rows, and the failures on the way.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "support/grid_editing_cases.h"
#include "qt/cp1250.h"
#include "support/faulty_file_api.h"
#include "qt/value_list.h"

namespace torvena::test {
namespace {

using Op = FaultyFileApi::Op;
constexpr int BA01 = 0, TT = 1, ZIL = 2; // club list lines of smallRace(), in name order
const std::string Zil = "ZIL       ";

std::vector<std::string> shown(const char* name, const char* born, const char* disc = "", const char* cat = "")
{
    return {padded(cp(name), 20), padded(cp(born), 8), cp(disc), cp(cat)};
}

// Types text into a cell of the grid and commits it with Enter, as a user would.
void typeIntoCell(TfrmTorvena& f, int col, int row, const char* text)
{
    clickCell(f.strGrTorvena, col, row);
    QTest::keyClick(f.strGrTorvena, Qt::Key_F2);
    QPointer<QWidget> editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != f.strGrTorvena);
    QTest::keyClicks(editor, QString::fromUtf8(text));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text to the grid from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.strGrTorvena->cell(col, row) == cp(text); }, 2000));
}

// Entries of two clubs, one deleted, one with an unknown discipline, the same athlete twice, a
// club code stored short and one that differs in case. Each record has its own filler bytes.
std::string mixedEntries()
{
    return headerRecord("Jarn\xE1 cena", "", "") +
           entryRecord(11, cp("Novák Peter"), "2010", Zil, "  1", 1, 'a') +     // 1
           entryRecord(21, cp("Kováčová Eva"), "2010", "BA01      ", "  1", 1, 'b') + // 2
           entryRecord(12, cp("Adam Ján"), "2011", Zil, "999", 1, 'c') +        // 3
           entryRecord(13, cp("Beta Zrušený"), "2011", Zil, "  1", 0, 'd') +    // 4
           entryRecord(11, cp("Novák Peter"), "2010", "ZIL", " lj", 2, 'e') +   // 5
           entryRecord(14, cp("Cudzí Karol"), "2011", "zil       ", "  1", 1, 'f'); // 6
}

// Tab leaves the grid, also while a cell's editor is open: the editor closes, the typed text stays,
// and the focus goes on to the next control (Shift+Tab: back to the one before).
TEST(GridEditing, TabLeavesTheGridFromAnOpenEditorAndKeepsWhatWasTyped)
{
    struct Case {
        Qt::Key key;
        const char* name;
    };
    for (const Case c : {Case{Qt::Key_Tab, "Tab"}, Case{Qt::Key_Backtab, "Shift+Tab"}}) {
        SCOPED_TRACE(c.name);
        FormFixture fx;
        fx.writeRace(smallRace());
        TfrmTorvena& f = fx.chooseClub(ZIL);
        clickCell(f.strGrTorvena, 0, 1);
        QTest::keyClick(f.strGrTorvena, Qt::Key_F2);
        QPointer<QWidget> editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != f.strGrTorvena);
        QTest::keyClicks(editor, QStringLiteral("xy"));
        QTest::keyClick(editor, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }, 2000)) << "the editor stays open";
        EXPECT_EQ(QApplication::focusWidget(), c.key == Qt::Key_Tab ? static_cast<QWidget*>(f.btnZrus)
                                                                    : static_cast<QWidget*>(f.lbxDisc));
        EXPECT_NE(f.strGrTorvena->cell(0, 1).find("xy"), std::string::npos);
    }
}

// Enter in the roster acts as a double click whatever modifier is held, and the new row's cell is
// the one cell drawn selected: the grid's own rule would take Shift or Ctrl as extending the
// selection.
TEST(GridEditing, AddingWithAModifierHeldSelectsTheNewRowsCellAlone)
{
    for (const Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                             Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        SCOPED_TRACE(int(held));
        FormFixture fx;
        fx.writeRace(smallRace());
        TfrmTorvena& f = fx.chooseClub(ZIL);
        for (int i = 0; i < 2; ++i) {
            f.lbxSupiska->setItemIndex(i);
            QTest::keyClick(f.lbxSupiska, Qt::Key_Return, held);
            QTest::keyClick(f.lbxDisc, Qt::Key_Return, held);
        }
        ASSERT_EQ(f.strGrTorvena->rowCount(), 3);
        const QModelIndexList selected = f.strGrTorvena->selectionModel()->selectedIndexes();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.front(), f.strGrTorvena->currentIndex());
    }
}

// The grid's editing keys as real key presses, each row of keys from the same start: two rows
// with their disciplines, then Tab from the roster through the discipline list into the grid,
// whose editor the loading of the rows turned on. What is typed changes only what the grid shows.
TEST(GridEditing, TheEditingKeysActAsOneRule)
{
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers held = Qt::NoModifier;
    };
    const auto keyOf = [](GridKey k) -> Key {
        switch (k) {
        case GridKey::A: return {Qt::Key_A};
        case GridKey::B: return {Qt::Key_B};
        case GridKey::C: return {Qt::Key_C};
        case GridKey::X: return {Qt::Key_X};
        case GridKey::Enter: return {Qt::Key_Return};
        case GridKey::ShiftEnter: return {Qt::Key_Return, Qt::ShiftModifier};
        case GridKey::Escape: return {Qt::Key_Escape};
        case GridKey::F2: return {Qt::Key_F2};
        case GridKey::Left: return {Qt::Key_Left};
        case GridKey::Right: return {Qt::Key_Right};
        case GridKey::Up: return {Qt::Key_Up};
        case GridKey::Down: return {Qt::Key_Down};
        case GridKey::Home: return {Qt::Key_Home};
        case GridKey::End: return {Qt::Key_End};
        case GridKey::PageUp: return {Qt::Key_PageUp};
        case GridKey::Backspace: return {Qt::Key_Backspace};
        case GridKey::Tab: return {Qt::Key_Tab};
        case GridKey::BackTab: return {Qt::Key_Backtab, Qt::ShiftModifier};
        }
        return {};
    };
    const std::string d1 = cp("100 m       "), d2 = cp("skok do diaľ");
    for (const GridEditingCase& k : gridEditingCases(d2, d1)) {
        SCOPED_TRACE(k.what);
        FormFixture fx;
        fx.writeRace(smallRace());
        TfrmTorvena& f = fx.chooseClub(ZIL);
        const auto focused = [] { return QApplication::focusWidget(); };
        for (int i = 0; i < 2; ++i) {
            f.lbxSupiska->setItemIndex(i);
            press(f.lbxSupiska, Qt::Key_Return);
            f.lbxDisc->setItemIndex(i);
            press(f.lbxDisc, Qt::Key_Return);
        }
        ASSERT_EQ(f.strGrTorvena->cell(2, 2), d2);
        const std::string entries = fx.entriesBytes();
        press(focused(), Qt::Key_Tab);
        press(focused(), Qt::Key_Tab);
        ASSERT_TRUE(focused() == f.strGrTorvena || f.strGrTorvena->isAncestorOf(focused()));
        for (const GridKey g : k.keys) {
            const Key key = keyOf(g);
            press(focused(), key.key, key.held);
        }
        EXPECT_EQ(editorOpen(f.strGrTorvena), k.open);
        EXPECT_EQ(focused() != f.strGrTorvena, k.open) << "the keyboard is not where the editor is";
        EXPECT_TRUE(focused() == f.strGrTorvena || f.strGrTorvena->isAncestorOf(focused()));
        EXPECT_EQ(f.strGrTorvena->col(), k.col);
        EXPECT_EQ(f.strGrTorvena->row(), k.row);
        EXPECT_EQ(f.strGrTorvena->cell(2, 2), k.row2);
        EXPECT_EQ(f.strGrTorvena->cell(2, 1), k.row1);
        EXPECT_EQ(fx.entriesBytes(), entries);
    }
}

TEST(GridLoading, ShowsTheClubsActiveEntriesSortedByName)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    fx.writeEntries(mixedEntries());
    TfrmTorvena& f = fx.chooseClub(ZIL);
    EXPECT_TRUE(fx.dialogs.shown.empty());
    ASSERT_EQ(f.strGrTorvena->rowCount(), 4);
    EXPECT_EQ(gridRow(f, 1), shown("Adam Ján", "2011"));
    const auto full = shown("Novák Peter", "2010", "100 m               ", "mladší žiaci                  ");
    const auto lj = shown("Novák Peter", "2010", "skok do diaľky      ", "staršie žiačky                ");
    const std::vector<int> nos = rowRecNos(f);
    ASSERT_EQ(nos.size(), 4u);
    EXPECT_EQ(nos[0], -1);
    EXPECT_EQ(nos[1], 3);
    // The same athlete twice: equal keys, in either order; each row shows its own entry.
    EXPECT_TRUE((nos[2] == 1 && nos[3] == 5) || (nos[2] == 5 && nos[3] == 1));
    EXPECT_EQ(gridRow(f, 2), nos[2] == 1 ? full : lj);
    EXPECT_EQ(gridRow(f, 3), nos[3] == 1 ? full : lj);
    EXPECT_EQ(f.strGrTorvena->row(), 1);
    EXPECT_EQ(f.strGrTorvena->col(), 0);
    EXPECT_EQ(fx.entriesBytes(), mixedEntries());
}

TEST(GridLoading, AnAddedRecordCarriesTheBytesOfTheRecordReadLast)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    fx.writeEntries(mixedEntries());
    TfrmTorvena& f = fx.chooseClub(ZIL);
    // The sort refilled every row; the last row's record was the last one read.
    const std::string lastRead = recordOf(mixedEntries(), (*f.logic().RowList)[3]->RecNo);
    press(f.lbxSupiska, Qt::Key_Return); // Ďurica Ján, 2011, number 12
    EXPECT_EQ(rowRecNos(f).back(), 7);
    EXPECT_EQ(recordOf(fx.entriesBytes(), 7), overlayEntry(lastRead, 12, cp("Ďurica Ján"), "2011", Zil, "", 1));
    EXPECT_EQ(f.strGrTorvena->rowCount(), 5);
    EXPECT_EQ(f.strGrTorvena->row(), 4);
}

TEST(GridLoading, ATrailingPartialRecordIsIgnoredAndOverwrittenByTheNextEntry)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    const std::string file = mixedEntries().substr(0, 2 * 76) + "partial";
    fx.writeEntries(file);
    TfrmTorvena& f = fx.chooseClub(ZIL);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1}));
    press(f.lbxSupiska, Qt::Key_Return);
    const std::string bytes = fx.entriesBytes();
    EXPECT_EQ(bytes.size(), 3u * 76);
    EXPECT_EQ(bytes.substr(0, 2 * 76), file.substr(0, 2 * 76));
}

TEST(GridLoading, AnEntriesFileWithoutHeaderGetsItBeforeTheFirstEntry)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    fx.writeEntries("");
    TfrmTorvena& f = fx.chooseClub(ZIL);
    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1}));
    const std::string bytes = fx.entriesBytes();
    ASSERT_EQ(bytes.size(), 2u * 76);
    EXPECT_EQ(recordOf(bytes, 0), headerRecord(cp("Jarná cena"), cp("Žilina"), "12.05.2027"));
    EXPECT_EQ(recordOf(bytes, 1).substr(8, 21), "\x14" + padded(cp("Ďurica Ján"), 20));
}

TEST(Deleting, TheEmptyRowIsBlankedAndTheFileUntouched)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(ZIL);
    typeIntoCell(f, 0, 1, "napisane");
    EXPECT_EQ(f.strGrTorvena->cell(0, 1), cp("napisane"));
    const std::string before = fx.entriesBytes();
    pressAccessKey(f.btnZrus, Qt::Key_Z);
    EXPECT_EQ(gridRow(f, 1), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(f.strGrTorvena->row(), 1);
    EXPECT_EQ(f.strGrTorvena->col(), 1);
    EXPECT_EQ(fx.entriesBytes(), before);
    EXPECT_TRUE(fx.dialogs.shown.empty());
}

TEST(Deleting, TheOnlyRowClearsOnlyTheActiveByteAndRow1IsReused)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(ZIL);
    press(f.lbxSupiska, Qt::Key_Return);
    const std::string before = fx.entriesBytes();
    pressAccessKey(f.btnZrus, Qt::Key_Z);
    std::string expected = before;
    expected[76 + 53] = 0;
    EXPECT_EQ(fx.entriesBytes(), expected);
    EXPECT_EQ(f.strGrTorvena->rowCount(), 2);
    EXPECT_EQ(gridRow(f, 1), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));

    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(f.strGrTorvena->rowCount(), 2);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 2}));
}

TEST(Deleting, RowsBelowMoveUpAndStayAlignedWithTheirEntries)
{
    FormFixture fx;
    RaceDescription race = smallRace();
    race.athletes = {{"Adam Ján", "2011", "ZIL", 1}, {"Beňo Ivan", "2011", "ZIL", 2}, {"Cyril Ľuboš", "2011", "ZIL", 3},
                     {"Dušan Ema", "2011", "ZIL", 4}};
    fx.writeRace(race);
    TfrmTorvena& f = fx.chooseClub(ZIL);
    for (int i = 0; i < 4; ++i) {
        f.lbxSupiska->setItemIndex(i);
        press(f.lbxSupiska, Qt::Key_Return);
    }
    ASSERT_EQ(rowRecNos(f), (std::vector<int>{-1, 1, 2, 3, 4}));

    // The last row: the new last row becomes current.
    clickCell(f.strGrTorvena, 3, 4);
    pressAccessKey(f.btnZrus, Qt::Key_Z);
    EXPECT_EQ(f.strGrTorvena->rowCount(), 4);
    EXPECT_EQ(f.strGrTorvena->row(), 3);
    EXPECT_EQ(f.strGrTorvena->col(), 3);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1, 2, 3}));

    // A middle row: the next row moves into its place and stays current.
    clickCell(f.strGrTorvena, 0, 2);
    pressAccessKey(f.btnZrus, Qt::Key_Z);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1, 3}));
    EXPECT_EQ(f.strGrTorvena->row(), 2);
    EXPECT_EQ(gridRow(f, 2), shown("Cyril Ľuboš", "2011"));
    EXPECT_EQ(gridRow(f, 1), shown("Adam Ján", "2011"));

    // A discipline set afterwards reaches the entry of the row it is set on.
    doubleClickLine(f.lbxDisc, 1);
    const std::string bytes = fx.entriesBytes();
    EXPECT_EQ(bytes[2 * 76 + 53], 0);
    EXPECT_EQ(bytes[4 * 76 + 53], 0);
    EXPECT_EQ(bytes.substr(3 * 76 + 49, 5), "\x03 LJ\x01");
    EXPECT_EQ(bytes[1 * 76 + 49], 0);
}

TEST(Sorting, RefillsEveryRowFromTheFileInNameOrder)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(ZIL);
    f.lbxSupiska->setItemIndex(1); // Novák Peter
    press(f.lbxSupiska, Qt::Key_Return);
    press(f.lbxDisc, Qt::Key_Return); // 100 m
    f.lbxSupiska->setItemIndex(0); // Ďurica Ján
    press(f.lbxSupiska, Qt::Key_Return);
    typeIntoCell(f, 3, 1, "xyz");
    clickCell(f.strGrTorvena, 1, 2);
    const std::string before = fx.entriesBytes();

    pressAccessKey(f.btnTried, Qt::Key_U);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 2, 1}));
    EXPECT_EQ(gridRow(f, 1), shown("Ďurica Ján", "2011"));
    EXPECT_EQ(gridRow(f, 2), shown("Novák Peter", "2010", "100 m               ", "mladší žiaci                  "));
    EXPECT_EQ(f.strGrTorvena->row(), 2);
    EXPECT_EQ(f.strGrTorvena->col(), 1);
    EXPECT_EQ(f.strGrTorvena->rowCount(), 3);
    EXPECT_EQ(fx.entriesBytes(), before);
}

TEST(Sorting, ASingleRowIsNotEvenRefilled)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(ZIL);
    press(f.lbxSupiska, Qt::Key_Return);
    typeIntoCell(f, 0, 1, "ine meno");
    pressAccessKey(f.btnTried, Qt::Key_U);
    EXPECT_EQ(f.strGrTorvena->cell(0, 1), cp("ine meno"));
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1}));
}

TEST(EmptyRow, ADisciplineChangesNothingAndSaysWhy)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(ZIL);
    const std::string before = fx.entriesBytes();
    f.lbxDisc->setFocus();
    press(f.lbxDisc, Qt::Key_Return);
    EXPECT_EQ(fx.entriesBytes(), before);
    EXPECT_EQ(gridRow(f, 1), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));
    ASSERT_EQ(fx.dialogs.shown.size(), 1u);
    EXPECT_EQ(fx.dialogs.shown[0].kind, "information");
    EXPECT_EQ(fx.dialogs.shown[0].text, QString::fromStdString(FormLogic::noRowHint()));
    EXPECT_TRUE(f.lbxSupiska->hasFocus());
}

TEST(EditingFailures, AnEmptyDisciplineListFailsWithTheListIndexError)
{
    FormFixture fx;
    RaceDescription race = smallRace();
    race.disciplines.clear();
    fx.writeRace(race);
    TfrmTorvena& f = fx.chooseClub(ZIL);
    press(f.lbxSupiska, Qt::Key_Return);
    const std::string before = fx.entriesBytes();
    press(f.lbxDisc, Qt::Key_Return);
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"List index out of bounds (-1)"});
    EXPECT_EQ(fx.entriesBytes(), before);
    EXPECT_EQ(gridRow(f, 1)[2], "");
}

TEST(EditingFailures, AMissingRosterEndsTheChoiceWithTheRosterShown)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    std::remove(fx.folder.file("vd06.dat").c_str());
    TfrmTorvena& f = fx.chooseClub(ZIL);
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"File not found."});
    EXPECT_TRUE(f.lbxSupiska->isVisible());
    EXPECT_EQ(f.lbxSupiska->lineCount(), 0);
    EXPECT_FALSE(f.lbxDisc->isVisible());
    EXPECT_EQ(f.logic().RowList->size(), 0u);
    EXPECT_EQ(f.logic().CurrentClubCode, Zil);
}

TEST(EditingFailures, WithoutAnOpenEntriesFileTheGridIsNotLoaded)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    fx.writeEntries(headerRecord("", "", ""));
    ::chmod(fx.folder.file("odd_torvena.dat").c_str(), 0444);
    TfrmTorvena& f = fx.chooseClub(ZIL);
    EXPECT_EQ(fx.dialogs.texts(), (QStringList{"File access denied.", "I/O error 103."}));
    EXPECT_TRUE(f.lbxDisc->isVisible());
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1}));
}

// Faults injected below the file layer, each at the step it names.
class FaultyEditing : public ::testing::Test {
protected:
    FaultyFileApi api;
    FormFixture fx{api};

    TfrmTorvena& start()
    {
        fx.writeRace(smallRace());
        return fx.chooseClub(ZIL);
    }
};

TEST_F(FaultyEditing, AFailedAppendLeavesGridAndRowListUnchanged)
{
    TfrmTorvena& f = start();
    const std::string before = fx.entriesBytes();
    api.shortCall(Op::Write, 1, 40, 101);
    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"Disk full."});
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));
    EXPECT_EQ(gridRow(f, 1), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(fx.entriesBytes().substr(0, 76), before);
    // The program carries on: the next add works and takes the place of the torn record.
    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1}));
    EXPECT_EQ(fx.entriesBytes().size(), 2u * 76);
}

TEST_F(FaultyEditing, AFailedDisciplineWriteShowsTheNewDisciplineButKeepsTheOldCode)
{
    TfrmTorvena& f = start();
    press(f.lbxSupiska, Qt::Key_Return);
    const std::string before = fx.entriesBytes();
    api.failCall(Op::Write, 1, 5);
    press(f.lbxDisc, Qt::Key_Return);
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"File access denied."});
    EXPECT_EQ(gridRow(f, 1)[2], cp("100 m       "));
    EXPECT_EQ(fx.entriesBytes(), before);
    EXPECT_TRUE(f.lbxDisc->hasFocus());
}

TEST_F(FaultyEditing, AFailedWithdrawalRemovesTheRowButKeepsTheEntryActive)
{
    TfrmTorvena& f = start();
    press(f.lbxSupiska, Qt::Key_Return);
    const std::string before = fx.entriesBytes();
    api.failCall(Op::Read, 1, 100);
    pressAccessKey(f.btnZrus, Qt::Key_Z);
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"Read beyond end of file."});
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));
    EXPECT_EQ(fx.entriesBytes(), before);
}

TEST_F(FaultyEditing, AFailedReadWhileSortingLeavesTheRowsRefilledSoFar)
{
    TfrmTorvena& f = start();
    f.lbxSupiska->setItemIndex(1);
    press(f.lbxSupiska, Qt::Key_Return); // Novák, record 1
    f.lbxSupiska->setItemIndex(0);
    press(f.lbxSupiska, Qt::Key_Return); // Ďurica, record 2
    f.lbxSupiska->setItemIndex(1);
    press(f.lbxSupiska, Qt::Key_Return); // Novák again, record 3
    // Typed text shows which rows the sort refilled from their records.
    for (int r = 1; r <= 3; ++r)
        f.strGrTorvena->setCell(3, r, "typed");
    // The rows' records are read together, in file order: the read brings records 1 and 2 whole
    // and ends inside record 3.
    api.shortCall(Op::Read, 1, 2 * 76 + 30);
    pressAccessKey(f.btnTried, Qt::Key_U);
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"Read beyond end of file."});
    const std::vector<int> rows = rowRecNos(f);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], 2);
    EXPECT_EQ(std::minmax(rows[2], rows[3]), std::minmax(1, 3)); // Novák's two entries, in either order
    // Ďurica's row is refilled, and so is Novák's row of record 1 when it comes first; the row of
    // record 3 and those after it still show what they showed.
    EXPECT_EQ(gridRow(f, 1), shown("Ďurica Ján", "2011"));
    const std::vector<std::string> before2 = {cp("Ďurica Ján          "), "2011    ", "", "typed"};
    const std::vector<std::string> before3 = {cp("Novák Peter         "), "2010    ", "", "typed"};
    EXPECT_EQ(gridRow(f, 2), rows[2] == 1 ? shown("Novák Peter", "2010") : before2);
    EXPECT_EQ(gridRow(f, 3), before3);
}

TEST_F(FaultyEditing, AFailedLoadKeepsTheRowsFilledSoFar)
{
    fx.writeRace(smallRace());
    fx.writeEntries(mixedEntries());
    TfrmTorvena& f = fx.activate();
    // Entries are read one record, then a block: the block holds record 2 whole and fails inside
    // record 3.
    api.shortCall(Op::Read, 4, 76 + 30, 1117);
    f.lbxOddiely->setItemIndex(ZIL);
    press(f.lbxOddiely, Qt::Key_Return);
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"I/O error 1117."});
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1}));
    EXPECT_EQ(gridRow(f, 1), shown("Novák Peter", "2010", "100 m               ", "mladší žiaci                  "));
    EXPECT_EQ(f.strGrTorvena->rowCount(), 5);
}

} // namespace
} // namespace torvena::test
