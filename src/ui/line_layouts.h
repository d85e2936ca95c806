#pragma once
// Where the fields stand in the lines of the form's lists and in the values of its look-up lists:
// the lines are built at these positions (list_lines, club_list, club_choice) and every reader
// takes the fields back from here (the club choice, the entry grid, the entries listing).
// Offsets count from 0. A look-up line is key "=" value; the fields of a value count from the
// value's first character, the one after the "=".
#include "data/records.h"
#include "data/text_fields.h"
#include "sort/keys.h"

namespace torvena {

// Club list line (lbxOddiely), 51 characters: the club name as it reads back from the club list
// key, a space, the club code.
struct ClubListLine {
    static constexpr LineField Name{0, 40};
    static constexpr LineField Code{41, 10};
};

// Club look-up value (VListOdd, keyed by the club code): the club name as stored.
struct ClubValue {
    static constexpr LineField Name{0, 40};
};

// Roster line (lbxSupiska): the athlete's name, a space, the born text, five spaces, the number in
// decimal with as many characters as it needs.
struct RosterLine {
    static constexpr LineField Name{0, 20};
    static constexpr LineField Born{21, 8};
    static constexpr LineField Number{34, ToLineEnd};
};

// Discipline list line (lbxDisc), 31 characters: the code, two spaces, the name's first 12
// characters, a space, the category's first 13.
struct DisciplineListLine {
    static constexpr LineField Code{0, 3};
    static constexpr LineField Name{5, 12};
    static constexpr LineField Category{18, 13};
};

// Discipline look-up value (VListDisc, keyed by the code), 50 characters: the name, then the
// category. The entries listing prints the category's first 18 characters.
struct DisciplineValue {
    static constexpr LineField Name{0, 20};
    static constexpr LineField Category{20, 30};
    static constexpr LineField ListedCategory{20, 18};
};

// A field that holds a whole record field is as wide as that field, and the club list line holds
// the two parts of the club list key.
static_assert(ClubListLine::Name.width == ClubNameWidth && ClubListLine::Code.width == ClubCodeWidth);
static_assert(ClubValue::Name.width == decltype(TClubRec::ClubName)::capacity);
static_assert(RosterLine::Name.width == decltype(TRosterRec::AthleteName)::capacity &&
              RosterLine::Born.width == decltype(TRosterRec::AthleteBorn)::capacity);
static_assert(DisciplineListLine::Code.width == decltype(TDisciplineRec::DiscCode)::capacity);
static_assert(DisciplineValue::Name.width == decltype(TDisciplineRec::DiscName)::capacity &&
              DisciplineValue::Category.width == decltype(TDisciplineRec::DiscCategory)::capacity &&
              DisciplineValue::Category.offset == DisciplineValue::Name.end() &&
              DisciplineValue::ListedCategory.offset == DisciplineValue::Category.offset);

} // namespace torvena
