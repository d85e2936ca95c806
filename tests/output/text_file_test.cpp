// The text file writer under the listing: CR LF lines, large writes, and what the file holds after
// each kind of failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "data/errors.h"
#include "data/text_file.h"
#include "output_fixtures.h"

namespace torvena::output_test {
namespace {

// GoogleTest constructs this anew for each test, so the calls counted in api belong to that test
// alone.
class TextFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Initialised from folder, which must therefore stay declared above it.
    std::string path = folder.file("out.txt");
    FaultyFileApi api;
};

TEST_F(TextFileTest, WritesEachLineAsGivenFollowedByCrLf)
{
    TextFile out(api);
    out.create(path);
    out.writeLine("Opis prihl\xE1\x9Aky");
    out.writeLine("");
    out.writeLine("  trailing  ");
    out.close();

    EXPECT_EQ(readFileIfPresent(path), "Opis prihl\xE1\x9Aky\r\n\r\n  trailing  \r\n");
    EXPECT_FALSE(out.isOpen());
}

TEST_F(TextFileTest, CreatingReplacesWhatAnExistingFileHeld)
{
    // The old content is much longer than the five bytes written next, so a create that overwrote
    // without truncating would leave a tail of "o" behind.
    writeFile(path, std::string(500, 'o'));
    TextFile out(api);
    out.create(path);
    out.writeLine("new");
    out.close();

    EXPECT_EQ(readFileIfPresent(path), "new\r\n");
}

TEST_F(TextFileTest, CreateFailsWithTheFileLayersCode)
{
    struct Case {
        const char* what;
        bool readOnlyFile;
        std::string path;
        int code;
    };
    const std::string old = "previous content\r\n";
    writeFile(folder.file("locked.txt"), old);
    // The content has to be written first, as the file takes no more writes once its write bits
    // are gone.
    makeReadOnly(folder.file("locked.txt"));
    const Case cases[] = {
        {"a file without write bits", true, folder.file("locked.txt"), io::AccessDenied},
        {"a folder that does not exist", false, folder.file("missing/out.txt"), io::FileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextFile out(api);
        try {
            out.create(c.path);
            ADD_FAILURE() << "create succeeded";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), c.code);
        }
        EXPECT_FALSE(out.isOpen());
        // A refused create must leave no trace: the locked file still holds its old text, and the
        // missing path still has no file, which reads as nullopt.
        EXPECT_EQ(readFileIfPresent(c.path), c.readOnlyFile ? std::optional<std::string>(old) : std::nullopt);
    }
}

TEST_F(TextFileTest, LinesReachTheFileInChunksOfAtLeastTheChunkSize)
{
    // Thirty lines of 12 bytes make 360, so the check before close, at least 300 in the file,
    // allows the writer to hold back no more than 60 bytes.
    constexpr std::size_t chunk = 100;
    const std::string line(10, 'a'); // 12 bytes with its line end
    TextFile out(api, chunk);
    out.create(path);
    for (int i = 0; i < 30; ++i)
        out.writeLine(line);

    // Before close most of it is in the file already: the writer does not keep it all in memory.
    EXPECT_GE(readFileIfPresent(path)->size(), 3 * chunk);
    out.close();

    EXPECT_EQ(readFileIfPresent(path), [&] {
        std::string all;
        for (int i = 0; i < 30; ++i)
            all += line + "\r\n";
        return all;
    }());
    std::vector<std::size_t> writeSizes;
    for (const FaultyFileApi::Call& w : api.of(FaultyFileApi::Op::Write))
        writeSizes.push_back(w.size);
    ASSERT_FALSE(writeSizes.empty());
    // The last write is left out because close may flush a remainder smaller than a chunk. Writing
    // the bound as i + 1 avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < writeSizes.size(); ++i)
        EXPECT_GE(writeSizes[i], chunk) << "write " << i;
    // The 60 is two bytes of line end for each of the 30 lines. The start value is a std::size_t
    // because accumulate sums in the type of that value.
    EXPECT_EQ(std::accumulate(writeSizes.begin(), writeSizes.end(), std::size_t(0)), 30 * line.size() + 60);
}

// A line made in the writer's own room counts only as far as endLine() says, the room beyond
// its end not at all, mixed freely with lines handed over whole, across every chunk boundary.
TEST_F(TextFileTest, LinesMadeInPlaceReachTheFileAsLinesHandedOverDo)
{
    struct Line {
        std::string text;
        bool inPlace;
        std::size_t room; // asked for a line made in place, at least its size
    };
    // The rooms cover an exact fit (5 for "first"), an empty line with 40 bytes to spare, and 300
    // bytes for a single character, which is more than the small chunk sizes below.
    const std::vector<Line> lines = {
        {"first", true, 5},   {"", true, 40},         {"handed over", false, 0}, {"x", true, 300},
        {"", false, 0},       {"last made", true, 9}, {"tail", false, 0},
    };
    std::string expected;
    for (const Line& l : lines)
        expected += l.text + "\r\n";
    for (const std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(16), TextFile::DefaultChunkSize}) {
        SCOPED_TRACE(chunk);
        // A separate file layer for each chunk size keeps the write sizes summed below from
        // including earlier rounds.
        FaultyFileApi files;
        TextFile out(files, chunk);
        out.create(path);
        for (const Line& l : lines) {
            if (!l.inPlace) {
                out.writeLine(l.text);
                continue;
            }
            // The order is fixed: ask for room, fill it, then call endLine with the length that
            // counts. The pointer is not used after endLine.
            char* room = out.lineRoom(l.room);
            // The room beyond the line is scribbled over: none of it may reach the file.
            std::fill(room, room + l.room, '#');
            std::copy(l.text.begin(), l.text.end(), room);
            out.endLine(l.text.size());
        }
        out.close();
        EXPECT_EQ(readFileIfPresent(path), expected);
        std::size_t written = 0;
        for (const FaultyFileApi::Call& w : files.of(FaultyFileApi::Op::Write))
            written += w.size;
        // The seven lines come to 44 bytes with their line ends. Comparing the sum of the writes
        // as well as the content shows that no byte was sent twice.
        EXPECT_EQ(written, expected.size());
    }
}

TEST_F(TextFileTest, AFailedWriteLeavesWhatTheSystemTookAndReportsTheCause)
{
    struct Case {
        const char* what;
        std::size_t kept;
        int code;     // what the system reports
        int expected; // what the writer raises
    };
    // A short write counts as a failure even when the system reports code 0, and is then raised as
    // DiskFull; a code other than 0 is passed on unchanged.
    const Case cases[] = {
        {"short write without an error", 7, 0, io::DiskFull},
        {"short write reporting disk full", 7, io::DiskFull, io::DiskFull},
        {"nothing written, device error", 0, 1117, 1117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyFileApi faulty;
        // Makes the first write take only c.kept bytes and report c.code.
        faulty.shortCall(FaultyFileApi::Op::Write, 1, c.kept, c.code);
        TextFile out(faulty);
        out.create(path);
        // Both lines must be accepted here without an error, since the failure is expected from
        // close, which sends them on. An exception from writeLine would leave the test outside the
        // try block.
        out.writeLine("first line");
        out.writeLine("second line");
        try {
            out.close();
            ADD_FAILURE() << "close succeeded";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), c.expected);
        }
        EXPECT_FALSE(out.isOpen());
        EXPECT_EQ(faulty.calls(FaultyFileApi::Op::Close), 1) << "the handle is released";
        // With 7 bytes kept the file holds "first l". With 0 it exists but is empty, which differs
        // from a missing file.
        EXPECT_EQ(readFileIfPresent(path), std::string("first line\r\n").substr(0, c.kept));
    }
}

TEST_F(TextFileTest, AWriterThatGoesAwayOpenClosesHoldingItsLines)
{
    {
        // The inner block ends the writer's life without a close call, so the file is read only
        // after its destructor has run.
        TextFile out(api);
        out.create(path);
        out.writeLine("kept");
    }
    EXPECT_EQ(readFileIfPresent(path), "kept\r\n");
    EXPECT_EQ(api.calls(FaultyFileApi::Op::Close), 1);
}

TEST_F(TextFileTest, WritingOrClosingWithoutAnOpenFileFailsAsNotOpen)
{
    TextFile out(api);
    try {
        out.writeLine("x");
        ADD_FAILURE() << "writeLine succeeded";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), io::NotOpen);
    }
    // A complete open and close comes first, so the next close meets a writer that was open once,
    // unlike the writeLine above, which met one never opened.
    out.create(path);
    out.close();
    try {
        out.close();
        ADD_FAILURE() << "a second close succeeded";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), io::NotOpen);
    }
    // The one call is that of the valid close; the refused one must not reach the file layer with
    // a handle already released.
    EXPECT_EQ(api.calls(FaultyFileApi::Op::Close), 1);
}

} // namespace
} // namespace torvena::output_test
