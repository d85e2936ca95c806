#pragma once
// The desktop's helpers (xdg-email, xdg-open) run the way the window needs them run: started with
// an argument vector, never through a shell, and waited for only as long as a helper needs to say
// whether it could do its job. A helper that goes on running after that has become the program
// that does the job (a mail client started in the foreground, a word processor): the window does
// not wait for it, and should it end with a failure later, that is still reported.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace torvena {

// Where the helpers' news goes, as UTF-8 text: a failure the user must know about, and a notice
// that leaves something for the user to do; and, without a text, that a mail client which had
// taken a Simple MAPI message ended with an error afterwards (the form says what follows). The
// program shows the texts in message boxes and hands the mail client's end to the form; unset,
// they are dropped.
struct HandOffReports {
    std::function<void(const std::string& text)> failure;
    std::function<void(const std::string& text)> notice;
    std::function<void(int exitStatus)> mailClientFailed;
};

struct HelperOutcome {
    enum class State { NotStarted, Exited, Running };
    State state = State::NotStarted;
    int exitStatus = -1;     // Exited: the exit status, -1 after a signal
    std::string errorOutput; // what the helper wrote to its error output within the wait
};

// How long a helper may take to say whether it could do its job.
inline constexpr std::chrono::milliseconds HelperGrace{1500};

// Starts `program` (looked up on PATH when it holds no "/") with `args`, with the variables of
// `extraEnvironment` ("NAME=value") added to the program's own, and waits until it ends or
// `grace` has passed. While it waits the window goes on painting; input waits until the helper has
// answered. When the helper is still running after the grace period, `laterFailure` is called on
// the window's thread with its exit status, should it end with one other than 0 (-1: a signal).
HelperOutcome runHelper(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnvironment = {},
                        std::chrono::milliseconds grace = HelperGrace,
                        std::function<void(int exitStatus)> laterFailure = {});

} // namespace torvena
