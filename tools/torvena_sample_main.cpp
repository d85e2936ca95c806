// torvena-sample: writes a race folder with the organiser's four data files; the same as
// `torvena-data sample`.
//
//   torvena-sample FOLDER                           the built-in sample race
//   torvena-sample --from DESCRIPTION.json FOLDER   a race described in JSON (see race_writer.h)
//   torvena-sample --print-sample                   the built-in sample as JSON, to start one's own from
#include <string>
#include <vector>

#include "sample_command.h"

int main(int argc, char** argv)
{
    return torvena::runSampleCommand("torvena-sample", std::vector<std::string>(argv + 1, argv + argc));
}
