#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace tvrn
{
// Wakes the one thread that waits on it. Any thread may raise it, the device callback too: raising takes
// no lock, allocates nothing and never waits. A raise that comes while nobody waits is kept, once, for
// the next wait, so none is lost; raises before that wait fold into one. Waiting with a time-out sleeps
// in the kernel until either comes, without polling.
class WakeSignal
{
public:
    WakeSignal();
    ~WakeSignal();

    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    void raise() noexcept
    {
        // Only the raise that sets the flag posts, so the semaphore never counts beyond one.
        if (!raised.exchange(true, std::memory_order_acq_rel))
            post();
    }

    // Waits until raised or the time-out has passed; answers whether it was raised, and lowers it.
    bool waitFor(std::chrono::nanoseconds timeout);
    void wait();

private:
    class Semaphore;

    void post() noexcept;
    // An exchange rather than a store: it reads the raise it lowers, so whatever the raiser published
    // before raising is seen after the wait.
    void lower() noexcept { raised.exchange(false, std::memory_order_acq_rel); }

    std::atomic<bool> raised{false};
    std::unique_ptr<Semaphore> semaphore;
};
} // namespace tvrn
