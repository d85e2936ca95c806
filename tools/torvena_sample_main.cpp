// torvena-sample: writes a race folder with the organiser's four data files; the same as
// `torvena-data sample`.
//
//   torvena-sample FOLDER                           the built-in sample race
//   torvena-sample --from DESCRIPTION.json FOLDER   a race described in JSON (see race_writer.h)
//   torvena-sample --print-sample                   the built-in sample as JSON, to start one's own from
#include <sstream>

#include "console.h"
#include "sample_command.h"
#include "system_code_page.h"

int main(int argc, char** argv)
{
    using namespace torvena;
    std::ostringstream out, err;
    const int exitCode = runSampleCommand("torvena-sample", commandArguments(argc, argv), systemCodePage(), out, err);
    return finishCommand("torvena-sample", exitCode, out.str(), err.str());
}
