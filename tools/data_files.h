#pragma once
// The five data files of a race folder as the inspector sees them: which kind a file is, and all
// of its records read the way the program reads them (whole records from the start; bytes after
// the last whole record are not records, but the inspector counts them).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/errors.h"
#include "data/file_api.h"
#include "data/record_file.h"
#include "data/records.h"

namespace torvena {

enum class DataKind { RaceHeader, Disciplines, Clubs, Roster, Entries };

inline constexpr DataKind AllDataKinds[] = {DataKind::RaceHeader, DataKind::Disciplines, DataKind::Clubs,
                                            DataKind::Roster, DataKind::Entries};

// vd00.dat, vd01.dat, vd04.dat, vd06.dat, odd_torvena.dat.
const char* fileNameOf(DataKind kind);
// The word the --kind option takes: race, disciplines, clubs, athletes, entries.
const char* kindWord(DataKind kind);
std::size_t recordSizeOf(DataKind kind);

// The kind a file's own name stands for, ASCII letter case aside and whatever folder it is in
// ("VD01.DAT" is the disciplines); nothing for any other name.
std::optional<DataKind> kindFromFileName(std::string_view path);
// A kind given on the command line: its word, or the file name with or without ".dat".
std::optional<DataKind> kindFromWord(std::string_view word);

template <typename Rec>
struct FileRecords {
    std::vector<Rec> records;
    std::uint64_t bytes = 0; // the file's size
    std::uint64_t trailingBytes() const { return bytes % sizeof(Rec); }
};

// Every whole record of the file at `path`, in file order. Throws IoError when the file cannot be
// opened or a read fails.
template <typename Rec>
FileRecords<Rec> readAllRecords(FileApi& api, const std::string& path)
{
    FileRecords<Rec> result;
    {
        // The same file seen as records of one byte tells its size in bytes.
        RecordFile asBytes(api, 1);
        asBytes.open(path);
        result.bytes = std::uint64_t(asBytes.size());
        asBytes.close();
    }
    RecordFile file(api, sizeof(Rec));
    file.open(path);
    result.records.reserve(std::size_t(result.bytes / sizeof(Rec)));
    while (!file.eof()) {
        Rec rec;
        file.read(&rec);
        result.records.push_back(rec);
    }
    file.close();
    return result;
}

} // namespace torvena
