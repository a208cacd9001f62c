#pragma once
// What one sync operation did, as the sync worker hands it back to the message thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::sync
{
// One question the Tavrin app holds before a push.
struct PendingConfirmation
{
    std::string kind;
    std::string key;
    std::string alternativeKey;
    std::string text;
    std::vector<std::string> cells;
    std::vector<std::vector<std::string>> rows;
    std::string reaperItemGUID;
    std::optional<std::string> consoleName;
    std::optional<double> consoleFade;
    std::optional<double> timeShift;
};

struct SyncOutcome
{
    bool ok = false;
    // The one user line, English, lower case at its start.
    std::string message;
    bool needsShowLink = false;
    bool showCopy = false;
    std::vector<PendingConfirmation> confirmations;
    bool held = false;
};

// A job's progress report; the sync window reacts to waitingForConsole only.
enum class SyncProgress : std::int32_t
{
    waitingForConsole = 0
};
} // namespace tvrn::sync
