// The entries file: the header record made at creation, appends, in-place rewrites, the bytes the
// shared record buffer carries into written records, and the state left behind by failures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/entries_file.h"
#include "data/errors.h"
#include "support/faulty_file_api.h"
#include "support/file_bytes.h"
#include "support/record_bytes.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using test::bytesOf;
using test::FaultyFileApi;
using test::fileExists;
using test::readFile;
using test::RecordBytes;
using test::removeWriteBits;
using test::TempFolder;
using test::writeFile;
using Op = FaultyFileApi::Op;

// Record n starts at byte n * 76, with the header as record 0 and entries from record 1. In an
// entry, the athlete number is at 4-7, the name at 8-28, the birth text at 29-37, the club at
// 38-48, the discipline at 49-52 and the active byte at 53. Each text is a length byte followed by
// its full width of characters.
constexpr std::size_t Rec = 76;

// A race header buffer as read from vd00.dat, with '#' after every text and in the unread parts.
TRaceHeaderRec raceHeader(const std::string& name, const std::string& extra, const std::string& from)
{
    // The '#' filler makes a copy that runs past a text's length visible in the written header.
    // The fourth text, at 114, has no place in the header record, so it must not turn up there
    // either.
    const std::string bytes = RecordBytes(292, '#')
                                  .text(0, 40, name)
                                  .text(41, 20, extra)
                                  .text(103, 10, from)
                                  .text(114, 10, "31.12.2099");
    TRaceHeaderRec r;
    // Copies sizeof r bytes out of the 292-byte string, so the struct must stay plain data and no
    // larger than that.
    std::memcpy(&r, bytes.data(), sizeof r);
    return r;
}

// Builds the expected header record. The texts move from 0, 41 and 103 in the race buffer to 1, 42
// and 63 here, because byte 0 of a record comes before the first text.
std::string headerRec(const std::string& name, const std::string& extra, const std::string& from)
{
    return RecordBytes(Rec).text(1, 40, name).text(42, 20, extra).text(63, 10, from);
}

// Returns the builder, not a string, so callers need str() before they can join records with + or
// cut them with substr. The defaults, no discipline and active 1, are what an append is expected
// to store.
RecordBytes entryRec(std::int32_t no, const std::string& name, const std::string& born, const std::string& club,
                     const std::string& disc = "", std::uint8_t active = 1)
{
    return test::entryRecordBytes({no, name, born, club, disc, active});
}

// The hex escapes stand for single bytes above 0x7F, so a text conversion on the way to the file
// would break the comparisons. Each escape ends only because the next character is not a hex
// digit.
const std::string Name = "Ve\xBEk\xE1 cena Bratislavy";
const std::string Extra = "jarn\xE1";
const std::string From = "12.05.2024";

// Returns 0 when nothing is thrown, so an expected error code also proves that the call failed.
// Exceptions other than IoError pass through and fail the test.
int codeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const IoError& e) {
        return e.code();
    }
    return 0;
}

// Each test gets its own folder, call log and unopened EntriesFile. Expected bytes are compared
// with the file as it is on disk, not with what the object reports.
class EntriesFileTest : public ::testing::Test {
protected:
    std::string path() const { return dir.file(EntriesFileName); }
    std::string content() const { return readFile(path()); }
    // Reads the file again on each call. If the file ends inside record n the result is shorter
    // than 76 bytes, and if it ends before the record starts, substr throws.
    std::string record(std::size_t n) const { return content().substr(n * Rec, Rec); }
    std::string buffer() const { return bytesOf(entries.EntryBuffer); }

    // A file holding `bytes`, opened as at the window's first activation.
    void openWith(const std::string& bytes)
    {
        writeFile(path(), bytes);
        // The file is already there, so this must leave it alone; the call is made to follow the
        // same order as a real start.
        entries.createIfMissing();
        entries.open();
        // Drops the calls made while opening, so that counts and offsets in a test begin with its
        // own operations.
        api.resetLog();
    }

    // The order of these members matters: entries is built from path(), which needs dir, and from
    // api and race, so it has to come last.
    TempFolder dir;
    FaultyFileApi api;
    TRaceHeaderRec race = raceHeader(Name, Extra, From);
    EntriesFile entries{api, path(), race};
};

TEST_F(EntriesFileTest, NewFileIsExactlyTheHeaderRecord)
{
    entries.createIfMissing();

    EXPECT_EQ(content(), headerRec(Name, Extra, From));
    // Creating does not leave the file open; open() is a separate step that has to follow.
    EXPECT_FALSE(entries.isOpen());
    ASSERT_EQ(api.of(Op::Write).size(), 1u);
    EXPECT_EQ(api.of(Op::Write)[0].offset, 0u);
    EXPECT_EQ(api.calls(Op::Close), 1);
}

// The stored length byte is limited to the width of its field. In the last case the lengths 41,
// 255 and 11 must become 40, 20 and 10, or the copy would take in bytes that belong to the next
// field.
TEST_F(EntriesFileTest, HeaderTextsAreStoredAtTheirLengthsCutToTheirWidths)
{
    const struct {
        const char* name;
        std::string raceBytes;
        std::string header;
    } cases[] = {
        {"empty texts", RecordBytes(292, '#').text(0, 40, "").text(41, 20, "").text(103, 10, ""), headerRec("", "", "")},
        {"full widths", RecordBytes(292).text(0, 40, std::string(40, 'N')).text(41, 20, std::string(20, 'E')).text(103, 10, "0123456789"),
         headerRec(std::string(40, 'N'), std::string(20, 'E'), "0123456789")},
        {"length bytes larger than the fields",
         RecordBytes(292, '#').text(0, 40, 41, std::string(40, 'N')).text(41, 20, 255, std::string(20, 'E')).text(103, 10, 11, "0123456789"),
         headerRec(std::string(40, 'N'), std::string(20, 'E'), "0123456789")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because createIfMissing would leave the header of the case
        // before in place.
        TempFolder folder;
        TRaceHeaderRec r;
        std::memcpy(&r, c.raceBytes.data(), sizeof r);
        EntriesFile file(api, folder.file(EntriesFileName), r);
        file.createIfMissing();
        EXPECT_EQ(readFile(folder.file(EntriesFileName)), c.header);
    }
}

// Whether the file exists decides, not its size or content: an empty file, a fragment, another
// race's header and a file with entries are all kept byte for byte.
TEST_F(EntriesFileTest, AnExistingFileIsNeverRewrittenAtStart)
{
    const std::string cases[] = {
        "",
        "short",
        headerRec("another race", "", "1999"),
        headerRec("R", "", "") + entryRec(1, "A", "1", "C").str() + "tail",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        writeFile(path(), bytes);
        api.resetLog();
        entries.createIfMissing();
        EXPECT_EQ(content(), bytes);
        // Call counts cannot be negative, so a sum of 0 means that neither a create nor a write
        // took place.
        EXPECT_EQ(api.calls(Op::Create) + api.calls(Op::Write), 0);
    }
}

TEST_F(EntriesFileTest, EntriesAreNumberedFromOneAndEachAddIsOneWriteOfOneRecord)
{
    entries.createIfMissing();
    entries.open();
    api.resetLog();

    // The returned number is also the record's position: entry 3 is written at 3 * 76 = 228. The
    // log is not reset inside the loop, so after k appends it holds k writes, and a second write
    // in any append would show.
    for (std::int32_t k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const std::string name = "Athlete " + std::to_string(k);
        EXPECT_EQ(entries.appendEntry(1000 + k, name, "2000", "BA01      "), k);
        EXPECT_EQ(entries.lastRecNo(), k);

        const auto writes = api.of(Op::Write);
        ASSERT_EQ(writes.size(), std::size_t(k));
        EXPECT_EQ(writes.back().offset, std::uint64_t(k) * Rec);
        EXPECT_EQ(writes.back().size, Rec);

        // The bytes are copied into a record instead of being read through a cast pointer, which
        // avoids alignment and aliasing trouble.
        TEntryRec stored;
        std::memcpy(&stored, record(std::size_t(k)).data(), Rec);
        EXPECT_EQ(stored.entry.AthleteNo.get(), 1000 + k);
        EXPECT_EQ(stored.entry.AthleteName.str(), name);
        EXPECT_EQ(stored.entry.EntryActive, 1);
    }
    EXPECT_EQ(content().size(), 11 * Rec);
    EXPECT_EQ(record(0), headerRec(Name, Extra, From));
}

TEST_F(EntriesFileTest, AppendedEntryCarriesTheBufferBytesOutsideItsFields)
{
    // The last record read leaves everything the append does not set in the buffer: RecKind,
    // bytes 1-3 and 54-75, and what lies after each text's new length.
    const std::string old = RecordBytes(Rec)
                                .u8(0, 7)
                                .raw(1, "abc")
                                .i32(4, 99)
                                .text(8, 20, std::string(20, 'X'))
                                .text(29, 8, "YYYYYYYY")
                                .text(38, 10, "ZZZZZZZZZZ")
                                .text(49, 3, " 12")
                                .u8(53, 0)
                                .fill(54, 22, 'q');
    openWith(headerRec(Name, Extra, From) + old);
    // Loads the old record into the shared buffer, which the append then fills in and writes out.
    entries.readRecord(1);

    EXPECT_EQ(entries.appendEntry(-7, "Eva", "1", "BA01"), 2);
    // Starts from the old image and lays the appended fields over it. An empty discipline changes
    // only its length byte, so the characters " 12" stay behind it.
    const std::string expected = RecordBytes(Rec)
                                     .raw(0, old)
                                     .i32(4, -7)
                                     .text(8, 20, "Eva")
                                     .text(29, 8, "1")
                                     .text(38, 10, "BA01")
                                     .text(49, 3, "")
                                     .u8(53, 1);
    EXPECT_EQ(record(2), expected);
    // Byte 12 is 8 + 1 + 3, just after "Eva", and 17 is what remains of the 20 characters.
    EXPECT_EQ(record(2).substr(12, 17), std::string(17, 'X'));  // beyond "Eva", the old name
}

// The header's layout differs from an entry's, so its race name lies under the entry's fields. The
// name "A" sets bytes 8 and 9, while byte 10 keeps the 'n' of "cena" from the header.
TEST_F(EntriesFileTest, AppendedEntryAfterReadingTheHeaderCarriesHeaderBytes)
{
    openWith(headerRec(Name, Extra, From));
    entries.readHeader();
    EXPECT_EQ(entries.lastRecNo(), 0);

    EXPECT_EQ(entries.appendEntry(5, "A", "B", "C"), 1);
    const std::string expected = RecordBytes(Rec)
                                     .raw(0, headerRec(Name, Extra, From))
                                     .i32(4, 5)
                                     .text(8, 20, "A")
                                     .text(29, 8, "B")
                                     .text(38, 10, "C")
                                     .text(49, 3, "")
                                     .u8(53, 1);
    EXPECT_EQ(record(1), expected);
}

TEST_F(EntriesFileTest, AppendCutsTheTextsToTheirWidths)
{
    openWith(headerRec(Name, Extra, From));
    // The texts of 25, 10 and 12 characters are cut to 20, 8 and 10. No record was read before, so
    // the buffer brings in no old bytes and the whole record can be compared with a plain one.
    entries.appendEntry(1, std::string(25, 'n'), "0123456789", "CLUBCODE1234");
    EXPECT_EQ(record(1), entryRec(1, std::string(20, 'n'), "01234567", "CLUBCODE12").str());
}

// The file is 152 + 30 = 182 bytes long, which makes two whole records. The new entry therefore
// becomes record 2 at byte 152 and covers the 30 loose bytes, leaving 228 bytes.
TEST_F(EntriesFileTest, AppendWritesOverTrailingPartialBytes)
{
    const std::string before = headerRec(Name, Extra, From) + entryRec(3, "First", "1", "C").str();
    openWith(before + std::string(30, '#'));

    EXPECT_EQ(entries.appendEntry(4, "Second", "2", "C"), 2);
    EXPECT_EQ(content(), before + entryRec(4, "Second", "2", "C").str());
}

TEST_F(EntriesFileTest, FileWithoutHeaderRecordGetsTheHeaderBeforeTheFirstEntry)
{
    // Sizes 0, 40 and 75 are all short of one whole record. Without the header written first, the
    // entry would land at record 0, where the header is expected.
    for (const std::string& start : {std::string(), std::string(40, '#'), std::string(Rec - 1, '#')}) {
        SCOPED_TRACE(start.size());
        TempFolder folder;
        EntriesFile file(api, folder.file(EntriesFileName), race);
        writeFile(file.path(), start);
        file.createIfMissing();
        file.open();

        EXPECT_EQ(file.appendEntry(8, "New", "1999", "BA01      "), 1);
        EXPECT_EQ(readFile(file.path()), headerRec(Name, Extra, From) + entryRec(8, "New", "1999", "BA01      ").str());
        // Now that the header is there, the next append goes straight to record 2.
        EXPECT_EQ(file.appendEntry(9, "Next", "1999", "BA01      "), 2);
    }
}

TEST_F(EntriesFileTest, SettingTheDisciplineRewritesOnlyThatRecord)
{
    const std::string r1 = entryRec(1, "One", "1", "A");
    const std::string r2 = entryRec(2, "Two", "2", "A");
    const std::string r3 = entryRec(3, "Three", "3", "B");
    const std::string header = headerRec(Name, Extra, From);
    openWith(header + r1 + r2 + r3);

    // The two-character text is stored with length 2 and is not padded here, so byte 52 keeps what
    // the record held before.
    entries.setDiscipline(2, " 5");
    EXPECT_EQ(content(), header + r1 + RecordBytes(Rec).raw(0, r2).text(49, 3, " 5").str() + r3);
    entries.setDiscipline(2, "12A");
    EXPECT_EQ(content(), header + r1 + RecordBytes(Rec).raw(0, r2).text(49, 3, "12A").str() + r3);
    // Only three characters fit, so "1234" is stored as "123".
    entries.setDiscipline(3, "1234");
    EXPECT_EQ(record(3), RecordBytes(Rec).raw(0, r3).text(49, 3, "123").str());

    const auto writes = api.of(Op::Write);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].offset, 2 * Rec);
    EXPECT_EQ(writes[1].offset, 2 * Rec);
    EXPECT_EQ(writes[2].offset, 3 * Rec);
    EXPECT_EQ(entries.lastRecNo(), 3);
}

// The bytes 'w' at 54-75 and the active value 5 show that the rest of the record is written back
// as read, and that any value becomes 0 instead of being counted down.
TEST_F(EntriesFileTest, WithdrawingClearsOnlyTheActiveByte)
{
    const std::string header = headerRec(Name, Extra, From);
    const std::string r1 = RecordBytes(Rec, 'w').raw(0, entryRec(1, "One", "1", "A").str().substr(0, 54));
    const std::string r2 = entryRec(2, "Two", "2", "A", " 7", 5);
    openWith(header + r1 + r2);

    entries.withdraw(2);
    // The buffer still holds record 2 at this point, so record 1 has to be read before it is
    // changed, or its fields would be replaced by those of record 2.
    entries.withdraw(1);

    std::string expected = header + r1 + r2;
    expected[Rec + 53] = 0;
    expected[2 * Rec + 53] = 0;
    EXPECT_EQ(content(), expected);
}

// Record 2 is inactive and is handed on all the same, so skipping withdrawn entries is up to the
// callback. The callback gets just the number and finds the record in EntryBuffer, which the next
// record overwrites.
TEST_F(EntriesFileTest, EnumerationHandsOnRecordsFromOneInOrderAndIgnoresTrailingBytes)
{
    const std::vector<std::string> recs = {entryRec(1, "A", "1", "X"), entryRec(2, "B", "2", "Y", "  1", 0),
                                           entryRec(3, "C", "3", "X")};
    openWith(headerRec(Name, Extra, From) + recs[0] + recs[1] + recs[2] + "partial");

    std::vector<std::pair<std::int32_t, std::string>> seen;
    entries.enumerateEntries([&](std::int32_t n) { seen.emplace_back(n, buffer()); });

    const std::vector<std::pair<std::int32_t, std::string>> expected = {{1, recs[0]}, {2, recs[1]}, {3, recs[2]}};
    EXPECT_EQ(seen, expected);
}

TEST_F(EntriesFileTest, EnumerationOfAFileWithTheHeaderOnlyHandsOnNothing)
{
    openWith(headerRec(Name, Extra, From) + "partial");
    int calls = 0;
    entries.enumerateEntries([&](std::int32_t) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(EntriesFileTest, ReadingByNumberFillsTheWholeBuffer)
{
    const std::string header = headerRec(Name, Extra, From);
    const std::string r1 = RecordBytes(Rec, 'z').raw(0, entryRec(1, "A", "1", "X").str().substr(0, 54));
    openWith(header + r1 + "part");

    entries.readRecord(1);
    EXPECT_EQ(buffer(), r1);
    EXPECT_EQ(entries.lastRecNo(), 1);
    entries.readHeader();
    EXPECT_EQ(buffer(), header);

    // Only 4 of the 76 bytes of record 2 exist, and a partial record counts as missing.
    EXPECT_EQ(codeOf([&] { entries.readRecord(2); }), io::ReadBeyondEnd);
    // The failed read has already overwritten the start of the buffer, so after such an error the
    // buffer no longer holds record 1 or the header intact.
    EXPECT_EQ(buffer().substr(0, 4), "part");
    EXPECT_EQ(codeOf([&] { entries.readRecord(7); }), io::ReadBeyondEnd);
}

// ---- failures ----

TEST_F(EntriesFileTest, CannotCreateInAFolderWithoutWriteBits)
{
    removeWriteBits(dir.path());

    EXPECT_EQ(codeOf([&] { entries.createIfMissing(); }), io::AccessDenied);
    EXPECT_FALSE(fileExists(path()));
    EXPECT_FALSE(entries.isOpen());
    // Opening does not create the file, so the failed creation shows up here as a missing file.
    EXPECT_EQ(codeOf([&] { entries.open(); }), io::FileNotFound);
}

TEST_F(EntriesFileTest, HeaderWriteFailingLeavesAnEmptyFileThatGetsItsHeaderWithTheFirstEntry)
{
    // The first write takes 10 bytes of the header and then reports a full disk.
    api.shortCall(Op::Write, 1, 10);
    EXPECT_EQ(codeOf([&] { entries.createIfMissing(); }), io::DiskFull);
    // The part of the header the disk took is cut off again.
    EXPECT_EQ(content(), "");

    // The next run finds the file, leaves it as it is, and writes the header before the entry.
    EntriesFile next(api, path(), race);
    next.createIfMissing();
    // The empty file counts as existing, so the header is still absent until the first append.
    EXPECT_EQ(content().size(), 0u);
    next.open();
    EXPECT_EQ(next.appendEntry(1, "A", "1", "C"), 1);
    EXPECT_EQ(content(), headerRec(Name, Extra, From) + entryRec(1, "A", "1", "C").str());
}

TEST_F(EntriesFileTest, ReadOnlyFileFailsToOpenAndStaysClosed)
{
    entries.createIfMissing();
    removeWriteBits(path());

    // The file can still be read, but open() asks for writing as well and does not fall back to
    // reading only.
    EXPECT_EQ(codeOf([&] { entries.open(); }), io::AccessDenied);
    EXPECT_FALSE(entries.isOpen());
    // The failed open left no handle, so the append is refused as not open instead of meeting the
    // access error again.
    EXPECT_EQ(codeOf([&] { entries.appendEntry(1, "A", "1", "C"); }), io::NotOpen);
    EXPECT_EQ(content(), headerRec(Name, Extra, From));
}

// The file on disk is complete and holds record 1, so the error can come only from the missing
// open(). Closing a file that is not open is an error too.
TEST_F(EntriesFileTest, EveryOperationOnAClosedFileFailsWithNotOpen)
{
    writeFile(path(), headerRec(Name, Extra, From) + entryRec(1, "A", "1", "C").str());
    const struct {
        const char* name;
        std::function<void()> op;
    } ops[] = {
        {"enumerate", [&] { entries.enumerateEntries([](std::int32_t) {}); }},
        {"read header", [&] { entries.readHeader(); }},
        {"read record", [&] { entries.readRecord(1); }},
        {"append", [&] { entries.appendEntry(1, "A", "1", "C"); }},
        {"set discipline", [&] { entries.setDiscipline(1, "  1"); }},
        {"withdraw", [&] { entries.withdraw(1); }},
        {"close", [&] { entries.close(); }},
    };
    for (const auto& o : ops) {
        SCOPED_TRACE(o.name);
        EXPECT_EQ(codeOf(o.op), io::NotOpen);
    }
    EXPECT_EQ(api.calls(Op::Write), 0);
    EXPECT_EQ(content(), headerRec(Name, Extra, From) + entryRec(1, "A", "1", "C").str());
}

TEST_F(EntriesFileTest, ReadModifyWriteFailingAtTheWriteLeavesTheFileButTheBufferHoldsTheRecord)
{
    const struct {
        const char* name;
        std::function<void(EntriesFile&)> op;
        // For the discipline this covers the length byte and three characters, 49-52; for the
        // withdrawal, just byte 53.
        std::size_t fieldOffset, fieldSize;  // the bytes the operation sets
    } ops[] = {
        {"set discipline", [](EntriesFile& e) { e.setDiscipline(2, " 9"); }, 49, 4},
        {"withdraw", [](EntriesFile& e) { e.withdraw(2); }, 53, 1},
    };
    const std::string before = headerRec(Name, Extra, From) + entryRec(1, "A", "1", "C").str() +
                               RecordBytes(Rec, 'k').raw(0, entryRec(2, "B", "2", "C", "  3").str().substr(0, 54)).str();
    for (const auto& o : ops) {
        SCOPED_TRACE(o.name);
        openWith(before);
        // Puts a different record in the buffer first, so that finding record 2 there afterwards
        // proves the operation read it.
        entries.readRecord(1);
        // The code given here must reach the caller unchanged.
        api.failCall(Op::Write, 1, 1117);

        EXPECT_EQ(codeOf([&] { o.op(entries); }), 1117);
        EXPECT_EQ(content(), before);
        std::string held = buffer();
        std::string read = before.substr(2 * Rec, Rec);
        // The changed field is taken out of both sides, so the test leaves open whether the buffer
        // holds its old or new value after the failed write.
        held.erase(o.fieldOffset, o.fieldSize);
        read.erase(o.fieldOffset, o.fieldSize);
        EXPECT_EQ(held, read);
        // The same object is opened again for the next operation, so it has to be closed first.
        entries.close();
    }
}

// The read comes before the write and fails, so changing a missing record cannot lengthen the
// file. Record 2 would start right at its end, record 5 far beyond it.
TEST_F(EntriesFileTest, ReadModifyWriteOfAMissingRecordWritesNothing)
{
    const std::string before = headerRec(Name, Extra, From) + entryRec(1, "A", "1", "C").str();
    openWith(before);

    EXPECT_EQ(codeOf([&] { entries.setDiscipline(2, "  1"); }), io::ReadBeyondEnd);
    EXPECT_EQ(codeOf([&] { entries.withdraw(5); }), io::ReadBeyondEnd);
    EXPECT_EQ(api.calls(Op::Write), 0);
    EXPECT_EQ(content(), before);
}

TEST_F(EntriesFileTest, AppendFailingAtTheWriteLeavesNoPartOfItsRecord)
{
    const std::string header = headerRec(Name, Extra, From);
    openWith(header);

    api.shortCall(Op::Write, 1, 10);
    EXPECT_EQ(codeOf([&] { entries.appendEntry(1, "Lost", "1", "C"); }), io::DiskFull);
    // The file ends at its last whole record, as if the append had not begun; nothing is synced.
    EXPECT_EQ(content(), header);
    EXPECT_EQ(api.calls(Op::Sync), 0);

    // The failed append used up no number, so this entry becomes record 1. Its texts are as long
    // as the lost ones and cover them, so the record matches a plain one whatever the failed
    // append left in the buffer.
    EXPECT_EQ(entries.appendEntry(2, "Kept", "2", "C"), 1);
    EXPECT_EQ(content(), header + entryRec(2, "Kept", "2", "C").str());
}

TEST_F(EntriesFileTest, AppendFailingToGetTheSizeWritesNothing)
{
    const std::string header = headerRec(Name, Extra, From);
    openWith(header);

    // The append works out its record number from the file size, so without the size it has no
    // position to write to and must stop there.
    api.failCall(Op::Size, 1, 1117);
    EXPECT_EQ(codeOf([&] { entries.appendEntry(1, "A", "1", "C"); }), 1117);
    EXPECT_EQ(api.calls(Op::Write), 0);
    EXPECT_EQ(content(), header);
}

} // namespace
} // namespace torvena
