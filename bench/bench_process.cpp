/*
 * Runs child processes and measures them: the time from spawning a program to the first closing of
 * its entries file, or the numbers or exit status that a rerun of this binary gives back. Each
 * parent-side measurement prepares environment and file actions, goes through one spawn helper and
 * then reaps the child. The readers at the end look at /proc/self, so they describe whichever
 * process calls them; a child calls resetPeak before the measured step and peakResidentKb after
 * it.
 */
#include "bench_process.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/entries_file.h"

extern char** environ;

namespace torvena::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The environment of this process with `name` set to `value`.
std::vector<std::string> environmentWith(const std::string& name, const std::string& value)
{
    std::vector<std::string> env;
    // An inherited definition is left out, so the one appended below is the only one. Comparing up
    // to and including the "=" keeps variables whose names merely begin with `name`.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, (name + "=").c_str(), name.size() + 1) != 0)
            env.emplace_back(*e);
    env.push_back(name + "=" + value);
    return env;
}

// The result points into `strings`, which must outlive it and stay unchanged. The closing null
// marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// `args` and `env` are copies because argv[0] is inserted here and the pointer arrays need
// writable strings that live until posix_spawn returns.
pid_t spawn(const std::string& program, std::vector<std::string> args, std::vector<std::string> env,
            FileActions& actions)
{
    args.insert(args.begin(), program);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno.
    if (const int rc = posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), envp.data()))
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
    return pid;
}

// Closes the descriptor at scope exit. A negative one is skipped, so the result of a failed call
// can be wrapped first and checked afterwards.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Watches `folder` for the entries file being closed after writing.
bool entriesFileWritten(int inotifyFd)
{
    // One read can deliver several events, each a header followed by a name of varying length.
    // When nothing is pending the non-blocking read gives -1 and the loop is not entered.
    alignas(inotify_event) char buf[4096];
    const ssize_t n = ::read(inotifyFd, buf, sizeof buf);
    for (ssize_t at = 0; at < n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
        if ((ev->mask & IN_CLOSE_WRITE) && ev->len > 0 && std::strcmp(ev->name, EntriesFileName) == 0)
            return true;
        at += ssize_t(sizeof(inotify_event) + ev->len);
    }
    return false;
}

// The colon keeps a longer field name from matching. stol skips the blanks and stops at the unit:
// "VmRSS:  5120 kB" gives 5120. A missing field gives -1.
long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

std::string selfPath()
{
    char self[4096];
    const ssize_t len = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0)
        throw std::runtime_error("cannot find this program's file");
    return std::string(self, std::size_t(len));
}

} // namespace

double timeProgramStart(const std::string& program, const std::string& folder)
{
    const std::string entries = folder + "/" + EntriesFileName;
    // Repeated starts in one folder must begin alike, so the file left by the previous start goes;
    // on a first start there is none, which is fine.
    if (::unlink(entries.c_str()) != 0 && errno != ENOENT)
        throw std::runtime_error("cannot remove " + entries);

    // The watch is in place before the program is spawned, so its event cannot come too early to
    // be seen.
    Fd watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (watch.get() < 0 || ::inotify_add_watch(watch.get(), folder.c_str(), IN_CLOSE_WRITE) < 0)
        throw std::runtime_error("cannot watch " + folder);

    FileActions actions;
    // The child changes folder before the program is executed, so a relative `program` is looked
    // up from `folder`.
    posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
    posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env = environmentWith("QT_QPA_PLATFORM", "offscreen");

    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(program, {}, std::move(env), actions);
    bool written = false;
    bool exited = false;
    // An event wakes poll at once; the 100 ms only bound how late an early exit or the 30 s limit
    // is noticed.
    while (!written && !exited && Clock::now() - start < std::chrono::seconds(30)) {
        pollfd p{watch.get(), POLLIN, 0};
        if (::poll(&p, 1, 100) > 0)
            written = entriesFileWritten(watch.get());
        int status = 0;
        // Once this succeeds the child is reaped and its pid may be reused, hence the kill and
        // wait below are only for a child that has not been reaped.
        exited = !written && ::waitpid(pid, &status, WNOHANG) == pid;
    }
    // Taken before the kill, so that ending the process is not counted.
    const Clock::time_point end = Clock::now();
    if (!exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (!written)
        throw std::runtime_error(exited ? program + " ended before its first activation"
                                        : program + " was not activated within 30 s");
    return std::chrono::duration<double>(end - start).count();
}

int runSelf(const std::vector<std::string>& args)
{
    FileActions actions;
    const pid_t pid = spawn(selfPath(), args, environmentWith("QT_QPA_PLATFORM", "offscreen"), actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<long> numbersFromChild(const std::vector<std::string>& args, std::size_t count)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    FileActions actions;
    // Both pipe ends close on exec, but the duplicate made as descriptor 1 does not inherit that
    // flag and stays open as the child's output.
    posix_spawn_file_actions_adddup2(actions.get(), out[1], 1);
    // After the spawn the parent's own write end must be closed, or the read loop would never meet
    // the end of the output.
    const pid_t pid = spawn(selfPath(), args, environmentWith("QT_QPA_PLATFORM", "offscreen"), actions);
    ::close(out[1]);
    std::string text;
    char buf[256];
    // Reading to the end comes before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::vector<long> numbers;
    std::istringstream in(text);
    for (long n; numbers.size() < count && in >> n;)
        numbers.push_back(n);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || numbers.size() != count)
        throw std::runtime_error("the memory measurement failed: " + text);
    return numbers;
}

PeakMemory measureInChild(const std::vector<std::string>& args)
{
    const std::vector<long> n = numbersFromChild(args, 3);
    return {n[0], n[1], n[2]};
}

long residentKb() { return statusKb("VmRSS"); }

long peakResidentKb() { return statusKb("VmHWM"); }

bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    // Writing 5 makes the kernel set VmHWM back to the current resident set. The flush forces the
    // write now, so that a refusal shows in the stream's state.
    clear << "5";
    clear.flush();
    return bool(clear);
}

} // namespace torvena::bench
