// The performance benchmark: the real form on the offscreen platform over generated race folders
// of two sizes (large, and double with every count doubled), and the real program's start to an
// idle window. Every case times one user action up to the moment the window has laid out and
// repainted what the action changed; preparing the state an action starts from is not timed.
//
// Each kind of case runs in a process of its own, so that what one left in memory does not weigh
// on the next; within it the repetitions of both sizes run in random order, so that a burst of
// load on the machine spreads over both instead of skewing the ratio.
//
//   torvena_bench                       every case, one line each, then a table with the medians,
//                                       the double-size ratios and the targets, then the club
//                                       choice's peak memory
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

#include "bench_floor.h"
#include "bench_form.h"
#include "bench_process.h"
#include "bench_races.h"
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
void programStartCase(benchmark::State& state, const std::string* folder)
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

void sortRowsFloor(benchmark::State& state, const RaceSize* size)
{
    const RaceFolder& race = races->of(*size);
    const FloorNames& names = namesOf(race);
    const std::string code = padded(ChosenClubCode, 10);
    std::size_t rows = 0;
    timeFloor(state, [&] { rows = floorSortRows(race.path(), code, names); });
    expect(state, rows == size->clubEntries, "the floor sorted the wrong rows");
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

// ---------------------------------------------------------------------------------------------
// Reporting: one line per case from Google Benchmark (its median), then the summary table.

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

// The medians that the case processes wrote as JSON, in milliseconds by case name.
std::map<std::string, double> readMedians(const std::string& jsonFile)
{
    std::map<std::string, double> medians;
    QFile file(QString::fromStdString(jsonFile));
    if (!file.open(QIODevice::ReadOnly))
        return medians;
    const QJsonArray runs = QJsonDocument::fromJson(file.readAll()).object().value("benchmarks").toArray();
    for (const QJsonValue& value : runs) {
        const QJsonObject run = value.toObject();
        if (run.value("aggregate_name").toString() != "median" || run.value("error_occurred").toBool())
            continue;
        const QString unit = run.value("time_unit").toString();
        const double scale = unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1.0;
        // "listing/large/floor/iterations:2/repeats:9/manual_time" -> "listing/large/floor"
        QStringList parts;
        for (const QString& part : run.value("run_name").toString().split('/'))
            if (!part.contains(':') && part != "manual_time")
                parts.push_back(part);
        medians[parts.join('/').toStdString()] = run.value("real_time").toDouble() * scale;
    }
    return medians;
}

struct Target {
    const char* name;
    const char* title;
    double largeMs;     // at most this long at the large size; 0: no time of its own
    double floorRatio;  // at most this many times its floor at the large size; 0: none
    bool shown = false; // shown for information, with no target
};

constexpr Target Targets[] = {
    {"start", "start (create + first activation)", 0, 0},
    {"club_choice", "club choice (roster, grid, sort)", 0, 3},
    {"add_athlete", "add an athlete", 0.3, 0},
    {"set_discipline", "set a discipline", 0.3, 0},
    {"delete_first_row", "delete the first row", 0.3, 0},
    {"sort_rows", "sort the rows", 15, 0},
    {"listing", "listing of all entries", 80, 2},
    {"listing_scrambled", "listing, entries scrambled", 0, 0, true},
    {"program_start", "program start to idle window", 0, 0},
};
constexpr double MaxRatio = 2.2; // double size / large size
constexpr long MaxClubChoiceKb = 40 * 1024;

// `everyCase`: every case was asked for, so a case without a median failed.
void printSummary(const std::map<std::string, double>& medians,
                  const std::vector<std::pair<std::string, PeakMemory>>& memory, bool everyCase)
{
    const auto median = [&](const std::string& name) -> std::optional<double> {
        const auto it = medians.find(name);
        return it == medians.end() ? std::nullopt : std::optional<double>(it->second);
    };
    const auto ms = [](std::optional<double> v) {
        char text[32] = "-";
        if (v)
            std::snprintf(text, sizeof text, v && *v < 1 ? "%.4f" : "%.2f", *v);
        return std::string(text);
    };
    const auto ratio = [](std::optional<double> a, std::optional<double> b) {
        char text[32] = "-";
        if (a && b && *b > 0)
            std::snprintf(text, sizeof text, "%.2f", *a / *b);
        return std::string(text);
    };
    std::printf("\nMedians of the repetitions in ms; \"floor\": the least work that gives the same result on the same\n"
                "files, measured in the same run; \"x\": the case over its floor; \"2x\": double size over large size.\n\n");
    std::printf("%-34s %9s %9s %6s %9s %9s %6s %6s %6s  %-30s %s\n", "case", "large", "floor", "x", "double", "floor",
                "x", "2x", "2x fl", "target", "met");
    bool allMet = true;
    for (const Target& t : Targets) {
        const std::string n = t.name;
        const auto large = median(n + "/large"), twice = median(n + "/double");
        const auto largeFloor = median(n + "/large/floor"), twiceFloor = median(n + "/double/floor");
        if (!large && !twice) {
            allMet = allMet && (t.shown || !everyCase); // failed, or left out by a filter
            continue;
        }
        std::string target;
        char part[48];
        if (t.largeMs > 0) {
            std::snprintf(part, sizeof part, "<= %g ms, ", t.largeMs);
            target += part;
        }
        if (t.floorRatio > 0) {
            std::snprintf(part, sizeof part, "<= %gx floor, ", t.floorRatio);
            target += part;
        }
        std::snprintf(part, sizeof part, "2x <= %.1f", MaxRatio);
        target += part;
        const bool timeMet = !large || t.largeMs == 0 || *large <= t.largeMs;
        const bool floorMet = t.floorRatio == 0 || (large && largeFloor && *large / *largeFloor <= t.floorRatio);
        const bool ratioMet = large && twice && *twice / *large <= MaxRatio;
        const bool met = timeMet && floorMet && ratioMet;
        if (!t.shown)
            allMet = allMet && met;
        std::printf("%-34s %9s %9s %6s %9s %9s %6s %6s %6s  %-30s %s\n", t.title, ms(large).c_str(), ms(largeFloor).c_str(),
                    ratio(large, largeFloor).c_str(), ms(twice).c_str(), ms(twiceFloor).c_str(),
                    ratio(twice, twiceFloor).c_str(), ratio(twice, large).c_str(), ratio(twiceFloor, largeFloor).c_str(),
                    t.shown ? "(worst case, no target)" : target.c_str(), t.shown ? "-" : met ? "yes" : "NO");
    }
    if (const auto sample = median("program_start/sample"))
        std::printf("%-34s %9s\n", "program start, sample race folder", ms(sample).c_str());
    for (const auto& [size, m] : memory) {
        const bool met = size != Large.name || m.peakKb <= MaxClubChoiceKb;
        allMet = allMet && met;
        std::printf("club choice peak resident memory, %-6s %6.1f MB (%.1f MB before the choice, peak of the whole "
                    "process %.1f MB)%s\n",
                    size.c_str(), double(m.peakKb) / 1024, double(m.beforeKb) / 1024, double(m.lifeKb) / 1024,
                    size == Large.name ? (met ? "  target <= 40 MB: yes" : "  target <= 40 MB: NO") : "");
    }
    std::printf("\n%s%s\n", allMet ? "every target met" : "SOME TARGETS MISSED",
                everyCase ? "" : " (of the cases run)");
}

// Enough repetitions for a median that a few disturbed ones do not move.
constexpr int Repetitions = 9;

void registerCases()
{
    static const RaceSize* sizes[] = {&Large, &Double};
    const auto each = [](const char* name, void (*fn)(benchmark::State&, const RaceSize*), int iterations,
                         const char* suffix = "") {
        for (const RaceSize* size : sizes)
            benchmark::RegisterBenchmark((std::string(name) + "/" + size->name + suffix).c_str(), fn, size)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations)
                ->Repetitions(Repetitions)
                ->ReportAggregatesOnly(true);
    };
    each("start", startCase, 3);
    each("club_choice", clubChoiceCase, 3);
    each("add_athlete", addAthleteCase, 40);
    each("set_discipline", setDisciplineCase, 40);
    each("delete_first_row", deleteFirstRowCase, 40);
    each("sort_rows", sortRowsCase, 3);
    each("listing", listingCase, 2);
    each("listing_scrambled", scrambledListingCase, 2);
    // Each floor runs in the process of its case ("listing/large/floor" beside "listing/large").
    each("start", startFloor, 3, "/floor");
    each("club_choice", clubChoiceFloor, 3, "/floor");
    each("add_athlete", addAthleteFloor, 40, "/floor");
    each("set_discipline", setDisciplineFloor, 40, "/floor");
    each("delete_first_row", deleteFirstRowFloor, 40, "/floor");
    each("sort_rows", sortRowsFloor, 3, "/floor");
    each("listing", listingFloor, 2, "/floor");
    each("listing_scrambled", scrambledListingFloor, 2, "/floor");
    static const std::string* folders[] = {&races->large.startFolder(), &races->doubled.startFolder(), &races->sample};
    static const char* names[] = {"program_start/large", "program_start/double", "program_start/sample"};
    for (int i = 0; i < 3; ++i)
        benchmark::RegisterBenchmark(names[i], programStartCase, folders[i])
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true);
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

} // namespace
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

    // Our own options; everything else goes to Google Benchmark.
    constexpr std::string_view racesOption = "--races=";
    constexpr std::string_view caseProcessOption = "--case-process";
    std::string keepIn;
    bool caseProcess = false;
    std::vector<std::string> handedOn;
    std::string filter;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(racesOption))
            keepIn = std::string(arg.substr(racesOption.size()));
        else if (arg == caseProcessOption)
            caseProcess = true;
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

    static const char* const Kinds[] = {"start",    "club_choice", "add_athlete", "set_discipline",    "delete_first_row",
                                        "sort_rows", "listing",     "listing_scrambled", "program_start"};
    std::vector<std::string> filters;
    if (!filter.empty())
        filters.push_back(filter);
    else
        for (const char* kind : Kinds)
            filters.push_back(std::string("^") + kind + "/");
    std::map<std::string, double> medians;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const std::string results = folders.root + "/results-" + std::to_string(i) + ".json";
        std::vector<std::string> args = {std::string(caseProcessOption), std::string(racesOption) + folders.root,
                                         "--benchmark_filter=" + filters[i], "--benchmark_out=" + results,
                                         "--benchmark_out_format=json"};
        args.insert(args.end(), handedOn.begin(), handedOn.end());
        if (const int status = runSelf(args); status != 0)
            std::printf("%s: the case process ended with %d\n", filters[i].c_str(), status);
        medians.merge(readMedians(results));
    }

    std::vector<std::pair<std::string, PeakMemory>> memory;
    for (const RaceFolder* race : {&folders.large, &folders.doubled}) {
        if (!medians.count(std::string("club_choice/") + race->size().name))
            continue; // left out by a filter
        try {
            memory.emplace_back(race->size().name, measureInChild({std::string(memoryOption) + race->path()}));
        } catch (const std::exception& e) {
            std::printf("club choice memory, %s: %s\n", race->size().name, e.what());
        }
    }
    printSummary(medians, memory, filter.empty());
    return 0;
}
