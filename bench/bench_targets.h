#pragma once
// The program's benchmark cases and their targets, by name: one table for every benchmark of the
// program (the Qt skin's on the offscreen platform, the Windows skin's under Wine), so that each
// case is judged alike wherever it is timed. bench/README.md lists them with their floors.
#include <string_view>
#include <vector>

#include "bench_verdict.h"

namespace torvena::bench {

// Every case of the table, in the order of the verdicts.
const std::vector<CaseTarget>& programTargets();
// The case of that name; throws std::out_of_range for a name the table does not have.
const CaseTarget& targetOf(std::string_view name);

} // namespace torvena::bench
