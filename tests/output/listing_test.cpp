// The entries listing torvena.rtf: its text for small entries files, read back with the program's
// own RTF reader, the document's exact bytes, what it leaves behind after every kind of failure,
// and its size and speed for a large file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/entries_file.h"
#include "output/listing.h"
#include "output/listing_document.h"
#include "rtf_text.h"
#include "output_fixtures.h"

namespace torvena::output_test {
namespace {

// Lines end in CR LF; split keeps an empty last piece after the last line end.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// Entries with equal keys (one athlete of one club in several disciplines) follow each other in
// no fixed order. Within each such run of lines - a line with the athlete's name and the lines of
// 39 spaces after it - the discipline parts are put in byte order, so that two listings compare
// equal exactly when they differ at most in that order.
std::string withAthleteRunsInOneOrder(const std::string& listing)
{
    constexpr std::size_t athleteEnd = 39;
    const std::string blank(athleteEnd, ' ');
    std::vector<std::string> lines = splitLines(listing);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() < athleteEnd || lines[i].compare(0, 5, "     ") != 0 || lines[i][5] == ' ')
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].size() >= athleteEnd && lines[end].compare(0, athleteEnd, blank) == 0)
            ++end;
        std::vector<std::string> parts;
        for (std::size_t k = i; k < end; ++k)
            parts.push_back(lines[k].substr(athleteEnd));
        std::sort(parts.begin(), parts.end());
        const std::string athlete = lines[i].substr(0, athleteEnd);
        for (std::size_t k = i; k < end; ++k)
            lines[k] = (k == i ? athlete : blank) + parts[k - i];
        i = end - 1;
    }
    return joinLines(lines);
}

// The first `count` lines of a listing (or of the document: its opening, then one paragraph a
// line), each with its line end.
std::string firstLines(const std::string& listing, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t n = 0; n < count; ++n)
        at = listing.find("\r\n", at) + 2;
    return listing.substr(0, at);
}

const std::string RaceHeader = headerRecord("Jarn\xFD m\xEDting", "Trnava", "14.06.2027");

const std::string OpeningLines = "Jarn\xFD m\xEDting Trnava  14.06.2027\r\n"
                                 "\r\n"
                                 "Opis prihl\xE1\x9Aky\r\n";

const FakeValueList Disciplines{
    disciplineLine("1", "60 m", "mlad\x9A\xED \x9E" "iaci"),
    disciplineLine("2", "Skok do dia\xBEky", "dorastenci a dorastenky"),
    disciplineLine("12", "Vrh gu\xBEou", "mu\x9Ei"),
};

class ListingTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string entriesPath = folder.file("odd_torvena.dat");
    std::string listingPath = folder.file("torvena.rtf");
    TRaceHeaderRec race{};
    std::string entriesBefore;

    void writeEntries(const std::vector<EntryImage>& entries, const std::string& header = RaceHeader)
    {
        entriesBefore = entriesFileImage(header, entries);
        writeFile(entriesPath, entriesBefore);
    }

    std::unique_ptr<EntriesFile> openEntries(FileApi& api)
    {
        auto file = std::make_unique<EntriesFile>(api, entriesPath, race);
        file->open();
        return file;
    }

    bool list(FileApi& api, const IValueList& clubs, const IValueList& disciplines = Disciplines)
    {
        const std::unique_ptr<EntriesFile> entries = openEntries(api);
        return writeEntriesListing(api, folder.path(), *entries, clubs, disciplines);
    }

    // The file's bytes.
    std::string document() const { return readFileIfPresent(listingPath).value_or("<no listing file>"); }
    // The listing's text: each line of the document with CR LF after it.
    std::string listing() const
    {
        const RtfText text = readRtfText(document());
        EXPECT_EQ(text.codePage, 1250);
        return text.joined("\r\n");
    }
    void expectEntriesUnchanged() const { EXPECT_EQ(readFileIfPresent(entriesPath), entriesBefore) << "entries file"; }
};

TEST_F(ListingTest, ListsEveryActiveEntryByClubAthleteAndBornText)
{
    const FakeValueList clubs{
        clubLine("TT1", "AK Sl\xE1via Trnava"), clubLine("ZA", "M\xA3K \x8E" "ilina"),
        clubLine("NR", "\x8Aport Nitra"),       clubLine("PO", "Tatran Pre\x9Aov"),
        clubLine("TT2", "AK Sl\xE1via Trnava"),
    };
    writeEntries({
        {"PO        ", "Hudec Marek         ", "2008    ", "  1"},
        {"TT1       ", "Kov\xE1\xE8 J\xE1n           ", "2009    ", "  2"},
        {"TT2       ", "Bielik Ondrej       ", "2010    ", "  1"},
        {"TT1       ", "Adamec Peter        ", "2009    ", "  1", 0},       // deleted
        {"TT1       ", "Kov\xE1\xE8 J\xE1n           ", "2009    ", "  1"},
        {"ZA", "Zeman Ivan", "2007", "  1"},                                     // stored short
        {"TT1       ", "Zeman Ivan          ", "2007    ", ""},                  // no discipline
        {"XYZ       ", "Mak Peter           ", "2010    ", "  1", 2},            // club not listed
        {"NR        ", "\x8Atefan\xE8\xEDk Juraj     ", "2011    ", "  9"}, // unknown discipline
        {"XYZ       ", "Ma\xB3ysz Adam         ", "2010    ", "  2"},          // \xB3 has no sort code
        {"TT1       ", "Kov\xE1\xE8 J\xE1n           ", "2009    ", " 12"},
        {"PO        ", "Hudec Marek         ", "2006    ", " 12"},
    });
    writeFile(listingPath, std::string(10000, '#')); // the previous listing, longer than the new one

    ASSERT_TRUE(list(systemFileApi(), clubs));

    const std::string expected =
        "Jarn\xFD m\xEDting Trnava  14.06.2027\r\n"
        "\r\n"
        "Opis prihl\xE1\x9Aky\r\n"
        "\r\n"
        "-------------------------------------------------------------------------------\r\n"
        "AK Sl\xE1via Trnava                        \r\n"
        "     Bielik Ondrej          2010       60 m                  mlad\x9A\xED \x9E" "iaci      \r\n"
        "     Kov\xE1\xE8 J\xE1n              2009       60 m                  mlad\x9A\xED \x9E" "iaci      \r\n"
        "                                       Skok do dia\xBEky        dorastenci a doras\r\n"
        "                                       Vrh gu\xBEou             mu\x9Ei              \r\n"
        "     Zeman Ivan             2007       \r\n"
        "\r\n"
        "-------------------------------------------------------------------------------\r\n"
        "M K \x8E" "ilina                              \r\n"
        "     Zeman Ivan             2007       60 m                  mlad\x9A\xED \x9E" "iaci      \r\n"
        "\r\n"
        "-------------------------------------------------------------------------------\r\n"
        "\x8Aport Nitra                             \r\n"
        "     \x8Atefan\xE8\xEDk Juraj        2011       \r\n"
        "\r\n"
        "-------------------------------------------------------------------------------\r\n"
        "Tatran Pre\x9Aov                           \r\n"
        "     Hudec Marek            2006       Vrh gu\xBEou             mu\x9Ei              \r\n"
        "     Hudec Marek            2008       60 m                  mlad\x9A\xED \x9E" "iaci      \r\n"
        "\r\n"
        "-------------------------------------------------------------------------------\r\n"
        "XYZ                                     \r\n"
        "     Ma ysz Adam            2010       Skok do dia\xBEky        dorastenci a doras\r\n"
        "     Mak Peter              2010       60 m                  mlad\x9A\xED \x9E" "iaci      \r\n";
    EXPECT_EQ(withAthleteRunsInOneOrder(listing()), expected);
    expectEntriesUnchanged();
}

TEST_F(ListingTest, WithoutAnActiveEntryTheListingHasOnlyItsThreeOpeningLines)
{
    struct Case {
        const char* what;
        std::vector<EntryImage> entries;
    };
    const Case cases[] = {
        {"header record only", {}},
        {"deleted entries only",
         {{"TT1       ", "Kov\xE1\xE8 J\xE1n           ", "2009    ", "  1", 0},
          {"PO        ", "Hudec Marek         ", "2008    ", "", 0}}},
    };
    const FakeValueList clubs{clubLine("TT1", "AK Sl\xE1via Trnava"), clubLine("PO", "Tatran Pre\x9Aov")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEntries(c.entries);
        ASSERT_TRUE(list(systemFileApi(), clubs));
        EXPECT_EQ(listing(), OpeningLines);
        expectEntriesUnchanged();
    }
}

TEST_F(ListingTest, TheRaceLineShowsEachTextAtItsStoredLength)
{
    writeEntries({}, headerRecord(" Beh ", "", "1.5."));
    ASSERT_TRUE(list(systemFileApi(), FakeValueList{}));
    EXPECT_EQ(listing(), " Beh    1.5.\r\n\r\nOpis prihl\xE1\x9Aky\r\n");
}

// The whole file of a small listing, byte for byte: the opening that declares code page 1250, the
// font and the page, one paragraph a line with its special bytes written as RTF has them, and the
// closing brace.
TEST_F(ListingTest, TheDocumentIsRtfInCodePage1250WithOneParagraphALine)
{
    writeEntries({{"TT1       ", "Kov\xE1\xE8 J\xE1n           ", "2009    ", "  1"}},
                 headerRecord("Beh {\x8Eilina}", "\\ \x8Atadi\xF3n", "1.5."));
    ASSERT_TRUE(list(systemFileApi(), FakeValueList{clubLine("TT1", "AK Sl\xE1via Trnava")}));

    EXPECT_EQ(document(),
              "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset238\\fprq1 Courier New;}}"
              "\\paperw11906\\paperh16838\\margl851\\margr851\\margt1134\\margb1134\\pard\\plain\\f0\\fs20\r\n"
              "Beh \\{\\'8eilina\\} \\\\ \\'8atadi\\'f3n  1.5.\\par\r\n"
              "\\par\r\n"
              "Opis prihl\\'e1\\'9aky\\par\r\n"
              "\\par\r\n"
              "-------------------------------------------------------------------------------\\par\r\n"
              "AK Sl\\'e1via Trnava                        \\par\r\n"
              "     Kov\\'e1\\'e8 J\\'e1n              2009       60 m                  mlad\\'9a\\'ed "
              "\\'9eiaci      \\par\r\n"
              "}\r\n");
}

// Organiser texts reach the listing as they are stored; a control character among them would end
// the line early or start another in the word processor, so each shows as a space. Names come
// from the sort keys, in which such a character is a space already.
TEST_F(ListingTest, ControlCharactersFromTheOrganisersTextsShowAsSpaces)
{
    const FakeValueList disciplines{disciplineLine("1", "60\nm", std::string("mu\x0B\x9Ei\0\x1F", 7) + " dorast")};
    writeEntries({{"TT1       ", "Kov\xE1\xE8\rJ\xE1n           ", "20\r\n09  ", "  1"}},
                 headerRecord(std::string("Beh\r\nBcc:\0x", 11), "\x1B[2J", "\t1.5.\x7F"));
    ASSERT_TRUE(list(systemFileApi(), FakeValueList{clubLine("TT1", "AK\nSl\xE1via")}, disciplines));

    EXPECT_EQ(listing(), "Beh  Bcc: x  [2J   1.5.\x7F\r\n"
                         "\r\n"
                         "Opis prihl\xE1\x9Aky\r\n"
                         "\r\n"
                         "-------------------------------------------------------------------------------\r\n"
                         "AK Sl\xE1via                               \r\n"
                         "     Kov\xE1\xE8 J\xE1n              20  09     60 m                  mu \x9Ei   dorast    \r\n");
    // Nor does one reach the file: its only control characters are the line ends.
    const std::vector<std::string> fileLines = splitLines(document());
    for (const std::string& line : fileLines)
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }), 0)
            << line;
}

TEST_F(ListingTest, AListingFileWithoutWriteBitsStaysAsItWas)
{
    writeEntries({{"TT1       ", "Kov\xE1\xE8 J\xE1n           ", "2009    ", "  1"}});
    const std::string previous = OpeningLines + "\r\nthe previous listing\r\n";
    writeFile(listingPath, previous);
    makeReadOnly(listingPath);

    EXPECT_FALSE(list(systemFileApi(), FakeValueList{clubLine("TT1", "AK Sl\xE1via Trnava")}));

    EXPECT_EQ(document(), previous);
    expectEntriesUnchanged();
}

// Two clubs, three entries stored out of their listed order: the second pass reads the records in
// the order 3, 2, 1, and each has its own discipline, so a record read in file order shows.
class FailingListingTest : public ListingTest {
protected:
    const FakeValueList clubs{clubLine("A1", "Alfa"), clubLine("B1", "Beta")};

    void SetUp() override
    {
        writeEntries({
            {"B1        ", "Adam Eva            ", "2001    ", " 12"},
            {"A1        ", "Novak Jan           ", "2002    ", "  2"},
            {"A1        ", "Adam Eva            ", "2001    ", "  1"},
        });
        writeFile(listingPath, previousListing);
    }

    // The document of the complete listing, from a run without faults; the previous listing is
    // put back after it.
    std::string completeDocument()
    {
        EXPECT_TRUE(list(systemFileApi(), clubs));
        EXPECT_EQ(listing(), complete);
        const std::string full = document();
        writeFile(listingPath, previousListing);
        return full;
    }

    const std::string previousListing = "the previous listing\r\n";
    const std::string complete =
        "Jarn\xFD m\xEDting Trnava  14.06.2027\r\n"
        "\r\n"
        "Opis prihl\xE1\x9Aky\r\n"
        "\r\n"
        "-------------------------------------------------------------------------------\r\n"
        "Alfa                                    \r\n"
        "     Adam Eva               2001       60 m                  mlad\x9A\xED \x9E" "iaci      \r\n"
        "     Novak Jan              2002       Skok do dia\xBEky        dorastenci a doras\r\n"
        "\r\n"
        "-------------------------------------------------------------------------------\r\n"
        "Beta                                    \r\n"
        "     Adam Eva               2001       Vrh gu\xBEou             mu\x9Ei              \r\n";
};

TEST_F(FailingListingTest, CompletesWithoutFaults)
{
    ASSERT_TRUE(list(systemFileApi(), clubs));
    EXPECT_EQ(listing(), complete);
}

TEST_F(FailingListingTest, AFailureStopsTheListingWithTheFileHoldingWhatWasWrittenBefore)
{
    enum class Fault { Read, Write, ClubLookup, DisciplineLookup };
    struct Case {
        const char* what;
        Fault fault;
        int nth;
        std::size_t keptLines; // of the complete listing, after the document's opening
    };
    const Case cases[] = {
        {"reading the header record", Fault::Read, 1, 0},
        // In file order the first entry is read on its own and the ones after it in one block.
        {"reading the entries in file order", Fault::Read, 3, 3},
        // The listed entries' records are read again in one read: none of them arrives.
        {"reading the listed entries again", Fault::Read, 4, 3},
        {"looking up the first club", Fault::ClubLookup, 1, 3},
        {"looking up the second listed entry's discipline", Fault::DisciplineLookup, 2, 7},
    };
    const std::string full = completeDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyFileApi api;
        FakeValueList clubLookup = clubs, disciplineLookup = Disciplines;
        if (c.fault == Fault::Read)
            api.failCall(FaultyFileApi::Op::Read, c.nth, 1117);
        if (c.fault == Fault::ClubLookup)
            clubLookup.failLookup(c.nth);
        if (c.fault == Fault::DisciplineLookup)
            disciplineLookup.failLookup(c.nth);

        EXPECT_FALSE(list(api, clubLookup, disciplineLookup));

        EXPECT_EQ(document(), firstLines(full, 1 + c.keptLines));
        expectEntriesUnchanged();
    }
}

TEST_F(FailingListingTest, AFailedWriteOfTheListingLeavesWhatTheSystemTook)
{
    struct Case {
        const char* what;
        std::size_t kept;
        int code;
    };
    const Case cases[] = {
        {"nothing written, disk full", 0, 101},
        {"part of the opening written, then disk full", 40, 101},
        {"part of the lines written, then disk full", 400, 101},
    };
    const std::string full = completeDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyFileApi api;
        api.shortCall(FaultyFileApi::Op::Write, 1, c.kept, c.code);
        EXPECT_FALSE(list(api, clubs));
        EXPECT_EQ(document(), full.substr(0, c.kept));
        expectEntriesUnchanged();
    }
}

TEST_F(FailingListingTest, AnEntriesFileThatIsNotOpenLeavesTheDocumentsOpeningOnly)
{
    EntriesFile closed(systemFileApi(), entriesPath, race);
    EXPECT_FALSE(writeEntriesListing(systemFileApi(), folder.path(), closed, clubs, Disciplines));
    EXPECT_EQ(document(), std::string(ListingDocumentOpening) + "\r\n");
}

TEST_F(ListingTest, ListsAHundredThousandEntriesReadingEachRecordTwiceInLargeReads)
{
    constexpr int clubCount = 1000;
    constexpr int entryCount = 100000;
    FakeValueList clubs;
    for (int c = 0; c < clubCount; ++c)
        clubs.appendLine(clubLine("C" + std::to_string(c), "Klub " + std::to_string(100000 + c)));
    std::vector<EntryImage> entries;
    entries.reserve(entryCount);
    for (int i = 0; i < entryCount; ++i) {
        const int n = (i * 7919) % entryCount; // not in listed order
        entries.push_back({"C" + std::to_string(n % clubCount), "Pretek\xE1r " + std::to_string(n), "2000",
                           n % 3 == 0 ? "  1" : n % 3 == 1 ? "  2" : " 12"});
    }
    writeEntries(entries);

    FaultyFileApi api;
    const std::unique_ptr<EntriesFile> file = openEntries(api);
    ASSERT_TRUE(writeEntriesListing(api, folder.path(), *file, clubs, Disciplines));
    // More than 65,536 entries, and no pass that grows worse than linearly (its time is measured
    // by the benchmark, not here): the header, the scan, then every listed entry's record again,
    // all in large reads.
    std::size_t bytesRead = 0;
    for (const FaultyFileApi::Call& c : api.of(FaultyFileApi::Op::Read))
        bytesRead += c.done;
    const std::size_t fileBytes = std::size_t(entryCount + 1) * 76;
    EXPECT_GE(bytesRead, 2 * fileBytes - 76);
    EXPECT_LE(api.calls(FaultyFileApi::Op::Read), int(2 * fileBytes / 32768) + 2);
    const std::string text = listing();
    const std::vector<std::string> lines = splitLines(text);
    ASSERT_EQ(lines.size(), std::size_t(3 + 3 * clubCount + entryCount + 1));
    EXPECT_EQ(lines[5], "Klub 100000                             ");
    EXPECT_EQ(lines[6].substr(0, 39), "     Pretek\xE1r 0             2000       ");
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 39), "     Pretek\xE1r 99999         2000       ");
    // The document leaves in large writes, not line by line.
    EXPECT_LE(api.calls(FaultyFileApi::Op::Write), int(document().size() / 4096) + 1);
    // Each write first looks the file up by its name, which on Windows costs more than the write:
    // the megabytes of a large listing go out in a few writes of half a megabyte or more.
    EXPECT_LE(api.calls(FaultyFileApi::Op::Write), int(document().size() / (512 * 1024)) + 1);
}

} // namespace
} // namespace torvena::output_test
