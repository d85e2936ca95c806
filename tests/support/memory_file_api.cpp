/*
 * Keeps files as byte strings by path, and open handles as a second map from handle to path. Each
 * call on a handle finds its file again by that path, so two handles on one path share the same
 * bytes. Calls return 0 for success or an error code, 9 being the one for a handle that is not
 * open.
 */
#include "support/memory_file_api.h"

#include <algorithm>
#include <cstring>

#include "data/errors.h"

namespace torvena::test {

namespace {
// Far past any input the fuzzer makes; a write there would only eat memory.
constexpr std::uint64_t MaxFileSize = std::uint64_t(64) << 20;
} // namespace

// The read-only flag is checked on opening and creating only, so a handle already open can still
// write.
void MemoryFileApi::put(const std::string& path, std::string bytes, bool readOnly)
{
    files_[path] = File{std::move(bytes), readOnly};
}

std::optional<std::string> MemoryFileApi::bytes(const std::string& path) const
{
    const auto it = files_.find(path);
    if (it == files_.end())
        return std::nullopt;
    return it->second.bytes;
}

MemoryFileApi::File* MemoryFileApi::fileOf(Handle h)
{
    const auto it = handles_.find(h);
    if (it == handles_.end())
        return nullptr;
    return &files_.at(it->second);
}

int MemoryFileApi::openReadWrite(const std::string& path, Handle& out, Links)
{
    // Set first, so that each early return leaves the caller without a handle.
    out = NoHandle;
    const auto it = files_.find(path);
    if (path.empty() || it == files_.end())
        return io::FileNotFound;
    if (it->second.readOnly)
        return io::AccessDenied;
    out = next_++;
    handles_[out] = path;
    return 0;
}

int MemoryFileApi::create(const std::string& path, Handle& out, Links, Existing existing)
{
    out = NoHandle;
    if (path.empty())
        return io::FileNotFound;
    const auto it = files_.find(path);
    // Tested before `existing`, so a read-only file gives AccessDenied even with Existing::Keep.
    if (it != files_.end() && it->second.readOnly)
        return io::AccessDenied;
    if (it != files_.end() && existing == Existing::Keep)
        return io::FileExists;
    // Empties a file that is already there, also for handles open on it.
    files_[path] = File{};
    out = next_++;
    handles_[out] = path;
    return 0;
}

int MemoryFileApi::readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done)
{
    done = 0;
    File* f = fileOf(h);
    if (!f)
        return 9; // EBADF, as the POSIX seam passes it on
    // Reading at or past the end succeeds with 0 bytes, and the subtraction below cannot wrap. At
    // offset 8 of a 10-byte file, a read of 5 gives 2.
    if (offset >= f->bytes.size())
        return 0;
    done = std::min<std::size_t>(size, f->bytes.size() - std::size_t(offset));
    if (done != 0)
        std::memcpy(buf, f->bytes.data() + offset, done);
    return 0;
}

int MemoryFileApi::writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done)
{
    done = 0;
    File* f = fileOf(h);
    if (!f)
        return 9;
    if (offset + size > MaxFileSize)
        return io::DiskFull;
    // A gap is filled with zeros: 2 bytes written at offset 6 of a 4-byte file make it 8 long,
    // with bytes 4 and 5 zero.
    if (f->bytes.size() < offset + size)
        f->bytes.resize(std::size_t(offset + size), '\0');
    if (size != 0)
        std::memcpy(f->bytes.data() + offset, buf, size);
    done = size;
    return 0;
}

int MemoryFileApi::cutTo(Handle h, std::uint64_t size)
{
    File* f = fileOf(h);
    if (!f)
        return 9;
    // Only ever shortens; a larger size succeeds and changes nothing.
    if (size < f->bytes.size())
        f->bytes.resize(std::size_t(size));
    return 0;
}

int MemoryFileApi::sizeOf(Handle h, std::uint64_t& size)
{
    File* f = fileOf(h);
    if (!f)
        return 9;
    size = f->bytes.size();
    return 0;
}

int MemoryFileApi::close(Handle h) { return handles_.erase(h) == 1 ? 0 : 9; }

bool MemoryFileApi::isFileAt(Handle h, const std::string& path)
{
    const auto it = handles_.find(h);
    // Paths are compared as text, so the handle must have been opened under this very spelling.
    return it != handles_.end() && it->second == path && files_.count(path) != 0 && replaced_.count(path) == 0;
}

bool MemoryFileApi::exists(const std::string& path) { return !path.empty() && files_.count(path) != 0; }

int MemoryFileApi::namesIn(const std::string& folder, std::vector<std::string>& out)
{
    out.clear();
    std::string prefix = folder;
    // The slash keeps folder "a" from matching "ab/c".
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    bool found = prefix.empty();
    for (const auto& [path, file] : files_) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
            continue;
        found = true;
        // For folder "a", the path "a/b/c" gives "b". Without a further slash find() returns npos,
        // and the length is still large enough to take the whole rest.
        const std::string name = path.substr(prefix.size(), path.find('/', prefix.size()) - prefix.size());
        // Several files under one subfolder give the same name, which is listed once.
        if (std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(name);
    }
    return found ? 0 : io::FileNotFound;
}

} // namespace torvena::test
