#include "support/temp_folder.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>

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
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
    if (fs::is_directory(st))
        for (const fs::directory_entry& e : fs::directory_iterator(p, ec))
            makeRemovable(e.path());
}

} // namespace

TempFolder::TempFolder()
{
    // A new folder of a name nobody else has, in the system's folder for temporary files.
    std::mt19937_64 random(std::random_device{}() ^ std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("torvena-test-" + std::to_string(random() % 1000000000000ULL));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, ec);
            path_ = candidate.generic_string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.string());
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
