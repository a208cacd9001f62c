#pragma once
// What one automatic sync cycle or the baseline ended in, and the answer to one decision of the
// Tavrin app that a later cycle delivers when this one could not.

#include "sync/ImportableTimecode.h"

#include <optional>
#include <string>
#include <vector>

namespace tvrn::sync
{
struct AutoSyncCompletion
{
    // The probe reply's "decisionId" that asked for the action.
    std::string decisionId;
    // The action's outcome was ok and the push was not held for answers.
    bool success = false;
    // The batch id of the push that was applied; empty for a pull, a failure or nothing applied.
    std::string appliedBatchId;
};

struct CycleResult
{
    // Also true when the app only asked to wait.
    bool ok = false;
    std::string state;
    // English, or empty.
    std::string message;
    // The peer could not be reached or went away: the driver retries.
    bool transportFailure = false;
    // An answer that could not be delivered; the next cycle sends it first.
    std::optional<AutoSyncCompletion> completion;
    // With "conflict": the console was restarted or its show loaded again.
    bool consoleRestarted = false;
    // The reply carried "unlinkedTimecodes": the console timecodes linked to no REAPER timecode.
    bool hasUnlinkedTimecodes = false;
    std::vector<ImportableTimecode> unlinkedTimecodes;
    // With the app's "identity-changed": the loaded show looks like a copy of the project's show.
    bool looksLikeCopy = false;
    std::string gma3ShowGUID;
};
} // namespace tvrn::sync
