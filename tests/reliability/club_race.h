#pragma once
// The race folder the reliability tests work in: three disciplines, three clubs and twelve
// athletes (enough that the roster is read in three reads: one record, then two growing blocks),
// and an entries file of ten entries of three clubs, some deleted, so that loading it takes three
// reads as well.
#include <string>
#include <vector>

#include "data/short_string.h"
#include "form_fixture.h"

namespace torvena::test {

// Club list lines, in name order: AK Bratislava, Ľubochňa, TJ, ŠK Žilina.
constexpr int BA01 = 0, TT = 1, ZIL = 2;
inline const std::string ZilCode = "ZIL       ";

inline RaceDescription clubRace()
{
    RaceDescription race;
    race.race = {"Jarná cena", "Žilina", "12.05.2027", "13.05.2027"};
    race.disciplines = {{"1", "100 m", "mladší žiaci"},
                        {"LJ", "skok do diaľky", "staršie žiačky"},
                        {"HJ", "skok do výšky", "dorastenky"}};
    race.clubs = {{"ZIL", "ŠK Žilina"}, {"BA01", "AK Bratislava"}, {"TT", "Ľubochňa, TJ"}};
    race.athletes = {
        {"Novák Peter", "2010", "ZIL", 11},    {"Kováčová Eva", "2010", "BA01", 21}, {"Ďurica Ján", "2011", "ZIL", 12},
        {"Adamec Ivan", "2009", "ZIL", 13},    {"Mráz Tomáš", "2011", "TT", 31},     {"Žiak Marek", "2012", "ZIL", 14},
        {"Bielik Ondrej", "2010", "BA01", 22}, {"Cibuľa Dano", "2009", "ZIL", 15},   {"Horváth Rudo", "2010", "TT", 32},
        {"Lukáč Igor", "2012", "ZIL", 16},     {"Šimko Pavol", "2011", "ZIL", 17},   {"Tóth Anna", "2010", "BA01", 23}};
    return race;
}

// One record of the entries file as the tests write it (UTF-8 texts, the code as stored).
struct StoredEntry {
    int recNo;
    int number;
    const char* name;
    const char* born;
    const char* club;
    const char* disc; // as stored: three characters with leading spaces, or empty
    int active;
};

// Records 1 to 10. The club ZIL has six present entries: 1, 3, 5, 7, 9, 10 (4 is deleted).
inline const std::vector<StoredEntry>& storedEntries()
{
    static const std::vector<StoredEntry> entries = {
        {1, 11, "Novák Peter", "2010", "ZIL", "  1", 1}, {2, 21, "Kováčová Eva", "2010", "BA01", " LJ", 1},
        {3, 12, "Ďurica Ján", "2011", "ZIL", " LJ", 1},  {4, 13, "Adamec Ivan", "2009", "ZIL", " HJ", 0},
        {5, 14, "Žiak Marek", "2012", "ZIL", "", 1},     {6, 31, "Mráz Tomáš", "2011", "TT", "  1", 1},
        {7, 15, "Cibuľa Dano", "2009", "ZIL", " HJ", 1}, {8, 22, "Bielik Ondrej", "2010", "BA01", "", 1},
        {9, 13, "Adamec Ivan", "2009", "ZIL", "  1", 1}, {10, 16, "Lukáč Igor", "2012", "ZIL", " LJ", 1},
    };
    return entries;
}

inline const StoredEntry& storedEntry(int recNo) { return storedEntries().at(std::size_t(recNo - 1)); }

// The present ZIL entries in file order, and in name order (the order of the sorted grid).
inline const std::vector<int> ZilInFileOrder = {1, 3, 5, 7, 9, 10};
inline const std::vector<int> ZilInNameOrder = {9, 7, 3, 10, 1, 5};
// Every present entry in the order of the listing: by club name, then athlete.
inline const std::vector<int> ListingOrder = {8, 2, 6, 9, 7, 3, 10, 1, 5};

inline std::string raceHeaderRecord(const RaceDescription& race)
{
    return headerRecord(cp(race.race.name.c_str()), cp(race.race.extra.c_str()), cp(race.race.from.c_str()));
}

inline std::string recordBytes(const StoredEntry& e)
{
    return entryRecord(e.number, cp(e.name), cp(e.born), padded(e.club, 10), e.disc, std::uint8_t(e.active));
}

// The header and records 1 to 10.
inline std::string storedEntriesFile()
{
    std::string bytes = raceHeaderRecord(clubRace());
    for (const StoredEntry& e : storedEntries())
        bytes += recordBytes(e);
    return bytes;
}

// A grid row as the program shows a stored entry: name and born text as stored, the discipline's
// full name (20) and category (30) when its code is listed.
inline std::vector<std::string> shownRow(const StoredEntry& e)
{
    std::vector<std::string> row{padded(cp(e.name), 20), padded(cp(e.born), 8), "", ""};
    for (const auto& d : clubRace().disciplines) {
        if (std::string(e.disc) == std::string(3 - d.code.size(), ' ') + d.code) {
            row[2] = padded(cp(d.name.c_str()), 20);
            row[3] = padded(cp(d.category.c_str()), 30);
        }
    }
    return row;
}

} // namespace torvena::test
