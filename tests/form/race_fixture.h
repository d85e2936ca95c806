#pragma once
// A small race folder in memory for the tests of the form: the window's logic on its own and the
// Windows window.
#include "support/memory_file_api.h"
#include "support/organiser_records.h"

namespace torvena {

// The race folder "race": two disciplines, two clubs, two athletes.
inline void writeRace(test::MemoryFileApi& files)
{
    using namespace test;
    files.put("race/vd00.dat", raceRec("Beh", "Zilina", "1.5.", "2.5."));
    files.put("race/vd01.dat", joined({disciplineRec("1", "100 m", "ziaci"), disciplineRec("LJ", "dialka", "ziacky")}));
    files.put("race/vd04.dat", joined({clubRec("ZIL", "SK Zilina"), clubRec("BA", "AK Bratislava")}));
    files.put("race/vd06.dat", joined({athleteRec("Novak Peter", "2010", "ZIL", 11), athleteRec("Kovac Jan", "2011", "BA", 21)}));
}

} // namespace torvena
