#pragma once
// Checking a race folder for what would trouble the program or the organiser who receives the
// entries file. Each finding names the file, the record where it has one, and what happens
// because of it.
//
// Errors: the program fails or shows wrong data, or the organiser gets entries that cannot be
// placed: a missing or unreadable organiser file, a file the program cannot open for writing
// (it opens every data file for reading and writing), a race header shorter than one record, a
// length byte larger than its field, two disciplines or two clubs with the same code, an entry
// (not deleted) of a club or discipline the organiser's files do not list, a missing entries file
// in a folder the program cannot write to, an own file (the entries file, the listing torvena.rtf)
// whose name is a symbolic link, one to no file, or a second name of a file (a hard link).
// Warnings: the program works, but something is probably not what was meant: bytes after the last
// whole record, an organiser file without records, an athlete of a club that is not listed, an
// entry without a discipline, an entry of a listed club whose athlete's number that club's roster
// no longer holds, the same athlete entered twice in one discipline (entries not deleted), an
// entries file without its header record or whose header names another race.
// Notes: facts worth knowing, such as an entries file that the program has not made yet.
#include <cstdint>
#include <string>
#include <vector>

#include "data/file_api.h"
#include "platform/code_page.h"

namespace torvena {

enum class Severity { Note, Warning, Error };

struct Finding {
    Severity severity;
    std::string file;        // the data file's name as the folder has it, e.g. "vd01.dat" or "VD01.DAT"
    std::int64_t record;     // -1 when the finding is about the whole file
    std::string message;     // UTF-8

    bool operator==(const Finding&) const = default;
};

// Reads the files through `reader` and asks `program`, the file seam the program itself uses,
// whether it could open them; the texts in the messages are converted through `codePage`. Nothing
// in the folder is changed.
std::vector<Finding> checkFolder(const std::string& folder, FileApi& reader, FileApi& program,
                                 const CodePage& codePage);

// "vd01.dat:3: error: ..." or "odd_torvena.dat: note: ...".
std::string formatFinding(const Finding& finding);

} // namespace torvena
