/*
 * Reads files through the C library's streams and gives callers whole-number handles instead of
 * the streams. Opening puts a stream into a map under a new number, reading and sizing look it up
 * there and move its file position, and closing takes it out again. Every read seeks first, so it
 * doesn't matter that sizing leaves the position at the end. Failures come back as codes, with 0
 * for success, and the calls that would change a file refuse without touching the disk.
 */
#include "read_only_file_api.h"

// POSIX: the C library's streams, opened for reading.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "data/errors.h"

namespace torvena {

struct ReadOnlyFileApi::OpenFile {
    std::FILE* file;
};

ReadOnlyFileApi::ReadOnlyFileApi() = default;

ReadOnlyFileApi::~ReadOnlyFileApi()
{
    // OpenFile has no destructor, so clearing the map alone would leave these streams open.
    for (const auto& [handle, open] : open_)
        std::fclose(open->file);
}

ReadOnlyFileApi::OpenFile* ReadOnlyFileApi::find(Handle h) const
{
    const auto it = open_.find(h);
    return it == open_.end() ? nullptr : it->second.get();
}

int ReadOnlyFileApi::openReadWrite(const std::string& path, Handle& out, Links)
{
    out = NoHandle;
    if (path.empty())
        return io::FileNotFound;
    std::error_code ec;
    // Asked before fopen, which can succeed on a folder in "rb" mode. Links are followed, so a
    // link to a regular file passes.
    const auto status = std::filesystem::status(path, ec);
    if (ec)
        return ioCodeFromErrno(ec.value());
    if (!std::filesystem::is_regular_file(status))
        return io::AccessDenied;
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return errno != 0 ? ioCodeFromErrno(errno) : io::AccessDenied;
    // Numbers only count up, so a handle kept after close finds nothing instead of someone else's
    // file.
    out = next_++;
    open_[out] = std::make_unique<OpenFile>(OpenFile{file});
    return 0;
}

int ReadOnlyFileApi::create(const std::string&, Handle& out, Links, Existing)
{
    out = NoHandle;
    return io::AccessDenied;
}

int ReadOnlyFileApi::readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done)
{
    done = 0;
    OpenFile* open = find(h);
    if (!open)
        return io::NotOpen;
    std::FILE* file = open->file;
    if (std::fseek(file, long(offset), SEEK_SET) != 0)
        return ioCodeFromErrno(errno);
    done = std::fread(buf, 1, size, file);
    // Reaching the end is no error: 40 bytes asked at 80 of a 100-byte file give done = 20 and 0.
    if (done < size && std::ferror(file)) {
        const int err = errno;
        // The flag would otherwise stay set and turn a later short read at the end into a failure.
        std::clearerr(file);
        return ioCodeFromErrno(err != 0 ? err : EIO);
    }
    return 0;
}

int ReadOnlyFileApi::writeAt(Handle h, std::uint64_t, const void*, std::size_t, std::size_t& done)
{
    done = 0;
    return find(h) ? io::AccessDenied : io::NotOpen;
}

int ReadOnlyFileApi::sizeOf(Handle h, std::uint64_t& size)
{
    OpenFile* open = find(h);
    if (!open)
        return io::NotOpen;
    std::FILE* file = open->file;
    if (std::fseek(file, 0, SEEK_END) != 0)
        return ioCodeFromErrno(errno);
    const long end = std::ftell(file);
    if (end < 0)
        return ioCodeFromErrno(errno);
    size = std::uint64_t(end);
    return 0;
}

int ReadOnlyFileApi::close(Handle h)
{
    const auto it = open_.find(h);
    if (it == open_.end())
        return io::NotOpen;
    std::FILE* file = it->second->file;
    // Destroys the OpenFile, hence the copy of its stream above. The handle is gone even if fclose
    // then fails.
    open_.erase(it);
    return std::fclose(file) == 0 ? 0 : ioCodeFromErrno(errno);
}

bool ReadOnlyFileApi::exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// Listing a folder changes nothing in it.
int ReadOnlyFileApi::namesIn(const std::string& folder, std::vector<std::string>& out)
{
    return systemFileApi().namesIn(folder, out);
}

bool folderTakesNewFiles(const std::string& folder)
{
    using std::filesystem::perms;
    std::error_code ec;
    const auto status = std::filesystem::status(folder.empty() ? "." : folder, ec);
    // One write bit of any class is enough: mode 0555 gives false, 0575 true.
    return !ec && (status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) != perms::none;
}

} // namespace torvena
