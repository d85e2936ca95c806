// The entries file's lock: a change waits while another handle holds the lock, and an append then
// takes the number after the record the other one appended.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "data/entries_file.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#ifdef __linux__
#include <fstream>
#include <sys/stat.h>
#endif

namespace torvena {
namespace {

// Waits until the append in flight is waiting for the lock of the file at `path`; false when it
// did not come to wait. Linux shows waiting requests in its lock table (by the file's inode);
// where the system has no such table, the append gets the time it needs to reach the lock.
bool anAppendWaitsForTheLockOf(const std::string& path, const std::atomic<bool>& done)
{
#ifdef __linux__
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    for (int i = 0; i < 500; ++i) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("->") != std::string::npos && line.find("OFDLCK") != std::string::npos &&
                line.find(inode) != std::string::npos)
                return !done;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
#else
    (void)path;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return !done;
#endif
}

TEST(EntriesFileLock, AnAppendWaitsForAnotherHandlesLockAndTakesTheNextNumber)
{
    test::TempFolder folder;
    const std::string path = folder.file(EntriesFileName);
    TRaceHeaderRec race{};
    EntriesFile entries(systemFileApi(), path, race);
    entries.createIfMissing();
    entries.open();
    ASSERT_EQ(entries.appendEntry(1, "First", "2010", "A"), 1);

    // The other program holds the lock while it appends record 2.
    FileApi& api = systemFileApi();
    FileApi::Handle other = FileApi::NoHandle;
    ASSERT_EQ(api.openReadWrite(path, other, FileApi::Links::Refuse), 0);
    ASSERT_EQ(api.lock(other), 0);

    std::atomic<bool> done{false};
    std::int32_t got = -1;
    std::thread mine([&] {
        got = entries.appendEntry(3, "Mine", "2011", "A");
        done = true;
    });
    EXPECT_TRUE(anAppendWaitsForTheLockOf(path, done)) << "the append did not wait for the lock";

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
