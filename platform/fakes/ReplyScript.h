#pragma once
// What a fake peer was sent, and the replies a test scripted for it; any thread.

#include "fakes/Reply.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::fakes
{
class ReplyScript
{
public:
    // Answers requests of this name with the reply until cleared.
    void set(const std::string& name, Reply reply);
    void clear();
    std::optional<Reply> find(const std::string& name) const;

    void record(const std::string& line);
    std::vector<std::string> lines() const;
    // Waits until at least count lines were recorded; false when the time ran out first.
    bool waitForLines(std::size_t count, int timeoutMs) const;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    std::map<std::string, Reply> replies;
    std::vector<std::string> received;
};
} // namespace tvrn::fakes
