#pragma once
// The outcome of every write, shown by the window that asked for it.

#include <cstdint>
#include <string>

namespace tvrn
{
struct WriteResult
{
    // The follow-up a window offers after showing the message.
    enum Notice : std::int32_t
    {
        noNotice = 0,
        cueNumberChanged = 1,
        numberInUse = 2,
        typeCannotChange = 3,
    };

    bool ok = false;
    // English text for the user, set on every path.
    std::string message;
    std::int32_t notice = noNotice;
    // The step a failed cue renumbering proposes instead; 0 otherwise.
    double suggestedStep = 0.0;

    static WriteResult success(std::string text, std::int32_t notice = noNotice)
    {
        return {true, std::move(text), notice, 0.0};
    }
    static WriteResult failure(std::string text, std::int32_t notice = noNotice)
    {
        return {false, std::move(text), notice, 0.0};
    }
};
} // namespace tvrn
