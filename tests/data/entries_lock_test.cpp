// The entries file's lock: a change tries again while another handle holds the lock, an append
// then takes the number after the record the other one appended, and a lock that stays held for
// the whole wait ends the change with its own message, nothing written.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "data/entries_file.h"
#include "support/faulty_file_api.h"
#include "support/file_bytes.h"
#include "support/record_bytes.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using Op = test::FaultyFileApi::Op;
using std::chrono::milliseconds;

// A wait that sleeps for real and tells when a change first came to wait.
class NoticedWait final : public LockWait {
public:
    void pause(milliseconds most) override
    {
        waiting = true;
        std::this_thread::sleep_for(most);
    }
    std::atomic<bool> waiting{false};
};

TEST(EntriesFileLock, AnAppendWaitsForAnotherHandlesLockAndTakesTheNextNumber)
{
    test::TempFolder folder;
    const std::string path = folder.file(EntriesFileName);
    TRaceHeaderRec race{};
    EntriesFile entries(systemFileApi(), path, race);
    NoticedWait wait;
    entries.setLockWait(wait);
    entries.createIfMissing();
    entries.open();
    ASSERT_EQ(entries.appendEntry(1, "First", "2010", "A"), 1);

    // The other program holds the lock while it appends record 2.
    FileApi& api = systemFileApi();
    FileApi::Handle other = FileApi::NoHandle;
    ASSERT_EQ(api.openReadWrite(path, other, FileApi::Links::Refuse), 0);
    ASSERT_EQ(api.tryLock(other), 0);

    std::atomic<bool> done{false};
    std::int32_t got = -1;
    std::thread mine([&] {
        got = entries.appendEntry(3, "Mine", "2011", "A");
        done = true;
    });
    // The append comes to wait within its first try; a thread that was not even started after
    // seconds would be a broken machine.
    for (int i = 0; i < 2000 && !wait.waiting && !done; ++i)
        std::this_thread::sleep_for(milliseconds(1));
    EXPECT_TRUE(wait.waiting && !done) << "the append did not wait for the lock";

    std::string theirs(76, '\0');
    theirs[8] = 6;
    std::memcpy(&theirs[9], "Theirs", 6);
    std::size_t written = 0;
    EXPECT_EQ(api.writeAt(other, 2 * 76, theirs.data(), 76, written), 0);
    EXPECT_EQ(api.unlock(other), 0);
    mine.join();
    api.close(other);
    entries.close();

    EXPECT_EQ(got, 3);
    const std::string bytes = test::readFile(path);
    ASSERT_EQ(bytes.size(), 4u * 76);
    EXPECT_EQ(bytes.substr(2 * 76, 76), theirs);
    EXPECT_EQ(bytes.substr(3 * 76 + 9, 4), "Mine");
}

// Time that passes only when the change pauses, so the limit is reached without waiting for it.
class CountedWait final : public LockWait {
public:
    Clock::time_point now() override { return now_; }
    void pause(milliseconds most) override
    {
        pauses.push_back(most);
        now_ += most;
    }
    milliseconds waited() const { return std::chrono::duration_cast<milliseconds>(now_ - Clock::time_point{}); }
    std::vector<milliseconds> pauses;

private:
    Clock::time_point now_{};
};

struct LockedChange {
    const char* name;
    std::function<void(EntriesFile&)> change;
};

const LockedChange Changes[] = {
    {"append", [](EntriesFile& e) { e.appendEntry(7, "Nový Ján", "2012", "ZIL"); }},
    {"set discipline", [](EntriesFile& e) { e.setDiscipline(1, " LJ"); }},
    {"withdraw", [](EntriesFile& e) { e.withdraw(1); }},
};

class LockHeldByAnother : public ::testing::TestWithParam<LockedChange> {
protected:
    void SetUp() override
    {
        test::writeFile(path, std::string(76, '\0') +
                                  test::entryRecordBytes({11, "Novak Peter", "2010", "ZIL       ", "", 1}).str());
        entries.setLockWait(wait);
        entries.open();
    }
    // The next `tries` tries for the lock find it held.
    void holdFor(int tries)
    {
        for (int k = 1; k <= tries; ++k)
            api.failCall(Op::Lock, k, io::LockViolation);
    }

    test::TempFolder folder;
    std::string path = folder.file(EntriesFileName);
    test::FaultyFileApi api;
    TRaceHeaderRec race{};
    EntriesFile entries{api, path, race};
    CountedWait wait;
};

TEST_P(LockHeldByAnother, ThroughoutTheWaitEndsTheChangeWithItsMessageAndWritesNothing)
{
    const std::string before = test::readFile(path);
    holdFor(10000);
    api.resetLog();
    try {
        GetParam().change(entries);
        FAIL() << "the change went through a held lock";
    } catch (const EntriesFileHeld& e) {
        EXPECT_STREQ(e.what(), EntriesFileHeld::text());
        EXPECT_EQ(e.code(), io::LockViolation);
    }
    // It tried for the whole limit, and not much more: once more after the last pause.
    EXPECT_EQ(wait.waited(), EntriesLockWaitLimit);
    EXPECT_EQ(api.calls(Op::Lock), int(wait.pauses.size()) + 1);
    for (const milliseconds pause : wait.pauses)
        EXPECT_LE(pause, milliseconds(50));
    EXPECT_EQ(api.calls(Op::Write), 0);
    EXPECT_EQ(api.calls(Op::Read), 0);
    EXPECT_EQ(api.calls(Op::Unlock), 0);
    EXPECT_EQ(test::readFile(path), before);
}

TEST_P(LockHeldByAnother, ForAMomentOnlyDelaysTheChange)
{
    holdFor(3);
    api.resetLog();
    GetParam().change(entries);
    EXPECT_EQ(wait.pauses.size(), 3u);
    EXPECT_EQ(api.calls(Op::Lock), 4);
    EXPECT_EQ(api.calls(Op::Write), 1);
    EXPECT_EQ(api.calls(Op::Unlock), 1);
}

TEST_P(LockHeldByAnother, AFailingLockIsReportedAtOnce)
{
    // Not another program's lock but the lock failing: the change ends with the system's code.
    api.failCall(Op::Lock, 1, 6);
    api.resetLog();
    try {
        GetParam().change(entries);
        FAIL() << "the change went through a failed lock";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), 6);
    }
    EXPECT_TRUE(wait.pauses.empty());
    EXPECT_EQ(api.calls(Op::Write), 0);
}

INSTANTIATE_TEST_SUITE_P(EntriesFileLock, LockHeldByAnother, ::testing::ValuesIn(Changes),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

} // namespace
} // namespace torvena
