#pragma once
// The fixed-width lines of the form's lists and the title line, built from the records by byte
// position. The positions are those of ui/line_layouts.h, where the readers find them too.
#include <string>

#include "data/records.h"

namespace torvena {

// Name, two spaces, extra text, two spaces, first date, each at its stored length; then " - " and
// the second date only when the two dates differ in length or in any character.
std::string raceTitleLine(const TRaceHeaderRec& race);

// Discipline look-up line: code (3, right-aligned) "=" name (20) category (30).
std::string disciplineValueLine(const TDisciplineRec& disc);
// Discipline list line, 31 characters: code (3), two spaces, the name's first 12, a space, the
// category's first 13.
std::string disciplineListLine(const TDisciplineRec& disc);

// Club look-up line: code (10) "=" name (40), the name as stored.
std::string clubValueLine(const TClubRec& club);
// The same line written over `line`, which keeps its storage.
void putClubValueLine(const TClubRec& club, std::string& line);

} // namespace torvena
