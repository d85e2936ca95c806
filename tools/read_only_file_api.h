#pragma once
// A file seam that only reads. The inspector opens every data file through it, so that looking at
// a folder never changes it and read-only files (a CD, a mail attachment saved without write
// permission) can be inspected too. Creating and writing fail with "access denied". Paths are the
// system's: bytes on POSIX, UTF-8 on Windows.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/errors.h"
#include "data/file_api.h"

namespace torvena {

class ReadOnlyFileApi final : public FileApi {
public:
    ReadOnlyFileApi();
    ~ReadOnlyFileApi() override;
    ReadOnlyFileApi(const ReadOnlyFileApi&) = delete;
    ReadOnlyFileApi& operator=(const ReadOnlyFileApi&) = delete;

    // Opens for reading only, whatever the name says; a folder or other non-file is "access denied".
    int openReadWrite(const std::string& path, Handle& out, Links links) override;
    int create(const std::string& path, Handle& out, Links links, Existing existing) override;
    // Nothing is ever written: there is nothing to keep apart.
    int tryLock(Handle) override { return 0; }
    int unlock(Handle) override { return 0; }
    int sync(Handle) override { return 0; }
    int cutTo(Handle, std::uint64_t) override { return io::AccessDenied; }
    int readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done) override;
    int writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done) override;
    int sizeOf(Handle h, std::uint64_t& size) override;
    int close(Handle h) override;
    bool exists(const std::string& path) override;
    int namesIn(const std::string& folder, std::vector<std::string>& out) override;
    // Nothing is ever changed through this seam, so there is no change to let through: the answer
    // is always no, as a change would be refused anyway.
    bool isFileAt(Handle, const std::string&) override { return false; }
    // What a name holds is asked of the program's own seam, which decides how the program treats it.
    NameHolds whatNameHolds(const std::string& path) override { return systemFileApi().whatNameHolds(path); }

private:
    struct OpenFile; // the system's handle
    OpenFile* find(Handle h) const;

    std::map<Handle, std::unique_ptr<OpenFile>> open_;
    Handle next_ = 1;
};

// Whether the program could make a new file in `folder`, as far as the folder itself tells without
// a file being made: on POSIX a folder without any write bit takes none; on Windows a folder's
// read-only attribute keeps no file out, so only trying would tell, and the answer is yes.
bool folderTakesNewFiles(const std::string& folder);

} // namespace torvena
