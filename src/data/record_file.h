#pragma once
// A file of fixed-size records, as the program's data files are: open, create, go to record n,
// read or write one whole record, size and position in records, end-of-file test, close. Every
// failure throws IoError with the file layer's code and ends the running handler there.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/file_api.h"
#include "data/lock_wait.h"

namespace torvena {

// Records asked for by number and read together by RecordFile::gather(); RecordFile::take() hands
// them out one by one.
class GatheredRecords {
public:
    std::size_t size() const { return numbers_.size(); }
    std::int64_t number(std::size_t i) const { return numbers_[i]; }

private:
    friend class RecordFile;
    std::vector<std::int64_t> numbers_; // as asked
    std::unique_ptr<char[]> bytes_;     // record i at i * recordSize_
    // The reads go in file order and stop at the first one that fails or ends short: every record
    // from `failedFrom_` on was not read whole. `arrivedUpTo_` is the file offset up to which that
    // read brought bytes.
    std::int64_t failedFrom_ = INT64_MAX;
    int failCode_ = 0;
    std::uint64_t arrivedUpTo_ = 0;
};

class RecordFile {
public:
    RecordFile(FileApi& api, std::size_t recordSize, FileApi::Links links = FileApi::Links::Follow)
        : api_(&api), recordSize_(recordSize), links_(links)
    {
    }
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing file for reading and writing; the position is record 0.
    void open(const std::string& path);
    // As open(), but a file that is not there gives false instead of throwing; any other failure
    // throws.
    bool openIfFound(const std::string& path);
    // Creates the file; the position is record 0. An existing file is emptied, or with
    // Existing::Keep left as it is, and then create() returns false.
    bool create(const std::string& path, FileApi::Existing existing = FileApi::Existing::Replace);
    void close();
    // The file's exclusive lock, for a change that must not meet another program's. While another
    // program holds it, tries again after each of `wait`'s pauses for at most `limit`; false when
    // the other program still had it then. Any other failure throws.
    bool lockWithin(LockWait& wait, std::chrono::milliseconds limit);
    void unlock();
    // Returns once what was written is on the disk itself.
    void sync();

    bool isOpen() const { return handle_ != FileApi::NoHandle; }
    // Whether the open file is still the one at `path`, and not one another program put there.
    bool isFileAt(const std::string& path) const;
    std::size_t recordSize() const { return recordSize_; }

    // Number of whole records in the file; bytes after the last whole record do not count.
    std::int64_t size();
    std::int64_t position() const;
    void seek(std::int64_t record);
    // True when the position is at or after the last whole record. Asks the file for its size only
    // when the position reaches the size it saw last, so a scan costs no call per record; a seek
    // forgets that size, so each scan starts from the size the file has then.
    bool eof();
    // The most whole records the file was seen to hold since it was opened: by a size check, or up
    // to a record this file wrote.
    std::int64_t mostRecordsSeen() const { return mostSeen_; }

    // Reads one whole record at the position into `buf` and moves on by one. When the file ends
    // inside the record, the bytes that were there are in `buf` and "Read beyond end of file" is
    // thrown.
    void read(void* buf);
    // Writes one whole record from `buf` at the position and moves on by one. A write that the
    // disk takes only in part ("Disk full", or another failure after some bytes) leaves no part of
    // a record behind at the file's end: the file is cut back to its last whole record before the
    // failure is thrown.
    void write(const void* buf);

    // Reads the records `numbers` (any order; a number may come twice) in few large reads in file
    // order, each covering records near each other, instead of one read each. Nothing fails here
    // but a negative number: a read that fails or ends short is kept for take() to report.
    GatheredRecords gather(const std::vector<std::int64_t>& numbers);
    // Record `i` of `g` into `buf`, as seek(g.number(i)) and read() would have left things then:
    // the position after the record, or on a record that was not read whole, the bytes that
    // arrived of it in `buf` and the failure of its read thrown.
    void take(const GatheredRecords& g, std::size_t i, void* buf);

private:
    void requireOpen() const;
    void forgetReadAhead();
    // Before an open or a create: nothing is known of the file, and a file still open is closed.
    void startAnew();
    // After a write of the record at the position that ended short: a record that was not whole in
    // the file before is cut off again.
    void cutTornRecord();
    // Copies record `position_` from the read-ahead block; false when the block does not hold it.
    bool readFromBlock(void* buf);

    FileApi* api_;
    std::size_t recordSize_;
    FileApi::Links links_;
    FileApi::Handle handle_ = FileApi::NoHandle;
    std::int64_t position_ = 0;
    std::int64_t seenSize_ = -1; // whole records at the last size check, -1 when unknown
    std::int64_t mostSeen_ = 0;

    // Reads that follow each other without a seek are served from one larger read of the records
    // ahead. The block lives only for one such run: a seek or a write drops it.
    std::vector<char> block_;
    std::int64_t blockStart_ = 0;  // record number of the block's first byte
    std::size_t blockBytes_ = 0;   // bytes the block holds
    int blockError_ = 0;           // what the read that filled the block reported after them
    bool sequential_ = false;      // the previous operation read the record before position_
    std::size_t aheadRecords_ = 0; // size of the next block; grows while the reads go on in order
};

} // namespace torvena
