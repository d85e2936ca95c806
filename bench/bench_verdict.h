#pragma once
// The benchmark's verdicts, apart from how the times were taken (plain C++, no toolkit, no
// benchmark library), so that every benchmark of the program judges alike.
//
// A case is declared once, with its targets (CaseTarget). Its times are the repetitions of one
// round, by name: "<case>/large" and "<case>/double", and "<case>/large/floor" and
// "<case>/double/floor" for its floor, each a list of milliseconds, one per repetition. A round
// judges every target on the medians of the repetitions and shows the spread beside them; a case
// passes only when it passed in every round.
//
// To add a case to a benchmark: time it and its floor at both sizes into the round's Samples under
// those names, and put its CaseTarget into the list handed to judgeRounds(), e.g.
//
//     {.name = "shortcut", .title = "Alt shortcut to the action done", .largeMs = 10}
//
// A case with a floor gets the growth target `growthOverFloor` (1.15 unless told otherwise): its
// own growth from the large to the double size at most that many times its floor's growth in the
// same round. A case without a floor may give `maxGrowth` instead.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace torvena::bench {

struct CaseTarget {
    std::string name;              // the prefix of the samples' names
    std::string title;             // as the table shows it
    double largeMs = 0;            // at most this long at the large size; 0: no time of its own
    // The floor's median at the large size on a quiet machine, when largeMs was set. In a round
    // whose floor takes longer, the machine is that much slower, and largeMs stretches as much:
    // the time target holds on a busy machine as well. 0: largeMs as it stands.
    double paceFloorMs = 0;
    double floorRatio = 0;         // at most this many times its floor at the large size; 0: none
    double ownMs = 0;              // at most this much longer than its floor at the large size; 0: none
    double growthOverFloor = 1.15; // double/large at most this many times the floor's; 0: none
    double maxGrowth = 0;          // without a floor: double/large at most this; 0: none
    bool shown = false;            // shown for information only, no verdict
    bool needsFloor = false;       // a floor that does not come means the case failed
};

// The repetitions of one round, in ms, by sample name.
using Samples = std::map<std::string, std::vector<double>>;

struct Spread {
    double median = 0, q1 = 0, q3 = 0, min = 0, max = 0;
    std::size_t count = 0;
};
// Quartiles by linear interpolation between the sorted repetitions; an empty list gives count 0.
Spread spreadOf(std::vector<double> ms);

struct Verdict {
    bool judged = false; // false when the case's samples are missing
    bool met = false;
    std::vector<std::string> missed; // each target missed, in words
};

// The case's verdict in one round.
Verdict judge(const CaseTarget& target, const Samples& round);

// Prints every round's table and then, per case, in how many rounds it met every target; returns
// true when every judged case met its targets in every round. `everyCase`: every case was asked
// for, so a case without samples failed.
bool judgeRounds(std::FILE* out, const std::vector<CaseTarget>& targets, const std::vector<Samples>& rounds,
                 bool everyCase);

} // namespace torvena::bench
