// The record-file layer: whole records, positions in records, and the codes of its failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/errors.h"
#include "data/record_file.h"
#include "support/faulty_file_api.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using test::FaultyFileApi;
using test::readFile;
using test::TempFolder;
using test::writeFile;
using Op = FaultyFileApi::Op;

constexpr std::size_t RecSize = 8;

// The code of the IoError that `f` throws; 0 when it throws none.
int codeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const IoError& e) {
        return e.code();
    }
    return 0;
}

class RecordFileTest : public ::testing::Test {
protected:
    std::string path() const { return dir.file("r.dat"); }

    TempFolder dir;
    FaultyFileApi api;
    RecordFile file{api, RecSize};
};

TEST_F(RecordFileTest, MissingFileFailsWithFileNotFoundAndStaysClosed)
{
    EXPECT_EQ(codeOf([&] { file.open(path()); }), io::FileNotFound);
    EXPECT_FALSE(file.isOpen());
}

TEST_F(RecordFileTest, EveryOperationOnAClosedFileFailsWithNotOpen)
{
    char buf[RecSize] = {};
    const struct {
        const char* name;
        std::function<void()> op;
    } ops[] = {
        {"read", [&] { file.read(buf); }},
        {"write", [&] { file.write(buf); }},
        {"size", [&] { file.size(); }},
        {"position", [&] { (void)file.position(); }},
        {"seek", [&] { file.seek(0); }},
        {"eof", [&] { file.eof(); }},
        {"close", [&] { file.close(); }},
    };
    writeFile(path(), std::string(RecSize, 'a'));
    for (bool wasOpened : {false, true}) {
        if (wasOpened) {
            file.open(path());
            file.close();
        }
        for (const auto& o : ops) {
            SCOPED_TRACE(std::string(o.name) + (wasOpened ? " after close" : " never opened"));
            EXPECT_EQ(codeOf(o.op), io::NotOpen);
        }
    }
    EXPECT_EQ(api.calls(Op::Read) + api.calls(Op::Write) + api.calls(Op::Size), 0);
    EXPECT_EQ(readFile(path()), std::string(RecSize, 'a'));
}

TEST_F(RecordFileTest, SizeCountsOnlyWholeRecordsAndEofFollowsThePosition)
{
    writeFile(path(), "AAAAAAAABBBBBBBBccc");
    file.open(path());
    EXPECT_EQ(file.size(), 2);
    EXPECT_EQ(file.position(), 0);

    char buf[RecSize];
    file.read(buf);
    EXPECT_EQ(std::string(buf, RecSize), "AAAAAAAA");
    EXPECT_FALSE(file.eof());
    file.read(buf);
    EXPECT_EQ(std::string(buf, RecSize), "BBBBBBBB");
    EXPECT_EQ(file.position(), 2);
    EXPECT_TRUE(file.eof());

    file.seek(1);
    file.read(buf);
    EXPECT_EQ(std::string(buf, RecSize), "BBBBBBBB");
}

TEST_F(RecordFileTest, ReadingBeyondTheEndFailsAndLeavesThePartialBytesInTheBuffer)
{
    writeFile(path(), "AAAAAAAAxyz");
    file.open(path());
    file.seek(1);
    char buf[RecSize + 1] = "--------";

    EXPECT_EQ(codeOf([&] { file.read(buf); }), io::ReadBeyondEnd);
    EXPECT_EQ(std::string(buf, 3), "xyz");

    file.seek(5);
    EXPECT_EQ(codeOf([&] { file.read(buf); }), io::ReadBeyondEnd);
    EXPECT_TRUE(file.isOpen());
}

TEST_F(RecordFileTest, WritesGoToTheRecordPositionAndReachTheFileAtOnce)
{
    writeFile(path(), "AAAAAAAABBBBBBBBCCCCCCCC");
    file.open(path());
    file.seek(1);
    file.write("bbbbbbbb");
    EXPECT_EQ(file.position(), 2);
    EXPECT_EQ(readFile(path()), "AAAAAAAAbbbbbbbbCCCCCCCC");

    file.seek(3);
    file.write("dddddddd");
    EXPECT_EQ(readFile(path()), "AAAAAAAAbbbbbbbbCCCCCCCCdddddddd");
    EXPECT_EQ(file.size(), 4);
}

TEST_F(RecordFileTest, CreateEmptiesAnExistingFileAndStartsAtRecordZero)
{
    writeFile(path(), "old content of the file");
    file.create(path());
    EXPECT_EQ(file.size(), 0);
    EXPECT_EQ(file.position(), 0);
    file.write("newnewne");
    EXPECT_EQ(readFile(path()), "newnewne");
}

TEST_F(RecordFileTest, WriteFailuresReportDiskFullOnlyForShortWrites)
{
    const struct {
        const char* name;
        bool shortens;
        std::size_t bytes;
        int systemCode;
        int code;
        std::string fileAfter;
    } cases[] = {
        {"short write", true, 3, 0, io::DiskFull, "wri"},
        {"nothing written, no error", true, 0, 0, io::DiskFull, ""},
        {"short write, disk full", true, 5, io::DiskFull, io::DiskFull, "write"},
        {"short write, other error", true, 2, 1117, 1117, "wr"},
        {"failed call", false, 0, 1117, 1117, ""},
        {"failed call, bad handle", false, 0, 9, 9, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        file.create(path());
        if (c.shortens)
            api.shortCall(Op::Write, 1, c.bytes, c.systemCode);
        else
            api.failCall(Op::Write, 1, c.systemCode);

        try {
            file.write("writeabc");
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(std::string(e.what()), IoError::textFor(c.code));
        }
        file.close();
        EXPECT_EQ(readFile(path()), c.fileAfter);
    }
}

TEST_F(RecordFileTest, SystemFailuresOfOtherCallsKeepTheirCode)
{
    writeFile(path(), std::string(2 * RecSize, 'a'));
    char buf[RecSize];

    api.failCall(Op::Open, 1, io::TooManyOpenFiles);
    EXPECT_EQ(codeOf([&] { file.open(path()); }), io::TooManyOpenFiles);
    EXPECT_FALSE(file.isOpen());

    file.open(path());
    api.failCall(Op::Read, 1, 1117);
    EXPECT_EQ(codeOf([&] { file.read(buf); }), 1117);
    api.failCall(Op::Size, 1, 1117);
    EXPECT_EQ(codeOf([&] { file.size(); }), 1117);
    api.failCall(Op::Size, 1, 1117);
    EXPECT_EQ(codeOf([&] { file.eof(); }), 1117);

    // A failed close still leaves the file closed.
    api.failCall(Op::Close, 1, 1117);
    EXPECT_EQ(codeOf([&] { file.close(); }), 1117);
    EXPECT_FALSE(file.isOpen());
}

TEST_F(RecordFileTest, ReadAndWriteTransferExactlyOneRecord)
{
    writeFile(path(), std::string(3 * RecSize, 'a'));
    file.open(path());
    char buf[RecSize];
    file.seek(2);
    file.read(buf);
    file.seek(1);
    file.write(buf);

    const auto reads = api.of(Op::Read);
    const auto writes = api.of(Op::Write);
    ASSERT_EQ(reads.size(), 1u);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(reads[0].offset, 2 * RecSize);
    EXPECT_EQ(reads[0].size, RecSize);
    EXPECT_EQ(writes[0].offset, RecSize);
    EXPECT_EQ(writes[0].size, RecSize);
}

} // namespace
} // namespace torvena
