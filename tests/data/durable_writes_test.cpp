// Every change of the entries file, and the listing, is on the disk itself before the operation
// returns: the sync comes after the change's last write, still under the lock, and a failing sync
// is reported like a failing write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/entries_file.h"
#include "data/text_file.h"
#include "support/faulty_file_api.h"
#include "support/file_bytes.h"
#include "support/record_bytes.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using test::FaultyFileApi;
using Op = FaultyFileApi::Op;

// The calls of the log from the last write on.
std::vector<Op> fromTheLastWrite(const FaultyFileApi& api)
{
    std::vector<Op> ops;
    for (const FaultyFileApi::Call& c : api.log()) {
        if (c.op == Op::Write)
            ops.clear();
        ops.push_back(c.op);
    }
    return ops;
}

struct Change {
    const char* name;
    bool newFile; // the change starts from no file at all
    std::function<void(EntriesFile&)> run;
    std::vector<Op> after; // the calls from the change's last write to its end
};

const Change Changes[] = {
    {"create", true, [](EntriesFile& e) { e.createIfMissing(); }, {Op::Write, Op::Sync, Op::Unlock, Op::Close}},
    {"append", false, [](EntriesFile& e) { e.appendEntry(7, "Nový Ján", "2012", "ZIL"); },
     {Op::Write, Op::Sync, Op::Unlock}},
    {"append with the header", false,
     [](EntriesFile& e) {
         e.appendEntry(7, "Nový Ján", "2012", "ZIL");
     },
     {Op::Write, Op::Sync, Op::Unlock}},
    {"set discipline", false, [](EntriesFile& e) { e.setDiscipline(1, " LJ"); }, {Op::Write, Op::Sync, Op::Unlock}},
    {"withdraw", false, [](EntriesFile& e) { e.withdraw(1); }, {Op::Write, Op::Sync, Op::Unlock}},
};

class DurableChange : public ::testing::TestWithParam<Change> {
protected:
    void SetUp() override
    {
        if (GetParam().newFile)
            return;
        const bool withoutHeader = std::string(GetParam().name) == "append with the header";
        test::writeFile(path, withoutHeader ? std::string()
                                            : std::string(76, '\0') +
                                                  test::entryRecordBytes({11, "Novak", "2010", "ZIL       ", "", 1}).str());
        entries.open();
    }

    test::TempFolder folder;
    std::string path = folder.file(EntriesFileName);
    FaultyFileApi api;
    TRaceHeaderRec race{};
    EntriesFile entries{api, path, race};
};

TEST_P(DurableChange, IsSyncedAfterItsLastWriteBeforeTheLockIsGivenBack)
{
    api.resetLog();
    GetParam().run(entries);
    EXPECT_EQ(fromTheLastWrite(api), GetParam().after);
    EXPECT_EQ(api.calls(Op::Sync), 1);
}

TEST_P(DurableChange, AFailingSyncIsReportedWithTheSystemsCode)
{
    api.failCall(Op::Sync, 1, 1117);
    try {
        GetParam().run(entries);
        FAIL() << "a change that may not be on the disk was reported as done";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), 1117);
    }
    // The lock is given back all the same.
    ASSERT_FALSE(api.log().empty());
    EXPECT_EQ(api.of(Op::Unlock).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EntriesFile, DurableChange, ::testing::ValuesIn(Changes), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    return name;
});

TEST(DurableListing, IsSyncedAfterItsLastWriteBeforeItIsClosed)
{
    test::TempFolder folder;
    FaultyFileApi api;
    TextFile out(api, 16);
    out.create(folder.file("torvena.rtf"));
    out.writeLine("a line longer than a chunk");
    out.writeLine("the last one");
    api.resetLog();
    out.close();
    EXPECT_EQ(fromTheLastWrite(api), (std::vector<Op>{Op::Write, Op::Sync, Op::Close}));
}

TEST(DurableListing, AFailingSyncFailsTheListingAndReleasesTheHandle)
{
    test::TempFolder folder;
    FaultyFileApi api;
    TextFile out(api);
    out.create(folder.file("torvena.rtf"));
    out.writeLine("line");
    api.failCall(Op::Sync, 1, 1117);
    try {
        out.close();
        FAIL() << "a listing that may not be on the disk was reported as written";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), 1117);
    }
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(api.calls(Op::Close), 1);
}

} // namespace
} // namespace torvena
