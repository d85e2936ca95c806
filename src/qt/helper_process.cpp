#include "qt/helper_process.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern "C" char** environ;

namespace torvena {

namespace {

int statusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

// The environment of the program with `extra` put over it.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || x.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The helper's error output goes to a file of its own that nobody else can name: a pipe would
// break (and end with SIGPIPE) a mail client that writes to it after the window has stopped
// reading, or after the program has ended.
int errorOutputFile()
{
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/torvena-helper-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0)
        ::unlink(pattern.c_str());
    return fd;
}

std::string readAll(int fd)
{
    std::string text;
    char buf[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n <= 0)
            break;
        text.append(buf, std::size_t(n));
        at += n;
    }
    return text;
}

// Reaps the helper when it ends and reports a failure on the window's thread.
void watchLater(pid_t pid, std::function<void(int)> laterFailure)
{
    std::thread([pid, laterFailure = std::move(laterFailure)] {
        int waitStatus = 0;
        while (::waitpid(pid, &waitStatus, 0) < 0) {
            if (errno != EINTR)
                return;
        }
        const int status = statusOf(waitStatus);
        if (status == 0 || !laterFailure)
            return;
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [laterFailure, status] { laterFailure(status); }, Qt::QueuedConnection);
    }).detach();
}

} // namespace

HelperOutcome runHelper(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnvironment, std::chrono::milliseconds grace,
                        std::function<void(int)> laterFailure)
{
    HelperOutcome outcome;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = environmentWith(extraEnvironment);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const int errors = errorOutputFile();
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (errors >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        if (errors >= 0)
            ::close(errors);
        return outcome;
    }

    int waitStatus = 0;
    const auto ended = [&] {
        for (;;) {
            const pid_t r = ::waitpid(pid, &waitStatus, WNOHANG);
            if (r == pid)
                return true;
            if (r == 0 || errno != EINTR)
                return r != 0; // still running, or nothing left to wait for
        }
    };
    const auto deadline = std::chrono::steady_clock::now() + grace;
    bool done = ended();
    if (!done && QCoreApplication::instance() != nullptr) {
        // The window paints and its timers run; what the user types waits for the answer.
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            done = ended();
            if (done || std::chrono::steady_clock::now() >= deadline)
                loop.quit();
        });
        poll.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    while (!done && std::chrono::steady_clock::now() < deadline) {
        ::usleep(10000);
        done = ended();
    }
    if (errors >= 0) {
        outcome.errorOutput = readAll(errors);
        ::close(errors);
    }
    if (done) {
        outcome.state = HelperOutcome::State::Exited;
        outcome.exitStatus = statusOf(waitStatus);
        return outcome;
    }
    outcome.state = HelperOutcome::State::Running;
    watchLater(pid, std::move(laterFailure));
    return outcome;
}

} // namespace torvena
