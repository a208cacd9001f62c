// The two full replaces: the console's show replaced from the REAPER project, and the project's
// cue-list structure replaced from the console's show. Each ends by linking the project to the show.

#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "sync/Gma3Apply.h"
#include "sync/Gma3BindingBackup.h"
#include "sync/Gma3Bindings.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/Gma3Operations.h"
#include "writers/Reconciler.h"
#include "writers/WriteSupport.h"

#include <optional>

namespace tvrn::sync
{
namespace
{
// Shared by the show check, the batch completion and the pull plan, the requests this file sends
// through client.request.
constexpr int shortTimeoutMs = 2000;
constexpr const char* rebindLabel = "Rebind current grandMA3 show from REAPER";
// Track configuration, items and miscellaneous configuration.
constexpr int rebindUndoFlags = 13;
// The prefix by which failedLine tells a fatal line from the other messages of an applied plan;
// the two must keep the same wording.
constexpr const char* overwriteFailed = "overwrite failed";

// Hands JUCE the byte length and reads the bytes as UTF-8, so that text outside ASCII arrives
// intact in the request.
juce::var text(const std::string& value)
{
    return juce::String::fromUTF8(value.data(), static_cast<int>(value.size()));
}

// What the binding reset dropped, kept so that a replace stopping before SYNC can put it back.
struct Reset
{
    // Only the track count is used afterwards, for the closing message of the replace.
    BindingCounts counts;
    Gma3BindingBackup backup;
};

// Capture and reset run in one main-thread call, so that no other main-thread work can change the
// bindings between the copy and the reset.
Reset resetBindings(const ReaperApi& api)
{
    return onMainThread<Reset>(
        [&]
        {
            Reset reset;
            auto* project = detail::currentProject(api);
            // Must come before the reset: captured afterwards, the backup would hold a project
            // already stripped of its bindings and restoring could bring nothing back.
            reset.backup = Gma3BindingBackup::capture(api);
            // Without a current project there is no undo block, yet the reset is still called. The
            // begin and the end test the same pointer, so the block is opened and closed as a
            // pair.
            if (project != nullptr)
                api.beginUndo(project);
            reset.counts = Gma3Bindings(api).resetProjectBindings();
            if (project != nullptr)
                api.endUndo(project, rebindLabel, rebindUndoFlags);
            return reset;
        });
}

// The failed outcome of a step before SYNC, with the dropped bindings back in the project.
SyncOutcome restoring(const ReaperApi& api, const Reset& reset, SyncOutcome outcome)
{
    // Restoring touches the project, so it goes to the main thread. The outcome passed in is
    // returned as it came, and the user reads why the replace stopped.
    onMainThread<bool>([&] { return reset.backup.restore(api); });
    return outcome;
}

// Tells the app that the batch with this id succeeded. The raw object is handed to a juce::var,
// which counts references and frees it, so it must not be deleted here.
SyncResponse completeBatch(const Gma3SyncClient& client, const std::string& batchId)
{
    auto* completion = new juce::DynamicObject();
    completion->setProperty("batchId", text(batchId));
    completion->setProperty("status", "success");
    return client.request("reaper.batchResult", juce::var(completion), shortTimeoutMs);
}

// The console tracks the app could not place, worded; empty when there are none.
std::string ambiguousTracks(const juce::var& plan)
{
    std::string pieces;
    // A plan without a skippedTracks array gives an empty string, which the caller takes as
    // nothing being ambiguous.
    if (const auto* skipped = property(plan, "skippedTracks").getArray())
        for (const auto& entry : *skipped)
        {
            auto name = legacy::stringProperty(entry, "name");
            // A track without a name is worded by its address. Two entries read as "Front
            // (reason), 14.2 (reason)" when the second has only the address 14.2.
            if (name.empty())
                name = legacy::stringProperty(entry, "address");
            if (!pieces.empty())
                pieces += ", ";
            pieces += name + " (" + legacy::stringProperty(entry, "reason") + ")";
        }
    return pieces;
}

// Finds the first message that begins with the failure prefix; the same words later in a line do
// not count. The pointer leads into result.messages, so the result must outlive it.
const std::string* failedLine(const ApplyResult& result)
{
    for (const auto& line : result.messages)
        if (line.rfind(overwriteFailed, 0) == 0)
            return &line;
    return nullptr;
}
} // namespace

// The lambda holds the flag by reference, so a cancel raised while the run is under way is seen at
// its next check.
SyncOutcome Gma3Operations::overwriteGma3FromReaper(const std::atomic<bool>& cancel) const
{
    return guarded(source, [&] { return runOverwriteGma3(cancel); });
}

SyncOutcome Gma3Operations::overwriteReaperFromGma3(const std::atomic<bool>& cancel) const
{
    return guarded(source, [&] { return runOverwriteReaper(cancel); });
}

// Runs in three stages. Up to the show check a failure leaves the bindings untouched; from the
// reset to a refused push they are put back through restoring; from SYNC on they stay dropped, and
// later failures only say how far the replace came.
SyncOutcome Gma3Operations::runOverwriteGma3(const std::atomic<bool>& cancel) const
{
    const auto endpoints = readEndpoints(api, source);
    const auto control = controlClientFor(endpoints, cancel);
    if (const auto refreshed = control.refresh(); !refreshed.ok)
        return failure(unlessCancelled(refreshed.error, cancel));
    if (cancel)
        return failure("cancelled");
    const auto client = syncClientFor(endpoints, cancel);
    // Asked with the old bindings still in the snapshot and before anything is dropped, so a
    // refusal here costs the project nothing.
    const auto checked =
        client.request("reaper.showCheck", readSession(api, source).snapshot, shortTimeoutMs);
    // Two different ends: ok is false when the request itself failed, while an ok reply with an
    // error text is the app's refusal, whose payload goes into the wording.
    if (!checked.ok)
        return failure(checked.error);
    if (!checked.error.empty())
        return refused(checked.error, checked.payload);

    const auto reset = resetBindings(api);
    // Without console bindings, so that the app makes the console's objects anew.
    auto snapshot = readSession(api, source).snapshot;
    // One fresh id ties the snapshot, the SYNC and the completion together; the three calls must
    // carry the same one.
    const auto batchId = juce::Uuid().toDashedString().toStdString();
    // The pointer leads to the object the snapshot itself holds, so the flag set here is part of
    // what sendSnapshot sends.
    if (auto* object = snapshot.getDynamicObject())
        object->setProperty("replaceConsole", true);
    const auto pushed = client.sendSnapshot(snapshot, batchId);
    if (!pushed.ok)
        return restoring(api, reset,
                         failure(pushed.error.empty() ? "the main app refused the snapshot" : pushed.error));
    // A refusal is a stop before SYNC too, so the bindings come back here just as after a failed
    // push.
    if (!pushed.error.empty())
        return restoring(api, reset, refused(pushed.error, pushed.payload));

    // From here on the console may hold the new show: the project stays without the old bindings.
    if (const auto synced = control.sync(batchId, &cancel, waitingForConsole); !synced.ok)
        return failure(syncFailed(synced.error));
    // Both tests are needed: the request can fail, or it can be answered with an error.
    if (const auto completed = completeBatch(client, batchId); !completed.ok || !completed.error.empty())
        return failure("batch completion failed: " + completed.error);
    // The console's content has just changed, so it is read again before bindings to the new
    // objects are asked for.
    if (const auto refreshed = control.refresh(); !refreshed.ok)
        return failure("grandMA3 was replaced but could not be re-read: " +
                       unlessCancelled(refreshed.error, cancel));
    // Read afresh, since the session used for the push dates from before SYNC. Its identity goes
    // to applyBindingsOnly along with the bindings, so both stem from the same reading of the
    // project.
    const auto session = readSession(api, source);
    // Sent with an empty batch id: this push is made for the bindings in its reply, and no SYNC or
    // completion follows it.
    const auto bindings = client.sendSnapshot(session.snapshot, {});
    if (!bindings.ok || !bindings.error.empty())
        return failure("grandMA3 was replaced but the bindings could not be read: " +
                       (bindings.error.empty() ? std::string("no reply") : bindings.error));
    const auto rebound = applyBindingsOnly(api, session.projectIdentity, bindings.payload);
    if (!rebound.ok)
        return rebound;
    // Linking comes last, once the tracks are bound. If it fails, the console is already replaced,
    // and the message says so.
    const auto linked = bindShow(cancel);
    if (!linked.ok)
        return failure("grandMA3 was replaced but the show binding failed: " + linked.message);
    return success("replaced grandMA3 from REAPER (reset " + std::to_string(reset.counts.tracks) +
                   " tracks); " + rebound.message + "; " + linked.message);
}

// Plans first and changes the project only once the plan has passed its checks. The session read
// at the start serves the whole run: its snapshot is what the plan is made from, and its identity
// is compared again right before the rebuild.
SyncOutcome Gma3Operations::runOverwriteReaper(const std::atomic<bool>& cancel) const
{
    const auto session = readSession(api, source);
    if (cancel)
        return failure("cancelled");
    if (const auto refreshed = controlClientFor(session.endpoints, cancel).refresh(); !refreshed.ok)
        return failure(unlessCancelled(refreshed.error, cancel));
    const auto client = syncClientFor(session.endpoints, cancel);
    const auto reply = client.request("reaper.overwritePullPlan", session.snapshot, shortTimeoutMs);
    if (!reply.ok)
        return failure(reply.error);
    if (!reply.error.empty())
        return refused(reply.error, reply.payload);
    const auto plan = property(reply.payload, "reaperOverwrite");
    // An array passes isObject; an empty object would wipe the structure and build nothing.
    auto* planObject = plan.getDynamicObject();
    if (planObject == nullptr || plan.isArray() || planObject->getProperties().isEmpty())
        return failure("the main app returned no overwrite plan");
    // One track that could not be placed stops the whole replace. This has to come before
    // applyOverwrite, since the message promises that nothing was applied.
    if (const auto ambiguous = ambiguousTracks(plan); !ambiguous.empty())
        return failure("grandMA3 overwrite is ambiguous, nothing was applied: " + ambiguous);
    // Needed only for the closing message; a plan without this array counts as 0 and the remark
    // about empty tracks is left out.
    const auto* defaulted = property(plan, "defaultedTracks").getArray();
    const int emptyTracks = defaulted != nullptr ? defaulted->size() : 0;

    // The guard and the rebuild in one call, so that no project switch fits between them.
    const auto applied = onMainThread<std::optional<ApplyResult>>(
        [&]() -> std::optional<ApplyResult>
        {
            // Planning waits for replies, and the user may switch projects meanwhile. Without this
            // comparison the rebuild would hit whichever project is current now.
            if (projectIdentity(api) != session.projectIdentity)
                return std::nullopt;
            return Gma3Apply(api).applyOverwrite(plan);
        });
    // An empty optional means the guard stopped the rebuild, which is different from a rebuild
    // that ran and reported a failure in its messages.
    if (!applied)
        return failure("the REAPER project changed while planning; nothing was applied");
    // Returns before the show is linked and before the tombstones are cleared, so a failed rebuild
    // is not recorded as a finished one.
    if (const auto* failed = failedLine(*applied))
        return failure(*failed);
    const auto linked = bindShow(cancel);
    if (!linked.ok)
        return failure("REAPER was replaced but the show binding failed: " + linked.message);
    // Left until the rebuild and the link have succeeded; an earlier return keeps the tombstones
    // as they were.
    onMainThread<int>([this] { return Reconciler(api).clearTombstones(); });
    reportSyncedState(api, source, client);
    // With 3 tracks, 12 items, 1 timecode and 2 defaulted tracks this reads "3 tracks, 12 items, 1
    // timecodes (2 empty tracks created as cue lists)", then the link's own message.
    return success("replaced REAPER from grandMA3: " + std::to_string(applied->tracks) + " tracks, " +
                   std::to_string(applied->createdItems) + " items, " + std::to_string(applied->timecodes) +
                   " timecodes" +
                   (emptyTracks > 0
                        ? " (" + std::to_string(emptyTracks) + " empty tracks created as cue lists)"
                        : std::string()) +
                   "; " + linked.message);
}
} // namespace tvrn::sync
