#include "data/entries_file.h"

#include "data/errors.h"

#include <cstdint>

namespace torvena {

namespace {

// Holds the file's lock for the length of one change. Giving a lock back cannot fail for a file
// that is open; should it fail all the same, the lock goes with the handle when the file is
// closed, and the change itself, done by then, stands.
class ChangeLock {
public:
    ChangeLock(RecordFile& file, LockWait& wait) : file_(file)
    {
        // The wait is watched, so that the change knows whether time passed before it got the lock.
        struct Watched final : LockWait {
            LockWait& wait;
            bool paused = false;
            explicit Watched(LockWait& w) : wait(w) {}
            Clock::time_point now() override { return wait.now(); }
            void pause(std::chrono::milliseconds most) override
            {
                paused = true;
                wait.pause(most);
            }
        } watched{wait};
        if (!file_.lockWithin(watched, EntriesLockWaitLimit))
            throw EntriesFileHeld();
        waited_ = watched.paused;
    }
    ~ChangeLock()
    {
        try {
            file_.unlock();
        } catch (const IoError&) {
        }
    }
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

    // Another program held the lock at first, and the change waited for it.
    bool waited() const { return waited_; }

private:
    RecordFile& file_;
    bool waited_ = false;
};

// The check of a change under its lock. The caller's check stands for it when nothing let time
// pass since: the lock came at once. After a wait, another program had all that time to move or
// replace the file.
void requireUnderLock(EntriesFile& entries, const ChangeLock& lock, EntriesFile::FileAtName known)
{
    if (known == EntriesFile::FileAtName::CheckedJustNow && !lock.waited())
        return;
    entries.requireFileAtItsName();
}

} // namespace

// "Súbor odd_torvena.dat práve drží zamknutý iný program, preto sa nič nezapísalo. Skúste to o
// chvíľu znova."
const char* EntriesFileHeld::text()
{
    return "S\xFA" "bor odd_torvena.dat pr\xE1" "ve dr\x9E\xED zamknut\xFD in\xFD program, preto sa ni\xE8 nezap\xED" "salo. "
           "Sk\xFAste to o chv\xED\xBEu znova.";
}

EntriesFileHeld::EntriesFileHeld() : IoError(io::LockViolation, text()) {}

EntriesFile::EntriesFile(FileApi& api, std::string path, const TRaceHeaderRec& race)
    : api_(&api), path_(std::move(path)), race_(&race), file_(api, sizeof(TEntryRec), FileApi::Links::Refuse)
{
}

void EntriesFile::fillHeader(TEntryRec& rec) const
{
    rec.header.RecKind = 0;
    rec.header.RaceName.assign(race_->RaceName.view());
    rec.header.RaceExtra.assign(race_->RaceExtra.view());
    rec.header.RaceFrom.assign(race_->RaceFrom.view());
}

void EntriesFile::createIfMissing()
{
    if (api_->exists(path_))
        return;
    // Another copy of the program may make the file at the same moment: only one of them makes it,
    // the other finds it made and opens it as it is.
    if (!file_.create(path_, FileApi::Existing::Keep))
        return;
    fillHeader(EntryBuffer);
    {
        // The header goes in before any other program can append to the new file.
        ChangeLock lock(file_, *lockWait_);
        requireFileAtItsName();
        file_.write(&EntryBuffer);
        file_.sync();
    }
    file_.close();
}

void EntriesFile::open() { file_.open(path_); }

void EntriesFile::requireFileAtItsName()
{
    // A file that is not open fails the change itself, with "I/O error 103".
    if (file_.isOpen() && !file_.isFileAt(path_))
        throw FileReplacedError(EntriesFileReplacedText);
}

void EntriesFile::close() { file_.close(); }

void EntriesFile::enumerateEntries(const std::function<void(std::int32_t)>& each)
{
    enumerateEntries(INT32_MAX, each);
}

void EntriesFile::enumerateEntries(std::int32_t last, const std::function<void(std::int32_t)>& each)
{
    file_.seek(1);
    while (file_.position() <= last && !file_.eof()) {
        file_.read(&EntryBuffer);
        each(lastRecNo());
    }
}

void EntriesFile::readHeader()
{
    file_.seek(0);
    file_.read(&EntryBuffer);
}

void EntriesFile::readRecord(std::int32_t recNo)
{
    file_.seek(recNo);
    file_.read(&EntryBuffer);
}

GatheredRecords EntriesFile::gatherRecords(const std::vector<std::int32_t>& recNos)
{
    return file_.gather(std::vector<std::int64_t>(recNos.begin(), recNos.end()));
}

void EntriesFile::readGathered(const GatheredRecords& g, std::size_t i) { file_.take(g, i, &EntryBuffer); }

std::int32_t EntriesFile::appendEntry(std::int32_t athleteNo, std::string_view name, std::string_view born,
                                      std::string_view clubCode)
{
    TEntryForm& e = EntryBuffer.entry;
    e.AthleteNo.set(athleteNo);
    e.AthleteName.assign(name);
    e.AthleteBorn.assign(born);
    e.ClubCode.assign(clubCode);
    e.DiscCode.assign({});
    e.EntryActive = 1;

    // The number is taken from the size under the lock, so that another program appending at the
    // same time takes the next one.
    ChangeLock lock(file_, *lockWait_);
    requireFileAtItsName();
    std::int64_t end = file_.size();
    // Records are only ever added, so a file that now holds fewer records than this run has seen
    // was cut short by another program. An entry appended now would take the number of an entry
    // the grid still shows, and a later change to that row would land on the new entry.
    if (end < file_.mostRecordsSeen())
        throw IoError(io::ReadBeyondEnd);
    if (end == 0) {
        TEntryRec header{};
        fillHeader(header);
        file_.seek(0);
        file_.write(&header);
        end = 1;
    }
    file_.seek(end);
    file_.write(&EntryBuffer);
    const std::int32_t recNo = lastRecNo();
    file_.sync();
    return recNo;
}

void EntriesFile::setDiscipline(std::int32_t recNo, std::string_view discCode, FileAtName known)
{
    ChangeLock lock(file_, *lockWait_);
    requireUnderLock(*this, lock, known);
    readRecord(recNo);
    EntryBuffer.entry.DiscCode.assign(discCode);
    file_.seek(recNo);
    file_.write(&EntryBuffer);
    file_.sync();
}

void EntriesFile::withdraw(std::int32_t recNo, FileAtName known)
{
    ChangeLock lock(file_, *lockWait_);
    requireUnderLock(*this, lock, known);
    readRecord(recNo);
    EntryBuffer.entry.EntryActive = 0;
    file_.seek(recNo);
    file_.write(&EntryBuffer);
    file_.sync();
}

} // namespace torvena
