// Files changed by another program while Torvena runs: the entries file cut short, removed,
// replaced or made read-only while it is open, and the roster file replaced between the start
// and the club choice. Whatever happens ends in a clear message or in work that reaches the file,
// never in a crash, and never in entries that vanish without a word.
#include <QPushButton>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "club_race.h"
#include "output/listing.h"
#include "qt/list_box.h"
#include "qt/string_grid.h"

namespace torvena::test {
namespace {

const StoredEntry Simko{11, 17, "Šimko Pavol", "2011", "ZIL", "", 1};

void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void addAthlete(TfrmTorvena& f, const char* name)
{
    for (int i = 0; i < f.lbxSupiska->lineCount(); ++i) {
        if (f.lbxSupiska->line(i).substr(0, 20) == padded(cp(name), 20)) {
            f.lbxSupiska->setItemIndex(i);
            press(f.lbxSupiska, Qt::Key_Return);
            return;
        }
    }
    ADD_FAILURE() << "no roster line for " << name;
}

// Gives the entry of grid row `row` the discipline of line `disc` of the discipline list.
void setDiscipline(TfrmTorvena& f, int row, int disc)
{
    clickCell(f.strGrTorvena, 0, row);
    f.lbxDisc->setItemIndex(disc);
    press(f.lbxDisc, Qt::Key_Return);
}

void deleteRow(TfrmTorvena& f, int row)
{
    clickCell(f.strGrTorvena, 0, row);
    click(f.btnZrus);
}

class BehindTheBack : public ::testing::Test {
protected:
    FormFixture fx;
    std::string path() const { return fx.folder.file(EntriesFileName); }

    // The stored entries, the club chosen: rows 9, 7, 3, 10, 1, 5.
    TfrmTorvena& start()
    {
        fx.writeRace(clubRace());
        fx.writeEntries(storedEntriesFile());
        return fx.chooseClub(ZIL);
    }

    // The messages since the last call.
    QStringList messages()
    {
        const QStringList texts = fx.dialogs.texts();
        fx.dialogs.shown.clear();
        return texts;
    }

    TfrmTorvena& restart()
    {
        fx.destroy();
        EXPECT_EQ(messages(), QStringList{}) << "closing at the end";
        return fx.chooseClub(ZIL);
    }
};

// Cut short: to nothing, or inside record 5. Records 1 to 4 survive the second cut.
TEST_F(BehindTheBack, AnEntriesFileCutShortTakesNoNewEntryAndReportsEveryRowItLost)
{
    struct Cut {
        std::size_t size;
        std::vector<int> rowsAtRestart; // record 3 is deleted on the way when it survives
        std::size_t recordsAfterAdd;    // a file without a header gets one before the entry
    };
    for (const Cut& cut : {Cut{0, {-1, -1}, 2}, Cut{5 * 76 + 20, {-1, 1}, 6}}) {
        SCOPED_TRACE(cut.size);
        fx.destroy();
        TfrmTorvena& f = start();
        ASSERT_EQ(::truncate(path().c_str(), off_t(cut.size)), 0);
        const std::string left = readFile(path());

        // An entry appended now would take the number of an entry the grid still shows: every
        // add is refused for the rest of the run.
        addAthlete(f, Simko.name);
        addAthlete(f, Simko.name);
        EXPECT_EQ(messages(), (QStringList{"Read beyond end of file.", "Read beyond end of file."}));
        EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 9, 7, 3, 10, 1, 5}));
        // Rows whose record is gone say so and change nothing.
        setDiscipline(f, 1, 1); // record 9
        EXPECT_EQ(messages(), QStringList{"Read beyond end of file."});
        deleteRow(f, 6); // record 5
        EXPECT_EQ(messages(), QStringList{"Read beyond end of file."});
        click(f.btnTried);
        EXPECT_EQ(messages(), QStringList{"Read beyond end of file."});
        EXPECT_EQ(readFile(path()), left);
        // The listing lists what is left, or, without a header record, says it cannot go on.
        click(f.btnVypis);
        if (cut.size == 0)
            EXPECT_EQ(messages(),
                      QStringList{QString::fromUtf8("Nemôžem pokračovať, zrejme je spustený opis prihlášok vo Worde")});
        else
            EXPECT_EQ(messages(), QStringList{});
        EXPECT_EQ(fx.shell.opened.size(), cut.size == 0 ? 0u : 1u);
        fx.shell.opened.clear();

        // A record that survived still takes its change.
        if (cut.size > 0) {
            deleteRow(f, 3); // record 3
            EXPECT_EQ(messages(), QStringList{});
            std::string withdrawn = left;
            withdrawn[3 * 76 + 53] = 0;
            EXPECT_EQ(readFile(path()), withdrawn);
        }
        // The next start shows what the file holds and works normally.
        TfrmTorvena& again = restart();
        EXPECT_EQ(rowRecNos(again), cut.rowsAtRestart);
        addAthlete(again, Simko.name);
        EXPECT_EQ(messages(), QStringList{});
        EXPECT_EQ(readFile(path()).size(), cut.recordsAfterAdd * 76);
    }
}

// The grid's every cell, row by row.
std::vector<std::vector<std::string>> gridCells(TfrmTorvena& f)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < f.strGrTorvena->rowCount(); ++r)
        rows.push_back(gridRow(f, r));
    return rows;
}

// Removed, moved away with a copy left in its place, or replaced by another file moved over its
// name (also while a second name keeps the old file alive): the handle no longer names the file
// at the name. Nothing is written anywhere, neither into the file the handle holds nor into the one
// at the name; the user is told at once, and the grid keeps what it shows.
TEST_F(BehindTheBack, AnEntriesFileMovedRemovedOrReplacedTakesNoWriteAnywhere)
{
    const std::string older = raceHeaderRecord(clubRace()) + recordBytes(storedEntry(1));
    const std::string stored = storedEntriesFile();
    const QString replacedText =
        QString::fromUtf8("Iný program presunul alebo nahradil súbor odd_torvena.dat. Zmena sa nikam nezapísala. "
                          "Torvenu treba ukončiť a spustiť znova.");
    struct Change {
        const char* what;
        // Changes the file at `p`; the file the program holds stays at `moved` when it keeps a name.
        std::function<void(const std::string& p, const std::string& moved)> apply;
        std::string leftAtPath; // empty: no file
        bool movedKept;         // the file the program holds is at `moved` afterwards, unchanged
        std::vector<int> rowsAtRestart;
    };
    const auto putOver = [&](const std::string& p, const std::string& bytes) {
        const std::string other = p + ".new";
        writeFile(other, bytes);
        ASSERT_EQ(std::rename(other.c_str(), p.c_str()), 0);
    };
    const std::vector<int> allRows{-1, 9, 7, 3, 10, 1, 5};
    const Change changes[] = {
        {"removed",
         [](const std::string& p, const std::string&) { ASSERT_EQ(std::remove(p.c_str()), 0); },
         {},
         false,
         {-1, -1}},
        {"moved away and a copy put in its place",
         [&](const std::string& p, const std::string& moved) {
             ASSERT_EQ(std::rename(p.c_str(), moved.c_str()), 0);
             writeFile(p, readFile(moved));
         },
         stored, true, allRows},
        {"replaced by a file moved over it",
         [&](const std::string& p, const std::string&) { putOver(p, older); },
         older,
         false,
         {-1, 1}},
        {"replaced while a second name keeps it",
         [&](const std::string& p, const std::string& moved) {
             ASSERT_EQ(::link(p.c_str(), moved.c_str()), 0);
             putOver(p, older);
         },
         older,
         true,
         {-1, 1}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        fx.destroy();
        const std::string moved = fx.folder.file("kept-elsewhere.dat");
        std::remove(moved.c_str());
        TfrmTorvena& f = start();
        const auto shownBefore = gridCells(f);
        change.apply(path(), moved);

        addAthlete(f, Simko.name);
        EXPECT_EQ(messages(), QStringList{replacedText});
        EXPECT_EQ(rowRecNos(f), allRows);
        setDiscipline(f, 1, 1);
        EXPECT_EQ(messages(), QStringList{replacedText});
        deleteRow(f, 1);
        EXPECT_EQ(messages(), QStringList{replacedText});
        deleteRow(f, 6);
        EXPECT_EQ(messages(), QStringList{replacedText});
        EXPECT_EQ(gridCells(f), shownBefore);
        EXPECT_EQ(rowRecNos(f), allRows);
        if (change.leftAtPath.empty())
            EXPECT_FALSE(fileExists(path()));
        else
            EXPECT_EQ(readFile(path()), change.leftAtPath);
        if (change.movedKept) {
            EXPECT_EQ(readFile(moved), stored);
        }

        // Reading still works from the file the program holds: the grid sorts, the listing lists it.
        click(f.btnTried);
        click(f.btnVypis);
        EXPECT_EQ(messages(), QStringList{});
        EXPECT_EQ(fx.shell.opened.size(), 1u);
        fx.shell.opened.clear();
        if (change.movedKept) {
            EXPECT_EQ(readFile(moved), stored);
        }

        EXPECT_EQ(rowRecNos(restart()), change.rowsAtRestart);
        std::remove(moved.c_str());
    }
}

// Made read-only: the open handle may still write, so every entry reaches the file; the next start
// reports the file as it reports any read-only entries file, and leaves it as it is.
TEST_F(BehindTheBack, AnEntriesFileMadeReadOnlyKeepsEveryEntryOfTheRun)
{
    TfrmTorvena& f = start();
    ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
    addAthlete(f, Simko.name);
    setDiscipline(f, 7, 2);
    deleteRow(f, 1);
    EXPECT_EQ(messages(), QStringList{});
    StoredEntry simko = Simko;
    simko.disc = " HJ";
    std::string expected = storedEntriesFile() + recordBytes(simko);
    expected[9 * 76 + 53] = 0; // Adamec, row 1
    const std::string held = readFile(path());
    // Šimko's record carries the bytes the buffer held after his append; his fields are exact.
    ASSERT_EQ(held.size(), expected.size());
    EXPECT_EQ(held.substr(0, 11 * 76), expected.substr(0, 11 * 76));
    EXPECT_EQ(overlayEntry(recordOf(held, 11), Simko.number, cp(Simko.name), cp(Simko.born), ZilCode, " HJ", 1),
              recordOf(held, 11));

    fx.destroy();
    EXPECT_EQ(messages(), QStringList{});
    fx.activate();
    EXPECT_EQ(messages(), QStringList{"File access denied."});
    fx.destroy();
    EXPECT_EQ(messages(), QStringList{"I/O error 103."});
    EXPECT_EQ(readFile(path()), held);
    ::chmod(path().c_str(), 0644);
}

// The roster file is read at the club choice, so whatever lies there then is what counts.
TEST_F(BehindTheBack, ARosterChangedBetweenStartAndClubChoiceIsReadAsItIsThen)
{
    struct Change {
        const char* what;
        std::function<void(const std::string& rosterPath)> apply;
        QStringList messages;
        int rosterLines;
        bool entriesLoaded;
    };
    const auto rosterRecord = [](const char* name, const char* born, const char* club, std::int32_t no,
                                 std::uint8_t nameLength) {
        std::string rec(48, '\0');
        const std::string n = cp(name), b = cp(born);
        rec[0] = char(nameLength);
        rec.replace(1, n.size(), n);
        rec[21] = char(b.size());
        rec.replace(22, b.size(), b);
        rec[31] = char(std::string(club).size());
        rec.replace(32, std::string(club).size(), club);
        for (int i = 0; i < 4; ++i)
            rec[std::size_t(44 + i)] = char((std::uint32_t(no) >> (8 * i)) & 0xFF);
        return rec;
    };
    const Change changes[] = {
        {"another roster",
         [&](const std::string& p) { writeFile(p, rosterRecord("Nový Atlét", "2013", "ZIL", 99, 10)); },
         {},
         1,
         true},
        {"a length byte past the field",
         [&](const std::string& p) { writeFile(p, rosterRecord("Dlhé Meno Atléta Xyz", "2013", "ZIL", 98, 0xFF)); },
         {},
         1,
         true},
        {"shorter than one record", [](const std::string& p) { writeFile(p, std::string(20, 'x')); }, {}, 0, true},
        {"removed", [](const std::string& p) { ASSERT_EQ(std::remove(p.c_str()), 0); }, {"File not found."}, 0, false},
        {"read-only",
         [](const std::string& p) { ASSERT_EQ(::chmod(p.c_str(), 0444), 0); },
         {"File access denied."},
         0,
         false},
        {"a folder",
         [](const std::string& p) {
             ASSERT_EQ(std::remove(p.c_str()), 0);
             ASSERT_EQ(::mkdir(p.c_str(), 0755), 0);
         },
         {"File access denied."},
         0,
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        FormFixture run;
        run.writeRace(clubRace());
        run.writeEntries(storedEntriesFile());
        TfrmTorvena& f = run.activate();
        change.apply(run.folder.file(RosterFileName));
        f.lbxOddiely->setItemIndex(ZIL);
        press(f.lbxOddiely, Qt::Key_Return);
        EXPECT_EQ(run.dialogs.texts(), change.messages);
        EXPECT_EQ(f.lbxSupiska->lineCount(), change.rosterLines);
        const std::vector<int> loaded{-1, 9, 7, 3, 10, 1, 5};
        EXPECT_EQ(rowRecNos(f), change.entriesLoaded ? loaded : std::vector<int>());
        if (change.rosterLines > 0) {
            // Whatever the roster held, the athlete added is a correct entry with a 20-character name.
            f.lbxSupiska->setItemIndex(0);
            press(f.lbxSupiska, Qt::Key_Return);
            const std::string line = f.lbxSupiska->line(0);
            const std::string added = recordOf(run.entriesBytes(), 11);
            EXPECT_EQ(std::uint8_t(added[8]), 20);
            EXPECT_EQ(
                overlayEntry(added, std::stoi(line.substr(34)), line.substr(0, 20), line.substr(21, 8), ZilCode, "", 1),
                added);
        }
        EXPECT_EQ(run.dialogs.texts(), change.messages) << "nothing more went wrong";
        ::chmod(run.folder.file(RosterFileName).c_str(), 0644);
    }
}

} // namespace
} // namespace torvena::test
