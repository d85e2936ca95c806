#pragma once
// Raw records of the five data files, laid out byte by byte independently of the record types,
// and a whole race folder built from them that a test can spoil one record or one file at a time.
// Texts are Windows-1250 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "data/text_fields.h"
#include "support/record_bytes.h"

namespace torvena::tools_test {

using test::RecordBytes;

inline std::string raceRec(const std::string& name, const std::string& extra, const std::string& from,
                           const std::string& to)
{
    return RecordBytes(292).text(0, 40, name).text(41, 20, extra).text(103, 10, from).text(114, 10, to);
}

inline std::string disciplineRec(const std::string& code, const std::string& name, const std::string& category)
{
    return RecordBytes(76).text(0, 3, code).text(4, 20, name).text(25, 30, category);
}

inline std::string clubRec(const std::string& code, const std::string& name)
{
    return RecordBytes(52).text(0, 10, code).text(11, 40, name);
}

inline std::string athleteRec(const std::string& name, const std::string& born, const std::string& club,
                              std::int32_t number)
{
    return RecordBytes(48).text(0, 20, name).text(21, 8, born).text(31, 10, club).i32(44, number);
}

inline std::string entriesHeaderRec(const std::string& name, const std::string& extra, const std::string& from)
{
    return RecordBytes(76).text(1, 40, name).text(42, 20, extra).text(63, 10, from);
}

// As the program writes an entry: the texts at their full widths.
inline std::string entryRec(std::int32_t number, const std::string& name, const std::string& born,
                            const std::string& club, const std::string& disc, std::uint8_t active = 1)
{
    return test::entryRecordBytes({number, padded(name, 20), padded(born, 8), padded(club, 10), disc, active});
}

inline std::string joined(const std::vector<std::string>& records)
{
    std::string s;
    for (const std::string& r : records)
        s += r;
    return s;
}

// A small race folder that the program can use without trouble: two disciplines, two clubs, three
// athletes and three entries, one of them deleted.
struct RaceFiles {
    std::string race = raceRec("Jarn\xE1 cena", "\x8Atadi\xF3n", "12.05.2024", "12.05.2024");
    std::vector<std::string> disciplines = {disciplineRec("7", "60 m", "mlad\x9A\xED \x9Eiaci"),
                                            disciplineRec("21", "100 m", "dorastenci")};
    std::vector<std::string> clubs = {clubRec("TRNAVA", "AK Sl\xE1via Trnava"), clubRec("OCOVA", "TJ Slovan \xD4\xE8ov\xE1")};
    std::vector<std::string> athletes = {athleteRec("Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", 101),
                                         athleteRec("Hud\xE1k Peter", "2010", "TRNAVA", 102),
                                         athleteRec("\x8Eiak Michal", "2009", "OCOVA", 301)};
    std::vector<std::string> entries = {entriesHeaderRec("Jarn\xE1 cena", "\x8Atadi\xF3n", "12.05.2024"),
                                        entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", "  7"),
                                        entryRec(102, "Hud\xE1k Peter", "2010", "TRNAVA", " 21", 0),
                                        entryRec(301, "\x8Eiak Michal", "2009", "OCOVA", " 21")};

    void writeTo(const std::string& folder) const
    {
        test::writeFile(folder + "/vd00.dat", race);
        test::writeFile(folder + "/vd01.dat", joined(disciplines));
        test::writeFile(folder + "/vd04.dat", joined(clubs));
        test::writeFile(folder + "/vd06.dat", joined(athletes));
        test::writeFile(folder + "/odd_torvena.dat", joined(entries));
    }
};

} // namespace torvena::tools_test
