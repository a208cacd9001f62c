// The push: one round ("reaper.pushSnapshot", SYNC, "reaper.batchResult"), or two with a pull when
// the app provisioned new console objects; the questions the app holds; the bindings follow-up.

#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "shared/JsonValue.h"
#include "sync/Gma3Apply.h"
#include "sync/Gma3ApplyPlan.h"
#include "sync/Gma3Bindings.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/Gma3Operations.h"
#include "sync/Gma3ResultWording.h"
#include "writers/Reconciler.h"
#include "writers/WriteSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tvrn::sync
{
namespace
{
constexpr int batchResultTimeoutMs = 2000;

// What one push round shares with the other and with the push.
struct PushContext
{
    // The references point at arguments and members of the running push, so a context must not
    // outlive the runPush call that builds it.
    const ReaperApi& api;
    const EndpointSource& source;
    const std::atomic<bool>& cancel;
    // Both clients are built once from the endpoints read at the start, so the two rounds talk to
    // the same console plug-in and app even if the settings change in between.
    Gma3ControlClient control;
    Gma3SyncClient client;
    const std::vector<std::string>& confirmedKeys;
    bool automatic = false;
    const RowFilter* filter = nullptr;
    // The project of the first round; a later round must come from the same one.
    std::string identity;
};

// The outcome of one round. A failure fills message and, when the app answered with an error,
// payload; a finished round fills payload with the push reply, and leftBehind comes from the later
// reply to "reaper.batchResult".
struct Round
{
    bool ok = false;
    std::string message;
    juce::var payload;
    std::string batchId;
    std::string leftBehind;
};

Round failedRound(std::string message, juce::var payload = {})
{
    Round round;
    round.message = std::move(message);
    round.payload = std::move(payload);
    return round;
}

// A count from the app; one beyond what an int holds is held at its end rather than cast.
int wholeNumber(const juce::var& payload, const char* key)
{
    const double value = legacy::numericProperty(payload, key).value_or(0.0);
    // std::clamp lets NaN through, and casting NaN to int is undefined, so it is caught first. A
    // missing member has already become 0. For example, 3000000000 becomes 2147483647 and 2.7
    // becomes 2.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

bool isPositiveNumber(const juce::var& value)
{
    // The type is tested first because juce::var converts other types to a number: true or the
    // text "3" would otherwise count as positive.
    return (value.isInt() || value.isInt64() || value.isDouble()) && static_cast<double>(value) > 0.0;
}

// Although snapshot is passed by value, the var shares its object with the caller's, so the added
// members show up there too. pushRound can accept this because it reads a new session for its
// round and sends that snapshot once.
juce::var pushRequest(const PushContext& push, juce::var snapshot)
{
    if (auto* object = snapshot.getDynamicObject())
    {
        if (!push.confirmedKeys.empty())
            object->setProperty("confirmedKeys", jsonTextArray(push.confirmedKeys));
        if (push.automatic)
            object->setProperty("automatic", true);
    }
    attachRowFilter(snapshot, push.filter);
    return snapshot;
}

// The status is fixed because pushRound calls this after SYNC has succeeded; a failed SYNC returns
// earlier and reports no batch result.
SyncResponse completeBatch(const PushContext& push, const std::string& batchId)
{
    auto* completion = new juce::DynamicObject();
    completion->setProperty("batchId", jsonText(batchId));
    completion->setProperty("status", "success");
    return push.client.request("reaper.batchResult", juce::var(completion), batchResultTimeoutMs);
}

// What a push round's reply records in the pushed project: the show link of an unlinked project and
// the tombstones whose console objects the push deleted, each removal an undo step of its own. The
// link is written before the first removal's block, so that the state REAPER keeps holds it; without
// one it gets a block of its own. Either way an undo takes it with the round it came with, and a redo
// or the undo of a later edit keeps it. Nothing is recorded in another project.
void recordRound(const PushContext& push, const juce::var& payload, bool dropTombstones)
{
    // A held round passes false: the console has not been synced, so the tombstones must stay for
    // the push that really deletes their objects. The show link is recorded in both cases.
    const auto tracks = dropTombstones ? stringArray(property(payload, "deletedSequenceTrackGUIDs"))
                                       : std::vector<std::string>{};
    const auto timecodes =
        dropTombstones ? stringArray(property(payload, "deletedTimecodeGUIDs")) : std::vector<std::string>{};
    const bool naming = !legacy::stringProperty(payload, "gma3ShowGUID").empty();
    // Saves the trip to the message thread when the reply has neither a show nor a deleted object
    // to record.
    if (!naming && tracks.empty() && timecodes.empty())
        return;
    onMainThread<bool>(
        [&]
        {
            // Tested inside the message-thread call, together with the writes, so that no project
            // switch can fall between the test and them.
            if (projectIdentity(push.api) != push.identity)
                return false;
            const auto link = [&] { return adoptShowHere(push.api, payload); };
            if (tracks.empty() && timecodes.empty())
            {
                Gma3Apply(push.api).apply(Gma3ApplyPlan{}, link);
                return true;
            }
            link();
            const Reconciler reconciler(push.api);
            for (const auto& guid : tracks)
                reconciler.deleteTombstone(guid);
            for (const auto& guid : timecodes)
                reconciler.deleteTimecodeTombstone(guid);
            return true;
        });
}

// Reads a fresh snapshot, sends it under a new batch id, has the console SYNC that batch, reports
// it complete and then records the result in REAPER. Each step depends on the one before, so the
// first failure ends the round. A held reply ends it early but successfully.
Round pushRound(PushContext& push)
{
    const auto session = readSession(push.api, push.source);
    // The first round finds the identity empty and sets it; a second round must match it, or it
    // would push another project's content as the follow-up.
    if (!push.identity.empty() && push.identity != session.projectIdentity)
        return failedRound(
            "the REAPER project changed while syncing; the console has the first round - push again "
            "from that project");
    push.identity = session.projectIdentity;
    Round round;
    round.batchId = juce::Uuid().toDashedString().toStdString();
    const auto reply = push.client.sendSnapshot(pushRequest(push, session.snapshot), round.batchId);
    // A reply that is not ok has just its error text to pass on. One that is ok but carries an
    // error was answered by the app, so its payload is kept for the wording in refused.
    if (!reply.ok)
        return failedRound(reply.error);
    if (!reply.error.empty())
        return failedRound(reply.error, reply.payload);
    round.payload = reply.payload;
    // No SYNC and no batch result follow here. The caller recognises this case by the same payload
    // member, since ok is true as for a finished round.
    if (static_cast<bool>(property(reply.payload, "heldForConfirmation")))
    {
        recordRound(push, reply.payload, false);
        round.ok = true;
        return round;
    }
    if (const auto synced = push.control.sync(round.batchId, &push.cancel, waitingForConsole); !synced.ok)
        return failedRound(syncFailed(synced.error));
    const auto completed = completeBatch(push, round.batchId);
    // Both parts count: an ok reply can still carry an error, and a reply that is not ok may have
    // no text, which then reads "no acknowledgement".
    if (!completed.ok || !completed.error.empty())
        return failedRound("batch completion failed: " +
                           (completed.error.empty() ? std::string("no acknowledgement") : completed.error));
    round.leftBehind = describeLeftBehind(completed.payload);
    // Tombstones are dropped only after the app has acknowledged the batch. Dropping them earlier
    // would lose the record of deleted objects if SYNC or the completion failed.
    recordRound(push, reply.payload, true);
    round.ok = true;
    return round;
}

// Empty when the console bindings of what was pushed reached REAPER, else why they did not.
std::string recordPushedBindings(const PushContext& push)
{
    if (push.cancel)
        return "cancelled";
    // The push has just changed the console, so it is refreshed before the app is asked for
    // bindings.
    if (const auto refreshed = push.control.refresh(); !refreshed.ok)
        return unlessCancelled(refreshed.error, push.cancel);
    const auto session = readSession(push.api, push.source);
    // Another project's snapshot would have the app bind that project to what was pushed.
    if (session.projectIdentity != push.identity)
        return "the REAPER project changed while syncing; nothing was applied";
    // Sent without a batch id and without the push's row filter or confirmed keys, as a request
    // for the console's state. The reply may also plan renames, cue changes and the like;
    // applyBindingsOnly discards those, so a push does not turn into a full pull.
    const auto reply = push.client.sendSnapshot(session.snapshot, {});
    if (!reply.ok)
        return reply.error;
    if (!reply.error.empty())
        return refused(reply.error, reply.payload).message;
    const auto rebound = applyBindingsOnly(push.api, session.projectIdentity, reply.payload);
    return rebound.ok ? std::string() : rebound.message;
}

// Removes the bindings of the tracks the app named as provisioned, so that the second round's
// snapshot is read without them. A GUID with no matching track is skipped.
void clearProvisionedBindings(const ReaperApi& api, const std::vector<std::string>& trackGuids)
{
    onMainThread<bool>(
        [&]
        {
            auto* project = detail::currentProject(api);
            if (project == nullptr)
                return false;
            const Gma3Bindings bindings(api);
            for (const auto& guid : trackGuids)
                if (auto* track = detail::findTrack(api, project, guid))
                    bindings.clearTrackGma3Binding(track);
            return true;
        });
}

SyncOutcome succeeded(std::string message, std::vector<PendingConfirmation> confirmations)
{
    SyncOutcome outcome;
    outcome.ok = true;
    outcome.message = std::move(message);
    outcome.confirmations = std::move(confirmations);
    return outcome;
}
} // namespace

SyncOutcome Gma3Operations::push(const std::atomic<bool>& cancel, std::string* appliedBatchId,
                                 const std::vector<std::string>& confirmedKeys, bool automatic,
                                 const RowFilter* filter) const
{
    return guarded(source, [&] { return runPush(cancel, appliedBatchId, confirmedKeys, automatic, filter); });
}

// Refreshes, runs the first round and then ends in one of three ways: held, with nothing pushed;
// no new sequences, with an optional follow-up for bindings; or new sequences, which need cleared
// bindings, a second round and a pull that brings the new bindings back.
SyncOutcome Gma3Operations::runPush(const std::atomic<bool>& cancel, std::string* appliedBatchId,
                                    const std::vector<std::string>& confirmedKeys, bool automatic,
                                    const RowFilter* filter) const
{
    const auto endpoints = readEndpoints(api, source);
    // The values follow the order in which PushContext declares its members. The last one leaves
    // identity empty, which lets the first round accept whichever project is current.
    PushContext context{api,
                        source,
                        cancel,
                        controlClientFor(endpoints, cancel),
                        syncClientFor(endpoints, cancel),
                        confirmedKeys,
                        automatic,
                        filter,
                        {}};
    if (const auto refreshed = context.control.refresh(); !refreshed.ok)
        return failure(unlessCancelled(refreshed.error, cancel));
    if (cancel)
        return failure("cancelled");
    const auto first = pushRound(context);
    if (!first.ok)
        return refused(first.message, first.payload);
    // Written as soon as the round has ended, so a failure further down still leaves the first id
    // with the caller. A held round sets it too; held in the outcome tells the two apart.
    if (appliedBatchId != nullptr)
        *appliedBatchId = first.batchId;

    const int provisioned = wholeNumber(first.payload, "queuedProvisionSequences");
    const auto provisionedTracks = stringArray(property(first.payload, "provisionedReaperTrackGUIDs"));
    const auto leftOut = describeLeftOut(first.payload);
    auto confirmations = pendingConfirmations(first.payload);
    if (static_cast<bool>(property(first.payload, "heldForConfirmation")))
    {
        auto outcome = succeeded("nothing pushed yet: the push waits for your answer" + leftOut,
                                 std::move(confirmations));
        outcome.held = true;
        return outcome;
    }
    if (provisioned == 0)
    {
        // Worded before the list is moved into the outcome; afterwards the count could be gone.
        const auto note = confirmationNote(confirmations);
        auto outcome =
            succeeded("pushed to grandMA3" + first.leftBehind + leftOut + note, std::move(confirmations));
        // Bindings are fetched just when the app queued something for the console. A failure here
        // adds a warning and leaves the outcome ok, because the push itself is done and a pull can
        // still record them.
        if (isPositiveNumber(property(first.payload, "queuedMutations")))
            if (const auto why = recordPushedBindings(context); !why.empty())
                outcome.message +=
                    "; warning: the console bindings of what was pushed were not recorded in REAPER (" + why +
                    ") - pull to record them";
        return outcome;
    }
    // The count and the list must agree before any binding is touched. With 3 sequences counted
    // but 2 tracks named, one track would keep its old binding into the second round, so the push
    // stops here.
    if (provisioned != static_cast<int>(provisionedTracks.size()))
        return failure("the main app provisioned " + std::to_string(provisioned) + " sequences but named " +
                       std::to_string(provisionedTracks.size()) +
                       "; restart the main app with the current build");

    // Must come before the second round, which reads its snapshot from the project as it is then.
    clearProvisionedBindings(api, provisionedTracks);
    if (cancel)
        return failure("cancelled");
    if (const auto refreshed = context.control.refresh(); !refreshed.ok)
        return failure("provisioning refresh failed: " + unlessCancelled(refreshed.error, cancel));
    // Uses the same context, so the confirmed keys, the automatic flag and the filter apply again,
    // while the snapshot and the batch id are new.
    const auto second = pushRound(context);
    if (!second.ok)
        return failure("provisioning follow-up failed: " + second.message);
    // Replaces the first id, so the caller ends up with the batch that was completed last.
    if (appliedBatchId != nullptr)
        *appliedBatchId = second.batchId;
    // The new console objects' bindings belong to the pushed project only.
    const auto pulled = runPull(cancel, nullptr, context.identity);
    if (!pulled.ok)
        return failure("provisioning binding refresh failed: " + pulled.message);
    // Used for the message alone. With 2 timecodes and 5 sequences it reads "provisioned 2
    // timecodes and 5 sequences"; with 0 timecodes that part is dropped.
    const int timecodes = wholeNumber(first.payload, "queuedProvisionTimecodes");
    // The questions returned and counted are those of the second round, whose snapshot is the
    // newer one.
    auto secondConfirmations = pendingConfirmations(second.payload);
    const auto note = confirmationNote(secondConfirmations);
    return succeeded("pushed to grandMA3, provisioned " +
                         (timecodes > 0 ? std::to_string(timecodes) + " timecodes and " : std::string()) +
                         std::to_string(provisioned) + " sequences; " + pulled.message + first.leftBehind +
                         second.leftBehind + leftOut + note,
                     std::move(secondConfirmations));
}

std::vector<PendingConfirmation> pendingConfirmations(const juce::var& payload)
{
    std::vector<PendingConfirmation> confirmations;
    const auto* entries = property(payload, "pendingConfirmations").getArray();
    if (entries == nullptr)
        return confirmations;
    for (const auto& entry : *entries)
    {
        PendingConfirmation confirmation;
        confirmation.key = legacy::stringProperty(entry, "key");
        // The key is what a later push sends back in confirmedKeys, so a question without one
        // could not be answered.
        if (confirmation.key.empty())
            continue;
        confirmation.kind = legacy::stringProperty(entry, "kind");
        confirmation.alternativeKey = legacy::stringProperty(entry, "alternativeKey");
        confirmation.text = legacy::stringProperty(entry, "text");
        confirmation.cells = stringArray(property(entry, "cells"));
        // Each row is itself a list of texts. A missing or non-array "rows" leaves the list empty
        // without dropping the question.
        if (const auto* rows = property(entry, "rows").getArray())
            for (const auto& row : *rows)
                confirmation.rows.push_back(stringArray(row));
        confirmation.reaperItemGUID = legacy::stringProperty(entry, "reaperItemGUID");
        // Assigned just for a real string, so an empty name sent by the app is stored while an
        // absent one leaves the field untouched.
        if (const auto name = property(entry, "consoleName"); name.isString())
            confirmation.consoleName = name.toString().toStdString();
        // Taken over without a fallback value, unlike in wholeNumber, so that a fade or shift of 0
        // stays distinct from one the app did not send.
        confirmation.consoleFade = legacy::numericProperty(entry, "consoleFade");
        confirmation.timeShift = legacy::numericProperty(entry, "timeShift");
        confirmations.push_back(std::move(confirmation));
    }
    return confirmations;
}

std::string confirmationNote(const std::vector<PendingConfirmation>& confirmations)
{
    // An empty result lets callers append the note unconditionally; the leading "; " belongs to
    // the note for the same reason.
    if (confirmations.empty())
        return {};
    return "; " + std::to_string(confirmations.size()) +
           " change(s) to existing grandMA3 cues or sequences wait for confirmation";
}
} // namespace tvrn::sync
