#include "data/organiser_files.h"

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

void readRaceHeader(OrganiserFiles& files, const std::string& folder)
{
    files.raceFile.open(pathIn(folder, RaceHeaderFileName));
    files.raceFile.read(&files.raceHeader);
    files.raceFile.close();
}

void readDisciplines(OrganiserFiles& files, const std::string& folder,
                     const std::function<void(const TDisciplineRec&)>& each)
{
    RecordFile& file = files.disciplineFile;
    TDisciplineRec& rec = files.discipline;
    file.open(pathIn(folder, DisciplineFileName));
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
    file.open(pathIn(folder, ClubFileName));
    while (!file.eof()) {
        file.read(&rec);
        rec.ClubName.padRight(40);
        rec.ClubCode.padRight(10);
        each(rec);
    }
    if (afterLast)
        afterLast();
    file.close();
}

void readRoster(OrganiserFiles& files, const std::string& folder, std::string_view clubCode,
                const std::function<void(const TRosterRec&)>& each)
{
    RecordFile& file = files.rosterFile;
    TRosterRec& rec = files.athlete;
    file.open(pathIn(folder, RosterFileName));
    while (!file.eof()) {
        file.read(&rec);
        rec.ClubCode.padRight(10);
        if (rec.ClubCode.view() != clubCode)
            continue;
        rec.AthleteName.padRight(20);
        rec.AthleteBorn.padRight(8);
        each(rec);
    }
    file.close();
}

} // namespace torvena
