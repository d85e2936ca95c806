/*
 * Reads the organiser's race header, disciplines, clubs and roster one record at a time into the
 * shared buffers of OrganiserFiles. A file is opened by its exact name or, failing that, by the
 * one name that differs only in ASCII case. The list readers pad text fields in the buffer before
 * the callback sees it, and the next read overwrites that buffer, so a callback must copy what it
 * keeps.
 */
#include "data/organiser_files.h"

#include <vector>

#include "data/errors.h"

namespace torvena {

std::string pathIn(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path += name;
    return path;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Only A to Z are folded, whatever the locale; accented letters must match byte for byte.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::string organiserFilePath(FileApi& api, const std::string& folder, std::string_view name)
{
    std::vector<std::string> names;
    // When the folder cannot be listed, the exact name is the answer and the caller deals with its
    // absence.
    if (api.namesIn(folder, names) != 0)
        return pathIn(folder, name);
    const std::string* found = nullptr;
    int alike = 0;
    for (const std::string& n : names) {
        if (n == name)
            return pathIn(folder, name);
        if (equalIgnoringAsciiCase(n, name)) {
            found = &n;
            ++alike;
        }
    }
    // Two candidates, such as A.DAT and a.dat for A.dat, are ambiguous: the requested name is
    // returned, since a pick would depend on listing order.
    return pathIn(folder, alike == 1 ? std::string_view(*found) : name);
}

namespace {

void openOrganiserFile(OrganiserFiles& files, RecordFile& file, const std::string& folder, std::string_view name)
{
    const std::string exact = pathIn(folder, name);
    // The folder is listed only when the exact name is not found.
    if (file.openIfFound(exact))
        return;
    const std::string path = organiserFilePath(files.api, folder, name);
    // The same path coming back means no single variant turned up.
    if (path == exact)
        throw IoError(io::FileNotFound);
    file.open(path);
}

} // namespace

void readRaceHeader(OrganiserFiles& files, const std::string& folder)
{
    openOrganiserFile(files, files.raceFile, folder, RaceHeaderFileName);
    files.raceFile.read(&files.raceHeader);
    files.raceFile.close();
}

void readDisciplines(OrganiserFiles& files, const std::string& folder,
                     const std::function<void(const TDisciplineRec&)>& each)
{
    RecordFile& file = files.disciplineFile;
    TDisciplineRec& rec = files.discipline;
    openOrganiserFile(files, file, folder, DisciplineFileName);
    while (!file.eof()) {
        file.read(&rec);
        rec.DiscCode.padLeft(3);
        rec.DiscName.padRight(20);
        rec.DiscCategory.padRight(30);
        each(rec);
    }
    file.close();
}

void readClubs(OrganiserFiles& files, const std::string& folder, const std::function<void(const TClubRec&)>& each,
               const std::function<void()>& afterLast)
{
    RecordFile& file = files.clubFile;
    TClubRec& rec = files.club;
    openOrganiserFile(files, file, folder, ClubFileName);
    while (!file.eof()) {
        file.read(&rec);
        rec.ClubName.padRight(40);
        rec.ClubCode.padRight(10);
        each(rec);
    }
    // Runs while the file is still open, and also when it held no records.
    if (afterLast)
        afterLast();
    file.close();
}

void readRoster(OrganiserFiles& files, const std::string& folder, std::string_view clubCode,
                const std::function<void(const TRosterRec&)>& each)
{
    RecordFile& file = files.rosterFile;
    TRosterRec& rec = files.athlete;
    openOrganiserFile(files, file, folder, RosterFileName);
    while (!file.eof()) {
        file.read(&rec);
        rec.ClubCode.padRight(10);
        // Compared after padding to ten, so clubCode must arrive padded the same way; a shorter
        // bare code would match nothing.
        if (rec.ClubCode.view() != clubCode)
            continue;
        rec.AthleteName.padRight(20);
        rec.AthleteBorn.padRight(8);
        each(rec);
    }
    file.close();
}

} // namespace torvena
