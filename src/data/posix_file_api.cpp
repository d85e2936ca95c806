#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "data/errors.h"
#include "data/file_api.h"

namespace torvena {

int ioCodeFromErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: return io::FileNotFound;
    case ENAMETOOLONG:
    case EINVAL: return io::InvalidFilename;
    case EMFILE:
    case ENFILE: return io::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return io::AccessDenied;
    case ENOSPC:
    case EDQUOT: return io::DiskFull;
    // EIO shares its number with "access denied"; report it as the device error it is.
    case EIO: return 1117;
    default: return err;
    }
}

int FileApi::namesIn(const std::string&, std::vector<std::string>& out)
{
    out.clear();
    return io::FileNotFound;
}

namespace {

bool hasNoWriteBits(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// A new file can only be made in a folder that allows writing. The permission bits decide, as they
// do for a read-only file: a process that may ignore them (root) must not create files there either.
bool isNewNameInReadOnlyFolder(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT)
        return false;
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && hasNoWriteBits(st);
}

class PosixFileApi final : public FileApi {
public:
    int openReadWrite(const std::string& path, Handle& out) override
    {
        out = NoHandle;
        if (path.empty())
            return io::FileNotFound;
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return ioCodeFromErrno(errno);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || hasNoWriteBits(st) || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return io::AccessDenied;
        }
        out = fd;
        return 0;
    }

    int create(const std::string& path, Handle& out) override
    {
        out = NoHandle;
        if (path.empty())
            return io::FileNotFound;
        if (isNewNameInReadOnlyFolder(path))
            return io::AccessDenied;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return ioCodeFromErrno(errno);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || hasNoWriteBits(st) || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return io::AccessDenied;
        }
        if (::ftruncate(fd, 0) != 0) {
            const int err = errno;
            ::close(fd);
            return ioCodeFromErrno(err);
        }
        out = fd;
        return 0;
    }

    int readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done) override
    {
        done = 0;
        while (done < size) {
            const ssize_t n = ::pread(h, static_cast<char*>(buf) + done, size - done, off_t(offset + done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return ioCodeFromErrno(errno);
            }
            if (n == 0)
                break;
            done += std::size_t(n);
        }
        return 0;
    }

    int writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done) override
    {
        done = 0;
        // A file that another program removed, or replaced by another one under its name, while it
        // was open here has no name left: what is written to it is gone when it is closed, and no
        // one is told. Refuse the write instead, as for a file that is not there.
        struct stat st {};
        if (::fstat(h, &st) == 0 && st.st_nlink == 0)
            return io::FileNotFound;
        while (done < size) {
            const ssize_t n = ::pwrite(h, static_cast<const char*>(buf) + done, size - done, off_t(offset + done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return ioCodeFromErrno(errno);
            }
            if (n == 0)
                break;
            done += std::size_t(n);
        }
        return 0;
    }

    int sizeOf(Handle h, std::uint64_t& size) override
    {
        struct stat st {};
        if (::fstat(h, &st) != 0)
            return ioCodeFromErrno(errno);
        size = std::uint64_t(st.st_size);
        return 0;
    }

    int close(Handle h) override { return ::close(h) == 0 ? 0 : ioCodeFromErrno(errno); }

    bool exists(const std::string& path) override
    {
        struct stat st {};
        return !path.empty() && ::stat(path.c_str(), &st) == 0;
    }

    int namesIn(const std::string& folder, std::vector<std::string>& out) override
    {
        out.clear();
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (dir == nullptr)
            return ioCodeFromErrno(errno);
        int err = 0;
        for (;;) {
            // readdir tells its end from a failure only by errno.
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                err = errno;
                break;
            }
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                out.emplace_back(name);
        }
        ::closedir(dir);
        if (err != 0) {
            out.clear();
            return ioCodeFromErrno(err);
        }
        return 0;
    }
};

} // namespace

FileApi& posixFileApi()
{
    static PosixFileApi api;
    return api;
}

} // namespace torvena
