#pragma once
// Reading the organiser's four files. Each reader opens its file, reads its records in file order
// into the file's one buffer, brings the fields to full width there and hands each record on, then
// closes the file. A failed read leaves the file open; nothing reads it again in that run.
#include <functional>
#include <string>
#include <string_view>

#include "data/file_api.h"
#include "data/record_file.h"
#include "data/records.h"

namespace torvena {

inline constexpr const char* RaceHeaderFileName = "vd00.dat";
inline constexpr const char* DisciplineFileName = "vd01.dat";
inline constexpr const char* ClubFileName = "vd04.dat";
inline constexpr const char* RosterFileName = "vd06.dat";

// The file names the program uses are relative to the working folder.
std::string pathIn(const std::string& folder, std::string_view name);

// One handle and one buffer per organiser file, kept for the whole run.
struct OrganiserFiles {
    explicit OrganiserFiles(FileApi& api)
        : raceFile(api, sizeof(TRaceHeaderRec)), disciplineFile(api, sizeof(TDisciplineRec)),
          clubFile(api, sizeof(TClubRec)), rosterFile(api, sizeof(TRosterRec))
    {
    }

    RecordFile raceFile;
    TRaceHeaderRec raceHeader{};
    RecordFile disciplineFile;
    TDisciplineRec discipline{};
    RecordFile clubFile;
    TClubRec club{};
    RecordFile rosterFile;
    TRosterRec athlete{};
};

// vd00.dat: the first record only, nothing padded.
void readRaceHeader(OrganiserFiles& files, const std::string& folder);

// vd01.dat: every record; the code right-aligned to 3, the name to 20, the category to 30.
void readDisciplines(OrganiserFiles& files, const std::string& folder,
                     const std::function<void(const TDisciplineRec&)>& each);

// vd04.dat: every record, the name padded to 40, then the code to 10. `afterLast` runs once every
// record is read and before the file is closed, so that what it builds stays built when closing
// fails.
void readClubs(OrganiserFiles& files, const std::string& folder, const std::function<void(const TClubRec&)>& each,
               const std::function<void()>& afterLast = {});

// vd06.dat: every record gets its club code padded to 10; only the athletes whose code then equals
// `clubCode` byte for byte get their name (20) and born text (8) padded and are handed on.
void readRoster(OrganiserFiles& files, const std::string& folder, std::string_view clubCode,
                const std::function<void(const TRosterRec&)>& each);

} // namespace torvena
