// Windows: the wide-character file functions, opened for reading and sharing everything, so that
// the program (which opens its files for reading and writing, sharing both) is never kept out
// while a file is being looked at. Windows' own error codes are the file layer's codes.
#include "read_only_file_api.h"

#include <windows.h>

#include "data/errors.h"
#include "win32/win32_text.h"

namespace torvena {

// Has no destructor of its own: erasing an entry from open_ does not close the handle, so close()
// and the seam's destructor call CloseHandle themselves.
struct ReadOnlyFileApi::OpenFile {
    HANDLE handle;
};

namespace {

// To be called straight after the failing call, since a later Windows call may replace the
// thread's last error.
int lastError() { return ioCodeFromErrno(int(::GetLastError())); }

} // namespace

ReadOnlyFileApi::ReadOnlyFileApi() = default;

ReadOnlyFileApi::~ReadOnlyFileApi()
{
    for (const auto& [handle, open] : open_)
        ::CloseHandle(open->handle);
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
    const std::wstring name = win32::wideFromUtf8(path);
    // A missing file returns here with the system's code, and a folder gets AccessDenied before
    // any open is tried.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return io::AccessDenied;
    // OPEN_EXISTING never creates a file, and FILE_SHARE_DELETE lets others rename or delete it
    // while it is open here. The Links argument has no effect.
    const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    // Numbers count up and are not given out again after a close, so a stale handle finds no entry
    // instead of another file.
    out = next_++;
    open_[out] = std::make_unique<OpenFile>(OpenFile{h});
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
    const OpenFile* open = find(h);
    if (!open)
        return io::NotOpen;
    // Reading past the end is no error: the caller sees `done` below `size`. With a 10-byte file,
    // offset 8 and size 4, the first pass gets 2 bytes, the next starts at 10 and meets the end,
    // and the result is 0 with `done` 2.
    while (done < size) {
        OVERLAPPED at{};
        const std::uint64_t from = offset + done;
        // The 64-bit position goes in as two halves: 0x100000005 becomes Offset 5 and OffsetHigh
        // 1. Each pass states its own position, so nothing depends on the file pointer.
        at.Offset = DWORD(from & 0xFFFFFFFFu);
        at.OffsetHigh = DWORD(from >> 32);
        DWORD got = 0;
        if (!::ReadFile(open->handle, static_cast<char*>(buf) + done, DWORD(size - done), &got, &at)) {
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            return lastError();
        }
        if (got == 0)
            break;
        done += got;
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
    const OpenFile* open = find(h);
    if (!open)
        return io::NotOpen;
    LARGE_INTEGER bytes{};
    if (!::GetFileSizeEx(open->handle, &bytes))
        return lastError();
    size = std::uint64_t(bytes.QuadPart);
    return 0;
}

int ReadOnlyFileApi::close(Handle h)
{
    const auto it = open_.find(h);
    if (it == open_.end())
        return io::NotOpen;
    // Copied out first because the erase frees the OpenFile. The entry is gone even if CloseHandle
    // fails, so a second close returns NotOpen.
    const HANDLE handle = it->second->handle;
    open_.erase(it);
    return ::CloseHandle(handle) ? 0 : lastError();
}

bool ReadOnlyFileApi::exists(const std::string& path)
{
    // A folder counts as existing too, since its attributes can be read.
    return !path.empty() && ::GetFileAttributesW(win32::wideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Listing a folder changes nothing in it.
int ReadOnlyFileApi::namesIn(const std::string& folder, std::vector<std::string>& out)
{
    return systemFileApi().namesIn(folder, out);
}

bool folderTakesNewFiles(const std::string&)
{
    return true;
}

} // namespace torvena
