/*
 * Reads and writes whole files in binary mode, so no line end is translated, and turns failures of
 * the streams into exceptions through fail(). The two checks for presence look at the name itself
 * and do not follow a symbolic link.
 */
#include "support/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace torvena::test {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path)
{
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

} // namespace

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        fail("cannot create", path);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches a write that
    // fails only then.
    out.close();
    if (!out)
        fail("cannot write", path);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open", path);
    // Stream buffer iterators take the bytes raw; formatted reading would skip white space.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> readFileIfPresent(const std::string& path)
{
    std::error_code ec;
    // A link whose target is gone counts as present here, so readFile() then throws.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return std::nullopt;
    return readFile(path);
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

void removeWriteBits(const std::string& path)
{
    // On Windows this makes a file read-only (its attribute); a folder keeps its rights there.
    namespace fs = std::filesystem;
    std::error_code ec;
    // The `remove` option clears only the bits named: mode 0644 becomes 0444.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
    if (ec)
        fail("cannot take the write bits of", path);
}

} // namespace torvena::test
