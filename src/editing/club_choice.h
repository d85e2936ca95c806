#pragma once
// Choosing the club and listing its athletes.
#include <string>

#include "data/organiser_files.h"
#include "ui/control_faces.h"

namespace torvena {

// The club code of a club list line (positions 42-51), padded with spaces to 10 characters.
std::string clubCodeOfLine(const std::string& clubLine);

// The caption that names the chosen club: the name of the line (positions 1-40, trailing spaces
// removed) turned around its first comma, "X, Y" becoming " Y X"; a name without a comma gets a
// space appended.
std::string clubCaptionOfLine(const std::string& clubLine);

// Roster line: name (20), a space, born text (8), five spaces, the number in decimal.
std::string rosterLine(const TRosterRec& athlete);

// Appends the athletes of the club to the roster list (which keeps its own order).
void fillRoster(OrganiserFiles& files, const std::string& folder, const std::string& clubCode, IListBox& roster);

} // namespace torvena
