#include "data/record_file.h"

#include "data/errors.h"

#include <algorithm>
#include <cstring>

namespace torvena {

namespace {
constexpr std::size_t ReadAheadBytes = 64 * 1024;
constexpr std::size_t FirstReadAhead = 8; // records
}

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

void RecordFile::lock()
{
    requireOpen();
    if (const int rc = api_->lock(handle_))
        throw IoError(rc);
}

void RecordFile::unlock()
{
    requireOpen();
    if (const int rc = api_->unlock(handle_))
        throw IoError(rc);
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

void RecordFile::write(const void* buf)
{
    requireOpen();
    forgetReadAhead();
    std::size_t done = 0;
    const int rc = api_->writeAt(handle_, std::uint64_t(position_) * recordSize_, buf, recordSize_, done);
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
