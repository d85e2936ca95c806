/*
 * Ties a data kind to its file name, its command-line word and its record size, and finds the kind
 * back from a name or a word. The two lookups walk AllDataKinds and ask the switch functions, so a
 * new kind has to be added to that array as well as to the three switches. The name constants and
 * record types come from the data headers; nothing is opened or read here.
 */
#include "data_files.h"

#include "data/entries_file.h"
#include "data/organiser_files.h"

namespace torvena {

namespace {

std::string_view baseName(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

const char* fileNameOf(DataKind kind)
{
    switch (kind) {
    case DataKind::RaceHeader: return RaceHeaderFileName;
    case DataKind::Disciplines: return DisciplineFileName;
    case DataKind::Clubs: return ClubFileName;
    case DataKind::Roster: return RosterFileName;
    case DataKind::Entries: return EntriesFileName;
    }
    return "";
}

const char* kindWord(DataKind kind)
{
    switch (kind) {
    case DataKind::RaceHeader: return "race";
    case DataKind::Disciplines: return "disciplines";
    case DataKind::Clubs: return "clubs";
    case DataKind::Roster: return "athletes";
    case DataKind::Entries: return "entries";
    }
    return "";
}

std::size_t recordSizeOf(DataKind kind)
{
    switch (kind) {
    case DataKind::RaceHeader: return sizeof(TRaceHeaderRec);
    case DataKind::Disciplines: return sizeof(TDisciplineRec);
    case DataKind::Clubs: return sizeof(TClubRec);
    case DataKind::Roster: return sizeof(TRosterRec);
    case DataKind::Entries: return sizeof(TEntryRec);
    }
    return 0;
}

std::optional<DataKind> kindFromFileName(std::string_view path)
{
    const std::string_view name = baseName(path);
    for (DataKind kind : AllDataKinds)
        if (equalIgnoringAsciiCase(name, fileNameOf(kind)))
            return kind;
    return std::nullopt;
}

std::optional<DataKind> kindFromWord(std::string_view word)
{
    for (DataKind kind : AllDataKinds) {
        // The last four characters are the extension, so "vd01.dat" also answers to "vd01". The
        // cut counts on a file name of at least four characters; a shorter one would wrap the
        // length round.
        const std::string_view file = fileNameOf(kind);
        if (equalIgnoringAsciiCase(word, kindWord(kind)) || equalIgnoringAsciiCase(word, file) ||
            equalIgnoringAsciiCase(word, file.substr(0, file.size() - 4)))
            return kind;
    }
    return std::nullopt;
}

} // namespace torvena
