#include "sync/Gma3Operations.h"

#include "model/ProjectReader.h"
#include "sync/Gma3Apply.h"
#include "sync/Gma3ApplyPlan.h"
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
std::optional<ApplyResult> applyTo(const ReaperApi& api, const std::string& identity,
                                   const Gma3ApplyPlan& plan)
{
    return onMainThread<std::optional<ApplyResult>>(
        [&]() -> std::optional<ApplyResult>
        {
            if (projectIdentity(api) != identity)
                return std::nullopt;
            return Gma3Apply(api).apply(plan);
        });
}

std::optional<ApplyResult> importInto(const ReaperApi& api, const std::string& identity,
                                      const juce::var& payload)
{
    return onMainThread<std::optional<ApplyResult>>(
        [&]() -> std::optional<ApplyResult>
        {
            if (projectIdentity(api) != identity)
                return std::nullopt;
            return Gma3Apply(api).applyImport(payload);
        });
}

const std::string* importFailure(const ApplyResult& result)
{
    for (const auto& line : result.messages)
        if (line.rfind("import failed", 0) == 0)
            return &line;
    return nullptr;
}

SyncOutcome rebind(const ReaperApi& api, const std::string& identity, const juce::var& payload)
{
    auto plan = planGma3Apply(payload);
    plan.trackRenames.clear();
    plan.cueUpdates.clear();
    plan.itemDeletions.clear();
    plan.itemCreations.clear();
    plan.itemTimings.clear();
    const auto applied = applyTo(api, identity, plan);
    if (!applied)
        return failure(projectChanged);
    adoptShow(api, payload);
    SyncOutcome outcome;
    outcome.ok = true;
    outcome.message = "rebound: " + describe(*applied);
    return outcome;
}

// The reply's console timecodes and tracks, when it has tracks to import: their words appended to
// the message; the failed outcome when the import failed.
std::optional<SyncOutcome> importConsoleTracks(const ReaperApi& api, const std::string& identity,
                                               const juce::var& payload, std::string& message, bool& skipped)
{
    const auto import = property(payload, "reaperImport");
    const auto* tracks = property(import, "tracks").getArray();
    if (!import.isObject() || tracks == nullptr || tracks->isEmpty())
        return std::nullopt;
    const auto imported = importInto(api, identity, import);
    if (!imported)
        return failure(message + "; " + projectChanged);
    if (const auto* failed = importFailure(*imported))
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
    return guarded([&] { return runPull(cancel, filter, {}); });
}

SyncOutcome Gma3Operations::runPull(const std::atomic<bool>& cancel, const RowFilter* filter,
                                    const std::string& onlyProject) const
{
    const auto session = readSession(api, source);
    if (!onlyProject.empty() && session.projectIdentity != onlyProject)
        return failure(projectChanged);
    if (cancel)
        return failure("cancelled");
    if (const auto refreshed = controlClientFor(session.endpoints).refresh(); !refreshed.ok)
        return failure(refreshed.error);
    if (cancel)
        return failure("cancelled");
    const auto client = syncClientFor(session.endpoints);
    // The filter goes with this request only, never into the session's snapshot.
    auto request = copiedObject(session.snapshot);
    attachRowFilter(request, filter);
    const auto reply = client.sendSnapshot(request, {});
    if (!reply.ok)
        return failure(reply.error);
    if (!reply.error.empty())
        return refused(reply.error, reply.payload);

    const auto applied = applyTo(api, session.projectIdentity, planGma3Apply(reply.payload));
    if (!applied)
        return failure(projectChanged);
    SyncOutcome outcome;
    outcome.message = "pulled: " + describe(*applied);
    appendEach(outcome.message, stringArray(property(reply.payload, "consoleWarnings")));
    const auto skippedTracks =
        stringArray(property(property(reply.payload, "reaperMutations"), "skippedTracks"));
    appendEach(outcome.message, skippedTracks);
    bool skippedAny = !applied->messages.empty() || !skippedTracks.empty();

    if (auto failed =
            importConsoleTracks(api, session.projectIdentity, reply.payload, outcome.message, skippedAny))
        return *failed;
    adoptShow(api, reply.payload);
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
