// The performance benchmark: the real form on the offscreen platform over generated race folders
// of two sizes (large, and double with every count doubled), and the real program's start to an
// idle window. Every case times one user action up to the moment the window has laid out and
// repainted what the action changed; preparing the state an action starts from is not timed.
//
// Each kind of case runs in a process of its own, so that what one left in memory does not weigh
// on the next; within it the repetitions of both sizes run in random order, so that a burst of
// load on the machine spreads over both instead of skewing the ratio.
//
//   torvena_bench                       every case in three rounds, one line each; each round's
//                                       table with the medians and their spread, the ratios and
//                                       the targets, and its memory figures; then the verdicts
//                                       (bench_verdict.h): a case passes when it met its targets
//                                       in every round
//   torvena_bench --rounds=N            N rounds instead
//   torvena_bench --benchmark_filter=X  only the cases that X matches, in one process; other
//                                       options of Google Benchmark are handed on as well
//   torvena_bench --races=DIR ...       keeps the race folders in DIR and reuses them in later
//                                       runs (for profiling, where writing them takes long)
//
// Every case is printed beside its floor (bench_floor.h) and their ratio. To count the
// instructions of one case's timed parts alone:
//   valgrind --tool=callgrind --collect-atstart=no torvena_bench --case-process --races=DIR
//            --benchmark_filter=^listing/large/iter
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TORVENA_BENCH_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define TORVENA_BENCH_COLLECT() ((void)0)
#endif

#include "bench_cases.h"
#include "bench_floor.h"
#include "bench_verdict.h"
#include "bench_form.h"
#include "bench_process.h"
#include "bench_races.h"
#include "bench_targets.h"
#include "data/entries_file.h"
#include "data/text_fields.h"
#include "qt/list_box.h"
#include "qt/string_grid.h"

namespace torvena::bench {
namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------------
// The folders and the forms that the cases share

struct Races {
    explicit Races(const std::string& keepIn)
        : scratch(keepIn.empty() ? std::make_unique<ScratchFolder>() : nullptr), root(scratch ? scratch->path() : keepIn)
    {
    }

    std::unique_ptr<ScratchFolder> scratch; // none when the folders are kept
    std::string root;
    RaceFolder large{root, Large};
    RaceFolder doubled{root, Double};
    std::string sample = writeSampleFolder(root);

    const RaceFolder& of(const RaceSize& size) const { return std::string_view(size.name) == Large.name ? large : doubled; }
};
Races* races = nullptr;

// A form with the chosen club's grid filled and sorted, kept from case to case (the repetitions
// of the cases run interleaved). The cases that change the grid share one; the listing has its
// own over the entries file as generated. Each works in a folder of its own.
class Sessions {
public:
    BenchForm& clubChosen(const std::string& purpose, const RaceFolder& race, EntryOrder order = EntryOrder::Sittings)
    {
        std::unique_ptr<BenchForm>& form = forms_[purpose + "/" + race.size().name];
        if (!form) {
            form = std::make_unique<BenchForm>(race.workFolder(purpose, order));
            form->create();
            form->activate();
            form->chooseClub(form->clubLine(ChosenClubCode));
            BenchForm::settle();
        }
        return *form;
    }
    void clear() { forms_.clear(); }

private:
    std::map<std::string, std::unique_ptr<BenchForm>> forms_;
};
Sessions sessions;

class Stopwatch {
public:
    void start()
    {
        BenchForm::settle(); // from an idle window
        start_ = Clock::now();
        TORVENA_BENCH_COLLECT(); // under callgrind --collect-atstart=no: only the timed parts count
    }
    // Stops once the window is idle again and hands the time to the benchmark.
    void stop(benchmark::State& state)
    {
        BenchForm::settle();
        TORVENA_BENCH_COLLECT();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start_).count());
    }

private:
    Clock::time_point start_;
};

bool failed(benchmark::State& state, BenchForm& f)
{
    if (f.dialogs.shown == 0)
        return false;
    state.SkipWithError(("a message box appeared: " + f.dialogs.lastText.toStdString()).c_str());
    return true;
}

bool expect(benchmark::State& state, bool ok, const char* what)
{
    if (!ok)
        state.SkipWithError(what);
    return ok;
}

std::size_t gridRows(BenchForm& f) { return f.form().logic().RowList ? f.form().logic().RowList->size() - 1 : 0; }

// After a form is destroyed, outside the timed part: the allocator puts the freed memory in order
// now, instead of at some allocation inside the next timed action, which it would slow by a cost
// that belongs to the destruction.
void releaseFreedMemory() { ::malloc_trim(0); }

// ---------------------------------------------------------------------------------------------
// The cases

// The window created (race header, disciplines) and activated for the first time (club list,
// entries file opened).
void startCase(benchmark::State& state, const RaceSize* size)
{
    const RaceFolder& race = races->of(*size);
    for (auto _ : state) {
        Stopwatch watch;
        std::optional<BenchForm> f(std::in_place, race.path());
        watch.start();
        f->create();
        f->activate();
        watch.stop(state);
        if (failed(state, *f) ||
            !expect(state, f->form().lbxOddiely->lineCount() == int(size->clubs), "the club list is incomplete") ||
            !expect(state, f->form().lbxDisc->lineCount() == int(size->disciplines), "the discipline list is incomplete"))
            break;
        f.reset();
        releaseFreedMemory();
    }
}

// Enter on the club: the roster read and filled, the grid loaded from the entries file and sorted.
void clubChoiceCase(benchmark::State& state, const RaceSize* size)
{
    const RaceFolder& race = races->of(*size);
    for (auto _ : state) {
        Stopwatch watch;
        std::optional<BenchForm> f(std::in_place, race.path());
        f->create();
        f->activate();
        const int line = f->clubLine(ChosenClubCode);
        watch.start();
        f->chooseClub(line);
        watch.stop(state);
        if (failed(state, *f) ||
            !expect(state, f->form().lbxSupiska->lineCount() == int(size->clubAthletes), "the roster is incomplete") ||
            !expect(state, gridRows(*f) == size->clubEntries, "the grid is incomplete"))
            break;
        f.reset();
        releaseFreedMemory();
    }
}

// Enter on an athlete of the roster: one entry appended, one row added.
void addAthleteCase(benchmark::State& state, const RaceSize* size)
{
    BenchForm& f = sessions.clubChosen("editing", races->of(*size));
    TfrmTorvena& form = f.form();
    const std::size_t rowsBefore = gridRows(f);
    std::size_t added = 0;
    for (auto _ : state) {
        Stopwatch watch;
        form.lbxSupiska->setItemIndex(int((added * 7919) % std::size_t(form.lbxSupiska->lineCount())));
        watch.start();
        QTest::keyClick(form.lbxSupiska, Qt::Key_Return);
        watch.stop(state);
        ++added;
    }
    if (!failed(state, f))
        expect(state, gridRows(f) == rowsBefore + added, "an athlete was not added");
}

// Enter on a discipline: the current row's entry read and written back with the discipline.
void setDisciplineCase(benchmark::State& state, const RaceSize* size)
{
    BenchForm& f = sessions.clubChosen("editing", races->of(*size));
    TfrmTorvena& form = f.form();
    std::size_t n = 0;
    for (auto _ : state) {
        Stopwatch watch;
        const int rows = form.strGrTorvena->rowCount();
        form.strGrTorvena->setCurrentCell(0, 1 + int((n * 104729) % std::size_t(rows - 1)));
        form.lbxDisc->setItemIndex(int(n % std::size_t(form.lbxDisc->lineCount())));
        watch.start();
        QTest::keyClick(form.lbxDisc, Qt::Key_Return);
        watch.stop(state);
        ++n;
    }
    failed(state, f);
}

// The delete button with the first row current: the rows below move up, the entry is withdrawn.
void deleteFirstRowCase(benchmark::State& state, const RaceSize* size)
{
    BenchForm& f = sessions.clubChosen("editing", races->of(*size));
    TfrmTorvena& form = f.form();
    const std::size_t rowsBefore = gridRows(f);
    std::size_t deleted = 0;
    for (auto _ : state) {
        Stopwatch watch;
        form.strGrTorvena->setCurrentCell(0, 1);
        watch.start();
        form.btnZrus->click();
        watch.stop(state);
        ++deleted;
    }
    if (!failed(state, f))
        expect(state, gridRows(f) == rowsBefore - deleted, "a row was not deleted");
}

// The sort button over rows in no order: the row list sorted, every row refilled from the file.
void sortRowsCase(benchmark::State& state, const RaceSize* size)
{
    BenchForm& f = sessions.clubChosen("editing", races->of(*size));
    TfrmTorvena& form = f.form();
    RowRecList& rows = *form.logic().RowList;
    std::uint64_t seed = 88172645463325252ull;
    bool sorted = true;
    for (auto _ : state) {
        Stopwatch watch;
        // Undo the previous sort, so every click sorts as after loading in file order.
        for (std::size_t i = rows.size() - 1; i > 1; --i) {
            seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
            const std::size_t j = 1 + seed % (i - 1); // another row above row i
            rows.replace(i, rows.replace(j, rows.replace(i, nullptr)));
        }
        watch.start();
        form.btnTried->click();
        watch.stop(state);
        for (std::size_t i = 2; i < rows.size(); ++i)
            sorted = sorted && rows[i - 1]->Key <= rows[i]->Key;
    }
    if (!failed(state, f))
        expect(state, sorted, "the rows are not in order");
}

// The listing button: every active entry of every club sorted and written to torvena.rtf, which
// the (recording) shell is asked to open. In the scrambled file no club's entries follow each
// other: the worst case for the listing's club look-ups and its sort.
void listingOf(benchmark::State& state, const RaceSize* size, EntryOrder order)
{
    BenchForm& f = sessions.clubChosen(order == EntryOrder::Sittings ? "listing" : "listing-scrambled",
                                       races->of(*size), order);
    const std::size_t openedBefore = f.shell.opened.size();
    std::size_t clicks = 0;
    for (auto _ : state) {
        Stopwatch watch;
        watch.start();
        f.form().btnVypis->click();
        watch.stop(state);
        ++clicks;
    }
    if (!failed(state, f))
        expect(state, f.shell.opened.size() == openedBefore + clicks, "the listing was not opened");
}
void listingCase(benchmark::State& state, const RaceSize* size) { listingOf(state, size, EntryOrder::Sittings); }
void scrambledListingCase(benchmark::State& state, const RaceSize* size)
{
    listingOf(state, size, EntryOrder::Scrambled);
}

// The real program started in a folder without an entries file, up to its first activation.
void programStartIn(benchmark::State& state, const std::string* folder)
{
    for (auto _ : state) {
        try {
            state.SetIterationTime(timeProgramStart(TORVENA_PROGRAM, *folder));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
void programStartCase(benchmark::State& state, const RaceSize* size)
{
    programStartIn(state, &races->of(*size).startFolder());
}

// ---------------------------------------------------------------------------------------------
// The floors: beside each case, the least work that gives its result on the same files
// (bench_floor.h), timed the same way and interleaved with the case's own repetitions.

const FloorNames& namesOf(const RaceFolder& race)
{
    static std::map<std::string, FloorNames> names;
    auto it = names.find(race.path());
    if (it == names.end())
        it = names.emplace(race.path(), floorNames(race.path())).first;
    return it->second;
}

template <class Work>
void timeFloor(benchmark::State& state, Work work)
{
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        work();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void startFloor(benchmark::State& state, const RaceSize* size)
{
    const RaceFolder& race = races->of(*size);
    std::size_t clubs = 0;
    timeFloor(state, [&] { clubs = floorStart(race.path()); });
    expect(state, clubs == size->clubs, "the floor's club list is incomplete");
}

void clubChoiceFloor(benchmark::State& state, const RaceSize* size)
{
    const RaceFolder& race = races->of(*size);
    const FloorNames& names = namesOf(race);
    const std::string code = padded(ChosenClubCode, 10);
    std::size_t rows = 0;
    timeFloor(state, [&] { rows = floorClubChoice(race.path(), code, names); });
    expect(state, rows == size->clubEntries, "the floor's grid is incomplete");
}

// The one-entry actions work on an entries file of their own and a grid as large as the case's.
FloorEntries& floorEntries(const RaceFolder& race)
{
    static std::map<std::string, std::unique_ptr<FloorEntries>> kept;
    std::unique_ptr<FloorEntries>& f = kept[race.path()];
    if (!f)
        f = std::make_unique<FloorEntries>(race.workFolder("floor") + "/" + EntriesFileName, race.size().clubEntries);
    return *f;
}

void addAthleteFloor(benchmark::State& state, const RaceSize* size)
{
    FloorEntries& f = floorEntries(races->of(*size));
    timeFloor(state, [&] { f.add(); });
}

void setDisciplineFloor(benchmark::State& state, const RaceSize* size)
{
    FloorEntries& f = floorEntries(races->of(*size));
    std::size_t n = 0;
    timeFloor(state, [&] { f.setDiscipline(n++ * 104729); });
}

void deleteFirstRowFloor(benchmark::State& state, const RaceSize* size)
{
    FloorEntries& f = floorEntries(races->of(*size));
    timeFloor(state, [&] { f.deleteFirstRow(); });
}

// The grid's rows as the program holds them before the click (keys and record numbers, in no
// order) are made before the timing; the timed part sorts them and reads only their records.
void sortRowsFloor(benchmark::State& state, const RaceSize* size)
{
    const RaceFolder& race = races->of(*size);
    const FloorNames& names = namesOf(race);
    const FloorRows rows = floorRowsOf(race.path(), padded(ChosenClubCode, 10), 88172645463325252ull);
    std::size_t sorted = 0;
    timeFloor(state, [&] { sorted = floorSortRows(race.path(), rows, names); });
    expect(state, sorted == size->clubEntries, "the floor sorted the wrong rows");
}

void listingFloorOf(benchmark::State& state, const RaceSize* size, EntryOrder order)
{
    const RaceFolder& race = races->of(*size);
    const FloorNames& names = namesOf(race);
    static std::map<std::string, std::string> folders;
    std::string& folder = folders[race.path() + (order == EntryOrder::Sittings ? "" : "/scrambled")];
    if (folder.empty())
        folder = race.workFolder(order == EntryOrder::Sittings ? "floor-listing" : "floor-listing-scrambled", order);
    std::size_t listed = 0;
    timeFloor(state, [&] { listed = floorListing(folder, names, folder + "/floor.rtf"); });
    expect(state, listed == size->entries, "the floor listed the wrong entries");
}
void listingFloor(benchmark::State& state, const RaceSize* size) { listingFloorOf(state, size, EntryOrder::Sittings); }
void scrambledListingFloor(benchmark::State& state, const RaceSize* size)
{
    listingFloorOf(state, size, EntryOrder::Scrambled);
}

// The program's start: a bare Qt window with the same widgets started to its first activation
// (bench_bare_window.cpp), which reads no file, and the start's reading (floorStart) in a fresh
// process of its own, as the program reads in one that just started; their sum is the least a
// start that shows the folder can take.
void programStartFloorIn(benchmark::State& state, const std::string& folder, std::size_t clubs)
{
    for (auto _ : state) {
        try {
            const double bare = timeProgramStart(TORVENA_BARE_WINDOW, folder);
            const std::vector<long> reading = numbersFromChild({"--start-floor=" + folder}, 2);
            if (clubs && reading[1] != long(clubs)) {
                state.SkipWithError("the floor's club list is incomplete");
                break;
            }
            state.SetIterationTime(bare + double(reading[0]) * 1e-9);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
void programStartFloor(benchmark::State& state, const RaceSize* size)
{
    programStartFloorIn(state, races->of(*size).startFolder(), size->clubs);
}
// The sample race's, shown beside the table.
void sampleStartFloor(benchmark::State& state, const std::string* folder) { programStartFloorIn(state, *folder, 0); }

// The child process of the program start's floor: the start's reading over `folder`; prints its
// time in ns and the number of club lines.
int measureStartFloor(const std::string& folder)
{
    const Clock::time_point start = Clock::now();
    const std::size_t clubs = floorStart(folder);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    std::printf("%lld %zu\n", static_cast<long long>(ns), clubs);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The cases and their targets (bench_cases.h, bench_verdict.h)

const bool declared = [] {
    declareCase({.target = targetOf("start"), .run = startCase, .floor = startFloor, .iterations = 3});
    declareCase({.target = targetOf("club_choice"), .run = clubChoiceCase, .floor = clubChoiceFloor, .iterations = 3});
    declareCase({.target = targetOf("add_athlete"), .run = addAthleteCase, .floor = addAthleteFloor, .iterations = 40});
    declareCase({.target = targetOf("set_discipline"), .run = setDisciplineCase, .floor = setDisciplineFloor,
                 .iterations = 40});
    declareCase({.target = targetOf("delete_first_row"), .run = deleteFirstRowCase, .floor = deleteFirstRowFloor,
                 .iterations = 40});
    declareCase({.target = targetOf("sort_rows"), .run = sortRowsCase, .floor = sortRowsFloor, .iterations = 3});
    declareCase({.target = targetOf("listing"), .run = listingCase, .floor = listingFloor, .iterations = 2});
    declareCase({.target = targetOf("listing_scrambled"), .run = scrambledListingCase, .floor = scrambledListingFloor,
                 .iterations = 2});
    declareCase({.target = targetOf("program_start"), .run = programStartCase, .floor = programStartFloor,
                 .iterations = 5});
    return true;
}();

// ---------------------------------------------------------------------------------------------
// Reporting: one line per case from Google Benchmark (its median), then the rounds' tables and
// verdicts.

// One line per case: its median over the repetitions, or what went wrong.
class MedianReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::printf("%-24s FAILED: %s\n", run.run_name.function_name.c_str(), run.error_message.c_str());
                break;
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                std::printf("%-24s median %10.3f ms of %lld repetitions\n", run.run_name.function_name.c_str(),
                            run.GetAdjustedRealTime(), static_cast<long long>(run.repetitions));
        }
        std::fflush(stdout);
    }
};

// Every repetition's time that the case processes wrote as JSON, in milliseconds by case name.
Samples readSamples(const std::string& jsonFile)
{
    Samples samples;
    QFile file(QString::fromStdString(jsonFile));
    if (!file.open(QIODevice::ReadOnly))
        return samples;
    const QJsonArray runs = QJsonDocument::fromJson(file.readAll()).object().value("benchmarks").toArray();
    for (const QJsonValue& value : runs) {
        const QJsonObject run = value.toObject();
        if (run.value("run_type").toString() != "iteration" || run.value("error_occurred").toBool())
            continue;
        const QString unit = run.value("time_unit").toString();
        const double scale = unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1.0;
        // "listing/large/floor/iterations:2/repeats:9/manual_time" -> "listing/large/floor"
        QStringList parts;
        for (const QString& part : run.value("run_name").toString().split('/'))
            if (!part.contains(':') && part != "manual_time")
                parts.push_back(part);
        samples[parts.join('/').toStdString()].push_back(run.value("real_time").toDouble() * scale);
    }
    return samples;
}

constexpr long MaxClubChoiceKb = 40 * 1024;
// Resident size after a listing at most this many times the size before it.
constexpr double MaxListingResidentGrowth = 1.10;

// Enough repetitions for a median that a few disturbed ones do not move.
constexpr int Repetitions = 9;
// A case passes when it meets its targets in every round.
constexpr int DefaultRounds = 3;

void registerCases()
{
    static const RaceSize* sizes[] = {&Large, &Double};
    const auto add = [](const std::string& name, CaseFunction fn, const RaceSize* size, int iterations) {
        benchmark::RegisterBenchmark(name.c_str(), fn, size)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->Repetitions(Repetitions);
    };
    for (const BenchCase& c : declaredCases())
        for (const RaceSize* size : sizes) {
            if (c.largeOnly && size != &Large)
                continue;
            add(c.target.name + "/" + size->name, c.run, size, c.iterations);
            // The floor runs in the process of its case ("listing/large/floor" beside "listing/large").
            if (c.floor)
                add(c.target.name + "/" + size->name + "/floor", c.floor, size, c.iterations);
        }
    const std::pair<const char*, void (*)(benchmark::State&, const std::string*)> sample[] = {
        {"program_start/sample", programStartIn}, {"program_start/sample/floor", sampleStartFloor}};
    for (const auto& [name, run] : sample)
        benchmark::RegisterBenchmark(name, run, &races->sample)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->Repetitions(Repetitions);
}

// The child process of one memory measurement: the club choice over `folder`.
int measureClubChoice(const std::string& folder)
{
    BenchForm f(folder);
    f.create();
    f.activate();
    const int line = f.clubLine(ChosenClubCode);
    const long before = residentKb();
    const long startPeak = peakResidentKb();
    if (!resetPeak())
        return 2;
    f.chooseClub(line);
    BenchForm::settle();
    if (f.dialogs.shown)
        return 3;
    const long peak = peakResidentKb();
    std::printf("%ld %ld %ld\n", before, peak, std::max(peak, startPeak));
    return 0;
}

// The child process of the listing's memory: with the club chosen, two listings one after the
// other; prints the resident size before the first, and after each and its peak.
int measureListing(const std::string& folder)
{
    BenchForm f(folder);
    f.create();
    f.activate();
    f.chooseClub(f.clubLine(ChosenClubCode));
    BenchForm::settle();
    const long before = residentKb();
    long figures[4] = {};
    for (int i = 0; i < 2; ++i) {
        if (!resetPeak())
            return 2;
        f.form().btnVypis->click();
        BenchForm::settle();
        figures[2 * i] = residentKb();
        figures[2 * i + 1] = peakResidentKb();
    }
    if (f.dialogs.shown || f.shell.opened.size() != 2)
        return 3;
    std::printf("%ld %ld %ld %ld %ld\n", before, figures[0], figures[1], figures[2], figures[3]);
    return 0;
}

double mb(long kb) { return double(kb) / 1024; }

// The memory figures of one round and their verdicts; returns true when each was met.
bool measureMemory(const Races& folders, const Samples& round)
{
    bool allMet = true;
    for (const RaceFolder* race : {&folders.large, &folders.doubled}) {
        const std::string size = race->size().name;
        if (round.count("club_choice/" + size)) {
            try {
                const PeakMemory m = measureInChild({"--club-choice-memory=" + race->path()});
                const bool met = size != Large.name || m.peakKb <= MaxClubChoiceKb;
                allMet = allMet && met;
                std::printf("club choice peak resident memory, %-6s %6.1f MB (%.1f MB before the choice, peak of the "
                            "whole process %.1f MB)%s\n",
                            size.c_str(), mb(m.peakKb), mb(m.beforeKb), mb(m.lifeKb),
                            size == Large.name ? (met ? "  target <= 40 MB: yes" : "  target <= 40 MB: NO") : "");
            } catch (const std::exception& e) {
                allMet = false;
                std::printf("club choice memory, %s: %s\n", size.c_str(), e.what());
            }
        }
        if (round.count("listing/" + size)) {
            try {
                const std::vector<long> n =
                    numbersFromChild({"--listing-memory=" + race->workFolder("listing-memory")}, 5);
                const bool met = n[1] <= MaxListingResidentGrowth * double(n[0]) &&
                                 n[3] <= MaxListingResidentGrowth * double(n[0]);
                allMet = allMet && met;
                std::printf("listing resident memory, %-6s %6.1f MB before, %.1f MB after the first (peak %.1f MB), "
                            "%.1f MB after the second (peak %.1f MB): %.2f and %.2f times; target <= %.2f: %s\n",
                            size.c_str(), mb(n[0]), mb(n[1]), mb(n[2]), mb(n[3]), mb(n[4]), double(n[1]) / double(n[0]),
                            double(n[3]) / double(n[0]), MaxListingResidentGrowth, met ? "yes" : "NO");
            } catch (const std::exception& e) {
                allMet = false;
                std::printf("listing memory, %s: %s\n", size.c_str(), e.what());
            }
        }
    }
    return allMet;
}

} // namespace

std::vector<BenchCase>& registry()
{
    static std::vector<BenchCase> cases;
    return cases;
}

bool declareCase(BenchCase c)
{
    registry().push_back(std::move(c));
    return true;
}

const std::vector<BenchCase>& declaredCases() { return registry(); }

const RaceFolder& raceOf(const RaceSize& size) { return races->of(size); }

} // namespace torvena::bench

int main(int argc, char** argv)
{
    using namespace torvena::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Where a desktop session would have put it; without one Qt warns in every process.
        const QString runtime = QDir::tempPath() + "/runtime-" + QString::number(::getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    QApplication app(argc, argv);

    constexpr std::string_view memoryOption = "--club-choice-memory=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(memoryOption))
        return measureClubChoice(std::string(argv[1] + memoryOption.size()));
    constexpr std::string_view startFloorOption = "--start-floor=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(startFloorOption))
        return measureStartFloor(std::string(argv[1] + startFloorOption.size()));
    constexpr std::string_view listingMemoryOption = "--listing-memory=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(listingMemoryOption))
        return measureListing(std::string(argv[1] + listingMemoryOption.size()));

    // Our own options; everything else goes to Google Benchmark.
    constexpr std::string_view racesOption = "--races=";
    constexpr std::string_view caseProcessOption = "--case-process";
    constexpr std::string_view roundsOption = "--rounds=";
    std::string keepIn;
    bool caseProcess = false;
    int rounds = DefaultRounds;
    std::vector<std::string> handedOn;
    std::string filter;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(racesOption))
            keepIn = std::string(arg.substr(racesOption.size()));
        else if (arg == caseProcessOption)
            caseProcess = true;
        else if (arg.starts_with(roundsOption))
            rounds = std::max(1, std::atoi(std::string(arg.substr(roundsOption.size())).c_str()));
        else if (arg.starts_with("--benchmark_filter="))
            filter = std::string(arg.substr(arg.find('=') + 1));
        else
            handedOn.emplace_back(arg);
    }

    if (caseProcess) {
        Races folders(keepIn);
        races = &folders;
        std::vector<std::string> options = handedOn;
        options.insert(options.begin(), {argv[0], "--benchmark_filter=" + filter});
        if (std::none_of(options.begin(), options.end(),
                         [](const std::string& a) { return a.starts_with("--benchmark_enable_random_interleaving"); }))
            options.push_back("--benchmark_enable_random_interleaving=true");
        std::vector<char*> args;
        for (std::string& o : options)
            args.push_back(o.data());
        args.push_back(nullptr);
        int count = int(args.size()) - 1;
        benchmark::Initialize(&count, args.data());
        if (benchmark::ReportUnrecognizedArguments(count, args.data()))
            return 1;
        registerCases();
        MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        sessions.clear();
        benchmark::Shutdown();
        return 0;
    }

    std::printf("Writing the race folders ...\n");
    std::fflush(stdout);
    if (!keepIn.empty())
        QDir().mkpath(QString::fromStdString(keepIn));
    Races folders(keepIn);
    races = &folders;

    std::vector<std::string> filters;
    if (!filter.empty())
        filters.push_back(filter);
    else
        for (const BenchCase& c : declaredCases())
            filters.push_back("^" + c.target.name + "/");
    std::vector<CaseTarget> targets;
    for (const BenchCase& c : declaredCases())
        targets.push_back(c.target);

    std::vector<Samples> samples;
    bool memoryMet = true;
    for (int r = 0; r < rounds; ++r) {
        std::printf("\nRound %d of %d\n", r + 1, rounds);
        std::fflush(stdout);
        Samples round;
        for (std::size_t i = 0; i < filters.size(); ++i) {
            const std::string results = folders.root + "/results-" + std::to_string(i) + ".json";
            std::vector<std::string> args = {std::string(caseProcessOption), std::string(racesOption) + folders.root,
                                             "--benchmark_filter=" + filters[i], "--benchmark_out=" + results,
                                             "--benchmark_out_format=json"};
            args.insert(args.end(), handedOn.begin(), handedOn.end());
            if (const int status = runSelf(args); status != 0)
                std::printf("%s: the case process ended with %d\n", filters[i].c_str(), status);
            round.merge(readSamples(results));
        }
        if (round.count("program_start/sample")) {
            const Spread s = spreadOf(round["program_start/sample"]);
            std::printf("program start, sample race folder: %.2f ms [%.2f-%.2f]", s.median, s.q1, s.q3);
            if (round.count("program_start/sample/floor")) {
                const Spread f = spreadOf(round["program_start/sample/floor"]);
                std::printf(", its floor %.2f ms [%.2f-%.2f]: %.2fx", f.median, f.q1, f.q3, s.median / f.median);
            }
            std::printf("\n");
        }
        memoryMet = measureMemory(folders, round) && memoryMet;
        std::fflush(stdout);
        samples.push_back(std::move(round));
    }
    const bool met = judgeRounds(stdout, targets, samples, filter.empty());
    std::printf("\n%s%s\n", met && memoryMet ? "every target met" : "SOME TARGETS MISSED",
                filter.empty() ? "" : " (of the cases run)");
    std::fflush(stdout);
    return 0;
}
