// One cycle of automatic sync: the extension decides nothing itself, it sends its snapshot to the
// Tavrin app and acts on the status the app answers.

#include "shared/PeerText.h"
#include "sync/AutoSyncPolicy.h"
#include "sync/AutoSyncReplies.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/Gma3Operations.h"

namespace tvrn::sync
{
namespace
{
constexpr int requestTimeoutMs = 2000;
constexpr const char* completionFailed = "auto-sync completion failed: ";
constexpr const char* appRestarted = " (the main app restarted meanwhile and will check both sides again)";

CycleResult failedCycle(std::string message, bool transportFailure = false)
{
    CycleResult cycle;
    cycle.state = "failed";
    cycle.message = std::move(message);
    cycle.transportFailure = transportFailure;
    return cycle;
}

// Classifies the text before moving it into the result, because after the move the string no
// longer has a dependable value.
CycleResult transportAware(std::string message)
{
    const bool transport = isTransportFailure(message);
    return failedCycle(std::move(message), transport);
}

SyncResponse deliver(const Gma3SyncClient& client, const AutoSyncCompletion& answer)
{
    return client.request("reaper.autoSyncResult", autoSyncResultPayload(answer), requestTimeoutMs);
}

// The answer kept for the next cycle when it could not be delivered.
CycleResult undelivered(const SyncResponse& sent, const AutoSyncCompletion& answer)
{
    auto cycle = transportAware(completionFailed + sent.error);
    // The caller hands this back as pending, so the next cycle sends it again before it probes.
    cycle.completion = answer;
    return cycle;
}

std::vector<std::string> questionSentences(const SyncOutcome& outcome)
{
    std::vector<std::string> sentences;
    for (const auto& question : outcome.confirmations)
        sentences.push_back(autoSyncQuestion(question.kind, question.text));
    return sentences;
}
} // namespace

Gma3Operations::CycleResult
Gma3Operations::autoSyncCycle(const std::atomic<bool>& cancel,
                              const std::optional<AutoSyncCompletion>& pending) const
{
    try
    {
        const auto session = readSession(api, source);
        if (cancel)
        {
            // Nothing was sent: an answer still owed to the app waits for the next cycle.
            auto cancelled = failedCycle("cancelled");
            cancelled.completion = pending;
            return cancelled;
        }
        const auto client = syncClientFor(session.endpoints, cancel);
        // An answer still owed goes out before the refresh and the probe. If it fails again, the
        // cycle ends here with that answer kept, so the app is not asked for a new decision while
        // the last one is unanswered.
        if (pending)
            if (const auto sent = deliver(client, *pending); !sent.ok)
                return undelivered(sent, *pending);
        if (const auto refreshed = controlClientFor(session.endpoints, cancel).refresh(); !refreshed.ok)
            return transportAware(unlessCancelled(refreshed.error, cancel));
        const auto reply = client.request("reaper.autoSyncProbe", session.snapshot, requestTimeoutMs);
        auto probe = probeStatus(reply);
        if (!probe.ok)
            return transportAware(probe.message);
        if (probe.state != "action")
            return cycleStatusResult(probe.state, reply.payload);

        // Starts as a failure without a batch id, so that the early return below can deliver it
        // unchanged. The decisionId ties it to the decision in the probe's reply.
        AutoSyncCompletion answer{memberText(reply.payload, "decisionId"), false, {}};
        const auto action = memberText(reply.payload, "action");
        // The decision was made from the snapshot of one project. If another is current by now,
        // the decision is answered as not carried out, and the cycle counts as ok and idle rather
        // than failed.
        if (!sameProject(api, session.projectIdentity))
        {
            CycleResult switched;
            switched.ok = true;
            switched.state = "idle";
            switched.message = "the REAPER tab changed; checking the new project";
            if (!deliver(client, answer).ok)
                switched.completion = answer;
            return switched;
        }
        std::string batchId;
        SyncOutcome outcome;
        if (action == "push")
            outcome = push(cancel, &batchId, {}, true, nullptr);
        else if (action == "pull")
            outcome = pull(cancel, nullptr);
        else
            return failedCycle("invalid auto-sync direction " + quotePeerText(action));

        // A held push returns with ok and held both true although nothing was pushed yet, so ok
        // alone would report it as done. It is answered with success false and no batch id.
        answer.success = outcome.ok && !outcome.held;
        if (answer.success && action == "push")
            answer.appliedBatchId = batchId;
        // Delivered before the outcome is examined, so that the app hears of a failed push or pull
        // too. Once this succeeds, the later returns carry no completion, because nothing is owed
        // any more.
        const auto sent = deliver(client, answer);
        if (!sent.ok)
            return undelivered(sent, answer);
        if (!outcome.ok)
            return transportAware(outcome.message);
        // The questions count as well as the held flag, because a push can go through and still
        // bring back changes that wait for confirmation.
        if (const auto reason = autoSyncPauseReason(outcome.held, questionSentences(outcome)))
        {
            CycleResult waiting;
            waiting.state = "needs-answer";
            waiting.message = *reason;
            return waiting;
        }
        CycleResult applied;
        applied.ok = true;
        applied.state = "applied";
        // The change is already made when the app does not accept the answer, so the cycle stays
        // applied and just gains the restart note.
        applied.message = action + ": " + outcome.message + (answerAccepted(sent) ? "" : appRestarted);
        return withUnlinkedTimecodes(std::move(applied), reply);
    }
    catch (const MessageThreadClosed& closed)
    {
        auto stopped = failedCycle(closed.what());
        stopped.completion = pending;
        return stopped;
    }
}
} // namespace tvrn::sync
