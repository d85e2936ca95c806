// The file seam on Windows: the wide-character file functions, Windows' own error codes (which are
// the file layer's codes), and LockFileEx for the entries file's lock. Paths arrive as UTF-8.
#include <windows.h>

#include <string>
#include <vector>

#include "data/errors.h"
#include "data/file_api.h"
#include "win32/win32_text.h"

namespace torvena {

int ioCodeFromErrno(int err)
{
    // Windows reports its own codes; the few the file layer names alike pass as they are.
    switch (err) {
    case ERROR_PATH_NOT_FOUND: return io::FileNotFound;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return io::DiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return io::FileExists;
    case ERROR_LOCK_VIOLATION: return io::LockViolation;
    default: return err;
    }
}

namespace {

std::wstring wide(const std::string& utf8) { return win32::wideFromUtf8(utf8); }

std::string utf8(const std::wstring& w) { return win32::utf8FromWide(w); }

int lastError() { return ioCodeFromErrno(int(::GetLastError())); }

// Handles travel as the seam's int: an index into the open handles.
class Handles {
public:
    int add(HANDLE h)
    {
        for (std::size_t i = 0; i < open_.size(); ++i)
            if (open_[i] == INVALID_HANDLE_VALUE) {
                open_[i] = h;
                return int(i);
            }
        open_.push_back(h);
        return int(open_.size() - 1);
    }
    HANDLE get(int i) const
    {
        return i >= 0 && std::size_t(i) < open_.size() ? open_[std::size_t(i)] : INVALID_HANDLE_VALUE;
    }
    void remove(int i)
    {
        if (i >= 0 && std::size_t(i) < open_.size())
            open_[std::size_t(i)] = INVALID_HANDLE_VALUE;
    }

private:
    std::vector<HANDLE> open_;
};

class Win32FileApi final : public FileApi {
public:
    int openReadWrite(const std::string& path, Handle& out, Links links) override
    {
        out = NoHandle;
        if (path.empty())
            return io::FileNotFound;
        const std::wstring name = wide(path);
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return lastError();
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_READONLY) ||
            (links == Links::Refuse && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)))
            return io::AccessDenied;
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return lastError();
        out = handles_.add(h);
        return 0;
    }

    int create(const std::string& path, Handle& out, Links links, Existing existing) override
    {
        out = NoHandle;
        if (path.empty())
            return io::FileNotFound;
        const std::wstring name = wide(path);
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (existing == Existing::Keep)
                return io::FileExists;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_READONLY) ||
                (links == Links::Refuse && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)))
                return io::AccessDenied;
        }
        const DWORD how = existing == Existing::Keep ? CREATE_NEW : CREATE_ALWAYS;
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, how, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return lastError();
        out = handles_.add(h);
        return 0;
    }

    int tryLock(Handle h) override
    {
        // Another handle's lock makes the request fail at once, with ERROR_LOCK_VIOLATION.
        OVERLAPPED at{};
        return ::LockFileEx(handles_.get(h), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                            MAXDWORD, &at)
                   ? 0
                   : lastError();
    }

    int sync(Handle h) override { return ::FlushFileBuffers(handles_.get(h)) ? 0 : lastError(); }

    int cutTo(Handle h, std::uint64_t size) override
    {
        LARGE_INTEGER at{};
        at.QuadPart = LONGLONG(size);
        const HANDLE handle = handles_.get(h);
        return ::SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle) ? 0 : lastError();
    }

    int unlock(Handle h) override
    {
        OVERLAPPED at{};
        return ::UnlockFileEx(handles_.get(h), 0, MAXDWORD, MAXDWORD, &at) ? 0 : lastError();
    }

    int readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done) override
    {
        done = 0;
        while (done < size) {
            OVERLAPPED at{};
            const std::uint64_t from = offset + done;
            at.Offset = DWORD(from & 0xFFFFFFFFu);
            at.OffsetHigh = DWORD(from >> 32);
            DWORD got = 0;
            if (!::ReadFile(handles_.get(h), static_cast<char*>(buf) + done, DWORD(size - done), &got, &at)) {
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

    int writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done) override
    {
        done = 0;
        while (done < size) {
            OVERLAPPED at{};
            const std::uint64_t to = offset + done;
            at.Offset = DWORD(to & 0xFFFFFFFFu);
            at.OffsetHigh = DWORD(to >> 32);
            DWORD put = 0;
            if (!::WriteFile(handles_.get(h), static_cast<const char*>(buf) + done, DWORD(size - done), &put, &at))
                return lastError();
            if (put == 0)
                break;
            done += put;
        }
        return 0;
    }

    int sizeOf(Handle h, std::uint64_t& size) override
    {
        LARGE_INTEGER bytes{};
        if (!::GetFileSizeEx(handles_.get(h), &bytes))
            return lastError();
        size = std::uint64_t(bytes.QuadPart);
        return 0;
    }

    int close(Handle h) override
    {
        const HANDLE handle = handles_.get(h);
        handles_.remove(h);
        return ::CloseHandle(handle) ? 0 : lastError();
    }

    bool exists(const std::string& path) override
    {
        return !path.empty() && ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    int namesIn(const std::string& folder, std::vector<std::string>& out) override
    {
        out.clear();
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW(wide((folder.empty() ? std::string(".") : folder) + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return lastError();
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                out.push_back(utf8(name));
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return 0;
    }

    std::string fullPath(const std::string& path) override
    {
        const std::wstring name = wide(path.empty() ? std::string(".") : path);
        const DWORD n = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
        if (n == 0)
            return path;
        std::wstring full(n, L'\0');
        const DWORD used = ::GetFullPathNameW(name.c_str(), n, full.data(), nullptr);
        full.resize(used);
        return utf8(full);
    }

private:
    Handles handles_;
};

} // namespace

FileApi& systemFileApi()
{
    static Win32FileApi api;
    return api;
}

} // namespace torvena
