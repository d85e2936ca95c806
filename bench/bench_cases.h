#pragma once
// The cases of torvena_bench, each declared once with its targets and the two functions that time
// it and its floor at a given size. A file of its own may add cases:
//
//     namespace torvena::bench {
//     namespace {
//     void shortcutCase(benchmark::State& state, const RaceSize* size) { ... }
//     void shortcutFloor(benchmark::State& state, const RaceSize* size) { ... }
//     const bool declared = declareCase({
//         .target = {.name = "shortcut", .title = "Alt shortcut to the action done", .largeMs = 10},
//         // or a case of the shared table: .target = targetOf("shortcut") (bench_targets.h)
//         .run = shortcutCase,
//         .floor = shortcutFloor,
//         .iterations = 20,
//     });
//     } // namespace
//     } // namespace torvena::bench
//
// Every declared case then runs at both sizes in a process of its own, beside its floor, in each
// of the rounds, and is judged by bench_verdict.h (the case "shortcut" times "shortcut/large" and
// "shortcut/double", its floor "shortcut/large/floor" and "shortcut/double/floor"). Each function
// hands each iteration's time to the benchmark with state.SetIterationTime(seconds).
#include <benchmark/benchmark.h>
#include <vector>

#include "bench_races.h"
#include "bench_verdict.h"

namespace torvena::bench {

using CaseFunction = void (*)(benchmark::State&, const RaceSize*);

struct BenchCase {
    CaseTarget target;
    CaseFunction run = nullptr;
    CaseFunction floor = nullptr; // none: the case has no floor
    int iterations = 1;           // per repetition; a repetition's time is their mean
    bool largeOnly = false;       // timed at the large size only (give it no growth target then)
};

// Adds the case; returns true, for a static initialiser.
bool declareCase(BenchCase c);
// Every declared case, in the order of declaration within a file.
const std::vector<BenchCase>& declaredCases();

// The generated folder of the size, in the case's process.
const RaceFolder& raceOf(const RaceSize& size);

} // namespace torvena::bench
