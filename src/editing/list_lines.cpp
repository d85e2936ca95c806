#include "editing/list_lines.h"

namespace torvena {

std::string raceTitleLine(const TRaceHeaderRec& race)
{
    std::string line = race.RaceName.str() + "  " + race.RaceExtra.str() + "  " + race.RaceFrom.str();
    if (race.RaceTo.view() != race.RaceFrom.view())
        line += " - " + race.RaceTo.str();
    return line;
}

std::string disciplineValueLine(const TDisciplineRec& disc)
{
    return disc.DiscCode.str() + "=" + disc.DiscName.str() + disc.DiscCategory.str();
}

std::string disciplineListLine(const TDisciplineRec& disc)
{
    return disc.DiscCode.str() + "  " + disc.DiscName.str().substr(0, 12) + " " + disc.DiscCategory.str().substr(0, 13);
}

std::string clubValueLine(const TClubRec& club) { return club.ClubCode.str() + "=" + club.ClubName.str(); }

} // namespace torvena
