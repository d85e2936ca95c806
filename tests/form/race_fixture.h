#pragma once
// A small race folder in memory for the tests of the form: the window's logic on its own and the
// Windows window.
#include "support/memory_file_api.h"
#include "support/record_bytes.h"

namespace torvena {

// The race folder "race": two disciplines, two clubs, three athletes.
inline void writeRace(test::MemoryFileApi& files)
{
    files.put("race/vd00.dat", test::RecordBytes(292).text(0, 40, "Beh").text(41, 20, "Zilina").text(103, 10, "1.5.").text(114, 10, "2.5."));
    files.put("race/vd01.dat", std::string(test::RecordBytes(76).text(0, 3, "1").text(4, 20, "100 m").text(25, 30, "ziaci")) +
                                   std::string(test::RecordBytes(76).text(0, 3, "LJ").text(4, 20, "dialka").text(25, 30, "ziacky")));
    files.put("race/vd04.dat", std::string(test::RecordBytes(52).text(0, 10, "ZIL").text(11, 40, "SK Zilina")) +
                                   std::string(test::RecordBytes(52).text(0, 10, "BA").text(11, 40, "AK Bratislava")));
    files.put("race/vd06.dat", std::string(test::RecordBytes(48).text(0, 20, "Novak Peter").text(21, 8, "2010").text(31, 10, "ZIL").i32(44, 11)) +
                                   std::string(test::RecordBytes(48).text(0, 20, "Kovac Jan").text(21, 8, "2011").text(31, 10, "BA").i32(44, 21)));
}

} // namespace torvena
