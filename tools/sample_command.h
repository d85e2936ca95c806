#pragma once
// Writing the sample race folder from the command line, for both torvena-sample and
// torvena-data sample:
//
//   COMMAND FOLDER                          the built-in sample race
//   COMMAND --from DESCRIPTION.json FOLDER  a race described in JSON (see race_writer.h)
//   COMMAND --print-sample                  the built-in sample as JSON, to start one's own from
#include <string>
#include <vector>

namespace torvena {

// `command` is how the user called it ("torvena-sample", "torvena-data sample"); usage lines and
// messages begin with it. Returns the exit code: 0 done, 1 failed, 2 wrong arguments.
int runSampleCommand(const std::string& command, const std::vector<std::string>& args);

} // namespace torvena
