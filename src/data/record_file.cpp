#include "data/record_file.h"

#include "data/errors.h"

namespace torvena {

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

void RecordFile::open(const std::string& path)
{
    if (isOpen())
        close();
    FileApi::Handle h = FileApi::NoHandle;
    if (const int rc = api_->openReadWrite(path, h))
        throw IoError(rc);
    handle_ = h;
    position_ = 0;
}

void RecordFile::create(const std::string& path)
{
    if (isOpen())
        close();
    FileApi::Handle h = FileApi::NoHandle;
    if (const int rc = api_->create(path, h))
        throw IoError(rc);
    handle_ = h;
    position_ = 0;
}

void RecordFile::close()
{
    requireOpen();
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
    return std::int64_t(bytes / recordSize_);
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
    position_ = record;
}

void RecordFile::read(void* buf)
{
    requireOpen();
    std::size_t done = 0;
    if (const int rc = api_->readAt(handle_, std::uint64_t(position_) * recordSize_, buf, recordSize_, done))
        throw IoError(rc);
    if (done < recordSize_)
        throw IoError(io::ReadBeyondEnd);
    ++position_;
}

void RecordFile::write(const void* buf)
{
    requireOpen();
    std::size_t done = 0;
    const int rc = api_->writeAt(handle_, std::uint64_t(position_) * recordSize_, buf, recordSize_, done);
    if (done < recordSize_ && (rc == 0 || rc == io::DiskFull))
        throw IoError(io::DiskFull);
    if (rc)
        throw IoError(rc);
    ++position_;
}

} // namespace torvena
