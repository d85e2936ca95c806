#include "data_check.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "data/entries_file.h"
#include "data/errors.h"
#include "data/organiser_files.h"
#include "data_files.h"
#include "data_text.h"
#include "output/listing.h"
#include "read_only_file_api.h"
#include "ui/value_lines.h"
#include "utf8_path.h"

namespace torvena {

namespace {

// Removes the padding spaces at the end, so that messages show a code or name without them; a text
// of nothing but spaces comes out empty. Spaces at the start stay.
std::string trimmedRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

// A text as the program's look-up lists compare it: letter case does not count, for every letter
// of Windows-1250.
std::string caseFolded(std::string_view cp1250)
{
    return upperCp1250(std::string(cp1250));
}

// The field is taken by value, so the padding changes a copy and the record keeps its stored
// bytes. A discipline code "A" becomes two spaces and "A", the form in which codes are compared.
template <std::size_t N>
std::string paddedLeft(ShortString<N> s)
{
    s.padLeft();
    return s.str();
}

// The same for club codes, with the spaces at the end: codes stored with and without their
// trailing spaces compare equal.
template <std::size_t N>
std::string paddedRight(ShortString<N> s)
{
    s.padRight();
    return s.str();
}

class Checker {
public:
    Checker(const std::string& folder, FileApi& reader, FileApi& program, const CodePage& codePage)
        : folder_(folder), reader_(reader), program_(program), codePage_(codePage)
    {
    }

    std::vector<Finding> run()
    {
        checkRace();
        checkDisciplines();
        checkClubs();
        checkRoster();
        checkEntries();
        checkListingName();
        return std::move(findings_);
    }

private:
    std::string quoted(std::string_view cp1250) const { return quotedText(codePage_, cp1250); }

    // load() enters the file's name in names_ before it reports anything, so even a missing file
    // is named as it was looked for. The fixed name stands in for a kind that has no entry there.
    void add(Severity severity, DataKind kind, std::int64_t record, std::string message)
    {
        const auto found = names_.find(kind);
        findings_.push_back(
            Finding{severity, found != names_.end() ? found->second : fileNameOf(kind), record, std::move(message)});
    }

    // An own file's name that the program refuses to open, as its own file seam sees the name:
    // reported (as what the program then says) and true; false for a file or nothing.
    bool refusedOwnName(const std::string& path, const std::string& file, const std::string& programSays)
    {
        std::string what;
        switch (program_.whatNameHolds(path)) {
        case FileApi::NameHolds::SymbolicLink:
            what = "is a symbolic link: the program never writes its own files through a link";
            break;
        case FileApi::NameHolds::DanglingLink:
            what = "is a symbolic link to no file: the program neither follows it nor makes a file in its place";
            break;
        case FileApi::NameHolds::HardLinkedFile:
            what = "has another name besides (a hard link), which may be a file elsewhere: the program never writes it";
            break;
        default:
            return false;
        }
        findings_.push_back(Finding{Severity::Error, file, -1, what + "; " + programSays});
        return true;
    }

    // The listing's file is the program's own too; only its name matters here.
    void checkListingName()
    {
        refusedOwnName(pathIn(folder_, ListingFileName), ListingFileName,
                       "\"Vyp\xC3\xAD\xC5\xA1\" reports \"" + codePage_.utf8FromCp1250(ListingFailedText) + "\"");
    }

    // A length equal to N is a full field and passes; for a field of 3, a length byte of 4 is
    // reported. The finding does not stop the check of the record, whose texts are still compared
    // afterwards.
    template <std::size_t N>
    void fieldLength(DataKind kind, std::int64_t record, const char* field, const ShortString<N>& s)
    {
        if (s.len > N)
            add(Severity::Error, kind, record,
                std::string(field) + ": length byte " + std::to_string(s.len) + " is larger than the field (" +
                    std::to_string(N) + "); the file does not follow the format");
    }

    // The file's records, or nothing after reporting why there are none. Asks the program's own
    // file seam first whether the program could open the file. An organiser file is looked for
    // as the program looks for it, and its findings name it as the folder does.
    template <typename Rec>
    std::optional<FileRecords<Rec>> load(DataKind kind)
    {
        const std::string path = kind == DataKind::Entries ? pathIn(folder_, fileNameOf(kind))
                                                           : organiserFilePath(reader_, folder_, fileNameOf(kind));
        // A name found in other letter case is as long as the program's own.
        names_[kind] = path.substr(path.size() - std::string_view(fileNameOf(kind)).size());
        if (kind == DataKind::Entries &&
            refusedOwnName(path, names_[kind], "the program reports \"File access denied\" at start"))
            return std::nullopt;
        if (!reader_.exists(path)) {
            if (kind != DataKind::Entries)
                add(Severity::Error, kind, -1, "missing: the program reports \"File not found\"");
            else if (!folderTakesNewFiles(folder_))
                add(Severity::Error, kind, -1,
                    "missing, and the folder is read-only: the program cannot create it (\"File access denied\")");
            else
                add(Severity::Note, kind, -1, "not made yet: the program creates it at its first start in this folder");
            return std::nullopt;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(pathFromUtf8(path), ec)) {
            add(Severity::Error, kind, -1, "is not a file (a folder of that name?): the program cannot open it");
            return std::nullopt;
        }
        FileApi::Handle h = FileApi::NoHandle;
        // The program reaches its own entries file only by its own name, never through a link.
        const FileApi::Links links = kind == DataKind::Entries ? FileApi::Links::Refuse : FileApi::Links::Follow;
        if (const int rc = program_.openReadWrite(path, h, links)) {
            std::string why = "the program cannot open it: \"" + IoError::textFor(rc) + "\"";
            if (rc == io::AccessDenied)
                why += "; the program opens its data files for writing too, so the file must not be read-only";
            add(Severity::Error, kind, -1, why);
        } else {
            program_.close(h);
        }
        try {
            FileRecords<Rec> file = readAllRecords<Rec>(reader_, path);
            // A race header is read as its first record only; an entries file without a whole
            // record gets its own finding.
            const bool noEntriesHeader = kind == DataKind::Entries && file.records.empty();
            if (file.trailingBytes() != 0 && kind != DataKind::RaceHeader && !noEntriesHeader) {
                const std::string count = std::to_string(file.trailingBytes());
                add(Severity::Warning, kind, -1,
                    count + " bytes after the last whole record (" + std::to_string(sizeof(Rec)) + " bytes each): " +
                        (kind == DataKind::Entries ? "the program ignores them and its next entry overwrites them"
                                                   : "the program ignores them; the file may be cut short"));
            }
            return file;
        } catch (const IoError& e) {
            add(Severity::Error, kind, -1, std::string("cannot be read: \"") + e.what() + "\"");
            return std::nullopt;
        }
    }

    void checkRace()
    {
        const auto file = load<TRaceHeaderRec>(DataKind::RaceHeader);
        if (!file)
            return;
        // The file is there but holds no whole record, so there is nothing to compare the entries
        // with, and race_ stays unset.
        if (file->records.empty()) {
            add(Severity::Error, DataKind::RaceHeader, -1,
                "shorter than one record (" + std::to_string(file->bytes) + " of " +
                    std::to_string(sizeof(TRaceHeaderRec)) + " bytes): the program reports \"Read beyond end of file\" at start");
            return;
        }
        // Only the first record is ever read.
        const TRaceHeaderRec& r = file->records.front();
        fieldLength(DataKind::RaceHeader, 0, "name", r.RaceName);
        fieldLength(DataKind::RaceHeader, 0, "extra", r.RaceExtra);
        fieldLength(DataKind::RaceHeader, 0, "from", r.RaceFrom);
        fieldLength(DataKind::RaceHeader, 0, "to", r.RaceTo);
        // A copy, because the records just read are gone when this method returns and
        // checkEntries() needs the texts later.
        race_ = r;
    }

    void checkDisciplines()
    {
        const auto file = load<TDisciplineRec>(DataKind::Disciplines);
        if (!file)
            return;
        if (file->records.empty())
            add(Severity::Warning, DataKind::Disciplines, -1, "holds no disciplines: no entry can get one");
        // Set even when the file has no records. An empty set means that no code is listed, so
        // each active entry with a discipline is reported; an unset one means that the list is
        // unknown, and the test is skipped.
        disciplines_.emplace();
        std::map<std::string, std::int64_t> first;
        for (std::size_t i = 0; i < file->records.size(); ++i) {
            const TDisciplineRec& r = file->records[i];
            const auto n = std::int64_t(i);
            fieldLength(DataKind::Disciplines, n, "code", r.DiscCode);
            fieldLength(DataKind::Disciplines, n, "name", r.DiscName);
            fieldLength(DataKind::Disciplines, n, "category", r.DiscCategory);
            // The program right-aligns the code to 3 and finds a discipline by it, letter case aside.
            const std::string code = paddedLeft(r.DiscCode);
            disciplines_->insert(caseFolded(code));
            // emplace() keeps the index already stored, so each repeat is reported against the
            // first record with the code. If records 0, 2 and 5 share one, records 2 and 5 each
            // get a finding that names record 0.
            const auto [at, isNew] = first.emplace(caseFolded(code), n);
            if (isNew)
                continue;
            const TDisciplineRec& earlier = file->records[std::size_t(at->second)];
            add(Severity::Error, DataKind::Disciplines, n,
                "code " + quoted(code) + " is also the code of record " + std::to_string(at->second) + " " +
                    quoted(trimmedRight(earlier.DiscName.view())) + ": an entry for " +
                    quoted(trimmedRight(r.DiscName.view())) + " would show as " +
                    quoted(trimmedRight(earlier.DiscName.view())) + " and reach the organiser with the same code");
        }
    }

    void checkClubs()
    {
        const auto file = load<TClubRec>(DataKind::Clubs);
        if (!file)
            return;
        if (file->records.empty())
            add(Severity::Warning, DataKind::Clubs, -1, "holds no clubs: there is no club to choose");
        clubs_.emplace();
        std::map<std::string, std::int64_t> first;
        for (std::size_t i = 0; i < file->records.size(); ++i) {
            const TClubRec& r = file->records[i];
            const auto n = std::int64_t(i);
            fieldLength(DataKind::Clubs, n, "code", r.ClubCode);
            fieldLength(DataKind::Clubs, n, "name", r.ClubName);
            const std::string code = paddedRight(r.ClubCode);
            // The set keeps the letter case, while the search for duplicates below ignores it.
            // Clubs "abc" and "ABC" are therefore reported as the same code, yet both are in the
            // set, and an athlete or entry has to match one of them exactly.
            clubs_->insert(code);
            const auto [at, isNew] = first.emplace(caseFolded(code), n);
            if (isNew)
                continue;
            const TClubRec& earlier = file->records[std::size_t(at->second)];
            add(Severity::Error, DataKind::Clubs, n,
                "code " + quoted(trimmedRight(r.ClubCode.view())) + " is also the code of record " +
                    std::to_string(at->second) + " " + quoted(trimmedRight(earlier.ClubName.view())) +
                    (paddedRight(earlier.ClubCode) == code ? "" : " (apart from letter case)") +
                    ": the program cannot tell the two clubs' athletes and entries apart");
        }
    }

    void checkRoster()
    {
        const auto file = load<TRosterRec>(DataKind::Roster);
        if (!file)
            return;
        if (file->records.empty())
            add(Severity::Warning, DataKind::Roster, -1, "holds no athletes: no club can enter anyone");
        rememberRoster(file->records);
        for (std::size_t i = 0; i < file->records.size(); ++i) {
            const TRosterRec& r = file->records[i];
            const auto n = std::int64_t(i);
            fieldLength(DataKind::Roster, n, "name", r.AthleteName);
            fieldLength(DataKind::Roster, n, "born", r.AthleteBorn);
            fieldLength(DataKind::Roster, n, "club", r.ClubCode);
            // The roster of a club holds the athletes whose code, padded to 10, is its code byte for byte.
            if (clubs_ && !clubs_->contains(paddedRight(r.ClubCode)))
                add(Severity::Warning, DataKind::Roster, n,
                    "athlete " + quoted(trimmedRight(r.AthleteName.view())) + " is of club " +
                        quoted(trimmedRight(r.ClubCode.view())) + ", which " + ClubFileName +
                        " does not list: no club can enter this athlete");
        }
    }

    void checkEntries()
    {
        const auto file = load<TEntryRec>(DataKind::Entries);
        if (!file)
            return;
        if (file->records.empty()) {
            add(Severity::Warning, DataKind::Entries, -1,
                "holds no header record" +
                    (file->bytes == 0 ? std::string() : ", only " + std::to_string(file->bytes) + " bytes") +
                    ": the program writes one before its first entry");
            return;
        }
        const TEntryHeaderForm& h = file->records.front().header;
        fieldLength(DataKind::Entries, 0, "race", h.RaceName);
        fieldLength(DataKind::Entries, 0, "extra", h.RaceExtra);
        fieldLength(DataKind::Entries, 0, "from", h.RaceFrom);
        if (h.RecKind != 0)
            add(Severity::Warning, DataKind::Entries, 0,
                "the header's record kind is " + std::to_string(h.RecKind) + ", a header has 0");
        if (race_) {
            // The header is written once, from the race header of that day, and never changed.
            const struct {
                const char* what;
                std::string_view entries, race;
            } texts[] = {{"race", h.RaceName.view(), race_->RaceName.view()},
                         {"extra", h.RaceExtra.view(), race_->RaceExtra.view()},
                         {"from", h.RaceFrom.view(), race_->RaceFrom.view()}};
            for (const auto& t : texts)
                if (t.entries != t.race)
                    add(Severity::Warning, DataKind::Entries, 0,
                        std::string("header: ") + t.what + " " + quoted(t.entries) + ", but " + RaceHeaderFileName +
                            " has " + quoted(t.race) + ": the entries may be for another race");
        }

        for (std::size_t i = 1; i < file->records.size(); ++i) {
            const TEntryForm& e = file->records[i].entry;
            const auto n = std::int64_t(i);
            fieldLength(DataKind::Entries, n, "name", e.AthleteName);
            fieldLength(DataKind::Entries, n, "born", e.AthleteBorn);
            fieldLength(DataKind::Entries, n, "club", e.ClubCode);
            fieldLength(DataKind::Entries, n, "discipline", e.DiscCode);
            // A deleted entry stays in the file, but nobody reads it.
            if (e.EntryActive == 0)
                continue;
            const std::string who = "the entry of " + quoted(trimmedRight(e.AthleteName.view()));
            if (clubs_ && !clubs_->contains(paddedRight(e.ClubCode)))
                add(Severity::Error, DataKind::Entries, n,
                    who + " is for club " + quoted(trimmedRight(e.ClubCode.view())) + ", which " + ClubFileName +
                        " does not list: the program shows it under no club, and the organiser cannot place it");
            checkAthleteStillListed(n, e, who);
            checkEnteredOnce(n, e, who);
            if (e.DiscCode.length() == 0)
                add(Severity::Warning, DataKind::Entries, n, who + " has no discipline yet");
            else if (disciplines_ && !disciplines_->contains(caseFolded(paddedLeft(e.DiscCode))))
                add(Severity::Error, DataKind::Entries, n,
                    who + " is for discipline " + quoted(e.DiscCode.view()) + ", which " + DisciplineFileName +
                        " does not list");
        }
    }

    // The athletes' numbers of every club (codes padded to 10), for the entries to be held against.
    void rememberRoster(const std::vector<TRosterRec>& records)
    {
        roster_.emplace();
        for (const TRosterRec& r : records)
            roster_->emplace(r.AthleteNo.get(), paddedRight(r.ClubCode));
    }

    // An entry of a listed club whose athlete's number the club's roster no longer holds: the
    // athlete left the club or the organiser gave new numbers. An entry of an unlisted club has
    // its own finding already.
    void checkAthleteStillListed(std::int64_t n, const TEntryForm& e, const std::string& who)
    {
        const std::string club = paddedRight(e.ClubCode);
        if (!roster_ || !clubs_ || !clubs_->contains(club))
            return;
        const std::int32_t number = e.AthleteNo.get();
        const auto [from, to] = roster_->equal_range(number);
        std::optional<std::string> elsewhere;
        for (auto at = from; at != to; ++at) {
            if (at->second == club)
                return;
            if (!elsewhere)
                elsewhere = at->second;
        }
        std::string message = who + ", number " + std::to_string(number) + ", is for club " +
                              quoted(trimmedRight(e.ClubCode.view())) + ", whose athletes in " + RosterFileName +
                              " have no such number";
        message += elsewhere ? "; " + std::string(RosterFileName) + " lists that number under club " +
                                   quoted(trimmedRight(*elsewhere))
                             : "; the organiser may not find the athlete";
        add(Severity::Warning, DataKind::Entries, n, message);
    }

    // The same athlete entered twice in the same discipline, both entries present: the organiser
    // would get the athlete twice. The athlete is the one the program copied from the roster:
    // club, number, name and born text; the discipline is compared as the program finds it.
    void checkEnteredOnce(std::int64_t n, const TEntryForm& e, const std::string& who)
    {
        if (e.DiscCode.length() == 0)
            return;
        const std::string discipline = caseFolded(paddedLeft(e.DiscCode));
        const std::string key = paddedRight(e.ClubCode) + '\n' + std::to_string(e.AthleteNo.get()) + '\n' +
                                paddedRight(e.AthleteName) + '\n' + paddedRight(e.AthleteBorn) + '\n' + discipline;
        const auto [first, isNew] = entered_.emplace(key, n);
        if (!isNew)
            add(Severity::Warning, DataKind::Entries, n,
                who + " in discipline " + quoted(e.DiscCode.view()) + " repeats record " +
                    std::to_string(first->second) + ": the organiser gets the athlete twice in that discipline");
    }

    std::string folder_;
    FileApi& reader_;
    FileApi& program_;
    const CodePage& codePage_;
    std::vector<Finding> findings_;
    std::map<DataKind, std::string> names_; // each file's name in the folder, once looked for
    // What the later files are checked against; empty when the file could not be read.
    std::optional<TRaceHeaderRec> race_;
    std::optional<std::set<std::string>> disciplines_; // codes right-aligned to 3, case folded
    std::optional<std::set<std::string>> clubs_;   // codes padded to 10
    std::optional<std::multimap<std::int32_t, std::string>> roster_; // athlete's number to club code, padded to 10
    std::map<std::string, std::int64_t> entered_; // a present entry's athlete and discipline, to its first record
};

} // namespace

std::vector<Finding> checkFolder(const std::string& folder, FileApi& reader, FileApi& program,
                                 const CodePage& codePage)
{
    return Checker(folder, reader, program, codePage).run();
}

std::string formatFinding(const Finding& f)
{
    // Indexed by the value of Severity, so the words must stay in the order of its enumerators:
    // Note is 0, Warning 1, Error 2.
    static const char* const words[] = {"note", "warning", "error"};
    std::string s = f.file;
    // Record 0 is a real record and gets its number; only a negative one, which means the whole
    // file, is left out.
    if (f.record >= 0)
        s += ":" + std::to_string(f.record);
    s += ": ";
    s += words[int(f.severity)];
    s += ": ";
    s += f.message;
    return s;
}

} // namespace torvena
