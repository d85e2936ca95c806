#pragma once
// Running one of the tools as a user runs it, its standard output and error caught whole.
#include <string>
#include <vector>

namespace torvena::tools_test {

struct ToolRun {
    int exitCode = -1; // -1: the tool did not start, crashed or ran for more than 30 seconds
    std::string out, err;
};

// `program` is a path, or on Windows the file name of a program beside the test's own; `args`
// are given as they are (bytes on POSIX, UTF-8 on Windows, where the tool gets them as wide text).
ToolRun runTool(const std::string& program, const std::vector<std::string>& args);

// The arguments joined with spaces, for a trace.
inline std::string joinedArgs(const std::vector<std::string>& args)
{
    std::string s;
    for (const std::string& a : args)
        s += (s.empty() ? "" : " ") + a;
    return s;
}

} // namespace torvena::tools_test
