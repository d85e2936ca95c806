/*
 * Waits by blocking the calling thread, through one shared, stateless object.
 */
#include "data/lock_wait.h"

#include <thread>

namespace torvena {

namespace {

class SleepingLockWait final : public LockWait {
public:
    void pause(std::chrono::milliseconds most) override { std::this_thread::sleep_for(most); }
};

} // namespace

LockWait& sleepingLockWait()
{
    // Built on the first call, so static initialisation order cannot matter.
    static SleepingLockWait wait;
    return wait;
}

} // namespace torvena
