#pragma once
// Which message box the main window opens when automatic sync stops, is blocked, waits for an answer
// or cannot reach the console: one per episode and kind. An episode lasts until none of the four
// holds; the box for an unreachable console waits until sync has been retrying for 10 seconds as
// these calls saw it. Pure apart from its memory of the episode.

#include "sync/AutoSyncStatus.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn::ui
{
struct AutoSyncAlert
{
    enum Kind
    {
        // Nothing to tell.
        none,
        // Have the open grandMA3 Sync window ask the held questions again; no box.
        askHeldQuestions,
        box,
    };

    Kind kind = none;
    juce::String title;
    juce::String body;
};

class AutoSyncAlerts
{
public:
    static constexpr double retryingGraceSeconds = 10.0;

    // now: seconds on a monotonic clock; syncWindowOpen: the grandMA3 Sync window is open.
    AutoSyncAlert next(const sync::AutoSyncStatus& status, double now, bool syncWindowOpen);

private:
    std::string lastAlertKey;
    std::optional<double> retryingSince;
};
} // namespace tvrn::ui
