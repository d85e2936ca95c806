#include "sort/roster_order.h"

#include <array>
#include <cstdint>

#include "sort/roster_order_table.h"

namespace torvena {

namespace {

using roster_order::Pairs;
using roster_order::Table;
using roster_order::Weights;

constexpr std::array<bool, 256> StartsPair = [] {
    std::array<bool, 256> starts{};
    for (const auto& pair : Pairs)
        starts[pair[0]] = true;
    return starts;
}();

// The weights of the character at `i`, which moves past it: one byte, or two that read as one
// ("ch").
const Weights& weightsAt(std::string_view line, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(line[i]);
    if (StartsPair[b] && i + 1 < line.size()) {
        const auto next = static_cast<unsigned char>(line[i + 1]);
        for (std::size_t p = 0; p < Pairs.size(); ++p)
            if (Pairs[p][0] == b && Pairs[p][1] == next) {
                i += 2;
                return Table[256 + p];
            }
    }
    ++i;
    return Table[b];
}

// Runs of the common secondary weight are counted, not written: a run that another weight
// follows takes one byte from 255 down (a longer run is the smaller), a run at the end one byte
// from 1 up (a longer run is the larger, and every one is smaller than a run that goes on). A run
// of 126 or more writes whole lots of 126 first, as the byte between the two ranges' ends.
constexpr std::size_t RunLot = 126;

void appendRun(std::size_t commons, bool beforeOther, std::string& key)
{
    for (; commons >= RunLot; commons -= RunLot)
        key.push_back(char(beforeOther ? 255 - RunLot : RunLot + 1));
    key.push_back(char(beforeOther ? 255 - commons : 1 + commons));
}

} // namespace

// A line's key: the primary weights of its characters, the byte 1, then their secondary weights.
// So lines compare by their letters first, as if without accents, and by the accents only when
// all letters agree; case has no weight at all.
void appendRosterKey(std::string_view line, std::string& key)
{
    key.reserve(key.size() + line.size() + 8);
    for (std::size_t i = 0; i < line.size();) {
        const Weights& w = weightsAt(line, i);
        for (const std::uint8_t p : w.primaries) {
            if (!p)
                break;
            key.push_back(char(p));
        }
    }
    key.push_back(1);
    std::size_t commons = 0;
    for (std::size_t i = 0; i < line.size();) {
        const Weights& w = weightsAt(line, i);
        for (const std::uint8_t s : w.secondaries) {
            if (!s)
                break;
            if (s == 1) {
                ++commons;
                continue;
            }
            appendRun(commons, true, key);
            commons = 0;
            key.push_back(char(s));
        }
    }
    appendRun(commons, false, key);
}

} // namespace torvena
