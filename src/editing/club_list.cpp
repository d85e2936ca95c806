#include "editing/club_list.h"

#include "editing/line_layouts.h"
#include "editing/list_lines.h"
#include "sort/key_list.h"
#include "sort/keys.h"

namespace torvena {

std::string clubListLine(const std::string& key)
{
    LineBuilder line;
    line.put(ClubListLine::Name, clubListKeyName(key)).put(ClubListLine::Code, clubListKeyCode(key));
    return line.take();
}

void fillClubList(OrganiserFiles& files, const std::string& folder, IListBox& clubList, IValueList& clubNames)
{
    SortRecList SortList;
    SortRec scratch;
    // The list is filled before the club file is closed: a failing close leaves it filled.
    readClubs(
        files, folder,
        [&](const TClubRec& club) {
            scratch.Key = clubListKey(club.ClubName.view(), club.ClubCode.view());
            scratch.RecNo = 0;
            SortList.append(scratch);
            clubNames.appendLine(clubValueLine(club));
        },
        [&] {
            SortList.sort();
            // Each item is freed as soon as its line is in the list.
            for (std::size_t i = 0; i < SortList.size(); ++i)
                clubList.addLine(clubListLine(SortList.replace(i, nullptr)->Key));
        });
}

} // namespace torvena
