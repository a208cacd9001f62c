/*
 * Keeps two independent stores under one mutex: replies by request name, and the log of received
 * lines. Connection threads look up and record while a test scripts, reads or waits; each new line
 * wakes the waiters.
 */
#include "fakes/ReplyScript.h"

#include <chrono>
#include <utility>

namespace tvrn::fakes
{
void ReplyScript::set(const std::string& name, Reply reply)
{
    const std::lock_guard lock(mutex);
    // A later script for the same name replaces the earlier one.
    replies.insert_or_assign(name, std::move(reply));
}

void ReplyScript::clear()
{
    const std::lock_guard lock(mutex);
    replies.clear();
}

std::optional<Reply> ReplyScript::find(const std::string& name) const
{
    const std::lock_guard lock(mutex);
    const auto found = replies.find(name);
    if (found == replies.end())
        return std::nullopt;
    // Returned as a copy, so set or clear cannot alter a reply while it is being played.
    return found->second;
}

void ReplyScript::record(const std::string& line)
{
    {
        const std::lock_guard lock(mutex);
        received.push_back(line);
    }
    recorded.notify_all();
}

bool ReplyScript::waitForLines(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex);
    // Counts every line since construction, as clear() leaves the log alone. Lines already there
    // satisfy the wait at once.
    return recorded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return received.size() >= count; });
}

std::vector<std::string> ReplyScript::lines() const
{
    const std::lock_guard lock(mutex);
    return received;
}
} // namespace tvrn::fakes
