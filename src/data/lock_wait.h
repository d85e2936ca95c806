#pragma once
// How a change that finds its file locked by another program lets the time pass before it tries
// again. The window's own waiting repaints the window meanwhile and takes no input; without a
// window (the tools, the tests of the file layer) the thread sleeps.
#include <chrono>

namespace torvena {

class LockWait {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~LockWait() = default;
    virtual Clock::time_point now() { return Clock::now(); }
    // Lets at most `most` pass; it may return sooner.
    virtual void pause(std::chrono::milliseconds most) = 0;
};

// The waiting of a program without a window: the thread sleeps.
LockWait& sleepingLockWait();

} // namespace torvena
