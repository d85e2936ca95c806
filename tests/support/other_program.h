#pragma once
// Another program changing the race folder behind the back of the program's open files, as a file
// manager or a sync tool does: a shell script run by the Unix system's own shell. On Linux that is
// any program; under Wine it is a Unix program too, as Wine keeps a Windows program from renaming
// or removing a file that another one holds open, and a Unix program is kept by nothing.
#include <string>

namespace torvena::test {

// The name by which the Unix system knows `path` (a Windows path under Wine; the path itself on
// Linux), for use inside a script.
std::string unixPathOf(const std::string& path);

// Runs `script` with /bin/sh and waits for it. Throws std::runtime_error when the shell cannot be
// started; the script's own success is for the caller to check by what it made.
void runAsAnotherProgram(const std::string& script);

} // namespace torvena::test
