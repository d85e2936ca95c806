/*
 * Each operation that can be made to fail takes the same path: nextFault() counts the call and
 * picks the fault due, the real file API does the work unless that fault stands in for it, and
 * record() logs the outcome with the code the caller gets. The armed faults wait in faults_, in
 * the order they were armed, until calls of their operation have counted them down. Short reads
 * and writes and a failing close still reach the real API, while exists() and namesIn() never ask
 * for a fault.
 */
#include "support/faulty_file_api.h"

#include <algorithm>
#include <stdexcept>

namespace torvena::test {

void FaultyFileApi::failCall(Op op, int nth, int code)
{
    // nextFault() counts down before it compares with 0, so a fault armed with 0 or less would
    // never fire.
    if (nth < 1 || op == Op::Exists)
        throw std::invalid_argument("FaultyFileApi::failCall: no such call can fail");
    faults_.push_back({op, nth, code, false, 0});
}

void FaultyFileApi::shortCall(Op op, int nth, std::size_t bytes, int code)
{
    if (nth < 1 || (op != Op::Read && op != Op::Write))
        throw std::invalid_argument("FaultyFileApi::shortCall: only reads and writes can be short");
    faults_.push_back({op, nth, code, true, bytes});
}

std::vector<FaultyFileApi::Call> FaultyFileApi::of(Op op) const
{
    std::vector<Call> out;
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(out), [op](const Call& c) { return c.op == op; });
    return out;
}

// Armed faults stay armed and keep their countdown; only the log and the counters start again.
void FaultyFileApi::resetLog()
{
    counts_.fill(0);
    log_.clear();
    listings_ = 0;
    fileChecks_ = 0;
}

// A fault armed for the 2nd write goes from 2 to 1 at the first write, which passes, and to 0 at
// the next, where it fires and is erased. The loop runs on after a hit because every other fault
// of this operation must count this call too: with faults armed for calls 1 and 3, the first call
// also takes the second fault from 3 to 2.
bool FaultyFileApi::nextFault(Op op, Fault& fired)
{
    ++counts_[index(op)];
    bool found = false;
    for (auto it = faults_.begin(); it != faults_.end();) {
        if (it->op == op && --it->remaining == 0) {
            if (!found) {
                fired = *it;
                found = true;
            }
            it = faults_.erase(it);
        } else {
            ++it;
        }
    }
    return found;
}

// The reference points into log_, so the next recorded call may invalidate it.
FaultyFileApi::Call& FaultyFileApi::record(Call call)
{
    log_.push_back(std::move(call));
    return log_.back();
}

int FaultyFileApi::openReadWrite(const std::string& path, Handle& out, Links links)
{
    Fault f{};
    // An injected failure never reaches the real API, so no file is opened and the caller gets
    // NoHandle.
    const int rc = nextFault(Op::Open, f) ? (out = NoHandle, f.code) : real_->openReadWrite(path, out, links);
    record({Op::Open, path, 0, 0, 0, rc});
    return rc;
}

int FaultyFileApi::create(const std::string& path, Handle& out, Links links, Existing existing)
{
    Fault f{};
    const int rc = nextFault(Op::Create, f) ? (out = NoHandle, f.code) : real_->create(path, out, links, existing);
    record({Op::Create, path, 0, 0, 0, rc});
    return rc;
}

int FaultyFileApi::tryLock(Handle h)
{
    Fault f{};
    const int rc = nextFault(Op::Lock, f) ? f.code : real_->tryLock(h);
    record({Op::Lock, {}, 0, 0, 0, rc});
    return rc;
}

int FaultyFileApi::unlock(Handle h)
{
    Fault f{};
    // When the fault fires, the real lock is not released.
    const int rc = nextFault(Op::Unlock, f) ? f.code : real_->unlock(h);
    record({Op::Unlock, {}, 0, 0, 0, rc});
    return rc;
}

int FaultyFileApi::sync(Handle h)
{
    Fault f{};
    const int rc = nextFault(Op::Sync, f) ? f.code : real_->sync(h);
    record({Op::Sync, {}, 0, 0, 0, rc});
    return rc;
}

int FaultyFileApi::cutTo(Handle h, std::uint64_t size)
{
    Fault f{};
    const int rc = nextFault(Op::Cut, f) ? f.code : real_->cutTo(h, size);
    record({Op::Cut, {}, size, 0, 0, rc});
    return rc;
}

int FaultyFileApi::readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done)
{
    Fault f{};
    int rc = 0;
    // Set before the fault is looked up, so a read that fails outright reports 0 bytes.
    done = 0;
    if (!nextFault(Op::Read, f)) {
        rc = real_->readAt(h, offset, buf, size, done);
    } else if (f.shortens) {
        // With 100 bytes asked for and a fault of 10 bytes, 10 are read. An error of the real read
        // goes before the fault's code.
        const int realRc = real_->readAt(h, offset, buf, std::min(size, f.bytes), done);
        rc = realRc ? realRc : f.code;
    } else {
        rc = f.code;
    }
    record({Op::Read, {}, offset, size, done, rc});
    return rc;
}

int FaultyFileApi::writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done)
{
    Fault f{};
    int rc = 0;
    done = 0;
    if (!nextFault(Op::Write, f)) {
        rc = real_->writeAt(h, offset, buf, size, done);
    } else if (f.shortens) {
        const int realRc = real_->writeAt(h, offset, buf, std::min(size, f.bytes), done);
        rc = realRc ? realRc : f.code;
    } else {
        rc = f.code;
    }
    record({Op::Write, {}, offset, size, done, rc});
    return rc;
}

int FaultyFileApi::sizeOf(Handle h, std::uint64_t& size)
{
    Fault f{};
    // A fault leaves `size` as the caller had it.
    const int rc = nextFault(Op::Size, f) ? f.code : real_->sizeOf(h, size);
    record({Op::Size, {}, 0, 0, 0, rc});
    return rc;
}

int FaultyFileApi::close(Handle h)
{
    // A failed close still releases the handle, as closing does on the real system; otherwise
    // every injected close failure would leak a descriptor.
    Fault f{};
    const bool fails = nextFault(Op::Close, f);
    const int realRc = real_->close(h);
    const int rc = fails ? f.code : realRc;
    record({Op::Close, {}, 0, 0, 0, rc});
    return rc;
}

bool FaultyFileApi::exists(const std::string& path)
{
    // Counted here by hand because exists() bypasses nextFault(); failCall() refuses to arm a
    // fault for it.
    ++counts_[index(Op::Exists)];
    const bool yes = real_->exists(path);
    record({Op::Exists, path, 0, 0, 0, yes ? 1 : 0});
    return yes;
}

int FaultyFileApi::namesIn(const std::string& folder, std::vector<std::string>& out)
{
    ++listings_;
    return real_->namesIn(folder, out);
}

} // namespace torvena::test
