#include "bench_verdict.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace torvena::bench {

namespace {

double quantile(const std::vector<double>& sorted, double q)
{
    const double at = q * double(sorted.size() - 1);
    const std::size_t below = std::size_t(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - double(below));
}

std::optional<Spread> spreadIn(const Samples& round, const std::string& name)
{
    const auto it = round.find(name);
    if (it == round.end() || it->second.empty())
        return std::nullopt;
    return spreadOf(it->second);
}

std::string format(const char* pattern, double a, double b = 0, double c = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// "12.3 [11.9-13.0]": the median and the interquartile range.
std::string withSpread(const std::optional<Spread>& s)
{
    if (!s)
        return "-";
    return s->median < 1 ? format("%.4f [%.4f-%.4f]", s->median, s->q1, s->q3)
                         : format("%.2f [%.2f-%.2f]", s->median, s->q1, s->q3);
}

// The ratio of two medians and its spread: from the lowest quartile of the one over the highest of
// the other to the other way round.
std::string ratioWithSpread(const std::optional<Spread>& a, const std::optional<Spread>& b)
{
    if (!a || !b || b->median <= 0 || b->q1 <= 0)
        return "-";
    return format("%.2f [%.2f-%.2f]", a->median / b->median, a->q1 / b->q3, a->q3 / b->q1);
}

struct Figures {
    std::optional<Spread> large, twice, largeFloor, twiceFloor;
};

Figures figuresOf(const CaseTarget& t, const Samples& round)
{
    return {spreadIn(round, t.name + "/large"), spreadIn(round, t.name + "/double"),
            spreadIn(round, t.name + "/large/floor"), spreadIn(round, t.name + "/double/floor")};
}

// How much slower than the quiet machine the round ran, by the case's floor; at least 1.
double paceOf(const CaseTarget& t, const Figures& f)
{
    if (t.paceFloorMs <= 0 || !f.largeFloor)
        return 1;
    return std::max(1.0, f.largeFloor->median / t.paceFloorMs);
}

std::string targetText(const CaseTarget& t)
{
    if (t.shown)
        return "(no target)";
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (t.largeMs > 0)
        add(format(t.paceFloorMs > 0 ? "<= %g ms at floor %g" : "<= %g ms", t.largeMs, t.paceFloorMs));
    if (t.floorRatio > 0)
        add(format("<= %gx floor", t.floorRatio));
    if (t.ownMs > 0)
        add(format("<= floor + %g ms", t.ownMs));
    if (t.growthOverFloor > 0)
        add(format("2x <= %.2f 2x fl", t.growthOverFloor));
    if (t.maxGrowth > 0)
        add(format("2x <= %.1f", t.maxGrowth));
    return text.empty() ? "-" : text;
}

} // namespace

Spread spreadOf(std::vector<double> ms)
{
    Spread s;
    s.count = ms.size();
    if (ms.empty())
        return s;
    std::sort(ms.begin(), ms.end());
    s.median = quantile(ms, 0.5);
    s.q1 = quantile(ms, 0.25);
    s.q3 = quantile(ms, 0.75);
    s.min = ms.front();
    s.max = ms.back();
    return s;
}

Verdict judge(const CaseTarget& t, const Samples& round)
{
    Verdict v;
    const Figures f = figuresOf(t, round);
    if (!f.large && !f.twice)
        return v;
    v.judged = true;
    const auto miss = [&v](const std::string& what) { v.missed.push_back(what); };
    const bool hasFloor = f.largeFloor || f.twiceFloor;
    // A growth target needs both sizes; a case without one may be timed at one size.
    if ((!f.large || !f.twice) && ((hasFloor && t.growthOverFloor > 0) || t.maxGrowth > 0))
        miss("a size is missing");
    if ((t.needsFloor || t.floorRatio > 0 || t.ownMs > 0) && !(f.largeFloor && (f.twiceFloor || !f.twice)))
        miss("the floor is missing");
    if (f.large && t.largeMs > 0) {
        const double allowed = t.largeMs * paceOf(t, f);
        if (f.large->median > allowed)
            miss(format("%.3g ms over %.3g ms", f.large->median, allowed));
    }
    if (f.large && f.largeFloor && t.floorRatio > 0 && f.large->median > t.floorRatio * f.largeFloor->median)
        miss(format("%.2fx its floor, over %g", f.large->median / f.largeFloor->median, t.floorRatio));
    if (f.large && f.largeFloor && t.ownMs > 0 && f.large->median - f.largeFloor->median > t.ownMs)
        miss(format("%.3g ms beyond its floor, over %g ms", f.large->median - f.largeFloor->median, t.ownMs));
    // A floor is the least work that gives the same result: a case faster than it shows a floor
    // that does more than the case, whose ratios mean nothing. A case at its floor may come out a
    // little under it; it is faster only when most of its repetitions are faster than most of the
    // floor's (the one's third quartile under the other's first).
    for (const auto& [c, fl, size] : {std::tuple{f.large, f.largeFloor, "large"}, std::tuple{f.twice, f.twiceFloor, "double"}})
        if (c && fl && c->q3 < fl->q1)
            miss(std::string("faster than its floor at the ") + size + " size (" + format("%.2fx", c->median / fl->median) +
                 "): the floor is no lower bound");
    if (f.large && f.twice && hasFloor && t.growthOverFloor > 0) {
        if (f.largeFloor && f.twiceFloor) {
            const double growth = f.twice->median / f.large->median;
            // The double size is never less work than the large: a floor that came out faster
            // there (a floor of constant work, such as one record written) grew by 1 and the
            // rest was noise.
            const double floorGrowth = std::max(1.0, f.twiceFloor->median / f.largeFloor->median);
            if (growth > t.growthOverFloor * floorGrowth)
                miss(format("grew %.2f, over %.2f x the floor's %.2f", growth, t.growthOverFloor, floorGrowth));
        }
    }
    if (f.large && f.twice && t.maxGrowth > 0 && f.twice->median / f.large->median > t.maxGrowth)
        miss(format("grew %.2f, over %.1f", f.twice->median / f.large->median, t.maxGrowth));
    v.met = v.missed.empty();
    return v;
}

bool judgeRounds(std::FILE* out, const std::vector<CaseTarget>& targets, const std::vector<Samples>& rounds,
                 bool everyCase)
{
    std::map<std::string, int> metIn, judgedIn;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        std::fprintf(out,
                     "\nRound %zu of %zu: medians of the repetitions in ms, [first quartile-third quartile]; \"floor\": the "
                     "least work\nthat gives the same result on the same files, in the same round; \"x\": the case over its "
                     "floor;\n\"2x\": double size over large size, \"2x fl\" the same for the floor.\n\n",
                     r + 1, rounds.size());
        std::fprintf(out, "%-34s %-22s %-22s %-18s %-22s %-22s %-18s %-18s %-18s  %-32s %s\n", "case", "large", "floor", "x",
                     "double", "floor", "x", "2x", "2x fl", "target", "met");
        for (const CaseTarget& t : targets) {
            const Figures f = figuresOf(t, rounds[r]);
            const Verdict v = judge(t, rounds[r]);
            if (!v.judged)
                continue;
            ++judgedIn[t.name];
            if (v.met)
                ++metIn[t.name];
            std::fprintf(out, "%-34s %-22s %-22s %-18s %-22s %-22s %-18s %-18s %-18s  %-32s %s\n", t.title.c_str(),
                         withSpread(f.large).c_str(), withSpread(f.largeFloor).c_str(),
                         ratioWithSpread(f.large, f.largeFloor).c_str(), withSpread(f.twice).c_str(),
                         withSpread(f.twiceFloor).c_str(), ratioWithSpread(f.twice, f.twiceFloor).c_str(),
                         ratioWithSpread(f.twice, f.large).c_str(), ratioWithSpread(f.twiceFloor, f.largeFloor).c_str(),
                         targetText(t).c_str(), t.shown ? "-" : v.met ? "yes" : "NO");
            if (!t.shown)
                for (const std::string& why : v.missed)
                    std::fprintf(out, "    %s: %s\n", t.name.c_str(), why.c_str());
        }
    }
    std::fprintf(out, "\nVerdicts over %zu rounds (a case passes when it met every target in every round):\n",
                 rounds.size());
    bool allMet = true;
    for (const CaseTarget& t : targets) {
        if (t.shown)
            continue;
        const int judged = judgedIn[t.name], met = metIn[t.name];
        if (judged == 0 && !everyCase)
            continue; // left out by a filter
        const bool passed = judged == int(rounds.size()) && met == judged && judged > 0;
        allMet = allMet && passed;
        std::fprintf(out, "  %-34s met in %d of %zu rounds: %s\n", t.title.c_str(), met, rounds.size(),
                     passed ? "passed" : "FAILED");
    }
    return allMet;
}

} // namespace torvena::bench
