// The scale case: a club of a million athletes in a roster file of two million, chosen, and the
// same with every count halved, so that the ratio of the two shows how the club choice grows with
// the roster. Beside the time it prints the peak memory of the full case, measured in a process of
// its own, the memory a roster line takes, and how long scrolling and Enter take on the full list.
//
//   torvena_bench --benchmark_filter=scale
//
// A second case starts the real program beside a bare Qt window with the same widgets
// (bench_bare_window.cpp) and prints the ratio of the two starts.
//
// The folders are written afresh by every run (about 150 MB), unless TORVENA_SCALE_RACES names a
// folder to keep them in for later runs.
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <vector>

#include "bench_form.h"
#include "bench_process.h"
#include "bench_races.h"
#include "qt/list_box.h"

namespace torvena::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr RaceSize ScaleHalf{"scale-half", 2'000, 100, 1'000'000, 500'000, 2'000, 0};
constexpr RaceSize ScaleFull{"scale-full", 2'000, 100, 2'000'000, 1'000'000, 2'000, 0};

constexpr double MaxChoiceMs = 2000;
constexpr long MaxPeakKb = 300 * 1024;
constexpr double MaxRatio = 2.2;
constexpr int Rounds = 3;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Choice {
    double ms = 0;
    bool ok = false;
};

// Enter on the chosen club of a freshly activated window, until the window is idle again.
Choice timeClubChoice(const RaceFolder& race)
{
    BenchForm f(race.path());
    f.create();
    f.activate();
    const int line = f.clubLine(ChosenClubCode);
    BenchForm::settle();
    const Clock::time_point start = Clock::now();
    f.chooseClub(line);
    BenchForm::settle();
    const Choice c{msSince(start), f.dialogs.shown == 0 && f.form().lbxSupiska->lineCount() == int(race.size().clubAthletes)};
    return c;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Scrolling to the end and back and Enter on an athlete, on the full roster: each should take no
// longer than on a short one.
void timeActionsOnFullRoster(const RaceFolder& race)
{
    BenchForm f(race.path());
    f.create();
    f.activate();
    f.chooseClub(f.clubLine(ChosenClubCode));
    BenchForm::settle();
    TListBox* roster = f.form().lbxSupiska;
    const auto timed = [](auto action) {
        BenchForm::settle();
        const Clock::time_point start = Clock::now();
        action();
        BenchForm::settle();
        return msSince(start);
    };
    const double end = timed([&] { QTest::keyClick(roster, Qt::Key_End); });
    const double pageUp = timed([&] { QTest::keyClick(roster, Qt::Key_PageUp); });
    const double home = timed([&] { QTest::keyClick(roster, Qt::Key_Home); });
    roster->setItemIndex(roster->lineCount() / 2);
    const double enter = timed([&] { QTest::keyClick(roster, Qt::Key_Return); });
    std::printf("  on the full roster of %d lines: End %.2f ms, Page Up %.2f ms, Home %.2f ms, Enter (an athlete "
                "added) %.2f ms%s\n",
                roster->lineCount(), end, pageUp, home, enter, f.dialogs.shown ? "  (a message box appeared)" : "");
}

void scaleCase(benchmark::State& state)
{
    std::unique_ptr<ScratchFolder> scratch;
    std::string root;
    if (const char* keep = std::getenv("TORVENA_SCALE_RACES"))
        root = keep;
    else
        scratch = std::make_unique<ScratchFolder>(), root = scratch->path();
    std::printf("scale: writing the race folders ...\n");
    std::fflush(stdout);
    const RaceFolder half(root, ScaleHalf);
    const RaceFolder full(root, ScaleFull);

    for (auto _ : state) {
        std::vector<double> halfMs, fullMs;
        bool ok = true;
        for (int round = 0; round < Rounds && ok; ++round) {
            // Alternating, so that a burst of load on the machine weighs on both sizes.
            for (const RaceFolder* race : {&half, &full}) {
                const Choice c = timeClubChoice(*race);
                ok = ok && c.ok;
                (race == &half ? halfMs : fullMs).push_back(c.ms);
                ::malloc_trim(0);
            }
        }
        if (!ok) {
            state.SkipWithError("the club choice showed a message box or an incomplete roster");
            break;
        }
        const double h = median(halfMs), fl = median(fullMs);
        state.SetIterationTime(fl / 1000);
        std::printf("scale: club choice, %zu athletes of %zu: %.0f ms (median of %d)\n", ScaleHalf.clubAthletes,
                    ScaleHalf.athletes, h, Rounds);
        std::printf("scale: club choice, %zu athletes of %zu: %.0f ms, target <= %.0f ms: %s\n", ScaleFull.clubAthletes,
                    ScaleFull.athletes, fl, MaxChoiceMs, fl <= MaxChoiceMs ? "yes" : "NO");
        std::printf("scale: twice the roster costs %.2f times as much, target <= %.1f: %s\n", fl / h, MaxRatio,
                    fl / h <= MaxRatio ? "yes" : "NO");
        try {
            const PeakMemory m = measureInChild({"--club-choice-memory=" + full.path()});
            const double perLine = double(m.peakKb - m.beforeKb) * 1024 / double(ScaleFull.clubAthletes);
            std::printf("scale: peak resident memory of the full choice %.1f MB (%.1f MB before it, %.0f bytes a "
                        "roster line at the peak), target <= %ld MB: %s\n",
                        double(m.peakKb) / 1024, double(m.beforeKb) / 1024, perLine, MaxPeakKb / 1024,
                        m.lifeKb <= MaxPeakKb ? "yes" : "NO");
            state.counters["peak_MB"] = double(m.lifeKb) / 1024;
        } catch (const std::exception& e) {
            std::printf("scale: memory: %s\n", e.what());
        }
        timeActionsOnFullRoster(full);
        std::fflush(stdout);
    }
}

// The program's start to its first activation beside the bare window's, over the sample race,
// alternating so that both see the same machine.
void startVersusBareWindowCase(benchmark::State& state)
{
    constexpr int Starts = 25;
    constexpr double MaxStartRatio = 1.2;
    ScratchFolder scratch;
    const std::string folder = writeSampleFolder(scratch.path());
    for (auto _ : state) {
        std::vector<double> program, bare;
        try {
            for (int i = 0; i < Starts; ++i) {
                program.push_back(timeProgramStart(TORVENA_PROGRAM, folder) * 1000);
                bare.push_back(timeProgramStart(TORVENA_BARE_WINDOW, folder) * 1000);
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const double p = median(program), b = median(bare);
        // The fastest start of each is what the machine can do when nothing else weighs on it.
        const double pMin = *std::min_element(program.begin(), program.end());
        const double bMin = *std::min_element(bare.begin(), bare.end());
        state.SetIterationTime(p / 1000);
        std::printf("start: the program %.1f ms, a bare Qt window with the same widgets %.1f ms (medians of %d): "
                    "%.2f times; fastest %.1f and %.1f ms: %.2f times; target <= %.1f: %s\n",
                    p, b, Starts, p / b, pMin, bMin, pMin / bMin, MaxStartRatio,
                    p / b <= MaxStartRatio && pMin / bMin <= MaxStartRatio ? "yes" : "NO");
        std::fflush(stdout);
    }
}

// Registered with the other cases; the full run leaves them out, a filter that names them runs
// them.
const int registered = [] {
    for (const auto& [name, fn] : {std::pair{"scale/club_choice", &scaleCase},
                                   std::pair{"scale/start_versus_bare_window", &startVersusBareWindowCase}})
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
    return 0;
}();

} // namespace
} // namespace torvena::bench
