#include "CommandQueue.h"

#include <cerrno>
#include <unistd.h>

namespace tvrn
{
void CommandQueue::feed(const char* bytes, std::size_t length)
{
    std::deque<std::string> lines;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (bytes[i] != '\n')
        {
            partial += bytes[i];
            continue;
        }
        lines.push_back(std::move(partial));
        partial.clear();
    }
    if (lines.empty())
        return;
    {
        std::lock_guard<std::mutex> guard(queueLock);
        for (auto& line : lines)
            queue.push_back(std::move(line));
    }
    queued.notify_all();
}

void CommandQueue::finish()
{
    if (!partial.empty())
    {
        std::lock_guard<std::mutex> guard(queueLock);
        queue.push_back(std::move(partial));
        partial.clear();
    }
    {
        // Under the lock, so a waiter that has just found the input open cannot miss the end.
        std::lock_guard<std::mutex> guard(queueLock);
        inputClosed = true;
    }
    queued.notify_all();
}

void CommandQueue::readUntilEnd(int fd)
{
    char buffer[65536];
    for (;;)
    {
        const auto got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        feed(buffer, static_cast<std::size_t>(got));
    }
    finish();
}

bool CommandQueue::waitForLines(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> guard(queueLock);
    return queued.wait_for(guard, timeout, [this] { return !queue.empty() || inputClosed.load(); });
}

std::deque<std::string> CommandQueue::takeAll()
{
    std::deque<std::string> taken;
    std::lock_guard<std::mutex> guard(queueLock);
    taken.swap(queue);
    return taken;
}

bool CommandQueue::exhausted()
{
    // The flag is set after the last line was queued: read it first, then look at the queue.
    if (!inputClosed.load())
        return false;
    std::lock_guard<std::mutex> guard(queueLock);
    return queue.empty();
}
} // namespace tvrn
