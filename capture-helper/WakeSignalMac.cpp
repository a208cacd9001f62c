/*
 * Blocks the waiting thread on a dispatch semaphore. The waits take the post first and lower the
 * flag second; the other way round, a raise in between could post a second time.
 */
#include "WakeSignal.h"

#include <dispatch/dispatch.h>

namespace tvrn
{
// macOS has no unnamed POSIX semaphores; a dispatch semaphore is its equivalent.
class WakeSignal::Semaphore
{
public:
    Semaphore() : handle(dispatch_semaphore_create(0)) {}
    ~Semaphore() { dispatch_release(handle); }

    dispatch_semaphore_t handle;
};

WakeSignal::WakeSignal() : semaphore(std::make_unique<Semaphore>()) {}

WakeSignal::~WakeSignal() = default;

void WakeSignal::post() noexcept
{
    dispatch_semaphore_signal(semaphore->handle);
}

bool WakeSignal::waitFor(std::chrono::nanoseconds timeout)
{
    // A time-out leaves the flag alone, so a raise arriving just afterwards keeps its post for the
    // next wait.
    if (dispatch_semaphore_wait(semaphore->handle, dispatch_time(DISPATCH_TIME_NOW, timeout.count())) != 0)
        return false;
    lower();
    return true;
}

void WakeSignal::wait()
{
    dispatch_semaphore_wait(semaphore->handle, DISPATCH_TIME_FOREVER);
    lower();
}
} // namespace tvrn
