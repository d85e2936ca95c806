#pragma once
// The few POSIX calls the benchmark's floors make (bench_floor.cpp), on Windows: every file opened
// in binary mode, and reads and writes at an offset each one call of the system's own, as the
// program's file seam makes them. Included before the floors' own includes when they are compiled
// for Windows.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <fcntl.h>
#include <io.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC O_BINARY
#endif

namespace torvena::bench::posix_on_windows {
inline OVERLAPPED at(off_t offset)
{
    OVERLAPPED o{};
    o.Offset = DWORD(std::uint64_t(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
    return o;
}
} // namespace torvena::bench::posix_on_windows

inline ssize_t pread(int fd, void* bytes, size_t count, off_t offset)
{
    OVERLAPPED o = torvena::bench::posix_on_windows::at(offset);
    DWORD done = 0;
    if (!::ReadFile(HANDLE(::_get_osfhandle(fd)), bytes, DWORD(count), &done, &o))
        return -1;
    return ssize_t(done);
}

inline ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset)
{
    OVERLAPPED o = torvena::bench::posix_on_windows::at(offset);
    DWORD done = 0;
    if (!::WriteFile(HANDLE(::_get_osfhandle(fd)), bytes, DWORD(count), &done, &o))
        return -1;
    return ssize_t(done);
}

// The entries file's lock as the program's file seam takes it on Windows: the whole file,
// exclusively, failing at once when another handle holds it.
#ifndef F_WRLCK
#define F_RDLCK 0
#define F_WRLCK 1
#define F_UNLCK 2
#define F_OFD_SETLK 37
struct flock {
    short l_type;
    short l_whence;
    off_t l_start;
    off_t l_len;
    int l_pid;
};
inline int fcntl(int fd, int command, struct flock* what)
{
    if (command != F_OFD_SETLK)
        return -1;
    OVERLAPPED o{};
    const HANDLE file = HANDLE(::_get_osfhandle(fd));
    if (what->l_type == F_UNLCK)
        return ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &o) ? 0 : -1;
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &o) ? 0 : -1;
}
#endif

// A change on the disk before the lock goes, as the program's seam makes it.
inline int fdatasync(int fd) { return ::FlushFileBuffers(HANDLE(::_get_osfhandle(fd))) ? 0 : -1; }

// Whether the file open as `fd` is the one at `path`, as the program's seam asks it on Windows: the
// volume and file index of the open handle and of the name, opened without access to the file.
#define TORVENA_FLOOR_SAME_FILE 1
inline bool sameFileAt(int fd, const std::string& path)
{
    BY_HANDLE_FILE_INFORMATION open{}, named{};
    if (!::GetFileInformationByHandle(HANDLE(::_get_osfhandle(fd)), &open))
        return false;
    std::wstring wide(std::size_t(::MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), wide.data(), int(wide.size()));
    const HANDLE at = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                    nullptr);
    if (at == INVALID_HANDLE_VALUE)
        return false;
    const bool known = ::GetFileInformationByHandle(at, &named) != 0;
    ::CloseHandle(at);
    return known && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
           open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
}
