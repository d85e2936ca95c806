#pragma once
// The entries file odd_torvena.dat: record 0 is the header, records 1 and later are entries. Every
// read and write passes through the one record buffer `EntryBuffer`; a write stores all 76 bytes
// of it, so a written record carries whatever the buffer held outside the fields the operation
// sets. Each write reaches the file, and the disk itself, before the operation returns.
//
// Several copies of the program may work on one file at once (one window per club, say): every
// change happens under the file's exclusive lock, and an append takes its record number from the
// file's size under that lock, so no copy ever writes over a record of another. Each copy shows
// and changes only the records it loaded or added itself. The file is never reached through a
// symbolic link.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/errors.h"
#include "data/file_api.h"
#include "data/lock_wait.h"
#include "data/record_file.h"
#include "data/records.h"

namespace torvena {

inline constexpr const char* EntriesFileName = "odd_torvena.dat";

// Waiting for another program's lock. A copy of this program holds the lock for one record's
// write and its way to the disk: milliseconds, a few hundred on a slow memory stick. A lock held
// longer belongs to a program that keeps it (a backup or sync tool, a program of the organiser's)
// and will not give it back soon, so the user is told instead of looking at a window that does
// nothing: after three seconds, long enough for any copy of this program on a slow disk, short
// enough that the window does not pass for hung.
inline constexpr std::chrono::milliseconds EntriesLockWaitLimit{3000};

// A change that met the entries file locked by another program for the whole wait: nothing was
// written. The text is Windows-1250.
class EntriesFileHeld : public IoError {
public:
    EntriesFileHeld();
    static const char* text();
};

// What the user is told when another program moved, deleted or replaced the entries file while it
// was open here (Windows-1250): "Iný program presunul alebo nahradil súbor odd_torvena.dat. Zmena
// sa nikam nezapísala. Torvenu treba ukončiť a spustiť znova." Only a new start opens the file
// that is at the name now.
inline constexpr const char* EntriesFileReplacedText = "In\xFD program presunul alebo nahradil s\xFA"
                                                       "bor odd_torvena.dat. Zmena sa nikam nezap\xEDsala. "
                                                       "Torvenu treba ukon\xE8i\x9D a spusti\x9D znova.";

class EntriesFile {
public:
    // `race` is the race header buffer of the run; the header record is made from it.
    EntriesFile(FileApi& api, std::string path, const TRaceHeaderRec& race);

    TEntryRec EntryBuffer{};

    const std::string& path() const { return path_; }
    bool isOpen() const { return file_.isOpen(); }

    // Only when no file of that name exists: creates it holding the header record, and closes it.
    // When the header cannot be written, the handle of the new file stays the open entries file
    // (the file stays shorter than a record, and the first append writes the header first).
    void createIfMissing();
    void open();
    void close();

    // Whole records in the file now, the header record included.
    std::int64_t recordCount() { return file_.size(); }
    // Records 1 to the end, in file order; each is in EntryBuffer when `each` gets its number.
    void enumerateEntries(const std::function<void(std::int32_t recNo)>& each);
    // The same up to record `last`, or to the end of a file that ends before it.
    void enumerateEntries(std::int32_t last, const std::function<void(std::int32_t recNo)>& each);
    void readHeader();
    void readRecord(std::int32_t recNo);
    // Many records by number: gatherRecords() reads them together, in few large reads, and
    // readGathered() puts record i of them into EntryBuffer as readRecord() would have read it,
    // failure included.
    GatheredRecords gatherRecords(const std::vector<std::int32_t>& recNos);
    void readGathered(const GatheredRecords& g, std::size_t i);

    // Appends a new active entry without a discipline and returns its record number. A file
    // without a header record gets the header first, so the entry never lands in record 0. A file
    // that has fewer records than this run has seen is refused with "Read beyond end of file".
    std::int32_t appendEntry(std::int32_t athleteNo, std::string_view name, std::string_view born,
                             std::string_view clubCode);
    // What a change may take as known of the file at its name: nothing, or that the caller has
    // just called requireFileAtItsName() with nothing between that lets time pass (the caller
    // checked before it changed what the user sees). Such a change checks again only when it had
    // to wait for the lock; else the one check stands for both.
    enum class FileAtName { Unchecked, CheckedJustNow };
    // Read, set the discipline code, write back in place.
    void setDiscipline(std::int32_t recNo, std::string_view discCode, FileAtName known = FileAtName::Unchecked);
    // Read, clear the active flag, write back in place.
    void withdraw(std::int32_t recNo, FileAtName known = FileAtName::Unchecked);

    // How a change lets the time pass while another program holds the file's lock; the thread
    // sleeps unless the window gives its own way. Every change that still finds the lock held
    // after EntriesLockWaitLimit throws EntriesFileHeld, having written nothing.
    void setLockWait(LockWait& wait) { lockWait_ = &wait; }

    // Every change is refused before anything is written when the open file is no longer the one
    // at its name: another program moved it away (a file manager, a sync tool keeping old
    // versions), deleted it, or put another file in its place. Writing on would put the entries
    // where nobody looks, and the mail would send the file at the name without them. Throws
    // FileReplacedError with EntriesFileReplacedText; the changes below call it under the lock,
    // and a caller may call it before it changes what the user sees (and tell the change so).
    void requireFileAtItsName();

    // The number of the record read or written last.
    std::int32_t lastRecNo() const { return std::int32_t(file_.position() - 1); }

private:
    void fillHeader(TEntryRec& rec) const;

    FileApi* api_;
    std::string path_;
    const TRaceHeaderRec* race_;
    RecordFile file_;
    LockWait* lockWait_ = &sleepingLockWait();
};

} // namespace torvena
