/*
 * Builds the raw 76-byte records from which an entries file can be put together: a header of zero
 * bytes, and entries encoded by the shared test helper.
 */
#include "fuzz/support/grid_rig.h"

#include "support/record_bytes.h"

#include <algorithm>
#include <cstdint>

namespace torvena::fuzz {

std::string headerRecordBytes() { return std::string(76, '\0'); }

std::string entryRecordBytes(const std::string& name, const std::string& born, const std::string& club,
                             std::int32_t athleteNo, const std::string& disc, bool active)
{
    return test::entryRecordBytes({athleteNo, name, born, club, disc, std::uint8_t(active ? 1 : 0)});
}

} // namespace torvena::fuzz
