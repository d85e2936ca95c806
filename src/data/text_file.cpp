#include "data/text_file.h"

#include "data/errors.h"

#include <algorithm>
#include <cstring>

namespace torvena {

namespace {
// The gathered text's room holds a chunk and a line of up to this many bytes after it, so that it
// is made once, not again for a line longer than the first.
constexpr std::size_t LineRoomAhead = 4096;
} // namespace

TextFile::TextFile(FileApi& api, std::size_t chunkSize) : api_(&api), chunkSize_(chunkSize == 0 ? 1 : chunkSize)
{
}

TextFile::~TextFile()
{
    if (!isOpen())
        return;
    try {
        flush();
    } catch (...) {
    }
    api_->close(handle_);
}

void TextFile::requireOpen() const
{
    if (!isOpen())
        throw IoError(io::NotOpen);
}

void TextFile::create(const std::string& path)
{
    if (isOpen())
        close();
    FileApi::Handle h = FileApi::NoHandle;
    // The program's own output is never written through a symbolic link.
    if (const int rc = api_->create(path, h, FileApi::Links::Refuse, FileApi::Existing::Replace))
        throw IoError(rc);
    if (!api_->isFileAt(h, path)) {
        api_->close(h);
        throw FileReplacedError("file replaced: " + path);
    }
    handle_ = h;
    path_ = path;
    written_ = 0;
    pendingSize_ = 0;
}

void TextFile::writeLine(std::string_view line)
{
    char* room = lineRoom(line.size());
    if (!line.empty())
        std::memcpy(room, line.data(), line.size());
    endLine(line.size());
}

char* TextFile::lineRoom(std::size_t most)
{
    requireOpen();
    const std::size_t need = pendingSize_ + most + 2;
    if (pending_.size() < need)
        pending_.resize(std::max(need, chunkSize_ + LineRoomAhead));
    return pending_.data() + pendingSize_;
}

void TextFile::endLine(std::size_t size)
{
    char* end = pending_.data() + pendingSize_ + size;
    end[0] = '\r';
    end[1] = '\n';
    pendingSize_ += size + 2;
    if (pendingSize_ >= chunkSize_)
        flush();
}

void TextFile::flush()
{
    if (pendingSize_ == 0)
        return;
    if (!api_->isFileAt(handle_, path_)) {
        pendingSize_ = 0;
        throw FileReplacedError("file replaced: " + path_);
    }
    std::size_t done = 0;
    const int rc = api_->writeAt(handle_, written_, pending_.data(), pendingSize_, done);
    written_ += done;
    const bool complete = done >= pendingSize_;
    pendingSize_ = 0;
    if (!complete && (rc == 0 || rc == io::DiskFull))
        throw IoError(io::DiskFull);
    if (rc)
        throw IoError(rc);
}

void TextFile::close()
{
    requireOpen();
    const FileApi::Handle h = handle_;
    try {
        flush();
    } catch (...) {
        handle_ = FileApi::NoHandle;
        api_->close(h);
        throw;
    }
    // The listing is on the disk itself before it counts as written.
    if (const int rc = api_->sync(h)) {
        handle_ = FileApi::NoHandle;
        api_->close(h);
        throw IoError(rc);
    }
    handle_ = FileApi::NoHandle;
    if (const int rc = api_->close(h))
        throw IoError(rc);
}

} // namespace torvena
