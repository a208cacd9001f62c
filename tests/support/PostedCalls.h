#pragma once
// Calls that code hands to the message thread, held until the test runs them on its own thread: the
// test thread stands in for the message thread, so the calls run exactly when the test says, in the
// order they were posted. Posting works from any thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tvrn::testing
{
class PostedCalls
{
public:
    using Poster = std::function<void(std::function<void()> call)>;

    PostedCalls();

    // Queues each call here; the poster may outlive this object (calls then go nowhere).
    Poster poster() const;
    // Runs the calls posted so far, and those they post, in order; answers how many ran.
    std::size_t runPending();
    // Runs calls as they come until the condition holds; false when it still fails after the limit.
    bool runUntil(const std::function<bool()>& condition, int limitMs = 10000);
    std::size_t pending() const;

private:
    struct Queue
    {
        std::mutex mutex;
        std::condition_variable posted;
        std::deque<std::function<void()>> calls;
    };

    std::shared_ptr<Queue> queue;
};
} // namespace tvrn::testing
