/*
 * Starts a tool with posix_spawn, sends its output streams to files and polls until it ends or 30
 * seconds pass. The files are read only after a normal exit; each early return gives exitCode -1
 * and empty texts, even if the tool had printed something.
 */
#include "tool_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/temp_folder.h"
#include "temp_folder.h"

// POSIX has programs declare this themselves; it hands the test's environment on to the tool.
extern "C" char** environ;

namespace torvena::tools_test {

ToolRun runTool(const std::string& program, const std::vector<std::string>& args)
{
    // The output goes to files, so that neither stream can fill up and stall the tool.
    TempFolder streams;
    const std::string outPath = streams.file("out"), errPath = streams.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // The pointers lead into program and args, which outlive the spawn call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the result, not in errno, and PATH is not searched.
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ToolRun r;
    if (spawned != 0)
        return r;

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // SIGKILL cannot be ignored, so the blocking wait ends and leaves no zombie.
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return r;
    }
    if (done != pid || !WIFEXITED(status))
        return r;
    r.exitCode = WEXITSTATUS(status);
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

} // namespace torvena::tools_test
