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
    case EISDIR:
    case ELOOP: return io::AccessDenied; // ELOOP: a symbolic link where none may be
    case EEXIST: return io::FileExists;
    case EDEADLK:
    case ENOLCK: return io::LockViolation;
    case ENOSPC:
    case EDQUOT: return io::DiskFull;
    // EIO shares its number with "access denied"; report it as the device error it is.
    case EIO: return 1117;
    default: return err;
    }
}

namespace {

int noFollow(FileApi::Links links) { return links == FileApi::Links::Refuse ? O_NOFOLLOW : 0; }

// A lock of the open file description over the whole file: it belongs to this handle, so two
// handles, in this program or another one, exclude each other.
int setLock(int fd, short type, int command)
{
    struct flock what {};
    what.l_type = type;
    what.l_whence = SEEK_SET;
    what.l_start = 0;
    what.l_len = 0; // to the end, however far the file grows
    while (::fcntl(fd, command, &what) != 0) {
        if (errno != EINTR)
            return ioCodeFromErrno(errno);
    }
    return 0;
}

// An own file must be a file with this one name: a second name (a hard link) may be a file
// elsewhere that the program must not write.
bool hasOtherNames(const struct stat& st, FileApi::Links links)
{
    return links == FileApi::Links::Refuse && st.st_nlink > 1;
}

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
    int openReadWrite(const std::string& path, Handle& out, Links links) override
    {
        out = NoHandle;
        if (path.empty())
            return io::FileNotFound;
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | noFollow(links));
        if (fd < 0)
            return ioCodeFromErrno(errno);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || hasNoWriteBits(st) || !S_ISREG(st.st_mode) || hasOtherNames(st, links)) {
            ::close(fd);
            return io::AccessDenied;
        }
        out = fd;
        return 0;
    }

    // A new file's name reaches the disk with its folder: without this a power cut right after
    // the file was made may take the name, and the header synced into it, away. Where the file
    // system cannot sync a folder the file is still there; nothing is reported.
    static void syncFolderOf(const std::string& path)
    {
        const std::size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return;
        while (::fsync(dir) != 0 && errno == EINTR) {
        }
        ::close(dir);
    }

    int create(const std::string& path, Handle& out, Links links, Existing existing) override
    {
        out = NoHandle;
        if (path.empty())
            return io::FileNotFound;
        if (isNewNameInReadOnlyFolder(path))
            return io::AccessDenied;
        // A new file is made only where no file of that name is: then it is surely the one this
        // call made, and not one that another program made a moment ago.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | noFollow(links), 0666);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) != 0 || ((st.st_mode & S_IWUSR) == 0 && ::fchmod(fd, (st.st_mode & 07777) | S_IWUSR) != 0)) {
                const int err = errno;
                ::close(fd);
                return ioCodeFromErrno(err);
            }
            out = fd;
            syncFolderOf(path);
            return 0;
        }
        if (errno != EEXIST || existing == Existing::Keep)
            return ioCodeFromErrno(errno);
        // Emptying a file that is there: it must be a writable file of its own, not a link.
        Handle h = NoHandle;
        if (const int rc = openReadWrite(path, h, links))
            return rc;
        if (::ftruncate(h, 0) != 0) {
            const int err = errno;
            ::close(h);
            return ioCodeFromErrno(err);
        }
        out = h;
        return 0;
    }

    int tryLock(Handle h) override
    {
        // Another handle's lock makes the request fail at once, with EAGAIN or EACCES.
        const int rc = setLock(h, F_WRLCK, F_OFD_SETLK);
        return rc != 0 && (errno == EAGAIN || errno == EACCES) ? io::LockViolation : rc;
    }
    int unlock(Handle h) override { return setLock(h, F_UNLCK, F_OFD_SETLK); }
    int sync(Handle h) override
    {
        // The data and what is needed to read it back (the size): not the times of access.
        while (::fdatasync(h) != 0) {
            if (errno != EINTR)
                return ioCodeFromErrno(errno);
        }
        return 0;
    }
    int cutTo(Handle h, std::uint64_t size) override
    {
        while (::ftruncate(h, off_t(size)) != 0) {
            if (errno != EINTR)
                return ioCodeFromErrno(errno);
        }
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

    std::string fullPath(const std::string& path) override
    {
        if (!path.empty() && path.front() == '/')
            return path;
        // The current folder as the file system names it, bytes and all.
        std::string folder(256, '\0');
        while (::getcwd(folder.data(), folder.size()) == nullptr) {
            if (errno != ERANGE)
                return path;
            folder.resize(folder.size() * 2);
        }
        folder.resize(std::char_traits<char>::length(folder.c_str()));
        if (path.empty())
            return folder;
        return folder + (folder.back() == '/' ? "" : "/") + path;
    }

    bool isFileAt(Handle h, const std::string& path) override
    {
        struct stat open {};
        struct stat named {};
        return !path.empty() && ::fstat(h, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
               open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    }

    NameHolds whatNameHolds(const std::string& path) override
    {
        struct stat st {};
        if (path.empty() || ::lstat(path.c_str(), &st) != 0)
            return NameHolds::Nothing;
        if (S_ISLNK(st.st_mode))
            return ::stat(path.c_str(), &st) == 0 ? NameHolds::SymbolicLink : NameHolds::DanglingLink;
        if (!S_ISREG(st.st_mode))
            return NameHolds::Other;
        return hasOtherNames(st, Links::Refuse) ? NameHolds::HardLinkedFile : NameHolds::File;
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

FileApi& systemFileApi()
{
    static PosixFileApi api;
    return api;
}

} // namespace torvena
