#pragma once
// Reading the organiser's four files. Each reader opens its file, reads its records in file order
// into the file's one buffer, brings the fields to full width there and hands each record on, then
// closes the file. A failed read leaves the file open; nothing reads it again in that run. Each file
// is opened by its exact name, and only when that is not there by the name organiserFilePath()
// finds, so a folder with the exact names costs no more than the open.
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

// True when `a` and `b` differ at most in the letter case of ASCII letters; every other byte,
// those of the code page's own letters too, must be equal.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

// Where organiser file `name` is in `folder`, as the folder's list of names tells: its exact name
// when the folder has it; else the one name that differs from it in ASCII letter case only (the
// organiser's media often name the files in capitals); else, when there is no such name or more
// than one, or the folder cannot be listed, the exact name again, so that opening it reports the
// file as not found. Lists the folder once.
std::string organiserFilePath(FileApi& api, const std::string& folder, std::string_view name);

// One handle and one buffer per organiser file, kept for the whole run.
struct OrganiserFiles {
    explicit OrganiserFiles(FileApi& api)
        : api(api), raceFile(api, sizeof(TRaceHeaderRec)), disciplineFile(api, sizeof(TDisciplineRec)),
          clubFile(api, sizeof(TClubRec)), rosterFile(api, sizeof(TRosterRec))
    {
    }

    FileApi& api; // the seam the files are opened through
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
