#pragma once
#include <string>

#include "data/organiser_files.h"
#include "ui/control_faces.h"

namespace torvena {

// Fills the club list from vd04.dat in the collation order of the club names (then by code) and
// the club look-up list in file order. Appends to both; empties neither.
void fillClubList(OrganiserFiles& files, const std::string& folder, IListBox& clubList, IValueList& clubNames);

// The club list line for a sort key: the decoded name (40), a space, the code (10).
std::string clubListLine(std::string_view key);

} // namespace torvena
