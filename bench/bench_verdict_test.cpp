// The benchmark's verdicts on made-up rounds: each target judged on the medians, growth against
// the floor's growth in the same round, floors that must be lower bounds, time targets at the
// machine's pace, and a case that passes only when it met its targets in every round.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_verdict.h"

namespace torvena::bench {
namespace {

// Nine repetitions around `median`, a spread of +-`spread` (the quartiles at +-spread/2).
std::vector<double> around(double median, double spread = 0)
{
    std::vector<double> ms;
    for (int i = -4; i <= 4; ++i)
        ms.push_back(median + spread * i / 4);
    return ms;
}

Samples round(double large, double largeFloor, double twice, double twiceFloor, double spread = 0)
{
    return {{"c/large", around(large, spread)},
            {"c/large/floor", around(largeFloor, spread)},
            {"c/double", around(twice, spread)},
            {"c/double/floor", around(twiceFloor, spread)}};
}

TEST(BenchVerdict, SpreadIsTheMedianAndQuartilesOfTheRepetitions)
{
    const Spread s = spreadOf({5, 1, 4, 2, 3});
    EXPECT_DOUBLE_EQ(s.median, 3);
    EXPECT_DOUBLE_EQ(s.q1, 2);
    EXPECT_DOUBLE_EQ(s.q3, 4);
    EXPECT_DOUBLE_EQ(s.min, 1);
    EXPECT_DOUBLE_EQ(s.max, 5);
    EXPECT_DOUBLE_EQ(spreadOf({1, 2, 3, 4}).median, 2.5);
    EXPECT_EQ(spreadOf({}).count, 0u);
}

TEST(BenchVerdict, EachTargetOnTheMediansOfOneRound)
{
    struct Case {
        const char* what;
        CaseTarget target;
        Samples samples;
        bool met;
    };
    const CaseTarget growth{.name = "c", .title = "c"};
    const Case cases[] = {
        // The case grew less than a floor that grew more than twice in the same round.
        {"grew 2.30 beside a floor that grew 2.75", growth, round(100, 50, 230, 137.5), true},
        {"grew 2.30 beside a floor that grew 1.90", growth, round(100, 50, 230, 95), false},
        {"grew 1.15 times the floor's growth", growth, round(100, 50, 229, 100), true},
        // A floor of constant work whose double size came out faster grew by 1, not less.
        {"grew 1.10 beside a constant floor that came out at 0.90", growth, round(0.06, 0.005, 0.066, 0.0045), true},
        {"grew 1.20 beside a constant floor", growth, round(0.06, 0.005, 0.072, 0.005), false},
        {"no growth target", CaseTarget{.name = "c", .title = "c", .growthOverFloor = 0}, round(100, 50, 400, 100), true},
        {"without a floor, under its own growth limit",
         CaseTarget{.name = "c", .title = "c", .maxGrowth = 2.2},
         Samples{{"c/large", around(10)}, {"c/double", around(21)}}, true},
        {"without a floor, over its own growth limit",
         CaseTarget{.name = "c", .title = "c", .maxGrowth = 2.2},
         Samples{{"c/large", around(10)}, {"c/double", around(23)}}, false},
        {"one size only, without a growth target",
         CaseTarget{.name = "c", .title = "c", .ownMs = 10, .growthOverFloor = 0},
         Samples{{"c/large", around(8)}, {"c/large/floor", around(1)}}, true},
        {"one size only, with a growth target", CaseTarget{.name = "c", .title = "c"},
         Samples{{"c/large", around(8)}, {"c/large/floor", around(1)}}, false},
        {"a floor it needs is missing", CaseTarget{.name = "c", .title = "c", .needsFloor = true},
         Samples{{"c/large", around(10)}, {"c/double", around(20)}}, false},
        // Floors that are no lower bounds; a case at its floor within the spread is no such sign.
        {"faster than its floor", growth, round(90, 100, 180, 200, 4), false},
        {"at its floor within the spread", growth, round(99, 100, 199, 200, 8), true},
        {"under its floor ratio", CaseTarget{.name = "c", .title = "c", .floorRatio = 2}, round(99, 50, 198, 100), true},
        {"over its floor ratio", CaseTarget{.name = "c", .title = "c", .floorRatio = 2}, round(101, 50, 202, 100), false},
        {"within its time beyond the floor", CaseTarget{.name = "c", .title = "c", .ownMs = 0.3},
         round(0.35, 0.1, 0.35, 0.1), true},
        {"over its time beyond the floor", CaseTarget{.name = "c", .title = "c", .ownMs = 0.3},
         round(0.45, 0.1, 0.45, 0.1), false},
        // A time target at the machine's pace: the floor ran twice as long as on a quiet machine.
        {"time target at twice the quiet floor", CaseTarget{.name = "c", .title = "c", .largeMs = 80, .paceFloorMs = 45},
         round(150, 90, 300, 180), true},
        {"time target on a faster machine stays", CaseTarget{.name = "c", .title = "c", .largeMs = 80, .paceFloorMs = 45},
         round(85, 30, 170, 60), false},
        {"time target without a pace", CaseTarget{.name = "c", .title = "c", .largeMs = 80}, round(150, 90, 300, 180),
         false},
    };
    for (const Case& c : cases) {
        const Verdict v = judge(c.target, c.samples);
        EXPECT_TRUE(v.judged) << c.what;
        EXPECT_EQ(v.met, c.met) << c.what << (v.missed.empty() ? "" : ": " + v.missed.front());
    }
}

TEST(BenchVerdict, ACasePassesOnlyWhenItMetItsTargetsInEveryRound)
{
    const std::vector<CaseTarget> targets{{.name = "c", .title = "c"}, {.name = "shown", .title = "s", .shown = true}};
    const Samples met = round(100, 50, 200, 100), missed = round(100, 50, 300, 100);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(judgeRounds(out, targets, {met, met, met}, true));
    EXPECT_FALSE(judgeRounds(out, targets, {met, missed, met}, true));
    EXPECT_FALSE(judgeRounds(out, targets, {met, met, missed}, true));
    // A round without the case's times: failed when every case was asked for, left out by a filter
    // otherwise.
    EXPECT_FALSE(judgeRounds(out, targets, {met, Samples{}, met}, true));
    EXPECT_TRUE(judgeRounds(out, targets, {Samples{}, Samples{}, Samples{}}, false));
    EXPECT_FALSE(judgeRounds(out, targets, {Samples{}, Samples{}, Samples{}}, true));
    std::fclose(out);
}

} // namespace
} // namespace torvena::bench
