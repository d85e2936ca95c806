// What each editing action costs: the calls that reach the record-file layer's seam, counted and
// in order, and the change notices the grid's view gets. An action on one entry touches that
// entry's record and nothing else, however many entries the file holds.
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "support/faulty_file_api.h"

namespace torvena::test {
namespace {

using Op = FaultyFileApi::Op;
constexpr int ZIL = 2; // club list line of smallRace(), in name order
const std::string Zil = "ZIL       ";

// Every call since the log was last reset, one line each: "read 76 at 456", "write 76 at 760",
// "size", "open <path>", ...
std::vector<std::string> calls(const FaultyFileApi& api)
{
    std::vector<std::string> lines;
    for (const FaultyFileApi::Call& c : api.log()) {
        switch (c.op) {
        case Op::Read: lines.push_back("read " + std::to_string(c.size) + " at " + std::to_string(c.offset)); break;
        case Op::Write: lines.push_back("write " + std::to_string(c.size) + " at " + std::to_string(c.offset)); break;
        case Op::Size: lines.push_back("size"); break;
        case Op::Open: lines.push_back("open " + c.path); break;
        case Op::Create: lines.push_back("create " + c.path); break;
        case Op::Close: lines.push_back("close"); break;
        case Op::Exists: lines.push_back("exists " + c.path); break;
        case Op::Lock: lines.push_back("lock"); break;
        case Op::Unlock: lines.push_back("unlock"); break;
        case Op::Sync: lines.push_back("sync"); break;
        case Op::Cut: lines.push_back("cut to " + std::to_string(c.offset)); break;
        }
    }
    return lines;
}

std::string readAt(int recNo) { return "read 76 at " + std::to_string(recNo * 76); }
std::string writeAt(int recNo) { return "write 76 at " + std::to_string(recNo * 76); }

// Nine entries of three clubs; ZIL's four are records 2, 4, 7 and 9, in no name order.
std::string entriesOfThreeClubs()
{
    return headerRecord("Jarn\xE1 cena", "", "") +
           entryRecord(21, cp("Kováčová Eva"), "2010", "BA01      ", "  1", 1) + // 1
           entryRecord(11, cp("Novák Peter"), "2010", Zil, "  1", 1) +            // 2
           entryRecord(31, cp("Hruška Ivan"), "2009", "TT        ", " LJ", 1) +   // 3
           entryRecord(12, cp("Ďurica Ján"), "2011", Zil, " LJ", 1) +             // 4
           entryRecord(22, cp("Beňová Soňa"), "2011", "BA01      ", "", 1) +      // 5
           entryRecord(32, cp("Mráz Ondrej"), "2008", "TT        ", "  1", 1) +   // 6
           entryRecord(13, cp("Adam Karol"), "2012", Zil, "", 1) +                // 7
           entryRecord(23, cp("Vlček Matúš"), "2010", "BA01      ", " LJ", 1) +   // 8
           entryRecord(14, cp("Zeman Juraj"), "2009", Zil, "  1", 1);             // 9
}
constexpr int RecordsInFile = 10; // the header and nine entries

class IoPerAction : public ::testing::Test {
protected:
    FaultyFileApi api;
    FormFixture fx{api};

    TfrmTorvena& start()
    {
        fx.writeRace(smallRace());
        fx.writeEntries(entriesOfThreeClubs());
        TfrmTorvena& f = fx.chooseClub(ZIL);
        EXPECT_TRUE(fx.dialogs.shown.empty());
        EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 7, 4, 2, 9})); // Adam, Ďurica, Novák, Zeman
        api.resetLog();
        return f;
    }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

TEST_F(IoPerAction, AddingAnAthleteAsksTheSizeUnderTheLockAndAppendsOneRecord)
{
    TfrmTorvena& f = start();
    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(calls(api), (std::vector<std::string>{"lock", "size", writeAt(RecordsInFile), "sync", "unlock"}));

    // The next add appends after it, again without reading anything.
    api.resetLog();
    f.lbxSupiska->setItemIndex(1);
    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(calls(api), (std::vector<std::string>{"lock", "size", writeAt(RecordsInFile + 1), "sync", "unlock"}));
    EXPECT_EQ(fx.entriesBytes().size(), std::size_t(RecordsInFile + 2) * 76);
    EXPECT_TRUE(fx.dialogs.shown.empty());
}

TEST_F(IoPerAction, SettingADisciplineReadsAndWritesOnlyTheRowsRecordUnderTheLock)
{
    TfrmTorvena& f = start();
    for (int row : {1, 3, 4, 2}) {
        SCOPED_TRACE(row);
        clickCell(f.strGrTorvena, 0, row);
        api.resetLog();
        press(f.lbxDisc, Qt::Key_Return);
        const int recNo = rowRecNos(f)[std::size_t(row)];
        EXPECT_EQ(calls(api), (std::vector<std::string>{"lock", readAt(recNo), writeAt(recNo), "sync", "unlock"}));
    }
    EXPECT_TRUE(fx.dialogs.shown.empty());
}

TEST_F(IoPerAction, AnAddedRowsDisciplineGoesToTheAppendedRecord)
{
    TfrmTorvena& f = start();
    press(f.lbxSupiska, Qt::Key_Return);
    api.resetLog();
    press(f.lbxDisc, Qt::Key_Return);
    EXPECT_EQ(calls(api), (std::vector<std::string>{"lock", readAt(RecordsInFile), writeAt(RecordsInFile), "sync", "unlock"}));
}

TEST_F(IoPerAction, DeletingARowReadsAndWritesOnlyItsRecordUnderTheLock)
{
    TfrmTorvena& f = start();
    // The first row, a middle one, the last one, and finally the only one left.
    for (int row : {1, 2, 2, 1}) {
        SCOPED_TRACE(row);
        clickCell(f.strGrTorvena, 0, row);
        const int recNo = rowRecNos(f)[std::size_t(row)];
        api.resetLog();
        click(f.btnZrus);
        EXPECT_EQ(calls(api), (std::vector<std::string>{"lock", readAt(recNo), writeAt(recNo), "sync", "unlock"}));
    }
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));
    EXPECT_EQ(fx.entriesBytes().size(), std::size_t(RecordsInFile) * 76);

    // Deleting the empty row has no entry to withdraw.
    api.resetLog();
    click(f.btnZrus);
    EXPECT_EQ(calls(api), std::vector<std::string>{});
    EXPECT_TRUE(fx.dialogs.shown.empty());
}

// Each change asks once whether the open file is still the one at the entries file's name (under
// Wine that asks the Wine server, about half a millisecond): the check made before the grid
// changes stands for the change's own under the lock, which got the lock at once.
TEST_F(IoPerAction, EachChangeChecksTheFileAtItsNameOnce)
{
    TfrmTorvena& f = start();
    struct Change {
        const char* what;
        int row; // the row made current first, 0 for none
        std::function<void()> act;
    };
    const Change changes[] = {
        {"add", 0, [&] { press(f.lbxSupiska, Qt::Key_Return); }},
        {"set a discipline", 2, [&] { press(f.lbxDisc, Qt::Key_Return); }},
        {"delete a middle row", 2, [&] { click(f.btnZrus); }},
        {"delete the first row", 1, [&] { click(f.btnZrus); }},
        {"delete the last row", 3, [&] { click(f.btnZrus); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        if (c.row > 0)
            clickCell(f.strGrTorvena, 0, c.row);
        api.resetLog();
        c.act();
        EXPECT_EQ(api.calls(Op::Write), 1) << "the change was not made";
        EXPECT_EQ(api.fileChecks(), 1);
    }
    // The only row left goes the grid's other way, which empties the row in place.
    for (int left = f.strGrTorvena->rowCount() - 1; left > 0; --left) {
        clickCell(f.strGrTorvena, 0, 1);
        api.resetLog();
        click(f.btnZrus);
        EXPECT_EQ(api.fileChecks(), 1) << left << " rows left";
    }
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
}

TEST_F(IoPerAction, SortingReadsTheRowsRecordsAgainTogetherAndWritesNothing)
{
    TfrmTorvena& f = start();
    f.lbxSupiska->setItemIndex(0); // Ďurica Ján again: a second entry of his, now the last row
    press(f.lbxSupiska, Qt::Key_Return);
    api.resetLog();
    click(f.btnTried);

    // Name order; Ďurica's two entries have equal keys and may come in either order.
    const std::vector<int> rows = rowRecNos(f);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], 7);
    EXPECT_EQ(std::minmax(rows[2], rows[3]), std::minmax(4, RecordsInFile));
    EXPECT_EQ(rows[4], 2);
    EXPECT_EQ(rows[5], 9);
    // Each row refilled from its own record, read anew; the records lie close together, so one
    // read from the lowest to the highest brings them all.
    const int lowest = *std::min_element(rows.begin() + 1, rows.end());
    const int highest = *std::max_element(rows.begin() + 1, rows.end());
    EXPECT_EQ(calls(api), std::vector<std::string>{"read " + std::to_string((highest - lowest + 1) * 76) + " at " +
                                                   std::to_string(lowest * 76)});
    EXPECT_TRUE(fx.dialogs.shown.empty());
}

TEST_F(IoPerAction, SortingTellsTheGridsViewOnceAboutEveryRefilledRow)
{
    TfrmTorvena& f = start();
    QSignalSpy changed(f.strGrTorvena->gridModel(), &QAbstractItemModel::dataChanged);
    click(f.btnTried);
    // One notice for all four rows and columns, not one per cell; and the rows show what the
    // model holds.
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex first = changed[0][0].value<QModelIndex>();
    const QModelIndex last = changed[0][1].value<QModelIndex>();
    EXPECT_EQ(std::pair(first.row(), first.column()), std::pair(0, 0));
    EXPECT_EQ(std::pair(last.row(), last.column()), std::pair(3, 3));
    const QAbstractItemModel* model = f.strGrTorvena->model();
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QString::fromUtf8("Adam Karol          "));
    EXPECT_EQ(model->data(model->index(3, 0)).toString(), QString::fromUtf8("Zeman Juraj         "));

    // A single change still says so at once.
    changed.clear();
    press(f.lbxDisc, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 2); // the discipline and the category of the current row
}

TEST_F(IoPerAction, TheRosterFillsFromTheFrontInItsOwnOrder)
{
    // Forty athletes whose lines differ in letter case only, so that the list's order finds them
    // equal, in no particular case order; among the two athletes of smallRace().
    RaceDescription race = smallRace();
    std::vector<std::string> sameButCase;
    for (unsigned pattern = 0; pattern < 40; ++pattern) {
        std::string name = "adam ivan";
        for (std::size_t i = 0; i < name.size(); ++i)
            if ((pattern * 37 + 11) >> (i % 8) & 1)
                name[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
        race.athletes.push_back({name, "2009", "ZIL", 7});
        sameButCase.push_back(padded(name, 20));
    }
    race.athletes.push_back({"Zeman Ivo", "2009", "ZIL", 8});
    fx.writeRace(race);
    TfrmTorvena& f = fx.activate();
    QSignalSpy inserted(f.lbxSupiska->model(), &QAbstractItemModel::rowsInserted);
    fx.chooseClub(ZIL);
    EXPECT_TRUE(fx.dialogs.shown.empty());

    // The athletes go in once, together, from the front: no line is moved to make room, and the
    // view hears of them as one run of rows.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 42);
    // The list's own order; lines it finds equal keep the order they came in.
    std::vector<std::string> expected = sameButCase;
    expected.push_back(padded(cp("Ďurica Ján"), 20));
    expected.push_back(padded(cp("Novák Peter"), 20));
    expected.push_back(padded("Zeman Ivo", 20));
    std::vector<std::string> lines;
    for (int i = 0; i < f.lbxSupiska->lineCount(); ++i)
        lines.push_back(f.lbxSupiska->line(i).substr(0, 20));
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace torvena::test
