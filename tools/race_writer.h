#pragma once
// Writing a race folder: the organiser's four data files (vd00.dat race header, vd01.dat
// disciplines, vd04.dat clubs, vd06.dat athletes) built from a readable description, for trying
// the program out and for test fixtures.
//
// The description is JSON in UTF-8:
//
//   {
//     "race": {"name": "Veľká cena Žiliny", "extra": "Štadión", "from": "14.06.2027", "to": "15.06.2027"},
//     "disciplines": [{"code": "7", "name": "60 m", "category": "mladší žiaci"}],
//     "clubs": [{"code": "TRNAVA", "name": "AK Slávia Trnava"}],
//     "athletes": [{"name": "Kováč Ján", "born": "2009", "club": "TRNAVA", "number": 101}]
//   }
//
// All four top-level members and every field shown are required, no others are accepted (a
// misspelt field is an error, not silently empty). Every field is a string except "number", a
// whole number in the 32-bit signed range. The lists may be empty; the files are then empty too.
// An athlete's club is not checked against the club list, so a fixture can hold an athlete of a
// club the organiser did not list.
//
// Field widths in Windows-1250 characters: race name 40, extra 20, from 10, to 10; discipline
// code 3, name 20, category 30; club code 10, name 40; athlete name 20, born 8, club 10. Longer
// texts are cut to the width. A character that Windows-1250 cannot hold is an error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace torvena {

struct RaceDescription {
    struct Race {
        std::string name, extra, from, to;
        bool operator==(const Race&) const = default;
    };
    struct Discipline {
        std::string code, name, category;
        bool operator==(const Discipline&) const = default;
    };
    struct Club {
        std::string code, name;
        bool operator==(const Club&) const = default;
    };
    struct Athlete {
        std::string name, born, club;
        std::int32_t number = 0;
        bool operator==(const Athlete&) const = default;
    };

    Race race;
    std::vector<Discipline> disciplines;
    std::vector<Club> clubs;
    std::vector<Athlete> athletes;

    bool operator==(const RaceDescription&) const = default;
};

// Reads a description in the format above. On bad input returns an empty description and, when
// `error` is given, sets it to a message that names the entry and the field, e.g.
// "athletes[3].number: expected a whole number, found a text". A document that is no JSON is
// reported with the place of the mistake: "not valid JSON at byte 9 (line 1, column 10): ...".
RaceDescription parseRaceDescription(std::string_view json, std::string* error);

// The description in the format above, one list entry a line; parseRaceDescription reads it back
// to an equal description.
std::string raceDescriptionToJson(const RaceDescription& race);

// Writes vd00.dat, vd01.dat, vd04.dat and vd06.dat into `folder` (UTF-8), which is created when
// missing; existing files are replaced. Every byte that no field uses is zero, as are a text
// field's bytes after its text. All texts are converted through `codePage` first, so a text that
// Windows-1250 cannot hold fails before any file is touched. Returns false and sets `error` (when
// given) on failure.
bool writeRaceFolder(const RaceDescription& race, const std::string& folder, const CodePage& codePage,
                     std::string* error);
// The same through the system's conversion (system_code_page.h).
bool writeRaceFolder(const RaceDescription& race, const std::string& folder, std::string* error);

// A believable Slovak athletics race: 12 disciplines, 8 clubs, 120 athletes. The same every time.
RaceDescription sampleRace();

} // namespace torvena
