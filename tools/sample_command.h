#pragma once
// Writing the sample race folder from the command line, for both torvena-sample and
// torvena-data sample:
//
//   COMMAND FOLDER                          the built-in sample race
//   COMMAND --from DESCRIPTION.json FOLDER  a race described in JSON (see race_writer.h)
//   COMMAND --print-sample                  the built-in sample as JSON, to start one's own from
#include <ostream>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace torvena {

// `command` is how the user called it ("torvena-sample", "torvena-data sample"); usage lines and
// messages begin with it. `args` are UTF-8 (on POSIX, whatever bytes were given); the texts are
// converted through `codePage`. What the command prints goes to `out`, its messages to `err`.
// Returns the exit code: 0 done, 1 failed, 2 wrong arguments.
int runSampleCommand(const std::string& command, const std::vector<std::string>& args, const CodePage& codePage,
                     std::ostream& out, std::ostream& err);

} // namespace torvena
