#pragma once
// The Tavrin app's sync channel: one "tvrn-gma3-sync" envelope line per request on a connection of
// its own, one JSON line back.

#include "sync/LineClient.h"

#include <juce_core/juce_core.h>

#include <string>

namespace tvrn::sync
{
class Gma3SyncClient
{
public:
    Gma3SyncClient(std::string host, int port);

    // Blocks the caller's thread for at most twice timeoutMs, and ends early when the cancel flag is set.
    // A void payload leaves the member out of the envelope.
    SyncResponse request(const std::string& type, const juce::var& payload, int timeoutMs) const;
    // With a batch id the snapshot object itself gets "syncBatchId" and goes as "reaper.pushSnapshot".
    SyncResponse sendSnapshot(const juce::var& snapshot, const std::string& batchId) const;

    std::string host;
    int port = 0;
    // The job's cancel flag, or null (one wait, no cancel).
    const std::atomic<bool>* cancelFlag = nullptr;
};

// The envelope line of one request.
std::string syncEnvelope(const std::string& type, const juce::var& payload);
// What a reply line from the app says: ok for any JSON object, its "payload", and the payload's
// "error" as text.
SyncResponse syncResponseFromReply(const std::string& replyLine);
// The user text for the refusal "editor-owns-show", naming the payload's "ownerName" when there is one.
std::string editorOwnsShowMessage(const juce::var& payload);
} // namespace tvrn::sync
