#pragma once
// The records of the organiser's files and of the entries file, laid out byte by byte
// independently of the program's record types, for the fixtures that build a race folder record by
// record or spoil one. Texts are Windows-1250 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "data/text_fields.h"
#include "support/record_bytes.h"

namespace torvena::test {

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
    return entryRecordBytes({number, padded(name, 20), padded(born, 8), padded(club, 10), disc, active});
}

inline std::string joined(const std::vector<std::string>& records)
{
    std::string s;
    for (const std::string& r : records)
        s += r;
    return s;
}

} // namespace torvena::test
