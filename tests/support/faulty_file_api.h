#pragma once
// A FileApi that passes every call on to a real one (POSIX by default), logs it, and can be told
// to make chosen calls fail or transfer fewer bytes than asked. Faults are counted from the moment
// they are armed: "the 2nd write" is the second write after failCall() was called. Each armed
// fault fires once; several may be armed at the same time (when two aim at the same call, the one
// armed first wins and both are used up).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/file_api.h"

namespace torvena::test {

class FaultyFileApi final : public FileApi {
public:
    // Lock is the try for the lock (a held lock is "lock violation"); Cut cuts the file back to
    // `offset` bytes.
    enum class Op { Open, Create, Read, Write, Size, Close, Exists, Lock, Unlock, Sync, Cut };
    static constexpr std::size_t OpCount = 11;

    // One call as the layer above made it.
    struct Call {
        Op op;
        std::string path;          // Open, Create, Exists
        std::uint64_t offset = 0;  // Read, Write; Cut: the length cut to
        std::size_t size = 0;      // Read, Write: bytes asked for
        std::size_t done = 0;      // Read, Write: bytes transferred
        int result = 0;            // the code returned (Exists: 1 when the file exists)
    };

    explicit FaultyFileApi(FileApi& real = systemFileApi()) : real_(&real) {}

    // The `nth` call of `op` from now on (1 = the next one) does nothing and returns `code`; a
    // failing close still releases the handle. Exists cannot fail.
    void failCall(Op op, int nth, int code);
    // The `nth` read or write from now on transfers at most `bytes` bytes for real, then reports
    // `code` (0: the call itself says it succeeded).
    void shortCall(Op op, int nth, std::size_t bytes, int code = 0);
    // Drops every fault that has not fired yet.
    void clearFaults() { faults_.clear(); }

    // Calls of `op` since construction or the last resetLog().
    int calls(Op op) const { return counts_[index(op)]; }
    // Every call since construction or the last resetLog(), in order; `of(op)` only those of one op.
    const std::vector<Call>& log() const { return log_; }
    std::vector<Call> of(Op op) const;
    // Folder listings since construction or the last resetLog(). A listing is passed on as it is:
    // it cannot fail and is not in the log.
    int listings() const { return listings_; }
    // Checks that an open file is still the one at a name (isFileAt) since construction or the
    // last resetLog(). They are passed on as they are and are not in the log.
    int fileChecks() const { return fileChecks_; }
    void resetLog();

    int openReadWrite(const std::string& path, Handle& out, Links links) override;
    int create(const std::string& path, Handle& out, Links links, Existing existing) override;
    int tryLock(Handle h) override;
    int unlock(Handle h) override;
    int sync(Handle h) override;
    int cutTo(Handle h, std::uint64_t size) override;
    std::string fullPath(const std::string& path) override { return real_->fullPath(path); }
    int readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done) override;
    int writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done) override;
    int sizeOf(Handle h, std::uint64_t& size) override;
    int close(Handle h) override;
    bool exists(const std::string& path) override;
    int namesIn(const std::string& folder, std::vector<std::string>& out) override;
    // Passed on as they are: they cannot fail and are not in the log.
    bool isFileAt(Handle h, const std::string& path) override
    {
        ++fileChecks_;
        return real_->isFileAt(h, path);
    }
    NameHolds whatNameHolds(const std::string& path) override { return real_->whatNameHolds(path); }

private:
    struct Fault {
        Op op;
        int remaining;      // calls of op still to pass before this one fires
        int code;
        bool shortens;      // transfer `bytes` for real instead of nothing
        std::size_t bytes;
    };

    static std::size_t index(Op op) { return static_cast<std::size_t>(op); }
    // Counts the call and returns the fault it triggers, if any.
    bool nextFault(Op op, Fault& fired);
    Call& record(Call call);

    FileApi* real_;
    std::vector<Fault> faults_;
    std::array<int, OpCount> counts_{};
    std::vector<Call> log_;
    int listings_ = 0;
    int fileChecks_ = 0;
};

} // namespace torvena::test
