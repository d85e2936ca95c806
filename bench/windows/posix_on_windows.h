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
