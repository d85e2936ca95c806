#pragma once
// A FileApi that sits between the form and a FaultyFileApi and remembers, for every call, which
// of the race folder's files it was about (reads, writes, sizes and closes name no file of their
// own, only a handle). A fault test uses it to say where in a handler an injected fault struck:
// which file, which record, how far the handler had read that file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/faulty_file_api.h"

namespace torvena::test {

class TracedFiles final : public FileApi {
public:
    using Op = FaultyFileApi::Op;

    struct Call {
        Op op;
        std::string file; // the file's name without its folder
        std::uint64_t offset = 0;
        std::size_t size = 0;
        std::size_t done = 0;
        int result = 0;

        bool sameCallAs(const Call& o) const
        {
            return op == o.op && file == o.file && offset == o.offset && size == o.size;
        }
    };

    explicit TracedFiles(FileApi& next) : next_(&next) {}

    const std::vector<Call>& trace() const { return trace_; }
    void resetTrace() { trace_.clear(); }

    int openReadWrite(const std::string& path, Handle& out, Links links) override
    {
        const int rc = next_->openReadWrite(path, out, links);
        return opened(Op::Open, path, rc, out);
    }
    int create(const std::string& path, Handle& out, Links links, Existing existing) override
    {
        const int rc = next_->create(path, out, links, existing);
        return opened(Op::Create, path, rc, out);
    }
    int tryLock(Handle h) override
    {
        const int rc = next_->tryLock(h);
        trace_.push_back({Op::Lock, nameOf(h), 0, 0, 0, rc});
        return rc;
    }
    int unlock(Handle h) override
    {
        const int rc = next_->unlock(h);
        trace_.push_back({Op::Unlock, nameOf(h), 0, 0, 0, rc});
        return rc;
    }
    int sync(Handle h) override
    {
        const int rc = next_->sync(h);
        trace_.push_back({Op::Sync, nameOf(h), 0, 0, 0, rc});
        return rc;
    }
    int cutTo(Handle h, std::uint64_t size) override
    {
        const int rc = next_->cutTo(h, size);
        trace_.push_back({Op::Cut, nameOf(h), size, 0, 0, rc});
        return rc;
    }
    std::string fullPath(const std::string& path) override { return next_->fullPath(path); }
    int readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done) override
    {
        const int rc = next_->readAt(h, offset, buf, size, done);
        trace_.push_back({Op::Read, nameOf(h), offset, size, done, rc});
        return rc;
    }
    int writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done) override
    {
        const int rc = next_->writeAt(h, offset, buf, size, done);
        trace_.push_back({Op::Write, nameOf(h), offset, size, done, rc});
        return rc;
    }
    int sizeOf(Handle h, std::uint64_t& size) override
    {
        const int rc = next_->sizeOf(h, size);
        trace_.push_back({Op::Size, nameOf(h), 0, 0, 0, rc});
        return rc;
    }
    int close(Handle h) override
    {
        const int rc = next_->close(h);
        trace_.push_back({Op::Close, nameOf(h), 0, 0, 0, rc});
        names_.erase(h);
        return rc;
    }
    bool exists(const std::string& path) override
    {
        const bool yes = next_->exists(path);
        trace_.push_back({Op::Exists, baseName(path), 0, 0, 0, yes ? 1 : 0});
        return yes;
    }
    // Asking whether a file is still at its name, or what a name holds, changes nothing and is not
    // traced.
    bool isFileAt(Handle h, const std::string& path) override { return next_->isFileAt(h, path); }
    NameHolds whatNameHolds(const std::string& path) override { return next_->whatNameHolds(path); }
    // A listing is about a folder, not a file of it, and is not traced.
    int namesIn(const std::string& folder, std::vector<std::string>& out) override
    {
        return next_->namesIn(folder, out);
    }

    static std::string baseName(const std::string& path)
    {
        const auto slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

private:
    int opened(Op op, const std::string& path, int rc, Handle h)
    {
        if (rc == 0)
            names_[h] = baseName(path);
        trace_.push_back({op, baseName(path), 0, 0, 0, rc});
        return rc;
    }
    std::string nameOf(Handle h) const
    {
        const auto it = names_.find(h);
        return it == names_.end() ? std::string("?") : it->second;
    }

    FileApi* next_;
    std::map<Handle, std::string> names_;
    std::vector<Call> trace_;
};

} // namespace torvena::test
