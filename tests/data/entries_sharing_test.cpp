// Two programs on one entries file, as when two windows are open on one race folder for two
// clubs: neither loses an entry of the other, however their changes interleave.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/entries_file.h"
#include "data/errors.h"
#include "data/lock_wait.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using test::readFile;
using test::TempFolder;

constexpr std::size_t Rec = 76;

struct Written {
    std::string name;
    std::string disc;
    int active = 1;
};

std::string nameOf(int writer, int round) { return "W" + std::to_string(writer) + " round " + std::to_string(round); }
std::string discOf(int round) { return std::to_string(100 + round % 900); }

// One program's work: makes the file if it is not there, then appends, sets disciplines and
// withdraws as fast as it can, and reports every record it wrote, one a line.
// The other writer holds the lock for one record's write and its way to the disk, which on a busy
// machine can take longer than the window waits. These writers wait as long as it takes: the test
// is about what two programs write, not about the limit of the wait.
class PatientWait final : public LockWait {
public:
    Clock::time_point now() override { return Clock::time_point{}; }
    void pause(std::chrono::milliseconds most) override { ::usleep(useconds_t(most.count()) * 1000); }
};

int work(const std::string& path, int writer, int rounds, int startSignal, const std::string& report)
{
    char go = 0;
    if (::read(startSignal, &go, 1) != 1)
        return 2;
    TRaceHeaderRec race{};
    race.RaceName.assign("Race");
    EntriesFile entries(systemFileApi(), path, race);
    PatientWait patient;
    entries.setLockWait(patient);
    std::map<std::int32_t, Written> mine;
    try {
        entries.createIfMissing();
        entries.open();
        std::vector<std::int32_t> order;
        for (int round = 0; round < rounds; ++round) {
            const std::string name = nameOf(writer, round);
            const std::int32_t recNo = entries.appendEntry(writer * 100000 + round, name, "2010", "CLUB" + std::to_string(writer));
            if (mine.count(recNo))
                return 3; // the same number twice
            mine[recNo] = {name, "", 1};
            order.push_back(recNo);
            entries.setDiscipline(recNo, discOf(round));
            mine[recNo].disc = discOf(round);
            if (round % 5 == 4) {
                const std::int32_t older = order[order.size() - 3];
                entries.withdraw(older);
                mine[older].active = 0;
            }
        }
        entries.close();
    } catch (const IoError&) {
        return 4;
    }
    std::ofstream out(report);
    for (const auto& [recNo, w] : mine)
        out << recNo << '\t' << w.name << '\t' << w.disc << '\t' << w.active << '\n';
    return out ? 0 : 5;
}

std::map<std::int32_t, Written> readReport(const std::string& report)
{
    std::map<std::int32_t, Written> written;
    std::istringstream in(readFile(report));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string recNo, name, disc, active;
        std::getline(fields, recNo, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, disc, '\t');
        std::getline(fields, active, '\t');
        written[std::stoi(recNo)] = {name, disc, std::stoi(active)};
    }
    return written;
}

std::string textAt(const std::string& bytes, std::size_t at)
{
    return bytes.substr(at + 1, std::size_t(static_cast<unsigned char>(bytes[at])));
}

TEST(SharedEntriesFile, TwoProgramsWritingAtOnceKeepEveryRecordTheyWrote)
{
    TempFolder folder;
    const std::string path = folder.file(EntriesFileName);
    constexpr int Rounds = 2000;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = ::fork();
        ASSERT_GE(children[writer], 0);
        if (children[writer] == 0) {
            ::close(start[1]);
            ::_exit(work(path, writer + 1, Rounds, start[0], folder.file("report" + std::to_string(writer + 1))));
        }
    }
    // Both start at once, and both find the file missing.
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "gg", 2), 2);
    ::close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    std::map<std::int32_t, Written> all = readReport(folder.file("report1"));
    const std::map<std::int32_t, Written> second = readReport(folder.file("report2"));
    ASSERT_EQ(all.size(), std::size_t(Rounds));
    ASSERT_EQ(second.size(), std::size_t(Rounds));
    for (const auto& [recNo, w] : second)
        EXPECT_TRUE(all.emplace(recNo, w).second) << "record " << recNo << " written by both";

    // Dense: one header, then exactly the records the two wrote, each with its own fields.
    const std::string bytes = readFile(path);
    ASSERT_EQ(bytes.size(), (1 + all.size()) * Rec);
    EXPECT_EQ(textAt(bytes, 1), "Race");
    for (const auto& [recNo, w] : all) {
        const std::size_t at = std::size_t(recNo) * Rec;
        ASSERT_GE(recNo, 1);
        EXPECT_EQ(textAt(bytes, at + 8).substr(0, w.name.size()), w.name) << "record " << recNo;
        EXPECT_EQ(textAt(bytes, at + 49), std::string(3 - w.disc.size(), ' ') + w.disc) << "record " << recNo;
        EXPECT_EQ(int(bytes[at + 53]), w.active) << "record " << recNo;
    }

    // A later start shows exactly the entries both left present.
    TRaceHeaderRec race{};
    EntriesFile again(systemFileApi(), path, race);
    again.open();
    std::set<std::string> shown, expected;
    again.enumerateEntries([&](std::int32_t) {
        if (again.EntryBuffer.entry.EntryActive != 0)
            shown.insert(std::string(again.EntryBuffer.entry.AthleteName.view()));
    });
    for (const auto& [recNo, w] : all)
        if (w.active)
            expected.insert(w.name);
    EXPECT_EQ(shown, expected);
}

// The file system as a program sees it that looked for the entries file a moment before another
// program made it: the file is not there yet when asked, and is there when created.
class LateLookFileApi final : public FileApi {
public:
    int openReadWrite(const std::string& path, Handle& out, Links links) override
    {
        return real().openReadWrite(path, out, links);
    }
    int create(const std::string& path, Handle& out, Links links, Existing existing) override
    {
        return real().create(path, out, links, existing);
    }
    int tryLock(Handle h) override { return real().tryLock(h); }
    int unlock(Handle h) override { return real().unlock(h); }
    int sync(Handle h) override { return real().sync(h); }
    int cutTo(Handle h, std::uint64_t size) override { return real().cutTo(h, size); }
    int readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done) override
    {
        return real().readAt(h, offset, buf, size, done);
    }
    int writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done) override
    {
        return real().writeAt(h, offset, buf, size, done);
    }
    int sizeOf(Handle h, std::uint64_t& size) override { return real().sizeOf(h, size); }
    int close(Handle h) override { return real().close(h); }
    bool exists(const std::string&) override { return false; }
    bool isFileAt(Handle h, const std::string& path) override { return real().isFileAt(h, path); }

private:
    static FileApi& real() { return systemFileApi(); }
};

TEST(SharedEntriesFile, AFileMadeByAnotherProgramAMomentAgoIsOpenedAsItIs)
{
    TempFolder folder;
    const std::string path = folder.file(EntriesFileName);
    const std::string theirs = std::string(Rec, 'H') + std::string(Rec, 'E');
    test::writeFile(path, theirs);
    LateLookFileApi api;
    TRaceHeaderRec race{};
    race.RaceName.assign("Mine");
    EntriesFile entries(api, path, race);
    entries.createIfMissing();
    EXPECT_EQ(readFile(path), theirs);
    entries.open();
    EXPECT_EQ(entries.appendEntry(7, "Next", "2010", "A"), 2);
}

} // namespace
} // namespace torvena
