#pragma once
// A file of fixed-size records, as the program's data files are: open, create, go to record n,
// read or write one whole record, size and position in records, end-of-file test, close. Every
// failure throws IoError with the file layer's code and ends the running handler there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/file_api.h"

namespace torvena {

class RecordFile {
public:
    RecordFile(FileApi& api, std::size_t recordSize) : api_(&api), recordSize_(recordSize) {}
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing file for reading and writing; the position is record 0.
    void open(const std::string& path);
    // Creates the file (an existing one is emptied); the position is record 0.
    void create(const std::string& path);
    void close();

    bool isOpen() const { return handle_ != FileApi::NoHandle; }
    std::size_t recordSize() const { return recordSize_; }

    // Number of whole records in the file; bytes after the last whole record do not count.
    std::int64_t size();
    std::int64_t position() const;
    void seek(std::int64_t record);
    bool eof() { return position() >= size(); }

    // Reads one whole record at the position into `buf` and moves on by one. When the file ends
    // inside the record, the bytes that were there are in `buf` and "Read beyond end of file" is
    // thrown.
    void read(void* buf);
    // Writes one whole record from `buf` at the position and moves on by one.
    void write(const void* buf);

private:
    void requireOpen() const;

    FileApi* api_;
    std::size_t recordSize_;
    FileApi::Handle handle_ = FileApi::NoHandle;
    std::int64_t position_ = 0;
};

} // namespace torvena
