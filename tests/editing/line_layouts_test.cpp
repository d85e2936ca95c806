// Every list line and look-up line gives back, at its readers' positions, the fields it was built
// from.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "editing/club_choice.h"
#include "editing/club_list.h"
#include "editing/entry_grid.h"
#include "editing/list_lines.h"
#include "ui/line_layouts.h"
#include "sort/keys.h"

namespace torvena {
namespace {

using namespace std::string_literals;

// A line "key=value" split at its first "=", as the look-up lists read it.
std::pair<std::string, std::string> keyAndValue(const std::string& line)
{
    // With no "=" in the line, eq is npos and eq + 1 wraps round to 0, so key and value would both
    // be the whole line.
    const auto eq = line.find('=');
    return {line.substr(0, eq), line.substr(eq + 1)};
}

// The records as the organiser files' readers hand them on: every text at its full width, the
// discipline code filled in front.
template <std::size_t N>
void fill(ShortString<N>& field, const std::string& text)
{
    field.assign(text);
    field.padRight();
}

TRosterRec athlete(const std::string& name, const std::string& born, std::int32_t number)
{
    TRosterRec r{};
    fill(r.AthleteName, name);
    fill(r.AthleteBorn, born);
    r.AthleteNo.set(number);
    return r;
}

TDisciplineRec discipline(const std::string& code, const std::string& name, const std::string& category)
{
    TDisciplineRec r{};
    r.DiscCode.assign(code);
    // The code is aligned right: "7" is held as "  7", so the key read back from a look-up line
    // carries the leading blanks too.
    r.DiscCode.padLeft();
    fill(r.DiscName, name);
    fill(r.DiscCategory, category);
    return r;
}

TClubRec club(const std::string& code, const std::string& name)
{
    TClubRec r{};
    fill(r.ClubName, name);
    fill(r.ClubCode, code);
    return r;
}

TEST(ListLines, RosterLineReadsBackNameBornAndNumber)
{
    struct Case {
        std::string name, born;
        std::int32_t number;
    };
    // The cases go to the edges of the fields: a name of 20 characters above ASCII, INT_MIN with
    // the longest text a 32-bit number can have (11 characters with its sign), empty texts, and
    // leading blanks and a comma that must come back as part of the text.
    const Case cases[] = {
        {"Nov\xE1k Peter", "2010", 5},
        {std::string(20, '\xDD'), "1.1.2010", INT_MIN},
        {"", "", INT_MAX},
        {"  A, B", " 9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRosterRec rec = athlete(c.name, c.born, c.number);
        const RosterLineFields back = parseRosterLine(rosterLine(rec));
        // Compared with the record's padded text, not with c.name, so the padding has to survive
        // the round trip as well.
        EXPECT_EQ(back.name, rec.AthleteName.str());
        EXPECT_EQ(back.born, rec.AthleteBorn.str());
        EXPECT_EQ(back.number, c.number);
    }
}

TEST(ListLines, DisciplineLinesHoldCodeNameAndCategoryWhereTheyAreRead)
{
    const TDisciplineRec cases[] = {
        discipline("7", "60 m", "pr\xEDpravka"),
        discipline("123", std::string(20, 'n'), "abcdefghijklmnopqrstuvwxyz0123"),
        discipline("", "", ""),
    };
    for (const TDisciplineRec& rec : cases) {
        SCOPED_TRACE(rec.DiscCode.str());
        const std::string line = disciplineListLine(rec);
        EXPECT_EQ(line.size(), DisciplineListLine::Category.end());
        EXPECT_EQ(DisciplineListLine::Code.in(line), rec.DiscCode.view());
        // The list line shows cut texts: of the 20 letters "n" 12 remain, and the 30-character
        // category stops at "abcdefghijklm", 13 letters.
        EXPECT_EQ(DisciplineListLine::Name.in(line), rec.DiscName.view().substr(0, 12));
        EXPECT_EQ(DisciplineListLine::Category.in(line), rec.DiscCategory.view().substr(0, 13));

        const auto [key, value] = keyAndValue(disciplineValueLine(rec));
        EXPECT_EQ(key, rec.DiscCode.str());
        // The look-up value keeps name and category uncut; ListedCategory reads the first 18
        // characters of the category, up to the "r" in the second case.
        EXPECT_EQ(DisciplineValue::Name.in(value), rec.DiscName.view());
        EXPECT_EQ(DisciplineValue::Category.in(value), rec.DiscCategory.view());
        EXPECT_EQ(DisciplineValue::ListedCategory.in(value), rec.DiscCategory.view().substr(0, 18));
    }
}

TEST(ListLines, ClubLinesHoldNameAndCodeWhereTheyAreRead)
{
    struct Case {
        TClubRec rec;
        std::string shownName; // a character without a sort code shows as a space
    };
    // The third name is written as two literals because a hex escape takes every hex digit that
    // follows it: joined, the "ad" of "ady" would become part of \xA3.
    const Case cases[] = {
        {club("TT", "TJ Sl\xE1via"), "TJ Sl\xE1via"},
        {club("0123456789", std::string(40, 'Z')), std::string(40, 'Z')},
        {club("x", "\xA3" "ady, klub"), " ady, klub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownName);
        // The line is made from the club's sort key, not from its name, so a character the key
        // cannot hold is lost here. The look-up line below is made from the record and must still
        // give the name unchanged.
        const std::string line = clubListLine(clubListKey(c.rec.ClubName.view(), c.rec.ClubCode.view()));
        EXPECT_EQ(line.size(), ClubListLine::Code.end());
        EXPECT_EQ(ClubListLine::Name.in(line), padded(c.shownName, ClubListLine::Name.width));
        EXPECT_EQ(clubCodeOfLine(line), c.rec.ClubCode.str());

        const auto [key, value] = keyAndValue(clubValueLine(c.rec));
        EXPECT_EQ(key, c.rec.ClubCode.str());
        EXPECT_EQ(ClubValue::Name.in(value), c.rec.ClubName.view());
    }
}

} // namespace
} // namespace torvena
