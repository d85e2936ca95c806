/*
 * Has std::system start a second /bin/sh with the script as one single-quoted argument; a script
 * that fails goes unreported.
 */
#include "support/other_program.h"

#include <cstdlib>
#include <stdexcept>

namespace torvena::test {

std::string unixPathOf(const std::string& path) { return path; }

void runAsAnotherProgram(const std::string& script)
{
    std::string quoted = "'";
    // "it's" becomes 'it'\''s': quote closed, escaped quote, quote reopened.
    for (const char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    if (std::system(("/bin/sh -c " + quoted).c_str()) == -1)
        throw std::runtime_error("cannot run /bin/sh");
}

} // namespace torvena::test
