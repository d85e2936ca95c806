// vd04.dat, the clubs: every whole record becomes one line of the club list (sorted) and one line
// of the look-up list (file order); the club code and the caption read back out of a club line are
// the record's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/organiser_files.h"
#include "editing/club_choice.h"
#include "editing/club_list.h"
#include "fuzz/support/fuzz_check.h"
#include "support/memory_controls.h"
#include "support/memory_file_api.h"
#include "fuzz/support/raw_fields.h"
#include "sort/collation.h"

using namespace torvena;
using namespace torvena::fuzz;
using namespace torvena::test;

namespace {

constexpr std::size_t RecordSize = sizeof(TClubRec);

// The club list shows the name as the collation reads it back: a byte without a sort code is a space.
std::string shownName(const std::string& name)
{
    std::string s = name;
    for (char& c : s)
        if (SortCodeTable[std::uint8_t(c)] == NoSortCode)
            c = ' ';
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    MemoryFileApi api;
    api.put("race/vd04.dat", input);
    OrganiserFiles files(api);
    MemoryListBox clubList;
    MemoryValueList clubNames;

    fillClubList(files, "race", clubList, clubNames);
    FUZZ_CHECK(api.openHandles() == 0, "the club file is closed after reading");
    const std::size_t count = size / RecordSize;
    FUZZ_CHECK(std::size_t(clubList.lineCount()) == count, "one club line per whole record");
    FUZZ_CHECK(std::size_t(clubNames.lineCount()) == count, "one look-up line per whole record");

    std::vector<std::pair<std::string, std::string>> expected; // shown name, code
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view rec = recordAt(input, i, RecordSize);
        const std::string code = padRight(rawText(rec, 0, 10), 10);
        const std::string name = padRight(rawText(rec, 11, 40), 40);
        FUZZ_CHECK(clubNames.line(int(i)) == code + "=" + name, "look-up line: code (10) = name (40)");
        expected.emplace_back(shownName(name), code);
    }

    std::vector<std::pair<std::string, std::string>> shown;
    for (const std::string& line : clubList.lines()) {
        FUZZ_CHECK(line.size() == 51 && line[40] == ' ', "club line: name (40), a space, code (10)");
        const std::string code = clubCodeOfLine(line);
        FUZZ_CHECK(code == line.substr(41), "the chosen club's code is the line's code");
        shown.emplace_back(line.substr(0, 40), code);

        // The caption is the name without trailing spaces, turned around its first comma.
        std::string name = line.substr(0, 40);
        name.erase(name.find_last_not_of(' ') == std::string::npos ? 0 : name.find_last_not_of(' ') + 1);
        const std::string caption = clubCaptionOfLine(line);
        const auto comma = name.find(',');
        if (comma == std::string::npos)
            FUZZ_CHECK(caption == name + " ", "a name without a comma gets a space");
        else
            FUZZ_CHECK(caption == name.substr(comma + 1) + " " + name.substr(0, comma), "X,Y becomes Y X");
    }
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    FUZZ_CHECK(shown == expected, "the club list shows every club once, with its own code");
    return 0;
}
