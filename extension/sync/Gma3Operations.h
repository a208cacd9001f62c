#pragma once
// The grandMA3 sync operations: each runs on the sync worker thread, asks the Tavrin console plug-in
// to refresh, asks the Tavrin app for the next step and reaches REAPER only through synchronous calls
// onto the message thread. Never throws on network or data problems: every result is a SyncOutcome
// with a lower-case English message. Built on the spot inside a sync-worker job; holds nothing
// mutable.

#include "host/ReaperApi.h"
#include "sync/CycleResult.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/ImportableTimecode.h"
#include "sync/OwnershipRow.h"
#include "sync/RowFilter.h"
#include "sync/SyncOutcome.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tvrn::sync
{
class Gma3Operations
{
public:
    // The endpoints and the key are read on the message thread at the start of each operation.
    Gma3Operations(const ReaperApi& reaperApi, EndpointSource endpointSource)
        : api(reaperApi), source(std::move(endpointSource))
    {
    }

    using CycleResult = sync::CycleResult;
    using AutoSyncCompletion = sync::AutoSyncCompletion;

    // One automatic cycle: delivers the pending answer first, probes the app and carries out its decision.
    CycleResult autoSyncCycle(const std::atomic<bool>& cancel,
                              const std::optional<AutoSyncCompletion>& pending) const;
    // Links the project to the show the app says is loaded on the console, replacing an older link.
    SyncOutcome bindShow(const std::atomic<bool>& cancel) const;
    // Removes the project's show link and keeps its other sync preferences. Message thread only.
    void unbindShow() const;
    // Asks the app to take both sides as they are as the start of automatic sync, linking an unlinked
    // project first. Never a transport failure: a failed start is not retried.
    CycleResult resetBaseline(const std::atomic<bool>& cancel, bool acceptDifferences) const;

    // Brings the console's state into the project. A null filter restricts nothing.
    SyncOutcome pull(const std::atomic<bool>& cancel, const RowFilter* filter) const;
    // Hands the project's cue lists to the console. appliedBatchId, when given, receives the batch id
    // of every round that reached its end (the last one wins); confirmedKeys answer held questions.
    SyncOutcome push(const std::atomic<bool>& cancel, std::string* appliedBatchId,
                     const std::vector<std::string>& confirmedKeys, bool automatic,
                     const RowFilter* filter) const;
    // With an empty mode lists the console objects the app records as other projects'; with "linked"
    // or "all" makes this project their owner on the app's side. Changes nothing in REAPER. The rows
    // are emptied first, so a failed call leaves none.
    SyncOutcome takeOverShow(const std::atomic<bool>& cancel, const std::string& mode,
                             std::vector<OwnershipRow>& rows) const;
    // The console timecodes the app offers for import; emptied first like the rows.
    SyncOutcome listTimecodes(const std::atomic<bool>& cancel,
                              std::vector<ImportableTimecode>& timecodes) const;
    // Imports the chosen console timecodes with their cue lists in one undo block. refreshFirst false
    // skips REFRESH, for a caller whose own pull has just refreshed the console.
    SyncOutcome importTimecodes(const std::vector<std::string>& keys, const std::atomic<bool>& cancel,
                                bool refreshFirst) const;
    // Replaces the console's show with the project: drops the project's console bindings, pushes the
    // whole project and binds the console's new objects back. A failure before the console was asked
    // to apply the batch puts the dropped bindings back.
    SyncOutcome overwriteGma3FromReaper(const std::atomic<bool>& cancel) const;
    // Rebuilds the project's cue-list structure from the console's show in one undo block.
    SyncOutcome overwriteReaperFromGma3(const std::atomic<bool>& cancel) const;

private:
    // A non-empty identity names the only project the pull may read and change.
    SyncOutcome runPull(const std::atomic<bool>& cancel, const RowFilter* filter,
                        const std::string& onlyProject) const;
    SyncOutcome runPush(const std::atomic<bool>& cancel, std::string* appliedBatchId,
                        const std::vector<std::string>& confirmedKeys, bool automatic,
                        const RowFilter* filter) const;
    SyncOutcome runTakeOver(const std::atomic<bool>& cancel, const std::string& mode,
                            std::vector<OwnershipRow>& rows) const;
    SyncOutcome runList(const std::atomic<bool>& cancel, std::vector<ImportableTimecode>& timecodes) const;
    SyncOutcome runImport(const std::vector<std::string>& keys, const std::atomic<bool>& cancel,
                          bool refreshFirst) const;
    SyncOutcome runOverwriteGma3(const std::atomic<bool>& cancel) const;
    SyncOutcome runOverwriteReaper(const std::atomic<bool>& cancel) const;

    const ReaperApi& api;
    EndpointSource source;
};

// Only the console bindings of a "reaper.snapshot" reply planned for the project of this identity:
// "rebound: " and what was bound. Sends nothing.
SyncOutcome applyBindingsOnly(const ReaperApi& api, const std::string& identity, const juce::var& payload);
// A request about the console's timecodes ("reaper.timecodeImportList", "reaper.timecodeImportPlan")
// with a fresh snapshot and, when given, the keys as "timecodeKeys"; identity receives the project
// identity the snapshot was taken with. A failed REFRESH answers not ok with its error text. Reaches
// the message thread: run inside guarded, as the operations do. Both exchanges end with the cancel flag.
SyncResponse askAboutImport(const ReaperApi& api, const EndpointSource& source, const std::string& type,
                            const std::vector<std::string>* keys, std::string& identity, bool refreshFirst,
                            const std::atomic<bool>& cancel);
// The questions a push reply holds, in its order; entries without a key are dropped.
std::vector<PendingConfirmation> pendingConfirmations(const juce::var& payload);
// "; N change(s) to existing grandMA3 cues or sequences wait for confirmation", or empty.
std::string confirmationNote(const std::vector<PendingConfirmation>& confirmations);
} // namespace tvrn::sync
