/*
 * Keeps posted calls in a locked queue that the posters and the test share. Posters add to it from
 * their threads; runPending and runUntil take calls out and run them on the thread that calls
 * them.
 */
#include "support/PostedCalls.h"

#include <chrono>
#include <utility>

namespace tvrn::testing
{
PostedCalls::PostedCalls() : queue(std::make_shared<Queue>()) {}

PostedCalls::Poster PostedCalls::poster() const
{
    // The weak pointer lets a poster outlive the queue without keeping it alive.
    return [weak = std::weak_ptr<Queue>(queue)](std::function<void()> call)
    {
        const auto held = weak.lock();
        if (held == nullptr)
            return;
        {
            const std::lock_guard lock(held->mutex);
            held->calls.push_back(std::move(call));
        }
        held->posted.notify_all();
    };
}

std::size_t PostedCalls::runPending()
{
    std::size_t ran = 0;
    for (;;)
    {
        std::function<void()> call;
        {
            const std::lock_guard lock(queue->mutex);
            if (queue->calls.empty())
                return ran;
            call = std::move(queue->calls.front());
            queue->calls.pop_front();
        }
        // Runs with the lock released, so that the call can post others; the loop then picks those
        // up as well.
        call();
        ++ran;
    }
}

bool PostedCalls::runUntil(const std::function<bool()>& condition, int limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;)
    {
        runPending();
        if (condition())
            return true;
        std::unique_lock lock(queue->mutex);
        // Sleeps until a call arrives. A condition that another thread makes true without posting
        // is noticed at the deadline, by the last check.
        if (!queue->posted.wait_until(lock, deadline, [this] { return !queue->calls.empty(); }))
            return condition();
    }
}

std::size_t PostedCalls::pending() const
{
    const std::lock_guard lock(queue->mutex);
    return queue->calls.size();
}
} // namespace tvrn::testing
