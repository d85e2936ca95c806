#pragma once
// A FileApi over files held in memory, for the tests and the fuzz targets: no file system, no temporary folder,
// nothing left behind by a crashed run, and thousands of runs a second. It behaves as the POSIX
// seam does for the calls the record and text files make: a missing file fails to open with "file
// not found", a read-only one with "access denied", reads past the end transfer fewer bytes, and a
// write past the end fills the gap with zero bytes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/file_api.h"

namespace torvena::test {

class MemoryFileApi final : public FileApi {
public:
    // Puts a file in place (replacing one of the same name).
    void put(const std::string& path, std::string bytes, bool readOnly = false);
    // The file's bytes; nullopt when there is no such file.
    std::optional<std::string> bytes(const std::string& path) const;
    // From now on every handle on `path`, open now or opened later, holds a file that another
    // program moved away or replaced at once: isFileAt() says no for it.
    void replaceBehindHandles(const std::string& path) { replaced_.insert(path); }
    // Handles that were opened or created and not closed yet.
    std::size_t openHandles() const { return handles_.size(); }

    int openReadWrite(const std::string& path, Handle& out, Links links) override;
    int create(const std::string& path, Handle& out, Links links, Existing existing) override;
    // One program in one memory: there is nobody to wait for.
    int tryLock(Handle) override { return 0; }
    int unlock(Handle) override { return 0; }
    // Memory is the only store: what is written is as durable as it gets.
    int sync(Handle) override { return 0; }
    int cutTo(Handle h, std::uint64_t size) override;
    int readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done) override;
    int writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done) override;
    int sizeOf(Handle h, std::uint64_t& size) override;
    int close(Handle h) override;
    bool exists(const std::string& path) override;
    // The folders are those the files' paths name: a folder holds the files under it and the
    // first folder of each longer path; "" is the top. A folder no file is under is not there.
    int namesIn(const std::string& folder, std::vector<std::string>& out) override;
    // A handle reaches whatever file is at its name (put() replaces a file in place), so it is
    // the file at its name as long as a file is there, unless replaceBehindHandles() said not.
    bool isFileAt(Handle h, const std::string& path) override;

private:
    struct File {
        std::string bytes;
        bool readOnly = false;
    };

    File* fileOf(Handle h);

    std::map<std::string, File> files_;
    std::map<Handle, std::string> handles_; // handle -> path
    std::set<std::string> replaced_;
    Handle next_ = 3;
};

} // namespace torvena::test
