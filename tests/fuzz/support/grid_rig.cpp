#include "fuzz/support/grid_rig.h"

#include <algorithm>
#include <cstdint>

namespace torvena::fuzz {

namespace {

void putText(std::string& rec, std::size_t offset, std::size_t width, const std::string& text)
{
    const std::size_t n = std::min(text.size(), width);
    rec[offset] = char(n);
    rec.replace(offset + 1, n, text.substr(0, n));
}

} // namespace

std::string headerRecordBytes() { return std::string(76, '\0'); }

std::string entryRecordBytes(const std::string& name, const std::string& born, const std::string& club,
                             std::int32_t athleteNo, const std::string& disc, bool active)
{
    std::string rec(76, '\0');
    const auto u = static_cast<std::uint32_t>(athleteNo);
    for (std::size_t i = 0; i < 4; ++i)
        rec[4 + i] = char(std::uint8_t(u >> (8 * i)));
    putText(rec, 8, 20, name);
    putText(rec, 29, 8, born);
    putText(rec, 38, 10, club);
    putText(rec, 49, 3, disc);
    rec[53] = active ? 1 : 0;
    return rec;
}

} // namespace torvena::fuzz
