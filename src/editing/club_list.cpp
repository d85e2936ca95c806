#include "editing/club_list.h"

#include <algorithm>

#include "ui/line_layouts.h"
#include "editing/list_lines.h"
#include "sort/collation.h"
#include "sort/key_list.h"
#include "sort/keys.h"

namespace torvena {

std::string clubListLine(std::string_view key)
{
    // The name decoded where it stands in the line, then the code after the space: one string per
    // line, as a club list of tens of thousands of clubs is built line by line.
    const std::string_view name = part(key, 0, ClubNameWidth);
    const std::string_view code = part(key, ClubNameWidth, ClubCodeWidth);
    std::string line(ClubListLine::Code.offset + code.size(), ' ');
    std::copy(name.begin(), name.end(), line.begin());
    RSort_aft(line.data(), line.data() + name.size());
    std::copy(code.begin(), code.end(), line.begin() + std::ptrdiff_t(ClubListLine::Code.offset));
    return line;
}

void fillClubList(OrganiserFiles& files, const std::string& folder, IListBox& clubList, IValueList& clubNames)
{
    SortRecList SortList;
    SortRec scratch;
    // The list is filled before the club file is closed: a failing close leaves it filled. Its
    // lines come together, in one update: a list told of tens of thousands of lines one by one
    // updates itself as often.
    const UpdateScope<IListBox> update(clubList);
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
