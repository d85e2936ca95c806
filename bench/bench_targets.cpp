/*
 * Holds the limits that benchmark cases are judged by and finds one by name with a scan of that
 * same table.
 */
#include "bench_targets.h"

#include <stdexcept>
#include <string>

namespace torvena::bench {

const std::vector<CaseTarget>& programTargets()
{
    // Built on the first call, since cases are declared during static initialization, when a
    // global here might not exist yet. Fields left out keep their defaults, so the 1.15 growth
    // limit holds in each row. For sort_rows, a floor median of 13 ms is twice 6.5 and allows 30
    // ms.
    static const std::vector<CaseTarget> targets{
        {.name = "start", .title = "start (create + first activation)"},
        {.name = "club_choice", .title = "club choice (roster, grid, sort)", .floorRatio = 3},
        {.name = "add_athlete", .title = "add an athlete", .ownMs = 0.3},
        {.name = "set_discipline", .title = "set a discipline", .ownMs = 0.3},
        {.name = "delete_first_row", .title = "delete the first row", .ownMs = 0.3},
        // The times of their own hold at the floor's pace on a quiet machine of the project.
        {.name = "sort_rows", .title = "sort the rows", .largeMs = 15, .paceFloorMs = 6.5},
        {.name = "listing", .title = "listing of all entries", .largeMs = 80, .paceFloorMs = 45, .floorRatio = 2},
        {.name = "listing_scrambled", .title = "listing, entries scrambled", .shown = true},
        {.name = "program_start", .title = "program start to idle window", .floorRatio = 1.1, .needsFloor = true},
    };
    return targets;
}

const CaseTarget& targetOf(std::string_view name)
{
    for (const CaseTarget& t : programTargets())
        if (t.name == name)
            return t;
    // Thrown during static initialization, this ends the program before main.
    throw std::out_of_range("no benchmark case " + std::string(name));
}

} // namespace torvena::bench
