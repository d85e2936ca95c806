// The shortcut case: how long after the key Alt with a button's letter the button's action has
// run, beside a click on the same button, on the sample race with its club chosen. The action is
// "Usporiadaj" (sort), which leaves the form as it found it, so that every repetition does the
// same work. The key's time ends when its handling returns (the action runs inside it, or it has
// not run at all), and again when the window has repainted.
//
//   torvena_bench --benchmark_filter=shortcut
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_form.h"
#include "bench_races.h"
#include "qt/list_box.h"
#include "qt/string_grid.h"

namespace torvena::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int Presses = 200;
constexpr double MaxShortcutMs = 10;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Press {
    std::vector<double> handled, painted;
    int missed = 0; // presses whose action had not run when the key's handling returned
};

template <class Act>
Press timePresses(BenchForm& f, Act act)
{
    Press p;
    int clicks = 0;
    const auto connection = QObject::connect(f.form().btnTried, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    for (int i = 0; i < Presses; ++i) {
        BenchForm::settle();
        const int before = clicks;
        const Clock::time_point start = Clock::now();
        act();
        p.handled.push_back(msSince(start));
        if (clicks == before)
            ++p.missed;
        BenchForm::settle();
        p.painted.push_back(msSince(start));
    }
    QObject::disconnect(connection);
    return p;
}

void shortcutCase(benchmark::State& state)
{
    ScratchFolder scratch;
    const std::string folder = writeSampleFolder(scratch.path());
    for (auto _ : state) {
        BenchForm f(folder);
        f.create();
        f.activate();
        f.chooseClub(0);
        // Rows to sort: the club's athletes, each added with Enter in the roster.
        for (int i = 0; i < f.form().lbxSupiska->lineCount(); ++i) {
            f.form().lbxSupiska->setItemIndex(i);
            QTest::keyClick(f.form().lbxSupiska, Qt::Key_Return);
        }
        BenchForm::settle();
        QPushButton* sort = f.form().btnTried;
        const Press key = timePresses(f, [&] { QTest::keyClick(&f.form(), Qt::Key_U, Qt::AltModifier); });
        const Press click = timePresses(f, [&] { QTest::mouseClick(sort, Qt::LeftButton); });
        const double k = median(key.painted);
        state.SetIterationTime(k / 1000);
        std::printf("shortcut: Alt+U, the action run when the key's handling returns %d of %d times; "
                    "%.3f ms to the action, %.3f ms to the repaint (medians of %d)\n",
                    Presses - key.missed, Presses, median(key.handled), k, Presses);
        std::printf("shortcut: a click on the button, %.3f ms to the action, %.3f ms to the repaint\n",
                    median(click.handled), median(click.painted));
        std::printf("shortcut: target: the action within the key's handling and <= %.0f ms: %s\n", MaxShortcutMs,
                    key.missed == 0 && k <= MaxShortcutMs ? "yes" : "NO");
        std::fflush(stdout);
        std::printf("shortcut: %d rows sorted each time\n", f.form().strGrTorvena->rowCount() - 1);
        if (f.dialogs.shown)
            state.SkipWithError("a message box appeared");
    }
}

// Registered with the other cases; the full run leaves it out, a filter that names it runs it.
const int registered = [] {
    benchmark::RegisterBenchmark("shortcut/alt_letter", &shortcutCase)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(1);
    return 0;
}();

} // namespace
} // namespace torvena::bench
