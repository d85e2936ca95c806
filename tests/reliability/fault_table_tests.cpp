// Every file call that a handler makes fails in turn. A clean run counts the calls of each kind;
// then, for every kind of fault and every k up to that count, a fresh run over the same race folder
// makes the k-th call fail and checks
//   - that the handler stopped right there: the calls before the fault are those of the clean run,
//     and no call follows it (the listing alone still closes its own file, and a change of the
//     entries file gives its lock back);
//   - the state the failure leaves: what was done before the failing step, the error box's text;
//   - the entries file: every record completed before the fault, byte for byte, plus at most the
//     torn record a short write leaves;
//   - that the program carries on: the next action works and lands a correct record, and a later
//     start over the same folder finds every entry.
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

#include "club_race.h"
#include "data/errors.h"
#include "output/listing.h"
#include "output/listing_document.h"
#include "qt/cp1250.h"
#include "traced_files.h"
#include "qt/label.h"
#include "qt/list_box.h"
#include "qt/radio_group.h"
#include "qt/string_grid.h"
#include "qt/value_list.h"

namespace torvena::test {
namespace {

using Op = FaultyFileApi::Op;
using Rows = std::vector<std::vector<std::string>>;

// One run of the program over one race folder, with its file calls traced and open to faults.
struct ProgramRun {
    FaultyFileApi faulty;
    TracedFiles files{faulty};
    FormFixture fx{files};
    TfrmTorvena& form() { return fx.form(); }
};

struct FaultKind {
    const char* name;
    Op op;
    const char* text; // the error box's text
    bool partial;     // part of the bytes are transferred before the call fails
    void (*arm)(FaultyFileApi&, int nth);
};

// A short read hands over 30 bytes, less than any record; a short write puts 40 bytes on the disk
// and then finds it full.
const FaultKind Faults[] = {
    {"open", Op::Open, "File access denied.", false,
     [](FaultyFileApi& a, int k) { a.failCall(Op::Open, k, io::AccessDenied); }},
    {"create", Op::Create, "File access denied.", false,
     [](FaultyFileApi& a, int k) { a.failCall(Op::Create, k, io::AccessDenied); }},
    {"read", Op::Read, "I/O error 1117.", false, [](FaultyFileApi& a, int k) { a.failCall(Op::Read, k, 1117); }},
    {"short read", Op::Read, "Read beyond end of file.", true,
     [](FaultyFileApi& a, int k) { a.shortCall(Op::Read, k, 30, 0); }},
    {"size", Op::Size, "I/O error 1117.", false, [](FaultyFileApi& a, int k) { a.failCall(Op::Size, k, 1117); }},
    {"write", Op::Write, "File access denied.", false,
     [](FaultyFileApi& a, int k) { a.failCall(Op::Write, k, io::AccessDenied); }},
    {"short write", Op::Write, "Disk full.", true,
     [](FaultyFileApi& a, int k) { a.shortCall(Op::Write, k, 40, io::DiskFull); }},
    {"close", Op::Close, "Disk full.", false, [](FaultyFileApi& a, int k) { a.failCall(Op::Close, k, io::DiskFull); }},
    // The lock itself failing (not another program holding it, which is waited for): code 6, the
    // system's "invalid handle".
    {"lock", Op::Lock, "I/O error 6.", false, [](FaultyFileApi& a, int k) { a.failCall(Op::Lock, k, 6); }},
};

std::size_t recordSizeOf(const std::string& file)
{
    if (file == "vd00.dat")
        return 292;
    if (file == "vd04.dat")
        return 52;
    if (file == "vd06.dat")
        return 48;
    if (file == "torvena.rtf")
        return 1;
    return 76; // vd01.dat, odd_torvena.dat
}

// Where a fault struck: the k-th call of an op in the clean run's trace.
struct Site {
    Op op;
    std::string file;
    std::int64_t record = -1; // reads and writes: the record the call begins at
    std::int64_t reached = 0; // whole records of the file that the action's earlier reads delivered
    std::size_t index = 0;    // position in the trace

    bool on(const char* name) const { return file == name; }
};

Site siteOf(const std::vector<TracedFiles::Call>& trace, Op op, int nth)
{
    std::map<std::string, std::int64_t> reached;
    int seen = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const TracedFiles::Call& c = trace[i];
        const auto size = std::int64_t(recordSizeOf(c.file));
        if (c.op == op && ++seen == nth) {
            Site s{op, c.file};
            if (op == Op::Read || op == Op::Write)
                s.record = std::int64_t(c.offset) / size;
            s.reached = reached[c.file];
            s.index = i;
            return s;
        }
        if (c.op == Op::Read)
            reached[c.file] = std::max(reached[c.file], std::int64_t(c.offset + c.done) / size);
    }
    throw std::logic_error("no such call in the trace");
}

// The rows' records (or the listed entries') are read again together, in file order, when a sort
// refills the rows (or the listing writes its lines). When that read fails at `site`, the records
// from site.record on did not arrive: the rows in `order` before the first that needs one of them
// were refilled (written).
std::size_t takenBefore(const std::vector<int>& order, const Site& site)
{
    const auto missing = std::find_if(order.begin(), order.end(), [&](int recNo) { return recNo >= site.record; });
    return std::size_t(missing - order.begin());
}

// What the program showed and held right before the action.
struct Before {
    std::string entries;
    std::size_t dialogs = 0;
    std::vector<int> rowNos;
    Rows rows;
};

struct Scenario {
    const char* handler;
    bool formBefore; // the window exists before the action
    std::function<void(ProgramRun&)> setUp;
    std::function<void(ProgramRun&)> act;
    std::function<void(ProgramRun&, const ProgramRun& clean, const Before&, const Site&, const FaultKind&)> check;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.handler; }

// ---- helpers shared by the checks ----

std::vector<std::string> linesOf(const TListBox* list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list->lineCount(); ++i)
        lines.push_back(list->line(i));
    return lines;
}

std::vector<std::string> linesOf(const TValueList* list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list->lineCount(); ++i)
        lines.push_back(list->line(i));
    return lines;
}

Rows gridRows(TfrmTorvena& f)
{
    Rows rows;
    for (int r = 0; r < f.strGrTorvena->rowCount(); ++r)
        rows.push_back(gridRow(f, r));
    return rows;
}

template <class T> std::vector<T> firstOf(const std::vector<T>& v, std::size_t n)
{
    return std::vector<T>(v.begin(), v.begin() + std::ptrdiff_t(std::min(n, v.size())));
}

// The row list of a grid whose rows hold these records (item 0: the header row's null item).
std::vector<int> withHeaderRow(const std::vector<int>& recNos)
{
    std::vector<int> v{-1};
    v.insert(v.end(), recNos.begin(), recNos.end());
    return v;
}

std::vector<int> appended(std::vector<int> v, int recNo)
{
    v.push_back(recNo);
    return v;
}

std::string discCode3(const RaceDescription::Discipline& d) { return std::string(3 - d.code.size(), ' ') + d.code; }

std::vector<std::string> disciplineLines()
{
    std::vector<std::string> lines;
    for (const auto& d : clubRace().disciplines)
        lines.push_back(discCode3(d) + "  " + padded(cp(d.name.c_str()), 20).substr(0, 12) + " " +
                        padded(cp(d.category.c_str()), 30).substr(0, 13));
    return lines;
}

std::vector<std::string> disciplineValueLines()
{
    std::vector<std::string> lines;
    for (const auto& d : clubRace().disciplines)
        lines.push_back(discCode3(d) + "=" + padded(cp(d.name.c_str()), 20) + padded(cp(d.category.c_str()), 30));
    return lines;
}

std::vector<std::string> clubValueLines()
{
    std::vector<std::string> lines;
    for (const auto& c : clubRace().clubs)
        lines.push_back(padded(c.code, 10) + "=" + padded(cp(c.name.c_str()), 40));
    return lines;
}

// The roster lines of ZIL's athletes among the first `records` records of vd06.dat, sorted by
// bytes (the list's own order is not what a fault changes).
std::vector<std::string> zilRoster(std::size_t records)
{
    std::vector<std::string> lines;
    const auto& athletes = clubRace().athletes;
    for (std::size_t i = 0; i < std::min(records, athletes.size()); ++i) {
        const auto& a = athletes[i];
        if (a.club == "ZIL")
            lines.push_back(padded(cp(a.name.c_str()), 20) + " " + padded(cp(a.born.c_str()), 8) + "     " +
                            std::to_string(a.number));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> sortedLines(const TListBox* list)
{
    std::vector<std::string> lines = linesOf(list);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A mouse click on a button.
void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Selects the roster line of an athlete, as a click on it does.
void selectAthlete(TfrmTorvena& f, const char* name)
{
    for (int i = 0; i < f.lbxSupiska->lineCount(); ++i) {
        if (f.lbxSupiska->line(i).substr(0, 20) == padded(cp(name), 20)) {
            f.lbxSupiska->setItemIndex(i);
            return;
        }
    }
    ADD_FAILURE() << "no roster line for " << name;
}

// Šimko Pavol, the one ZIL athlete without an entry in the stored file, as a new entry.
const StoredEntry Simko{11, 17, "Šimko Pavol", "2011", "ZIL", "", 1};

// The record an append of Šimko writes: his fields over whatever the entries buffer held.
std::string simkoOver(const std::string& buffer)
{
    return overlayEntry(buffer, Simko.number, cp(Simko.name), cp(Simko.born), ZilCode, "", 1);
}

void expectErrorBox(const ProgramRun& run, const Before& before, const char* text)
{
    ASSERT_EQ(run.fx.dialogs.shown.size(), before.dialogs + 1) << run.fx.dialogs.texts().join(" | ").toStdString();
    const RecordedDialog& d = run.fx.dialogs.shown.back();
    EXPECT_EQ(d.kind, "error box");
    EXPECT_EQ(d.title, "Torvena");
    EXPECT_EQ(d.text, QString::fromLatin1(text));
}

void expectNoNewDialog(const ProgramRun& run, std::size_t before)
{
    EXPECT_EQ(run.fx.dialogs.shown.size(), before) << run.fx.dialogs.texts().join(" | ").toStdString();
}

// Ends the run and starts the program again over the same folder, with no fault armed.
TfrmTorvena& restartAndChooseZil(ProgramRun& run)
{
    run.fx.destroy();
    run.fx.dialogs.shown.clear();
    return run.fx.chooseClub(ZIL);
}

// The window as laid out, before creation has changed anything.
void expectDesignState(TfrmTorvena& f)
{
    EXPECT_EQ(fromCp1250(f.lbPreteky->caption()), QStringLiteral("názov pretekov"));
    EXPECT_EQ(f.lbOddiel->caption(), "oddiel");
    EXPECT_TRUE(f.lbxSupiska->isVisibleTo(&f));
    EXPECT_TRUE(f.lbxDisc->isVisibleTo(&f));
    EXPECT_TRUE(f.pnlTorvena->isVisibleTo(&f));
    EXPECT_EQ(gridRow(f, 0), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(f.lbxDisc->lineCount(), 0);
    EXPECT_EQ(f.VListDisc->lineCount(), 0);
}

// ---- FormCreate: vd00.dat, then vd01.dat ----

void createSetUp(ProgramRun& run) { run.fx.writeRace(clubRace()); }
void createAct(ProgramRun& run) { run.fx.create(); }

void createCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site& site, const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    expectErrorBox(run, before, fault.text);
    std::string header = raceHeaderRecord(clubRace());
    if (site.on("vd00.dat")) {
        expectDesignState(f);
        // The race header buffer holds what the read brought, so the entries file made later
        // gets it: nothing, the 30 bytes of a short read (the race name), or all after a
        // failed close.
        if (site.op == Op::Open || (site.op == Op::Read && !fault.partial))
            header = std::string(76, '\0');
        else if (site.op == Op::Read)
            header = headerRecord(cp("Jarná cena"), "", "");
    } else {
        ASSERT_TRUE(site.on("vd01.dat"));
        EXPECT_EQ(fromCp1250(f.lbPreteky->caption()), QStringLiteral("Jarná cena  Žilina  12.05.2027 - 13.05.2027"));
        EXPECT_EQ(f.lbOddiel->caption(), "");
        EXPECT_FALSE(f.pnlTorvena->isVisibleTo(&f));
        EXPECT_FALSE(f.lbxDisc->isVisibleTo(&f));
        EXPECT_EQ(gridRow(f, 0),
                  (std::vector<std::string>{"        meno", "  nar.", cp("disciplína"), cp("kategória")}));
        // The disciplines read before the failing step are in both lists.
        const std::size_t n = site.op == Op::Open ? 0 : site.op == Op::Close ? 3 : std::size_t(site.reached);
        EXPECT_EQ(linesOf(f.lbxDisc), firstOf(disciplineLines(), n));
        EXPECT_EQ(linesOf(f.VListDisc), firstOf(disciplineValueLines(), n));
    }
    // Carrying on: the window activates, the entries file is made with that header, and the first
    // athlete added becomes record 1, carrying the header's bytes from the one entries buffer.
    run.fx.chooseClub(ZIL);
    selectAthlete(f, Simko.name);
    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(run.fx.entriesBytes(), header + simkoOver(header));
    expectNoNewDialog(run, before.dialogs + 1);
}

// ---- FormActivate: vd04.dat, then the entries file is made and opened ----

void activateSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.create();
}
void activateAct(ProgramRun& run) { run.fx.activate(); }

void activateCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site& site, const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    expectErrorBox(run, before, fault.text);
    const std::string header = raceHeaderRecord(clubRace());
    const std::string path = run.fx.folder.file(EntriesFileName);
    EXPECT_TRUE(f.lbxOddiely->isVisible());
    EXPECT_EQ(f.lbxOddiely->geometry(), QRect(1, 25, 400, 410));
    bool madeAtRestart = false;
    if (site.on("vd04.dat")) {
        // The club list is filled only once every club is read; it is filled before the file is
        // closed, so a failing close leaves it filled.
        EXPECT_EQ(f.lbxOddiely->lineCount(), site.op == Op::Close ? 3 : 0);
        const std::size_t n = site.op == Op::Open ? 0 : site.op == Op::Close ? 3 : std::size_t(site.reached);
        EXPECT_EQ(linesOf(f.VListOdd), firstOf(clubValueLines(), n));
        // Selecting the first line was skipped. The list is the one visible control that takes the
        // focus, so the activated window gives it the focus, and a focused list marks its first
        // line as the current one by itself.
        EXPECT_EQ(f.lbxOddiely->itemIndex(), site.op == Op::Close ? 0 : -1);
        EXPECT_EQ(f.logic().RowList, nullptr);
        EXPECT_FALSE(f.logic().entries.isOpen());
        EXPECT_FALSE(fileExists(path));
        madeAtRestart = true;
    } else {
        ASSERT_TRUE(site.on(EntriesFileName));
        EXPECT_EQ(f.lbxOddiely->lineCount(), 3);
        EXPECT_EQ(f.lbxOddiely->itemIndex(), 0);
        EXPECT_TRUE(f.lbxOddiely->hasFocus());
        ASSERT_NE(f.logic().RowList, nullptr);
        EXPECT_EQ(f.logic().RowList->size(), 0u);
        if (site.op == Op::Write || site.op == Op::Lock) {
            // The header record did not get written whole (or not at all: the new file could not be
            // locked for it): the file stays shorter than a record and the open step does not run.
            // The one entries handle still holds the file it made, so the run goes on with it: the
            // first athlete added gets the header in front of him, and the end closes the handle.
            // The part of the header the disk took is cut off again.
            EXPECT_EQ(readFile(path), std::string());
            EXPECT_TRUE(f.logic().entries.isOpen());
            TfrmTorvena& same = run.fx.chooseClub(ZIL);
            selectAthlete(same, Simko.name);
            press(same.lbxSupiska, Qt::Key_Return);
            EXPECT_EQ(run.fx.entriesBytes(), header + simkoOver(header));
            run.files.resetTrace();
            run.fx.destroy();
            ASSERT_FALSE(run.files.trace().empty());
            EXPECT_EQ(run.files.trace().back().op, Op::Close);
            EXPECT_EQ(run.files.trace().back().file, EntriesFileName);
            EXPECT_EQ(run.files.trace().back().result, 0);
            expectNoNewDialog(run, before.dialogs + 1);
            EXPECT_EQ(rowRecNos(restartAndChooseZil(run)), (std::vector<int>{-1, 1}));
            expectNoNewDialog(run, 0);
            return;
        }
        EXPECT_FALSE(f.logic().entries.isOpen());
        if (site.op == Op::Create) {
            EXPECT_FALSE(fileExists(path));
            madeAtRestart = true;
        } else {
            EXPECT_EQ(readFile(path), header);
        }
    }
    // The entries file never opened, so closing it at the end is reported.
    run.fx.destroy();
    ASSERT_EQ(run.fx.dialogs.shown.size(), before.dialogs + 2);
    EXPECT_EQ(run.fx.dialogs.shown.back().text, "I/O error 103.");

    // The next start works.
    TfrmTorvena& again = restartAndChooseZil(run);
    selectAthlete(again, Simko.name);
    press(again.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(run.fx.entriesBytes(), header + simkoOver(madeAtRestart ? header : std::string(76, '\0')));
    EXPECT_EQ(rowRecNos(again), (std::vector<int>{-1, 1}));
    expectNoNewDialog(run, 0);
}

// ---- choosing the club: the roster from vd06.dat, the club's entries, the sort ----

void chooseSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.writeEntries(storedEntriesFile());
    run.fx.activate().lbxOddiely->setItemIndex(ZIL);
}
void chooseAct(ProgramRun& run) { press(run.form().lbxOddiely, Qt::Key_Return); }

void chooseCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site& site, const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    expectErrorBox(run, before, fault.text);
    EXPECT_FALSE(f.lbxOddiely->isVisible());
    EXPECT_TRUE(f.pnlTorvena->isVisible());
    EXPECT_EQ(f.logic().CurrentClubCode, ZilCode);
    EXPECT_EQ(f.lbOddiel->caption(), cp("ŠK Žilina "));
    EXPECT_TRUE(f.lbxSupiska->isVisible());
    EXPECT_EQ(run.fx.entriesBytes(), before.entries);

    if (site.on("vd06.dat")) {
        // The roster keeps the athletes read before the failing step; nothing after it ran.
        const std::size_t n = site.op == Op::Open ? 0 : site.op == Op::Close ? 12 : std::size_t(site.reached);
        EXPECT_EQ(sortedLines(f.lbxSupiska), zilRoster(n));
        EXPECT_EQ(f.lbxSupiska->itemIndex(), -1);
        EXPECT_FALSE(f.lbxDisc->isVisible());
        EXPECT_EQ(f.lbxDisc->height(), 73);
        ASSERT_NE(f.logic().RowList, nullptr);
        EXPECT_EQ(f.logic().RowList->size(), 0u);
        EXPECT_EQ(f.strGrTorvena->rowCount(), 5);
    } else {
        ASSERT_TRUE(site.on(EntriesFileName));
        EXPECT_EQ(sortedLines(f.lbxSupiska), zilRoster(12));
        EXPECT_EQ(f.lbxSupiska->itemIndex(), 0);
        EXPECT_TRUE(f.lbxSupiska->hasFocus());
        EXPECT_TRUE(f.lbxDisc->isVisible());
        EXPECT_EQ(f.lbxDisc->height(), 196);
        EXPECT_EQ(f.lbxDisc->itemIndex(), 0);
        const bool sorting = site.op == Op::Read && site.reached == 11;
        if (!sorting) {
            // Loading: the rows of the records read before the failing step are filled; the row
            // count is not set yet.
            const std::int64_t upTo = site.op == Op::Read ? site.record : std::max<std::int64_t>(1, site.reached);
            std::vector<int> loaded{-1};
            for (int recNo : ZilInFileOrder)
                if (recNo < upTo)
                    loaded.push_back(recNo);
            EXPECT_EQ(rowRecNos(f), loaded);
            for (std::size_t r = 1; r < loaded.size(); ++r)
                EXPECT_EQ(gridRow(f, int(r)), shownRow(storedEntry(loaded[r]))) << "row " << r;
            EXPECT_EQ(f.strGrTorvena->rowCount(), 5);
        } else {
            // Sorting: the row list is in name order, the rows refilled before the failing read show
            // that order, the rest still show the file order.
            EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 9, 7, 3, 10, 1, 5}));
            const std::size_t refilled = takenBefore(ZilInNameOrder, site);
            for (std::size_t r = 0; r < 6; ++r) {
                const int shows = r < refilled ? ZilInNameOrder[r] : ZilInFileOrder[r];
                EXPECT_EQ(gridRow(f, int(r + 1)), shownRow(storedEntry(shows))) << "row " << r + 1;
            }
            EXPECT_EQ(f.strGrTorvena->rowCount(), 7);
        }
    }

    // Carrying on: the user picks an athlete and adds him; his record lands after the last one.
    const bool rosterHasSimko = !site.on("vd06.dat") || site.op == Op::Close || site.reached > 10;
    std::vector<int> present = ZilInNameOrder;
    if (rosterHasSimko) {
        selectAthlete(f, Simko.name);
        press(f.lbxSupiska, Qt::Key_Return);
        const std::string after = run.fx.entriesBytes();
        ASSERT_EQ(after.size(), before.entries.size() + 76);
        EXPECT_EQ(after.substr(0, before.entries.size()), before.entries);
        const std::string added = recordOf(after, 11);
        EXPECT_EQ(simkoOver(added), added) << "the fields of the new entry";
        present = {9, 7, 3, 10, 1, 11, 5};
    }
    expectNoNewDialog(run, before.dialogs + 1);
    // The next start finds every entry.
    EXPECT_EQ(rowRecNos(restartAndChooseZil(run)), withHeaderRow(present));
}

// ---- adding an athlete ----

void addSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.writeEntries(storedEntriesFile());
    selectAthlete(run.fx.chooseClub(ZIL), Simko.name);
}
void addAct(ProgramRun& run) { press(run.form().lbxSupiska, Qt::Key_Return); }

void addCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site& site, const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    expectErrorBox(run, before, fault.text);
    // A failed append leaves the grid, the row list and the focus as they were.
    EXPECT_EQ(rowRecNos(f), before.rowNos);
    EXPECT_EQ(gridRows(f), before.rows);
    EXPECT_TRUE(f.lbxSupiska->hasFocus());
    // The buffer last held record 5, the last row the sort refilled.
    const std::string record = simkoOver(recordOf(before.entries, 5));
    // A record the disk took in part is cut off again: the file ends at its last whole record.
    (void)site;
    EXPECT_EQ(run.fx.entriesBytes(), before.entries);

    // The next add works and takes the place of the record that failed.
    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(run.fx.entriesBytes(), before.entries + record);
    EXPECT_EQ(rowRecNos(f), appended(before.rowNos, 11));
    EXPECT_EQ(gridRow(f, 7), shownRow(Simko));
    EXPECT_TRUE(f.lbxDisc->hasFocus());
    expectNoNewDialog(run, before.dialogs + 1);
}

// ---- adding to an entries file that has no header record (a header write failed earlier) ----

void headerlessSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.writeEntries({});
    selectAthlete(run.fx.chooseClub(ZIL), Simko.name);
}

void headerlessCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site& site, const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    expectErrorBox(run, before, fault.text);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));
    EXPECT_EQ(gridRow(f, 1), (std::vector<std::string>{"", "", "", ""}));
    const std::string header = raceHeaderRecord(clubRace());
    const std::string record = simkoOver(std::string(76, '\0'));
    std::string expected;
    if (site.op == Op::Write) {
        // The header goes first, as record 0; the entry follows as record 1.
        // A record the disk took in part is cut off again.
        expected = site.record == 0 ? std::string() : header;
    }
    EXPECT_EQ(run.fx.entriesBytes(), expected);

    press(f.lbxSupiska, Qt::Key_Return);
    EXPECT_EQ(run.fx.entriesBytes(), header + record);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1}));
    expectNoNewDialog(run, before.dialogs + 1);
}

// ---- setting the discipline of the current row ----

void disciplineSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.writeEntries(storedEntriesFile());
    TfrmTorvena& f = run.fx.chooseClub(ZIL);
    f.lbxDisc->setItemIndex(1); // skok do diaľky, for row 1: Adamec, record 9
    f.lbxDisc->setFocus();
}
void disciplineAct(ProgramRun& run) { press(run.form().lbxDisc, Qt::Key_Return); }

void disciplineCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site&, const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    expectErrorBox(run, before, fault.text);
    // The row already shows the new discipline; the file keeps the old code.
    Rows expected = before.rows;
    expected[1][2] = cp("skok do diaľ");
    expected[1][3] = cp("staršie žiačk");
    EXPECT_EQ(gridRows(f), expected);
    EXPECT_EQ(rowRecNos(f), before.rowNos);
    EXPECT_EQ(run.fx.entriesBytes(), before.entries);
    EXPECT_TRUE(f.lbxDisc->hasFocus());

    press(f.lbxDisc, Qt::Key_Return);
    StoredEntry changed = storedEntry(9);
    changed.disc = " LJ";
    std::string file = before.entries;
    file.replace(9 * 76, 76, recordBytes(changed));
    EXPECT_EQ(run.fx.entriesBytes(), file);
    EXPECT_TRUE(f.lbxSupiska->hasFocus());
    expectNoNewDialog(run, before.dialogs + 1);
}

// ---- deleting a row ----

// Starts again, finds the entry back in the grid (a failed withdrawal leaves it present in the
// file), and deletes its row once more, now for good.
void expectEntryReturnsAndGoes(ProgramRun& run, int row, int recNo, const std::vector<int>& rowsAtStart)
{
    const std::string file = run.fx.entriesBytes();
    TfrmTorvena& again = restartAndChooseZil(run);
    EXPECT_EQ(rowRecNos(again), rowsAtStart);
    clickCell(again.strGrTorvena, 0, row);
    click(again.btnZrus);
    std::string withdrawn = file;
    withdrawn[std::size_t(recNo) * 76 + 53] = 0;
    EXPECT_EQ(run.fx.entriesBytes(), withdrawn);
    expectNoNewDialog(run, 0);
}

void deleteSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.writeEntries(storedEntriesFile());
    clickCell(run.fx.chooseClub(ZIL).strGrTorvena, 0, 3); // Ďurica, record 3
}
void deleteAct(ProgramRun& run) { click(run.form().btnZrus); }

void deleteCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site&, const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    expectErrorBox(run, before, fault.text);
    // The row is gone from the grid and the row list before the file is touched.
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 9, 7, 10, 1, 5}));
    Rows expected = before.rows;
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(gridRows(f), expected);
    EXPECT_EQ(f.strGrTorvena->row(), 3);
    EXPECT_EQ(run.fx.entriesBytes(), before.entries);
    expectEntryReturnsAndGoes(run, 3, 3, {-1, 9, 7, 3, 10, 1, 5});
}

void onlyRowSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.writeEntries(raceHeaderRecord(clubRace()) + recordBytes(storedEntry(1)) + recordBytes(storedEntry(2)));
    run.fx.chooseClub(ZIL);
}

void onlyRowCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site&, const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    expectErrorBox(run, before, fault.text);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, -1}));
    EXPECT_EQ(gridRow(f, 1), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(f.strGrTorvena->rowCount(), 2);
    EXPECT_EQ(f.strGrTorvena->row(), 1);
    EXPECT_EQ(f.strGrTorvena->col(), 1);
    EXPECT_EQ(run.fx.entriesBytes(), before.entries);
    expectEntryReturnsAndGoes(run, 1, 1, {-1, 1});
}

// ---- sorting the rows ----

void sortSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.writeEntries(storedEntriesFile());
    TfrmTorvena& f = run.fx.chooseClub(ZIL);
    selectAthlete(f, Simko.name);
    press(f.lbxSupiska, Qt::Key_Return); // record 11, the last row, out of name order
    // Text typed into the cells shows which rows the sort has refilled.
    for (int r = 1; r < f.strGrTorvena->rowCount(); ++r)
        f.strGrTorvena->setCell(3, r, "typed");
}
void sortAct(ProgramRun& run) { click(run.form().btnTried); }

void sortCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site& site, const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    expectErrorBox(run, before, fault.text);
    const std::vector<int> sorted{9, 7, 3, 10, 1, 11, 5};
    EXPECT_EQ(rowRecNos(f), withHeaderRow(sorted));
    const std::size_t refilled = takenBefore(sorted, site);
    const auto shown = [](int recNo) { return recNo == 11 ? shownRow(Simko) : shownRow(storedEntry(recNo)); };
    for (std::size_t r = 0; r < sorted.size(); ++r)
        EXPECT_EQ(gridRow(f, int(r + 1)), r < refilled ? shown(sorted[r]) : before.rows[r + 1]) << "row " << r + 1;
    EXPECT_EQ(run.fx.entriesBytes(), before.entries);

    click(f.btnTried);
    for (std::size_t r = 0; r < sorted.size(); ++r)
        EXPECT_EQ(gridRow(f, int(r + 1)), shown(sorted[r])) << "row " << r + 1;
    expectNoNewDialog(run, before.dialogs + 1);
}

// ---- the listing ----

const char* PreviousListing = "an earlier listing\r\n";

void listingSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.writeEntries(storedEntriesFile());
    run.fx.chooseClub(ZIL);
    writeFile(run.fx.folder.file(ListingFileName), PreviousListing);
}
void listingAct(ProgramRun& run) { click(run.form().btnVypis); }

// The listing document as written up to the end of the paragraph of its `entries`-th entry line
// (of the three opening lines when none); the lines of an entry's club block follow the read of
// its record. The document's opening comes first, then one paragraph a line, each on a line of
// the file.
std::string listingUpTo(const std::string& listing, std::size_t entries)
{
    std::size_t at = listing.find("\r\n") + 2, lines = 0, entryLines = 0;
    while (at < listing.size()) {
        const std::size_t end = listing.find("\r\n", at) + 2;
        const bool isEntry = listing.compare(at, 5, "     ") == 0;
        if ((entries == 0 && lines == 3) || (entries > 0 && entryLines == entries))
            return listing.substr(0, at);
        ++lines;
        entryLines += isEntry;
        at = end;
    }
    return listing;
}

void listingCheck(ProgramRun& run, const ProgramRun& clean, const Before& before, const Site& site,
                  const FaultKind& fault)
{
    TfrmTorvena& f = run.form();
    // The listing shows its own message whatever failed, and opens nothing.
    ASSERT_EQ(run.fx.dialogs.shown.size(), before.dialogs + 1);
    const RecordedDialog& d = run.fx.dialogs.shown.back();
    EXPECT_EQ(d.kind, "message");
    EXPECT_EQ(d.title, "Error");
    EXPECT_EQ(d.text, QString::fromUtf8("Nemôžem pokračovať, zrejme je spustený opis prihlášok vo Worde"));
    EXPECT_TRUE(run.fx.shell.opened.empty());
    EXPECT_EQ(run.fx.entriesBytes(), before.entries);
    EXPECT_EQ(rowRecNos(f), before.rowNos);
    EXPECT_EQ(gridRows(f), before.rows);

    const std::string full = readFile(clean.fx.folder.file(ListingFileName));
    std::string expected;
    if (site.op == Op::Create) {
        expected = PreviousListing; // the earlier listing stays untouched
    } else if (site.op == Op::Read && site.record == 0) {
        // The header record did not arrive: only the document's opening was written.
        expected = std::string(ListingDocumentOpening) + "\r\n";
    } else if (site.op == Op::Size || (site.op == Op::Read && site.reached < 11)) {
        expected = listingUpTo(full, 0); // collecting the entries
    } else if (site.op == Op::Read) {
        expected = listingUpTo(full, takenBefore(ListingOrder, site));
    } else if (site.op == Op::Write) {
        expected = fault.partial ? full.substr(0, 40) : std::string();
    } else {
        expected = full; // the whole document is in the file; only closing it failed
    }
    EXPECT_EQ(readFile(run.fx.folder.file(ListingFileName)), expected);

    click(f.btnVypis);
    EXPECT_EQ(readFile(run.fx.folder.file(ListingFileName)), full);
    EXPECT_EQ(run.fx.shell.opened, std::vector<std::string>{run.fx.folder.file(ListingFileName)});
    expectNoNewDialog(run, before.dialogs + 1);
}

// ---- program end ----

void endSetUp(ProgramRun& run)
{
    run.fx.writeRace(clubRace());
    run.fx.writeEntries(storedEntriesFile());
    TfrmTorvena& f = run.fx.chooseClub(ZIL);
    selectAthlete(f, Simko.name);
    press(f.lbxSupiska, Qt::Key_Return);
}
void endAct(ProgramRun& run) { run.fx.destroy(); }

void endCheck(ProgramRun& run, const ProgramRun&, const Before& before, const Site&, const FaultKind& fault)
{
    expectErrorBox(run, before, fault.text);
    EXPECT_EQ(run.fx.entriesBytes(), before.entries);
    EXPECT_EQ(rowRecNos(restartAndChooseZil(run)), (std::vector<int>{-1, 9, 7, 3, 10, 1, 11, 5}));
}

// ---- the table ----

const Scenario Scenarios[] = {
    {"FormCreate", false, createSetUp, createAct, createCheck},
    {"FormActivate", true, activateSetUp, activateAct, activateCheck},
    {"lbxOddielyDblClick", true, chooseSetUp, chooseAct, chooseCheck},
    {"lbxSupiskaDblClick", true, addSetUp, addAct, addCheck},
    {"lbxSupiskaDblClickWithoutHeader", true, headerlessSetUp, addAct, headerlessCheck},
    {"lbxDiscDblClick", true, disciplineSetUp, disciplineAct, disciplineCheck},
    {"btnZrusClick", true, deleteSetUp, deleteAct, deleteCheck},
    {"btnZrusClickOnTheOnlyRow", true, onlyRowSetUp, deleteAct, onlyRowCheck},
    {"btnTriedClick", true, sortSetUp, sortAct, sortCheck},
    {"btnVypisClick", true, listingSetUp, listingAct, listingCheck},
    {"FormDestroy", true, endSetUp, endAct, endCheck},
};

Before snapshot(ProgramRun& run, bool formExists)
{
    Before b;
    const std::string path = run.fx.folder.file(EntriesFileName);
    if (fileExists(path))
        b.entries = readFile(path);
    b.dialogs = run.fx.dialogs.shown.size();
    if (formExists && run.form().logic().RowList) {
        b.rowNos = rowRecNos(run.form());
        b.rows = gridRows(run.form());
    }
    return b;
}

std::string describe(const TracedFiles::Call& c)
{
    std::ostringstream s;
    s << c.file << " @" << c.offset << " size " << c.size;
    return s.str();
}

class FaultTable : public ::testing::TestWithParam<Scenario> {};

TEST_P(FaultTable, EveryFileCallFailsInTurn)
{
    const Scenario& s = GetParam();
    ProgramRun clean;
    s.setUp(clean);
    ASSERT_TRUE(clean.fx.dialogs.shown.empty()) << clean.fx.dialogs.texts().join(" | ").toStdString();
    clean.files.resetTrace();
    clean.faulty.resetLog();
    s.act(clean);
    ASSERT_TRUE(clean.fx.dialogs.shown.empty()) << clean.fx.dialogs.texts().join(" | ").toStdString();
    const std::vector<TracedFiles::Call> trace = clean.files.trace();

    std::ostringstream table;
    table << s.handler << ":";
    int tried = 0;
    for (const FaultKind& fault : Faults) {
        const int count = clean.faulty.calls(fault.op);
        table << " " << fault.name << " " << count << ";";
        for (int k = 1; k <= count; ++k) {
            const Site site = siteOf(trace, fault.op, k);
            SCOPED_TRACE(std::string(fault.name) + " #" + std::to_string(k) + ": " + describe(trace[site.index]));
            ProgramRun run;
            s.setUp(run);
            const Before before = snapshot(run, s.formBefore);
            run.files.resetTrace();
            fault.arm(run.faulty, k);
            s.act(run);

            // The handler made the clean run's calls up to the failing one, and nothing after it
            // but the listing's closing of its own file and the entries file giving its lock back.
            const auto& got = run.files.trace();
            ASSERT_GT(got.size(), site.index);
            for (std::size_t i = 0; i <= site.index; ++i)
                ASSERT_TRUE(got[i].sameCallAs(trace[i])) << "call " << i << ": " << describe(got[i]);
            EXPECT_TRUE(got[site.index].result != 0 || got[site.index].done < got[site.index].size);
            for (std::size_t i = site.index + 1; i < got.size(); ++i) {
                const bool listingCleanUp =
                    got[i].file == ListingFileName && (got[i].op == Op::Write || got[i].op == Op::Sync || got[i].op == Op::Close);
                const bool lockGivenBack = got[i].file == EntriesFileName && got[i].op == Op::Unlock &&
                                           i == got.size() - 1;
                // After a record the disk took in part: the size, and the cut back to the last
                // whole record.
                const bool tornRecordCut = got[i].file == EntriesFileName && fault.partial && fault.op == Op::Write &&
                                           ((got[i].op == Op::Size && i == site.index + 1) ||
                                            (got[i].op == Op::Cut && i == site.index + 2));
                EXPECT_TRUE(listingCleanUp || lockGivenBack || tornRecordCut)
                    << "after the fault: call " << i << " " << describe(got[i]);
            }
            s.check(run, clean, before, site, fault);
            ++tried;
        }
    }
    EXPECT_GT(tried, 0);
    std::cout << table.str() << " -> " << tried << " faults\n";
}

INSTANTIATE_TEST_SUITE_P(Handlers, FaultTable, ::testing::ValuesIn(Scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.handler);
                         });

// The mail hand-off names the entries file and leaves reading it to the mail client: the handler
// itself makes no file call at all, so no file fault can reach it.
TEST(MailHandOff, TouchesNoFileOnEitherRoute)
{
    for (const int route : {1, 0}) {
        SCOPED_TRACE(route == 0 ? "Simple MAPI" : "mailto");
        ProgramRun run;
        run.fx.writeRace(clubRace());
        run.fx.writeEntries(storedEntriesFile());
        TfrmTorvena& f = run.fx.chooseClub(ZIL);
        QTest::mouseClick(f.rgMail->item(route), Qt::LeftButton);
        run.faulty.resetLog();
        for (const FaultKind& fault : Faults)
            if (fault.op != Op::Read || !fault.partial)
                fault.arm(run.faulty, 1);
        click(f.btnMail);
        for (const Op op : {Op::Open, Op::Create, Op::Read, Op::Write, Op::Size, Op::Close, Op::Exists})
            EXPECT_EQ(run.faulty.calls(op), 0) << int(op);
        EXPECT_TRUE(run.fx.dialogs.shown.empty()) << run.fx.dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(run.fx.shell.opened.size(), route == 1 ? 1u : 0u);
        EXPECT_EQ(run.fx.mapi.sends.size(), route == 0 ? 1u : 0u);
        EXPECT_TRUE(f.btnNavrat->hasFocus());
    }
}

} // namespace
} // namespace torvena::test
