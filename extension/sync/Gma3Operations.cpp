#include "sync/Gma3Operations.h"

#include "model/ProjectReader.h"
#include "sync/Gma3Apply.h"
#include "sync/Gma3ApplyPlan.h"
#include "sync/Gma3ImportStep.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/Gma3ResultWording.h"
#include "writers/Reconciler.h"

#include <optional>

namespace tvrn::sync
{
namespace
{
constexpr const char* projectChanged = "the REAPER project changed while syncing; nothing was applied";

// The plan applied on the message thread, only while the project is still the one it was planned for.
// A reply given links its show before the plan's first block, so that the link is in the pull's undo
// states: an undo takes it with the changes it came with, a redo or the undo of a later edit keeps it.
std::optional<ApplyResult> applyTo(const ReaperApi& api, const std::string& identity,
                                   const Gma3ApplyPlan& plan, const juce::var* showFrom)
{
    return onMainThread<std::optional<ApplyResult>>(
        [&]() -> std::optional<ApplyResult>
        {
            if (projectIdentity(api) != identity)
                return std::nullopt;
            if (showFrom == nullptr)
                return Gma3Apply(api).apply(plan);
            return Gma3Apply(api).apply(plan, [&] { return adoptShowHere(api, *showFrom); });
        });
}

bool hasTracksToImport(const juce::var& payload)
{
    const auto import = property(payload, "reaperImport");
    const auto* tracks = property(import, "tracks").getArray();
    return import.isObject() && tracks != nullptr && !tracks->isEmpty();
}

SyncOutcome rebind(const ReaperApi& api, const std::string& identity, const juce::var& payload)
{
    auto plan = planGma3Apply(payload);
    plan.trackRenames.clear();
    plan.cueUpdates.clear();
    plan.itemDeletions.clear();
    plan.itemCreations.clear();
    plan.itemTimings.clear();
    const auto applied = applyTo(api, identity, plan, &payload);
    if (!applied)
        return failure(projectChanged);
    SyncOutcome outcome;
    outcome.ok = true;
    outcome.message = "rebound: " + describe(*applied);
    return outcome;
}

// The reply's console timecodes and tracks with the show link, which an import that fails takes back
// with it: their words appended to the message; the failed outcome when the import failed.
std::optional<SyncOutcome> importConsoleTracks(const ReaperApi& api, const std::string& identity,
                                               const juce::var& payload, std::string& message, bool& skipped)
{
    const auto imported = importPlanned(api, identity, property(payload, "reaperImport"), payload);
    if (!imported)
        return failure(message + "; " + projectChanged);
    if (const auto* failed = importFailureIn(*imported))
        return failure(message + "; " + *failed);
    message += "; " + describeImport(*imported);
    skipped = skipped || !imported->messages.empty();
    return std::nullopt;
}

void appendEach(std::string& message, const std::vector<std::string>& texts)
{
    for (const auto& text : texts)
        message += "; " + text;
}
} // namespace

SyncOutcome Gma3Operations::pull(const std::atomic<bool>& cancel, const RowFilter* filter) const
{
    return guarded(source, [&] { return runPull(cancel, filter, {}); });
}

SyncOutcome Gma3Operations::runPull(const std::atomic<bool>& cancel, const RowFilter* filter,
                                    const std::string& onlyProject) const
{
    const auto session = readSession(api, source);
    if (!onlyProject.empty() && session.projectIdentity != onlyProject)
        return failure(projectChanged);
    if (cancel)
        return failure("cancelled");
    if (const auto refreshed = controlClientFor(session.endpoints, cancel).refresh(); !refreshed.ok)
        return failure(unlessCancelled(refreshed.error, cancel));
    if (cancel)
        return failure("cancelled");
    const auto client = syncClientFor(session.endpoints, cancel);
    // The filter goes with this request only, never into the session's snapshot.
    auto request = copiedObject(session.snapshot);
    attachRowFilter(request, filter);
    const auto reply = client.sendSnapshot(request, {});
    if (!reply.ok)
        return failure(reply.error);
    if (!reply.error.empty())
        return refused(reply.error, reply.payload);

    // The show link goes with the import when there is one, else with the plan.
    const bool importing = hasTracksToImport(reply.payload);
    const auto applied = applyTo(api, session.projectIdentity, planGma3Apply(reply.payload),
                                 importing ? nullptr : &reply.payload);
    if (!applied)
        return failure(projectChanged);
    SyncOutcome outcome;
    outcome.message = "pulled: " + describe(*applied);
    appendEach(outcome.message, stringArray(property(reply.payload, "consoleWarnings")));
    const auto skippedTracks =
        stringArray(property(property(reply.payload, "reaperMutations"), "skippedTracks"));
    appendEach(outcome.message, skippedTracks);
    bool skippedAny = !applied->messages.empty() || !skippedTracks.empty();

    if (importing)
        if (auto failed =
                importConsoleTracks(api, session.projectIdentity, reply.payload, outcome.message, skippedAny))
            return *failed;
    outcome.ok = true;
    // A pull limited to some rows, or one that skipped entries, did not act on every deleted object:
    // their tombstones stay until a pull takes the console's whole side.
    if (filter == nullptr && !skippedAny)
        if (const int cleared = onMainThread<int>([this] { return Reconciler(api).clearTombstones(); });
            cleared > 0)
            outcome.message += "; cleared " + std::to_string(cleared) + " tombstones";
    reportSyncedState(api, source, client);
    return outcome;
}

SyncOutcome applyBindingsOnly(const ReaperApi& api, const std::string& identity, const juce::var& payload)
{
    return guarded([&] { return rebind(api, identity, payload); });
}
} // namespace tvrn::sync
