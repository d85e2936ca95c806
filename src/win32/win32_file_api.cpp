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

// ---- The program's own files: links and names ----

// The name an open handle reaches the file by, after every link, without the "\\?\" prefix
// ("\\?\UNC\server\..." becomes "\\server\..."); empty when the system cannot tell.
std::wstring finalPathOf(HANDLE h)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(n + 1);
    }
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return L"\\" + path.substr(7);
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return path.substr(4);
    return path;
}

// File names compare as the file system compares them: letter case does not count.
bool sameName(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring fullPathOf(const std::wstring& name)
{
    const DWORD n = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return {};
    std::wstring full(n, L'\0');
    full.resize(::GetFullPathNameW(name.c_str(), n, full.data(), nullptr));
    // A short (8.3) name in the last place stands for the long one that the final path shows.
    const DWORD m = ::GetLongPathNameW(full.c_str(), nullptr, 0);
    if (m != 0) {
        std::wstring longer(m, L'\0');
        longer.resize(::GetLongPathNameW(full.c_str(), longer.data(), m));
        if (!longer.empty())
            return longer;
    }
    return full;
}

// Whether the file open as `h` by `name` was reached through a link in the name's last place: its
// final path is not the final path of the name's folder followed by the name's last part. Links
// in the folder's part of the name are followed, as on every system.
bool reachedThroughLink(HANDLE h, const std::wstring& name)
{
    const std::wstring full = fullPathOf(name);
    const std::wstring::size_type cut = full.find_last_of(L"\\/");
    if (cut == std::wstring::npos)
        return true;
    const std::wstring folderName = full.substr(0, cut == 2 && full[1] == L':' ? cut + 1 : cut);
    const HANDLE folder =
        ::CreateFileW(folderName.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return true;
    std::wstring expected = finalPathOf(folder);
    ::CloseHandle(folder);
    const std::wstring reached = finalPathOf(h);
    if (expected.empty() || reached.empty())
        return true;
    if (expected.back() != L'\\')
        expected += L'\\';
    expected += full.substr(cut + 1);
    return !sameName(expected, reached);
}

// What the file open as `h` by `name` is to the program: a file of its own, or one it must not
// write (reached through a link, or with other names besides this one).
FileApi::NameHolds openedFileIs(HANDLE h, const std::wstring& name)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info))
        return FileApi::NameHolds::Other;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || reachedThroughLink(h, name))
        return FileApi::NameHolds::SymbolicLink;
    return info.nNumberOfLinks > 1 ? FileApi::NameHolds::HardLinkedFile : FileApi::NameHolds::File;
}

// A name that its folder lists but that cannot be opened: a link that leads nowhere.
bool listedInItsFolder(const std::wstring& name)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(name.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return true;
}

bool isNotFound(DWORD err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

class Win32FileApi final : public FileApi {
public:
    int openReadWrite(const std::string& path, Handle& out, Links links) override
    {
        out = NoHandle;
        if (path.empty())
            return io::FileNotFound;
        const std::wstring name = wide(path);
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD err = ::GetLastError();
            if (links == Links::Refuse && isNotFound(err) && listedInItsFolder(name))
                return io::AccessDenied;
            return ioCodeFromErrno(int(err));
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_READONLY))
            return io::AccessDenied;
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD err = ::GetLastError();
            if (links == Links::Refuse && isNotFound(err) && listedInItsFolder(name))
                return io::AccessDenied;
            return ioCodeFromErrno(int(err));
        }
        // Whether a link led here is decided on the file that was opened, not on the name before:
        // the name may change in between, and the system does not mark every link.
        if (links == Links::Refuse && openedFileIs(h, name) != NameHolds::File) {
            ::CloseHandle(h);
            return io::AccessDenied;
        }
        out = handles_.add(h);
        return 0;
    }

    int create(const std::string& path, Handle& out, Links links, Existing existing) override
    {
        out = NoHandle;
        if (path.empty())
            return io::FileNotFound;
        const std::wstring name = wide(path);
        // A new file is made only where no file of that name is (a link that leads nowhere
        // included): then it is surely the one this call made.
        const HANDLE made =
            ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made != INVALID_HANDLE_VALUE) {
            out = handles_.add(made);
            return 0;
        }
        const DWORD err = ::GetLastError();
        // Something is at the name that no look at names shows: a link that leads nowhere, which
        // Wine hides from every listing. It is no file of the program's own.
        if (links == Links::Refuse && (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS) &&
            ::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES && isNotFound(::GetLastError()))
            return io::AccessDenied;
        if ((err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) || existing == Existing::Keep)
            return ioCodeFromErrno(int(err));
        // Emptying a file that is there: it must be a writable file of its own, not a link, and it
        // is emptied only after that is known.
        Handle h = NoHandle;
        if (const int rc = openReadWrite(path, h, links))
            return rc;
        LARGE_INTEGER start{};
        if (!::SetFilePointerEx(handles_.get(h), start, nullptr, FILE_BEGIN) || !::SetEndOfFile(handles_.get(h))) {
            const int rc = lastError();
            close(h);
            return rc;
        }
        out = h;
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

    bool isFileAt(Handle h, const std::string& path) override
    {
        BY_HANDLE_FILE_INFORMATION open{};
        BY_HANDLE_FILE_INFORMATION named{};
        if (path.empty() || !::GetFileInformationByHandle(handles_.get(h), &open))
            return false;
        // The name is looked at without any access to the file, so that nothing is kept out.
        const HANDLE at = ::CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (at == INVALID_HANDLE_VALUE)
            return false;
        const bool known = ::GetFileInformationByHandle(at, &named) != 0;
        ::CloseHandle(at);
        return known && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
               open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
    }

    NameHolds whatNameHolds(const std::string& path) override
    {
        if (path.empty())
            return NameHolds::Nothing;
        const std::wstring name = wide(path);
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return listedInItsFolder(name) ? NameHolds::DanglingLink : NameHolds::Nothing;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return NameHolds::Other;
        const HANDLE h =
            ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return isNotFound(::GetLastError()) ? NameHolds::DanglingLink : NameHolds::Other;
        const NameHolds holds = openedFileIs(h, name);
        ::CloseHandle(h);
        return holds;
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
