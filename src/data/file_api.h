#pragma once
// The operating-system seam under the record-file layer. The real implementation talks to POSIX;
// tests put a fault-injecting one in its place. Every call reports failure as an I/O error code of
// the file layer (0 = success), never by throwing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace torvena {

class FileApi {
public:
    using Handle = int;
    static constexpr Handle NoHandle = -1;

    virtual ~FileApi() = default;

    // How a name is followed: the program's own files are never reached through a symbolic link,
    // so that a link (from an archive, say) cannot make it write to a file elsewhere; a link in
    // the last place of the name is refused with "access denied", and so is a file that has
    // another name besides (a hard link), which may be a file elsewhere. The organiser's files,
    // which are only read, may be links.
    enum class Links { Follow, Refuse };
    // What creating does with a file that is already there: empty it, or leave it untouched and
    // fail with "file exists" (the file was made meanwhile, by another program).
    enum class Existing { Replace, Keep };

    // Opens an existing file for reading and writing. A file whose permission bits allow no
    // writing counts as read-only and fails with "access denied", whoever runs the program.
    virtual int openReadWrite(const std::string& path, Handle& out, Links links) = 0;
    // Creates a file for reading and writing, or empties an existing one. A read-only file is
    // left untouched and fails with "access denied"; so does a new name in a folder whose
    // permission bits allow no writing. A new file can always be written by its owner, whatever
    // the process's file mode mask takes away.
    virtual int create(const std::string& path, Handle& out, Links links, Existing existing) = 0;
    // The file's one exclusive lock and making changes durable. Every change to a file that
    // several programs may write at once happens under the lock. tryLock() takes it when no other
    // handle, in this program or another one, holds it, and never waits: it fails with "lock
    // violation" while another one has it, and the caller decides how long to try again.
    // unlock() gives it back. sync() returns once what was written through the handle is on the
    // disk itself, not only in the system's cache, so that a power cut cannot take it back.
    virtual int tryLock(Handle h) = 0;
    virtual int unlock(Handle h) = 0;
    virtual int sync(Handle h) = 0;
    // Cuts the file back to its first `size` bytes.
    virtual int cutTo(Handle h, std::uint64_t size) = 0;
    // Reads up to `size` bytes at `offset`; `done` tells how many arrived.
    virtual int readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done) = 0;
    // Writes up to `size` bytes at `offset`; `done` tells how many were written.
    virtual int writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done) = 0;
    virtual int sizeOf(Handle h, std::uint64_t& size) = 0;
    virtual int close(Handle h) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Replaces `out` with the names of everything in `folder` ("" is the current folder), in no
    // particular order, without "." and "..". A seam that cannot list folders keeps the default,
    // which fails with "file not found" and leaves `out` empty.
    virtual int namesIn(const std::string& folder, std::vector<std::string>& out);
    // The full name of `path` in the file system's own bytes: a relative path is taken from the
    // current folder. A seam without folders keeps the default, the path as it is.
    virtual std::string fullPath(const std::string& path) { return path; }

    // The program's own files and their names. Another program (a file manager, a sync tool) may
    // move, delete or replace a file while it is open here; what would be written to the open file
    // then lands somewhere the user no longer looks.
    //
    // Whether the file open as `h` is still the very file that `path` names: the same file of the
    // same volume, not a copy or another file put in its place, and not a link to it. False when
    // nothing is at the name any more, and when the system cannot tell.
    virtual bool isFileAt(Handle h, const std::string& path) = 0;
    // What stands at an own file's name, as opening it with Links::Refuse sees it: a file of its
    // own, or one of the things that opening refuses with "access denied" (a symbolic link, one
    // that leads nowhere, a file with more names than this one). A seam without links keeps the
    // default, which knows only files and nothing.
    enum class NameHolds { Nothing, File, SymbolicLink, DanglingLink, HardLinkedFile, Other };
    virtual NameHolds whatNameHolds(const std::string& path)
    {
        return exists(path) ? NameHolds::File : NameHolds::Nothing;
    }
};

// The process-wide implementation on the system's own files: POSIX on Linux, the wide-character
// Win32 functions on Windows.
FileApi& systemFileApi();

// Maps an errno value to the file layer's code.
int ioCodeFromErrno(int err);

} // namespace torvena
