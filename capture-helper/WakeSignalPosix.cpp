/*
 * Implements the wake-up with an unnamed POSIX semaphore, taking the post before lowering the flag
 * so that the count stays at one or less.
 */
#include "WakeSignal.h"

#include <cerrno>
#include <semaphore.h>
#include <time.h>

namespace tvrn
{
class WakeSignal::Semaphore
{
public:
    Semaphore() { sem_init(&handle, 0, 0); }
    ~Semaphore() { sem_destroy(&handle); }

    sem_t handle{};
};

WakeSignal::WakeSignal() : semaphore(std::make_unique<Semaphore>()) {}

WakeSignal::~WakeSignal() = default;

void WakeSignal::post() noexcept
{
    sem_post(&semaphore->handle);
}

bool WakeSignal::waitFor(std::chrono::nanoseconds timeout)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // Carries whole seconds over: 0.7 s on the clock plus a 1.5 s time-out makes 2 s and 200000000
    // ns.
    const auto ns = deadline.tv_nsec + timeout.count() % 1000000000;
    deadline.tv_sec += static_cast<time_t>(timeout.count() / 1000000000 + ns / 1000000000);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000);
    // The deadline is absolute, so retrying after a signal doesn't lengthen the wait.
    while (sem_clockwait(&semaphore->handle, CLOCK_MONOTONIC, &deadline) != 0)
        if (errno != EINTR)
            return false;
    lower();
    return true;
}

void WakeSignal::wait()
{
    while (sem_wait(&semaphore->handle) != 0)
    {
    }
    lower();
}
} // namespace tvrn
