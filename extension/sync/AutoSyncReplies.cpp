#include "sync/AutoSyncReplies.h"

#include "shared/JsonValue.h"
#include "shared/PeerText.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/Gma3ShowReplies.h"
#include "sync/Gma3SyncClient.h"
#include "sync/PeerJson.h"

#include <utility>

namespace tvrn::sync
{
namespace
{
CycleResult result(bool ok, std::string state, std::string message)
{
    CycleResult cycle;
    cycle.ok = ok;
    cycle.state = std::move(state);
    cycle.message = std::move(message);
    return cycle;
}

std::string withDifferences(std::string message, const juce::var& payload)
{
    for (const auto& difference : stringArray(property(payload, "differences")))
        message += "\n- " + difference;
    return message;
}

bool isTrue(const juce::var& value)
{
    return value.isBool() && static_cast<bool>(value);
}

CycleResult withTimecodesOf(CycleResult cycle, const juce::var& payload)
{
    const auto timecodes = property(payload, "unlinkedTimecodes");
    if (!payload.isObject() || !timecodes.isArray())
        return cycle;
    cycle.hasUnlinkedTimecodes = true;
    cycle.unlinkedTimecodes = importableTimecodesFrom(timecodes);
    return cycle;
}
} // namespace

CycleResult probeStatus(const SyncResponse& reply)
{
    if (!reply.ok)
        return result(false, "failed", reply.error);
    auto status = memberText(reply.payload, "status");
    if (status.empty())
        return result(false, "failed", "the main app returned no auto-sync status");
    return result(true, std::move(status), {});
}

CycleResult withUnlinkedTimecodes(CycleResult result, const SyncResponse& reply)
{
    return withTimecodesOf(std::move(result), reply.payload);
}

CycleResult cycleStatusResult(const std::string& status, const juce::var& payload)
{
    if (status == "conflict")
    {
        auto cycle = result(true, status, {});
        cycle.consoleRestarted = isTrue(property(payload, "consoleRestarted"));
        cycle.message = withDifferences(cycle.consoleRestarted
                                            ? "the console was restarted or its show loaded again, and its "
                                              "content changed"
                                            : "REAPER and grandMA3 were both changed since the last sync",
                                        payload);
        return cycle;
    }
    if (status == "unbound")
        return result(true, "waiting",
                      "this project is not linked to the console show; switch to a linked project or sync it "
                      "once by hand");
    if (status == "editor-owns-show")
        return result(true, "waiting", editorOwnsShowMessage(payload));
    if (status == "identity-changed")
    {
        auto cycle =
            result(true, "waiting", "this project belongs to another grandMA3 show than the one loaded");
        cycle.looksLikeCopy = isTrue(property(payload, "looksLikeCopy"));
        cycle.gma3ShowGUID = memberText(payload, "gma3ShowGUID");
        return cycle;
    }
    if (status == "console-playing")
        return withTimecodesOf(result(true, "paused", "waiting until the timecode on the console stops"),
                               payload);
    return withTimecodesOf(result(true, status, {}), payload);
}

CycleResult baselineStatusResult(const std::string& status, const juce::var& payload)
{
    if (status == "baseline")
        return withTimecodesOf(result(true, status, "automatic sync baseline established"), payload);
    if (status == "differs")
        return result(true, status, withDifferences("REAPER and grandMA3 differ", payload));
    if (status == "editor-owns-show")
        return result(false, status, editorOwnsShowMessage(payload));
    if (status == "identity-changed")
        return result(false, status, "the loaded grandMA3 show is not the one this project is bound to");
    return result(false, status, "unexpected baseline status " + quotePeerText(status));
}

juce::var autoSyncResultPayload(const AutoSyncCompletion& completion)
{
    auto* object = new juce::DynamicObject();
    object->setProperty("decisionId", jsonText(completion.decisionId));
    object->setProperty("success", completion.success);
    if (!completion.appliedBatchId.empty())
        object->setProperty("appliedBatchId", jsonText(completion.appliedBatchId));
    return juce::var(object);
}

bool answerAccepted(const SyncResponse& reply)
{
    return reply.ok && isTrue(property(reply.payload, "accepted"));
}
} // namespace tvrn::sync
