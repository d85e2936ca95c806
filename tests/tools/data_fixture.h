#pragma once
// A whole race folder built from raw records (support/organiser_records.h) that a test can spoil
// one record or one file at a time. Texts are Windows-1250 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/organiser_records.h"
#include "support/record_bytes.h"

namespace torvena::tools_test {

using test::RecordBytes;

using test::athleteRec;
using test::clubRec;
using test::disciplineRec;
using test::entriesHeaderRec;
using test::entryRec;
using test::joined;
using test::raceRec;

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
