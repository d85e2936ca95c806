// The entries file's lock where the system has no table of waiting lock requests to look at
// (Windows; on Linux entries_sharing_test watches /proc/locks): a change waits while another handle
// holds the lock, and an append then takes the number after the record the other one appended.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "data/entries_file.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

TEST(EntriesFileLock, AChangeWaitsWhileAnotherHandleHoldsTheLock)
{
    test::TempFolder folder;
    const std::string path = folder.file(EntriesFileName);
    TRaceHeaderRec race{};
    EntriesFile entries(posixFileApi(), path, race);
    entries.createIfMissing();
    entries.open();
    ASSERT_EQ(entries.appendEntry(1, "First", "2010", "A"), 1);

    FileApi& api = posixFileApi();
    FileApi::Handle other = FileApi::NoHandle;
    ASSERT_EQ(api.openReadWrite(path, other, FileApi::Links::Refuse), 0);
    ASSERT_EQ(api.lock(other), 0);

    std::atomic<bool> done{false};
    std::int32_t got = -1;
    std::thread mine([&] {
        got = entries.appendEntry(3, "Mine", "2011", "A");
        done = true;
    });
    // However long the other handle holds the lock, the append does not get past it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done) << "the append did not wait for the lock";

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

} // namespace
} // namespace torvena
