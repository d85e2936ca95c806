/*
 * Turns race, discipline and club records into text lines. The look-up lines put the code and "="
 * in front of the value, the list line places every field by its layout, and the title joins texts
 * of varying length.
 */
#include "editing/list_lines.h"

#include "ui/line_layouts.h"

namespace torvena {

std::string raceTitleLine(const TRaceHeaderRec& race)
{
    std::string line = race.RaceName.str() + "  " + race.RaceExtra.str() + "  " + race.RaceFrom.str();
    // A one-day race shows its date once: equal first and last dates add nothing.
    if (race.RaceTo.view() != race.RaceFrom.view())
        line += " - " + race.RaceTo.str();
    return line;
}

std::string disciplineValueLine(const TDisciplineRec& disc)
{
    LineBuilder value;
    value.put(DisciplineValue::Name, disc.DiscName.view()).put(DisciplineValue::Category, disc.DiscCategory.view());
    // The code goes in front after the value is built, so the layout's positions count from just
    // behind the "=".
    return disc.DiscCode.str() + "=" + value.str();
}

std::string disciplineListLine(const TDisciplineRec& disc)
{
    LineBuilder line;
    line.put(DisciplineListLine::Code, disc.DiscCode.view())
        .put(DisciplineListLine::Name, disc.DiscName.view())
        .put(DisciplineListLine::Category, disc.DiscCategory.view());
    return line.take();
}

std::string clubValueLine(const TClubRec& club)
{
    std::string line;
    putClubValueLine(club, line);
    return line;
}

void putClubValueLine(const TClubRec& club, std::string& line)
{
    // The code, "=", then the name as the value's field holds it.
    line.assign(club.ClubCode.view());
    line += '=';
    line += part(club.ClubName.view(), 0, ClubValue::Name.width);
}

} // namespace torvena
