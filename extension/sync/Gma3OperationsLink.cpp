// The show link of a project and the baseline of automatic sync.

#include "model/PreferencesStore.h"
#include "model/ProjectReader.h"
#include "shared/PeerText.h"
#include "sync/AutoSyncReplies.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/Gma3Operations.h"

namespace tvrn::sync
{
namespace
{
constexpr int requestTimeoutMs = 2000;
constexpr const char* syncPreferences = "GMA3Sync";
// Names both the member read from the app's reply and the key stored in the project's preferences.
constexpr const char* showGuidKey = "gma3ShowGUID";

CycleResult failedCycle(std::string message)
{
    CycleResult cycle;
    cycle.state = "failed";
    cycle.message = std::move(message);
    return cycle;
}

// Stores the link only while the project is still the one the request was made for; the test and
// the store are one call onto the message thread, so no project switch fits between them.
bool storeLink(const ReaperApi& api, const std::string& identity, const std::string& show)
{
    return onMainThread<bool>(
        [&]
        {
            if (projectIdentity(api) != identity)
                return false;
            auto* values = new juce::DynamicObject();
            // The length is passed in bytes, as fromUTF8 expects, not in characters.
            values->setProperty(showGuidKey,
                                juce::String::fromUTF8(show.data(), static_cast<int>(show.size())));
            PreferencesStore(api).setProjectPreferenceValues(syncPreferences, juce::var(values));
            return true;
        });
}

// Writes nothing until the app has answered "baseline" with a show. The identity read with the
// snapshot travels to storeLink, which refuses if another project has become current during the
// exchanges.
SyncOutcome bind(const ReaperApi& api, const EndpointSource& source, const std::atomic<bool>& cancel)
{
    const auto session = readSession(api, source);
    if (cancel)
        return failure("cancelled");
    if (const auto refreshed = controlClientFor(session.endpoints, cancel).refresh(); !refreshed.ok)
        return failure(unlessCancelled(refreshed.error, cancel));
    const auto reply = syncClientFor(session.endpoints, cancel)
                           .request("reaper.autoSyncBind", session.snapshot, requestTimeoutMs);
    if (!reply.ok)
        return failure(reply.error);
    const auto status = memberText(reply.payload, "status");
    // Tested before the general check, which would otherwise turn this status into the message
    // about a missing show identity.
    if (status == "editor-owns-show")
        return failure(editorOwnsShowMessage(reply.payload));
    const auto show = memberText(reply.payload, showGuidKey);
    // Both parts are needed: a "baseline" without a show would store an empty link, and a show
    // under another status is not an agreed one.
    if (status != "baseline" || show.empty())
        return failure("the main app returned no valid grandMA3 show identity");
    if (!storeLink(api, session.projectIdentity, show))
        return failure("the REAPER project changed while binding; nothing was stored");
    SyncOutcome outcome;
    outcome.ok = true;
    outcome.message = "linked to grandMA3 show " + quotePeerText(show);
    return outcome;
}

SyncResponse askForReset(const Session& session, bool acceptDifferences, const std::atomic<bool>& cancel)
{
    auto snapshot = session.snapshot;
    // Copying a juce::var shares the object behind it, so the flag goes into a real copy. Without
    // that, the session's own snapshot would carry acceptDifferences too. When the flag is false
    // the member is left out rather than sent as false.
    if (acceptDifferences && snapshot.isObject())
    {
        snapshot = copiedObject(snapshot);
        snapshot.getDynamicObject()->setProperty("acceptDifferences", true);
    }
    return syncClientFor(session.endpoints, cancel)
        .request("reaper.autoSyncReset", snapshot, requestTimeoutMs);
}
} // namespace

SyncOutcome Gma3Operations::bindShow(const std::atomic<bool>& cancel) const
{
    return guarded(source, [&] { return bind(api, source, cancel); });
}

// Reads the whole preference group, drops the one key and writes the group back. A project without
// the group starts from an empty object, so there is something to remove the key from.
void Gma3Operations::unbindShow() const
{
    const PreferencesStore store(api);
    auto values =
        store.getProjectPreferenceValues(syncPreferences).value_or(juce::var(new juce::DynamicObject()));
    values.getDynamicObject()->removeProperty(showGuidKey);
    // Stored whole rather than merged, so that the link is gone and every other key stays.
    store.replaceProjectPreferenceValues(syncPreferences, values);
}

CycleResult Gma3Operations::resetBaseline(const std::atomic<bool>& cancel, bool acceptDifferences) const
{
    try
    {
        // Not const, because linking an unlinked project below makes this snapshot outdated and it
        // is read again.
        auto session = readSession(api, source);
        if (cancel)
            return failedCycle("cancelled");
        if (const auto refreshed = controlClientFor(session.endpoints, cancel).refresh(); !refreshed.ok)
            return failedCycle(unlessCancelled(refreshed.error, cancel));
        auto reply = askForReset(session, acceptDifferences, cancel);
        auto probe = probeStatus(reply);
        if (!probe.ok)
            return probe;
        // An unlinked project takes the path reset, "unbound", bindShow, fresh snapshot, reset.
        // bindShow reads its own session and refreshes the console itself, so neither is repeated
        // here.
        if (probe.state == "unbound")
        {
            const auto bound = bindShow(cancel);
            if (!bound.ok)
                return failedCycle(bound.message);
            // The new snapshot expects the show just linked; a second "unbound" is not linked again.
            session = readSession(api, source);
            reply = askForReset(session, acceptDifferences, cancel);
            probe = probeStatus(reply);
            if (!probe.ok)
                return probe;
        }
        // Reached with the first reply or, after linking, with the second; probe and reply must
        // come from the same request.
        return baselineStatusResult(probe.state, reply.payload);
    }
    catch (const MessageThreadClosed& closed)
    {
        return failedCycle(closed.what());
    }
}
} // namespace tvrn::sync
