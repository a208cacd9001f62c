/*
 * Wraps a request into one JSON line, sends it to the app and turns the answer into a
 * SyncResponse. sendSnapshot picks the message type and goes through request(), which uses
 * syncEnvelope on the way out and syncResponseFromReply on the way back. A failed exchange or an
 * unreadable reply gives ok false; a refusal by the app arrives with ok true and its error text
 * set, so callers must check both.
 */
#include "sync/Gma3SyncClient.h"

#include "shared/JsonLine.h"
#include "shared/PeerText.h"
#include "shared/Strings.h"
#include "sync/PeerJson.h"

#include <utility>

namespace tvrn::sync
{
namespace
{
constexpr const char* protocol = "tvrn-gma3-sync";
constexpr int protocolVersion = 1;
constexpr int snapshotTimeoutMs = 10000;
} // namespace

Gma3SyncClient::Gma3SyncClient(std::string appHost, int appPort) : host(std::move(appHost)), port(appPort) {}

SyncResponse Gma3SyncClient::request(const std::string& type, const juce::var& payload, int timeoutMs) const
{
    const auto exchange = exchangeLine(host, port, syncEnvelope(type, payload), timeoutMs, cancelFlag, {}, 0);
    if (!exchange.ok)
        return {false, {}, exchange.error};
    return syncResponseFromReply(exchange.reply);
}

SyncResponse Gma3SyncClient::sendSnapshot(const juce::var& snapshot, const std::string& batchId) const
{
    if (batchId.empty())
        return request("reaper.snapshot", snapshot, snapshotTimeoutMs);
    auto* object = snapshot.getDynamicObject();
    if (object == nullptr)
        return {false, {}, "a push snapshot must be a JSON object"};
    // The value shares its object with the caller's, so the caller's snapshot carries the batch id
    // afterwards too.
    object->setProperty("syncBatchId", juce::String(batchId));
    return request("reaper.pushSnapshot", snapshot, snapshotTimeoutMs);
}

std::string syncEnvelope(const std::string& type, const juce::var& payload)
{
    auto envelope = std::make_unique<juce::DynamicObject>();
    envelope->setProperty("protocol", protocol);
    envelope->setProperty("version", protocolVersion);
    envelope->setProperty("type", juce::String(type));
    if (!payload.isVoid())
        envelope->setProperty("payload", payload);
    // The value takes over the released object through its reference count, so nothing has to
    // delete it.
    return json::toLine(juce::var(envelope.release()));
}

SyncResponse syncResponseFromReply(const std::string& replyLine)
{
    const auto reply = peerObject(replyLine);
    if (!reply)
        return {false, {}, "the main app replied with something that is not a JSON object"};
    // A reply with the payload error "editor-owns-show" gives ok true with that error; without a
    // payload the member is void.
    SyncResponse response{true, reply->getProperty("payload", {}), {}};
    // The refusal codes are short; any other text is the app's own, worded into messages as it is.
    response.error = quotePeerText(memberText(response.payload, "error"));
    return response;
}

std::string editorOwnsShowMessage(const juce::var& payload)
{
    // Trimmed before the test, so a name of only spaces gets the unnamed text.
    const juce::String owner = juce::String(quotePeerText(memberText(payload, "ownerName"))).trim();
    if (owner.isEmpty())
        return i18n::tr(i18n::StrId::gma3SyncEditorOwnsShowUnnamed).toStdString();
    return i18n::tr(i18n::StrId::gma3SyncEditorOwnsShow).replace("%1", owner).toStdString();
}
} // namespace tvrn::sync
