#include "support/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace torvena::test {

namespace fs = std::filesystem;

namespace {

// Gives the owner full rights again, folders first, so that their entries can be listed and
// removed even when the process has no privilege to ignore permission bits.
void makeRemovable(const fs::path& p)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || fs::is_symlink(st))
        return;
    if (fs::is_directory(st)) {
        ::chmod(p.c_str(), 0700);
        for (const fs::directory_entry& e : fs::directory_iterator(p, ec))
            makeRemovable(e.path());
    } else {
        ::chmod(p.c_str(), 0600);
    }
}

} // namespace

TempFolder::TempFolder()
{
    std::vector<char> name(std::begin("/tmp/torvena-test-XXXXXX"), std::end("/tmp/torvena-test-XXXXXX"));
    if (::mkdtemp(name.data()) == nullptr)
        throw std::runtime_error(std::string("mkdtemp failed: ") + std::strerror(errno));
    path_ = name.data();
}

TempFolder::~TempFolder()
{
    makeRemovable(path_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempFolder::file(std::string_view name) const
{
    std::string p = path_;
    p += '/';
    p += name;
    return p;
}

} // namespace torvena::test
