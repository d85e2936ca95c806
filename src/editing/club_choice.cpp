/*
 * Takes the chosen club's code and caption out of its list line, and lists athletes as lines that
 * parseRosterLine() splits by the same fields.
 */
#include "editing/club_choice.h"

#include "data/text_fields.h"
#include "ui/line_layouts.h"

namespace torvena {

std::string clubCodeOfLine(const std::string& clubLine)
{
    // EntryGrid::load() pads entry codes to 10 before comparing, so a short code left unpadded
    // would match none.
    return padded(ClubListLine::Code.in(clubLine), ClubListLine::Code.width);
}

std::string clubCaptionOfLine(const std::string& clubLine)
{
    std::string name(ClubListLine::Name.in(clubLine));
    const auto last = name.find_last_not_of(' ');
    // An all-blank name becomes empty, and its caption one space.
    name.erase(last == std::string::npos ? 0 : last + 1);
    const auto comma = name.find(',');
    if (comma == std::string::npos)
        return name + " ";
    return name.substr(comma + 1) + " " + name.substr(0, comma);
}

std::string rosterLine(const TRosterRec& athlete)
{
    LineBuilder line;
    // Name and born text must come at full width, or the number moves left of where it is read.
    line.put(RosterLine::Name, athlete.AthleteName.view())
        .put(RosterLine::Born, athlete.AthleteBorn.view())
        .put(RosterLine::Number, std::to_string(athlete.AthleteNo.get()));
    return line.take();
}

void fillRoster(OrganiserFiles& files, const std::string& folder, const std::string& clubCode, IListBox& roster)
{
    // The athletes take their sorted places together once the file is read, or its reading failed.
    const UpdateScope<IListBox> update(roster);
    readRoster(files, folder, clubCode, [&](const TRosterRec& athlete) { roster.addLine(rosterLine(athlete)); });
}

} // namespace torvena
