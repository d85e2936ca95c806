// The record-file layer: whole records, positions in records, and the codes of its failures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// The text literals the tests write as records are eight characters long to match this.
constexpr std::size_t RecSize = 8;

// The code of the IoError that `f` throws; 0 when it throws none.
int codeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const IoError& e) {
        // Since 0 stands for no error, an expected code of 0 in the tests means that the call
        // succeeded.
        return e.code();
    }
    return 0;
}

class RecordFileTest : public ::testing::Test {
protected:
    std::string path() const { return dir.file("r.dat"); }

    TempFolder dir;
    FaultyFileApi api;
    // Stands after api because its initialiser uses it. It starts closed; each test opens or
    // creates the file itself.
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
    // The first pass has a file that was never opened, the second one that was opened and closed
    // again; both must give the same code, even for closing.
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
    // The calls are refused before they reach the system. Close is left out of the sum because the
    // second pass does close the file once.
    EXPECT_EQ(api.calls(Op::Read) + api.calls(Op::Write) + api.calls(Op::Size), 0);
    EXPECT_EQ(readFile(path()), std::string(RecSize, 'a'));
}

TEST_F(RecordFileTest, SizeCountsOnlyWholeRecordsAndEofFollowsThePosition)
{
    // 19 bytes are two records of 8 and a rest of 3, so size() is 2, and eof() holds at position 2
    // although three bytes follow.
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
    // Record 1 starts at byte 8 and has only the three bytes "xyz".
    writeFile(path(), "AAAAAAAAxyz");
    file.open(path());
    file.seek(1);
    // One byte longer than a record, for the terminating zero of the literal.
    char buf[RecSize + 1] = "--------";

    EXPECT_EQ(codeOf([&] { file.read(buf); }), io::ReadBeyondEnd);
    EXPECT_EQ(std::string(buf, 3), "xyz");

    // Seeking past the end is not an error by itself; the read that follows is what fails, and the
    // file stays open after it.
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
    // The file is read back while it is still open, so bytes held back until closing would be
    // missed.
    EXPECT_EQ(readFile(path()), "AAAAAAAAbbbbbbbbCCCCCCCC");

    // Position 3 is just after the last of three records, so the write makes the file grow from 24
    // to 32 bytes.
    file.seek(3);
    file.write("dddddddd");
    EXPECT_EQ(readFile(path()), "AAAAAAAAbbbbbbbbCCCCCCCCdddddddd");
    EXPECT_EQ(file.size(), 4);
}

TEST_F(RecordFileTest, CreateEmptiesAnExistingFileAndStartsAtRecordZero)
{
    // These 23 bytes would count as two records if they were not dropped.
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
        // A record taken in part is cut off again: the file ends at its last whole record.
        {"short write", true, 3, 0, io::DiskFull, ""},
        {"nothing written, no error", true, 0, 0, io::DiskFull, ""},
        {"short write, disk full", true, 5, io::DiskFull, io::DiskFull, ""},
        {"short write, other error", true, 2, 1117, 1117, ""},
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

TEST_F(RecordFileTest, AShortWriteLeavesTheFileEndingAtItsLastWholeRecord)
{
    // Records of 8 bytes; "tail" is what an earlier torn write left after the last whole record.
    const struct {
        const char* name;
        std::string before;
        std::int64_t record; // written at
        std::string after;
    } cases[] = {
        {"an append", "recordA.recordB.", 2, "recordA.recordB."},
        {"an append over a torn tail", "recordA.recordB.tail", 2, "recordA.recordB."},
        {"an append over a tail shorter than the part written", "recordA.ta", 1, "recordA."},
        // A record that was whole keeps its length; only its first bytes are new.
        {"a rewrite in place", "recordA.recordB.", 0, "wriordA.recordB."},
        {"a rewrite of the last record", "recordA.recordB.", 1, "recordA.wriordB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(), c.before);
        file.open(path());
        api.shortCall(Op::Write, 1, 3, io::DiskFull);
        file.seek(c.record);
        try {
            file.write("writeabc");
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), io::DiskFull);
        }
        // The size the file has now is the one the next test of its end sees.
        file.seek(0);
        EXPECT_EQ(file.size(), std::int64_t(c.after.size() / 8));
        file.close();
        EXPECT_EQ(readFile(path()), c.after);
    }
}

TEST_F(RecordFileTest, SystemFailuresOfOtherCallsKeepTheirCode)
{
    writeFile(path(), std::string(2 * RecSize, 'a'));
    char buf[RecSize];

    api.failCall(Op::Open, 1, io::TooManyOpenFiles);
    EXPECT_EQ(codeOf([&] { file.open(path()); }), io::TooManyOpenFiles);
    EXPECT_FALSE(file.isOpen());

    // The armed failure strikes once, so the same call now succeeds.
    file.open(path());
    api.failCall(Op::Read, 1, 1117);
    EXPECT_EQ(codeOf([&] { file.read(buf); }), 1117);
    api.failCall(Op::Size, 1, 1117);
    EXPECT_EQ(codeOf([&] { file.size(); }), 1117);
    // eof() has to ask for the size to compare it with the position, so a failing size call
    // surfaces here with its own code.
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

    // Record 2 is read at byte 16 and record 1 written at byte 8, each in a single call of eight
    // bytes.
    const auto reads = api.of(Op::Read);
    const auto writes = api.of(Op::Write);
    ASSERT_EQ(reads.size(), 1u);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(reads[0].offset, 2 * RecSize);
    EXPECT_EQ(reads[0].size, RecSize);
    EXPECT_EQ(writes[0].offset, RecSize);
    EXPECT_EQ(writes[0].size, RecSize);
}

// Records that say their own number: "r0000042" is record 42.
std::string numberedRecord(std::int64_t k)
{
    // For 42 there are 8 - 1 - 2 = 5 zeros between the letter and the digits. The number may have
    // at most seven digits, or the count of zeros would wrap round.
    const std::string digits = std::to_string(k);
    return "r" + std::string(RecSize - 1 - digits.size(), '0') + digits;
}
std::string numberedRecords(int count)
{
    std::string bytes;
    for (int k = 0; k < count; ++k)
        bytes += numberedRecord(k);
    return bytes;
}

// The index is the place in the list given to gather, not the record number.
std::string taken(RecordFile& file, const GatheredRecords& g, std::size_t i)
{
    char buf[RecSize];
    file.take(g, i, buf);
    return std::string(buf, RecSize);
}

TEST_F(RecordFileTest, GatheredRecordsComeInFewReadsInFileOrderAndAreTakenInAnyOrder)
{
    // 8-byte records: a read takes in records up to 1,024 after the previous one, and reads at
    // most 256 KiB.
    writeFile(path(), numberedRecords(40001));
    // The file holds records 0 to 40000, so the largest number asked for below is its last record.
    file.open(path());
    struct Case {
        const char* what;
        std::vector<std::int64_t> numbers;
        std::vector<std::pair<std::uint64_t, std::size_t>> reads; // offset, size
    };
    std::vector<std::int64_t> everyThousandth;
    // Goes downwards, so the expected reads, which start at offset 0, also show that the numbers
    // are put in order first.
    for (std::int64_t n = 40000; n >= 0; n -= 1000)
        everyThousandth.push_back(n);
    // Sorted, the first list is 3, 3, 5, 2500, 4000: records 3 to 5 come together with the
    // unwanted 4, while gaps of 2495 and 1500 start new reads. In the second, 256 KiB is 32,768
    // records: 0 to 32000 fit with 32,001, but going on to 33000 would need 33,001, so a second
    // read starts there.
    const Case cases[] = {
        {"near ones in one read, far ones alone, a number twice",
         {4000, 3, 5, 3, 2500},
         {{3 * RecSize, 3 * RecSize}, {2500 * RecSize, RecSize}, {4000 * RecSize, RecSize}}},
        {"near ones until a read would pass 256 KiB",
         everyThousandth,
         {{0, 32001 * RecSize}, {33000 * RecSize, 7001 * RecSize}}},
        {"nothing asked", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api.resetLog();
        const GatheredRecords g = file.gather(c.numbers);
        std::vector<std::pair<std::uint64_t, std::size_t>> reads;
        for (const FaultyFileApi::Call& call : api.of(Op::Read))
            reads.emplace_back(call.offset, call.size);
        EXPECT_EQ(reads, c.reads);
        ASSERT_EQ(g.size(), c.numbers.size());
        // Taken backwards: each is the record asked for, and the position is after it, as after
        // reading it by number; taking reads nothing more.
        for (std::size_t i = g.size(); i-- > 0;) {
            EXPECT_EQ(g.number(i), c.numbers[i]);
            EXPECT_EQ(taken(file, g, i), numberedRecord(c.numbers[i]));
            EXPECT_EQ(file.position(), c.numbers[i] + 1);
        }
        EXPECT_EQ(api.calls(Op::Read), int(c.reads.size()));
    }
    // A negative number fails in gather itself, whereas numbers past the end fail only when they
    // are taken.
    EXPECT_EQ(codeOf([&] { file.gather({2, -1}); }), io::ReadBeyondEnd);
}

TEST_F(RecordFileTest, AGatheredRecordThatWasNotReadWholeFailsWhenTaken)
{
    writeFile(path(), numberedRecords(4000));
    file.open(path());
    char buf[RecSize];
    // The buffer is filled with dots first, so that bytes take did not touch can be told from
    // those it copied.
    const auto takeInto = [&](const GatheredRecords& g, std::size_t i) {
        std::memset(buf, '.', sizeof buf);
        return codeOf([&] { file.take(g, i, buf); });
    };

    // A read that ends inside record 2: record 1 is whole, of record 2 the three bytes that came
    // are in the buffer, record 3 brought nothing. The reads stop there: 3000 is not read.
    api.shortCall(Op::Read, 1, RecSize + 3);
    // The order of the list decides the index: 3 is record 1, 2 is record 2, 0 is record 3 and 1
    // is record 3000. Records 1 to 3 form one read of 24 bytes, of which 11 arrive.
    GatheredRecords g = file.gather({3, 3000, 2, 1});
    EXPECT_EQ(api.calls(Op::Read), 1);
    EXPECT_EQ(takeInto(g, 3), 0);
    EXPECT_EQ(std::string(buf, RecSize), "r0000001");
    EXPECT_EQ(takeInto(g, 2), io::ReadBeyondEnd);
    EXPECT_EQ(std::string(buf, RecSize), "r00.....");
    // 2 is where taking record 1 left the position; a take of record 2 that moved on would give 3.
    EXPECT_EQ(file.position(), 2); // a failed read does not move on
    EXPECT_EQ(takeInto(g, 0), io::ReadBeyondEnd);
    EXPECT_EQ(std::string(buf, RecSize), "........");
    EXPECT_EQ(takeInto(g, 1), io::ReadBeyondEnd);

    // A read that fails with an error in the second of three reads: the first one's records are
    // there, the others fail with its code, and the third read is never made.
    api.resetLog();
    api.failCall(Op::Read, 2, 1117);
    // In file order the reads are for 10, 2000 and 3500, too far apart to be joined. The failing
    // second one is therefore 2000, at index 2, and 3500 at index 0 gets the same code.
    g = file.gather({3500, 10, 2000});
    EXPECT_EQ(api.calls(Op::Read), 2);
    EXPECT_EQ(takeInto(g, 1), 0);
    EXPECT_EQ(takeInto(g, 2), 1117);
    EXPECT_EQ(takeInto(g, 0), 1117);

    // Records past the end of the file.
    api.resetLog();
    // The file ends after record 3999. Gathering past that point does not throw; each record
    // reports for itself when it is taken.
    g = file.gather({3999, 4000, 4001});
    EXPECT_EQ(takeInto(g, 0), 0);
    EXPECT_EQ(std::string(buf, RecSize), "r0003999");
    EXPECT_EQ(takeInto(g, 1), io::ReadBeyondEnd);
    EXPECT_EQ(takeInto(g, 2), io::ReadBeyondEnd);
}

} // namespace
} // namespace torvena
