/*
 * Passes both standard streams through one loop of unbuffered write calls, so no output waits for
 * a flush.
 */
#include "console.h"

#include <cerrno>
#include <unistd.h>

namespace torvena {

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A write may take only part: 4096 of 10000 bytes leaves 5904 for the next round.
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

} // namespace

std::vector<std::string> commandArguments(int argc, char** argv)
{
    // With argc 0 both ends are argv, an empty range.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool spreadsheetsNeedExcelCsv() { return false; }

bool writeStandardOutput(std::string_view utf8) { return writeAll(STDOUT_FILENO, utf8); }

bool writeStandardError(std::string_view utf8) { return writeAll(STDERR_FILENO, utf8); }

} // namespace torvena
