// The error texts the user sees, and how the system's failures become the file layer's codes,
// including the rule that a file without write bits is read-only for everybody.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "data/errors.h"
#include "data/file_api.h"
#include "data/record_file.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using test::fileExists;
using test::readFile;
using test::removeWriteBits;
using test::TempFolder;
using test::writeFile;

TEST(IoErrorText, KnownCodesHaveTheirOwnTextOthersShowTheNumber)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {103, "I/O error 103"},
        {1, "I/O error 1"},
        {102, "I/O error 102"},
        {1117, "I/O error 1117"},
        {32, "I/O error 32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IoError::textFor(c.code), c.text);
        const IoError e(c.code);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_STREQ(e.what(), c.text);
    }
}

TEST(ErrnoMapping, SystemErrorsBecomeFileLayerCodes)
{
    const struct {
        int err;
        int code;
    } cases[] = {
        {ENOENT, io::FileNotFound},     {ENAMETOOLONG, io::InvalidFilename}, {EINVAL, io::InvalidFilename},
        {EMFILE, io::TooManyOpenFiles}, {EACCES, io::AccessDenied},          {EPERM, io::AccessDenied},
        {EROFS, io::AccessDenied},      {ENOSPC, io::DiskFull},
        // Without a code of its own an error keeps the system's number.
        {EBADF, EBADF},                 {ESPIPE, ESPIPE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(ioCodeFromErrno(c.err), c.code);
    }
}

TEST(ErrnoMapping, DeviceErrorIsNotReportedAsAccessDenied)
{
    // EIO has the number of "access denied"; passing it through unchanged would lie to the user.
    EXPECT_NE(ioCodeFromErrno(EIO), io::AccessDenied);
    EXPECT_NE(ioCodeFromErrno(EIO), 0);
}

class PosixFailures : public ::testing::Test {
protected:
    // The code with which opening `path` for reading and writing fails, 0 when it opens.
    static int openCode(const std::string& path)
    {
        RecordFile f(systemFileApi(), 76);
        try {
            f.open(path);
        } catch (const IoError& e) {
            EXPECT_FALSE(f.isOpen());
            return e.code();
        }
        EXPECT_TRUE(f.isOpen());
        return 0;
    }

    static int createCode(const std::string& path)
    {
        RecordFile f(systemFileApi(), 76);
        try {
            f.create(path);
        } catch (const IoError& e) {
            EXPECT_FALSE(f.isOpen());
            return e.code();
        }
        return 0;
    }

    TempFolder dir;
};

TEST_F(PosixFailures, OpeningReportsTheFileLayerCode)
{
    writeFile(dir.file("plain.dat"), "x");
    ::mkdir(dir.file("folder").c_str(), 0755);

    EXPECT_EQ(openCode(dir.file("missing.dat")), io::FileNotFound);
    EXPECT_EQ(openCode(dir.file("nofolder/missing.dat")), io::FileNotFound);
    EXPECT_EQ(openCode(dir.file(std::string(300, 'n'))), io::InvalidFilename);
    EXPECT_EQ(openCode(dir.file("folder")), io::AccessDenied);
    EXPECT_EQ(openCode(dir.file("plain.dat")), 0);
}

TEST_F(PosixFailures, AFileWithoutWriteBitsIsReadOnlyEvenForRoot)
{
    // Any one write bit makes the file writable; none at all makes it read-only, and the
    // privilege to ignore permission bits does not change that.
    const struct {
        mode_t mode;
        int code;
        bool meaningfulOnlyForRoot;
    } cases[] = {
        {0444, io::AccessDenied, false}, {0400, io::AccessDenied, false}, {0555, io::AccessDenied, false},
        {0000, io::AccessDenied, false}, {0644, 0, false},               {0600, 0, false},
        {0464, 0, true},                 {0446, 0, true},
    };
    const bool root = ::geteuid() == 0;
    for (const auto& c : cases) {
        if (c.meaningfulOnlyForRoot && !root)
            continue;
        SCOPED_TRACE(testing::Message() << std::oct << c.mode);
        const std::string path = dir.file("f.dat");
        writeFile(path, "abc");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(openCode(path), c.code);
        ::chmod(path.c_str(), 0600);
    }
}

TEST_F(PosixFailures, CreatingOverAReadOnlyFileFailsAndLeavesItAlone)
{
    const std::string path = dir.file("f.dat");
    writeFile(path, "keep me");
    removeWriteBits(path);

    EXPECT_EQ(createCode(path), io::AccessDenied);
    EXPECT_EQ(readFile(path), "keep me");
}

TEST_F(PosixFailures, CreatingInAFolderWithoutWriteBitsFailsAndLeavesNoFile)
{
    removeWriteBits(dir.path());
    const std::string path = dir.file("new.dat");

    EXPECT_EQ(createCode(path), io::AccessDenied);
    EXPECT_FALSE(fileExists(path));
}

TEST_F(PosixFailures, AnExistingFileInAFolderWithoutWriteBitsStillOpensAndIsRecreated)
{
    // Only the file's own bits make it read-only; the folder's matter for making new names only.
    const std::string path = dir.file("f.dat");
    writeFile(path, "old");
    removeWriteBits(dir.path());

    EXPECT_EQ(openCode(path), 0);
    EXPECT_EQ(createCode(path), 0);
    EXPECT_EQ(readFile(path), "");
}

} // namespace
} // namespace torvena
