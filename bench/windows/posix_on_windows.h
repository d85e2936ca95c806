#pragma once
// The few POSIX calls the benchmark's floors make (bench_floor.cpp), on the C runtime of Windows:
// every file opened in binary mode, and reads and writes at an offset by a seek and a read or
// write. Included before the floors' own includes when they are compiled for Windows.
#include <fcntl.h>
#include <io.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC O_BINARY
#endif

inline ssize_t pread(int fd, void* bytes, size_t count, off_t at)
{
    if (::_lseeki64(fd, at, SEEK_SET) < 0)
        return -1;
    return ::_read(fd, bytes, unsigned(count));
}

inline ssize_t pwrite(int fd, const void* bytes, size_t count, off_t at)
{
    if (::_lseeki64(fd, at, SEEK_SET) < 0)
        return -1;
    return ::_write(fd, bytes, unsigned(count));
}
