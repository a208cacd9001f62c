#pragma once
// The Tavrin app's replies to the automatic sync requests read into cycle results, and the answer to
// one of its decisions as it is sent back. Outside input: every reply is read without trusting it.

#include "sync/CycleResult.h"
#include "sync/LineClient.h"

#include <juce_core/juce_core.h>

#include <string>

namespace tvrn::sync
{
// Not ok with "failed" and the error for a failed request or a reply without a "status"; otherwise
// ok with the status as the state word and no message.
CycleResult probeStatus(const SyncResponse& reply);
// The result with the console's unlinked timecodes when the reply's payload carries an array
// "unlinkedTimecodes"; otherwise unchanged.
CycleResult withUnlinkedTimecodes(CycleResult result, const SyncResponse& reply);
// What a probe's status other than "action" means for the cycle; the statuses that keep automatic
// sync going carry the payload's unlinked timecodes.
CycleResult cycleStatusResult(const std::string& status, const juce::var& payload);
// What a "reaper.autoSyncReset" status other than "unbound" means for the baseline; "baseline"
// carries the payload's unlinked timecodes.
CycleResult baselineStatusResult(const std::string& status, const juce::var& payload);
// The payload of "reaper.autoSyncResult": "decisionId", "success" and, when there is one,
// "appliedBatchId", in this order.
juce::var autoSyncResultPayload(const AutoSyncCompletion& completion);
// True only for a reply whose payload says "accepted" true.
bool answerAccepted(const SyncResponse& reply);
} // namespace tvrn::sync
