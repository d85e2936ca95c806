#include "data/record_file.h"

#include "data/errors.h"

#include <algorithm>
#include <cstring>

namespace torvena {

namespace {
constexpr std::size_t ReadAheadBytes = 64 * 1024;
// How long a change waits before it asks for a lock held by another program again: short enough
// that a lock given back after a moment costs little, long enough that trying costs nothing.
constexpr std::chrono::milliseconds LockRetryPause{50};
constexpr std::size_t FirstReadAhead = 8; // records

// A gathering read takes in records that lie at most this far from the previous one it covers
// (reading past them costs less than another call), and reads at most GatherBytes at once.
constexpr std::size_t GatherGapBytes = 8 * 1024;
constexpr std::size_t GatherBytes = 256 * 1024;

// The indexes of `numbers` (none negative) in ascending order of their numbers: a radix sort by
// 11 bits at a time, as many rounds as the largest number needs.
std::vector<std::uint32_t> fileOrder(const std::vector<std::int64_t>& numbers)
{
    std::vector<std::uint32_t> order(numbers.size()), other(numbers.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = std::uint32_t(i);
    const std::int64_t largest = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
    constexpr unsigned Bits = 11;
    for (unsigned shift = 0; shift < 64 && (std::uint64_t(largest) >> shift) != 0; shift += Bits) {
        std::vector<std::size_t> starts((1u << Bits) + 1, 0);
        const auto digit = [&](std::uint32_t i) { return (std::uint64_t(numbers[i]) >> shift) & ((1u << Bits) - 1); };
        for (const std::uint32_t i : order)
            ++starts[digit(i) + 1];
        for (std::size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
        for (const std::uint32_t i : order)
            other[starts[digit(i)]++] = i;
        order.swap(other);
    }
    return order;
}
} // namespace

RecordFile::~RecordFile()
{
    if (isOpen())
        api_->close(handle_);
}

void RecordFile::requireOpen() const
{
    if (!isOpen())
        throw IoError(io::NotOpen);
}

void RecordFile::forgetReadAhead()
{
    blockBytes_ = 0;
    blockError_ = 0;
    sequential_ = false;
    aheadRecords_ = 0;
}

void RecordFile::open(const std::string& path)
{
    if (!openIfFound(path))
        throw IoError(io::FileNotFound);
}

void RecordFile::startAnew()
{
    forgetReadAhead();
    seenSize_ = -1;
    mostSeen_ = 0;
    if (isOpen())
        close();
}

bool RecordFile::openIfFound(const std::string& path)
{
    startAnew();
    FileApi::Handle h = FileApi::NoHandle;
    if (const int rc = api_->openReadWrite(path, h, links_)) {
        if (rc == io::FileNotFound)
            return false;
        throw IoError(rc);
    }
    handle_ = h;
    position_ = 0;
    return true;
}

bool RecordFile::create(const std::string& path, FileApi::Existing existing)
{
    startAnew();
    FileApi::Handle h = FileApi::NoHandle;
    if (const int rc = api_->create(path, h, links_, existing)) {
        if (rc == io::FileExists && existing == FileApi::Existing::Keep)
            return false;
        throw IoError(rc);
    }
    handle_ = h;
    position_ = 0;
    return true;
}

bool RecordFile::lockWithin(LockWait& wait, std::chrono::milliseconds limit)
{
    requireOpen();
    const LockWait::Clock::time_point until = wait.now() + limit;
    for (;;) {
        const int rc = api_->tryLock(handle_);
        if (rc == 0)
            return true;
        if (rc != io::LockViolation)
            throw IoError(rc);
        const LockWait::Clock::time_point now = wait.now();
        if (now >= until)
            return false;
        wait.pause(std::min(LockRetryPause, std::chrono::ceil<std::chrono::milliseconds>(until - now)));
    }
}

void RecordFile::sync()
{
    requireOpen();
    if (const int rc = api_->sync(handle_))
        throw IoError(rc);
}

void RecordFile::unlock()
{
    requireOpen();
    if (const int rc = api_->unlock(handle_))
        throw IoError(rc);
}

bool RecordFile::isFileAt(const std::string& path) const
{
    requireOpen();
    return api_->isFileAt(handle_, path);
}

void RecordFile::close()
{
    requireOpen();
    forgetReadAhead();
    const FileApi::Handle h = handle_;
    handle_ = FileApi::NoHandle;
    if (const int rc = api_->close(h))
        throw IoError(rc);
}

std::int64_t RecordFile::size()
{
    requireOpen();
    std::uint64_t bytes = 0;
    if (const int rc = api_->sizeOf(handle_, bytes))
        throw IoError(rc);
    seenSize_ = std::int64_t(bytes / recordSize_);
    mostSeen_ = std::max(mostSeen_, seenSize_);
    return seenSize_;
}

bool RecordFile::eof()
{
    requireOpen();
    if (seenSize_ >= 0 && position_ < seenSize_)
        return false;
    return position_ >= size();
}

std::int64_t RecordFile::position() const
{
    requireOpen();
    return position_;
}

void RecordFile::seek(std::int64_t record)
{
    requireOpen();
    if (record < 0)
        throw IoError(io::ReadBeyondEnd);
    // Going to a record by number ends a scan: the next read reads that record on its own, and the
    // next end-of-file test asks the file again, as another program may have changed its length.
    forgetReadAhead();
    seenSize_ = -1;
    position_ = record;
}

bool RecordFile::readFromBlock(void* buf)
{
    if (blockBytes_ == 0 || position_ < blockStart_)
        return false;
    const auto at = std::uint64_t(position_ - blockStart_) * recordSize_;
    if (at >= blockBytes_)
        return false;
    const std::size_t have = std::min<std::size_t>(recordSize_, blockBytes_ - std::size_t(at));
    std::memcpy(buf, block_.data() + at, have);
    if (have < recordSize_) {
        // The file ended, or failed, inside this record.
        const int rc = blockError_ ? blockError_ : io::ReadBeyondEnd;
        forgetReadAhead();
        throw IoError(rc);
    }
    return true;
}

void RecordFile::read(void* buf)
{
    requireOpen();
    if (!readFromBlock(buf)) {
        if (sequential_ && blockBytes_ > 0 && blockError_ != 0) {
            // The read that filled the block failed right after its last byte.
            const int rc = blockError_;
            forgetReadAhead();
            throw IoError(rc);
        }
        const std::uint64_t offset = std::uint64_t(position_) * recordSize_;
        if (!sequential_) {
            // A record on its own: read just that.
            std::size_t done = 0;
            if (const int rc = api_->readAt(handle_, offset, buf, recordSize_, done))
                throw IoError(rc);
            if (done < recordSize_)
                throw IoError(io::ReadBeyondEnd);
        } else {
            // Start small, so that reads by number that happen to meet cost little, and grow
            // while a scan goes on.
            const std::size_t most = std::max<std::size_t>(1, ReadAheadBytes / recordSize_);
            aheadRecords_ = std::min(most, aheadRecords_ == 0 ? FirstReadAhead : aheadRecords_ * 2);
            const std::size_t want = aheadRecords_ * recordSize_;
            block_.resize(want);
            std::size_t done = 0;
            const int rc = api_->readAt(handle_, offset, block_.data(), want, done);
            if (rc != 0 && done == 0) {
                forgetReadAhead();
                throw IoError(rc);
            }
            blockStart_ = position_;
            blockBytes_ = done;
            blockError_ = rc;
            if (!readFromBlock(buf)) {
                forgetReadAhead();
                throw IoError(io::ReadBeyondEnd);
            }
        }
    }
    ++position_;
    sequential_ = true;
}

GatheredRecords RecordFile::gather(const std::vector<std::int64_t>& numbers)
{
    requireOpen();
    if (std::any_of(numbers.begin(), numbers.end(), [](std::int64_t n) { return n < 0; }))
        throw IoError(io::ReadBeyondEnd);
    forgetReadAhead();
    GatheredRecords g;
    g.numbers_ = numbers;
    // Not cleared: a record is taken only as far as its bytes arrived.
    g.bytes_.reset(new char[numbers.size() * recordSize_]);
    const std::vector<std::uint32_t> order = fileOrder(numbers);
    const std::size_t gap = std::max<std::size_t>(1, GatherGapBytes / recordSize_);
    const std::size_t most = std::max<std::size_t>(1, GatherBytes / recordSize_);
    std::vector<char> block;
    for (std::size_t k = 0; k < order.size();) {
        // One read from the first record still missing to the last one near enough after it.
        const std::int64_t first = numbers[order[k]];
        std::size_t end = k + 1;
        while (end < order.size() && numbers[order[end]] - numbers[order[end - 1]] <= std::int64_t(gap) &&
               numbers[order[end]] - first < std::int64_t(most))
            ++end;
        const std::size_t want = std::size_t(numbers[order[end - 1]] - first + 1) * recordSize_;
        block.resize(want);
        const std::uint64_t offset = std::uint64_t(first) * recordSize_;
        std::size_t done = 0;
        const int rc = api_->readAt(handle_, offset, block.data(), want, done);
        done = std::min(done, want);
        for (std::size_t j = k; j < end; ++j) {
            const std::size_t at = std::size_t(numbers[order[j]] - first) * recordSize_;
            std::memcpy(g.bytes_.get() + std::size_t(order[j]) * recordSize_, block.data() + at,
                        at < done ? std::min(recordSize_, done - at) : 0);
        }
        if (rc != 0 || done < want) {
            // Records that came whole in a read that ended short were read; with an error
            // reported, none of this read's records were.
            g.failedFrom_ = rc != 0 ? first : first + std::int64_t(done / recordSize_);
            g.failCode_ = rc != 0 ? rc : io::ReadBeyondEnd;
            g.arrivedUpTo_ = offset + done;
            break;
        }
        k = end;
    }
    return g;
}

void RecordFile::take(const GatheredRecords& g, std::size_t i, void* buf)
{
    requireOpen();
    const std::int64_t number = g.numbers_.at(i);
    forgetReadAhead();
    seenSize_ = -1;
    position_ = number;
    if (number >= g.failedFrom_) {
        const std::uint64_t offset = std::uint64_t(number) * recordSize_;
        if (g.arrivedUpTo_ > offset)
            std::memcpy(buf, g.bytes_.get() + i * recordSize_,
                        std::size_t(std::min<std::uint64_t>(recordSize_, g.arrivedUpTo_ - offset)));
        throw IoError(g.failCode_);
    }
    std::memcpy(buf, g.bytes_.get() + i * recordSize_, recordSize_);
    ++position_;
}

void RecordFile::cutTornRecord()
{
    // A record that was whole before keeps its length: part of it is new, the rest as it was, and
    // nothing after it is touched. A record at the end that the disk took only in part would stay
    // behind as a torn tail that a reader (or the organiser) might take for a record; it goes.
    // Should asking for the size or the cut fail as well, the disk's failure is still the one
    // reported, and the next append writes over the tail.
    std::uint64_t bytes = 0;
    if (api_->sizeOf(handle_, bytes) != 0)
        return;
    const std::uint64_t whole = bytes / recordSize_;
    if (whole <= std::uint64_t(position_) && bytes % recordSize_ != 0)
        api_->cutTo(handle_, whole * recordSize_);
    seenSize_ = -1;
}

void RecordFile::write(const void* buf)
{
    requireOpen();
    forgetReadAhead();
    std::size_t done = 0;
    const int rc = api_->writeAt(handle_, std::uint64_t(position_) * recordSize_, buf, recordSize_, done);
    if (done > 0 && done < recordSize_)
        cutTornRecord();
    if (done < recordSize_ && (rc == 0 || rc == io::DiskFull))
        throw IoError(io::DiskFull);
    if (rc)
        throw IoError(rc);
    ++position_;
    if (seenSize_ >= 0 && position_ > seenSize_)
        seenSize_ = position_;
    mostSeen_ = std::max(mostSeen_, position_);
}

} // namespace torvena
