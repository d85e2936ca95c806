#include "editing/club_list.h"

#include <algorithm>

#include "ui/line_layouts.h"
#include "editing/list_lines.h"
#include "sort/collation.h"
#include "sort/packed_keys.h"
#include "sort/keys.h"

namespace torvena {

namespace {

// The club list line for a sort key, written over `line`.
void putClubListLine(std::string_view key, std::string& line)
{
    // The name decoded where it stands in the line, then the code after the space. The name's
    // padding decodes to the spaces the line already holds.
    static_assert(SortCodeTable[' '] == SpaceSortCode && SortCharTable[SpaceSortCode] == ' ');
    std::string_view name = part(key, 0, ClubNameWidth);
    name = name.substr(0, name.find_last_not_of(char(SpaceSortCode)) + 1);
    const std::string_view code = part(key, ClubNameWidth, ClubCodeWidth);
    line.assign(ClubListLine::Code.offset + code.size(), ' ');
    std::copy(name.begin(), name.end(), line.begin());
    RSort_aft(line.data(), line.data() + name.size());
    std::copy(code.begin(), code.end(), line.begin() + std::ptrdiff_t(ClubListLine::Code.offset));
}

} // namespace

std::string clubListLine(std::string_view key)
{
    std::string line;
    putClubListLine(key, line);
    return line;
}

void fillClubList(OrganiserFiles& files, const std::string& folder, IListBox& clubList, IValueList& clubNames)
{
    // The clubs' keys lie back to back in one buffer and are sorted there; the lines are made in
    // one buffer too. A club list of tens of thousands of clubs then costs no allocation a club
    // beyond the lines the lists keep.
    PackedKeys keys;
    std::string value;
    // The list is filled before the club file is closed: a failing close leaves it filled. Its
    // lines come together, in one update: a list told of tens of thousands of lines one by one
    // updates itself as often.
    const UpdateScope<IListBox> update(clubList);
    readClubs(
        files, folder,
        [&](const TClubRec& club) {
            appendClubListKey(keys.open(), club.ClubName.view(), club.ClubCode.view());
            keys.close();
            putClubValueLine(club, value);
            clubNames.appendLine(value);
        },
        [&] {
            std::string line;
            for (const std::uint32_t i : orderOfKeys(keys)) {
                putClubListLine(keys[i], line);
                clubList.addLine(line);
            }
        });
}

} // namespace torvena
