/*
 * Supplies the steps a sync operation is put together from. An operation runs inside guarded,
 * reads a Session on the message thread, talks to its peers through clients built from that
 * session's endpoints, and ends in a SyncOutcome with the failure worded for the user. Steps that
 * touch the project go through onMainThread, whose exception at shutdown guarded turns into a
 * failed outcome. The key store's notice travels beside this path: EndpointSource::read leaves it
 * in the shared news string, and guarded adds it to the message.
 */
#include "sync/Gma3OperationFrame.h"

#include "host/Log.h"
#include "model/LegacySchema.h"
#include "model/PreferencesStore.h"
#include "model/ProjectReader.h"
#include "shared/JsonValue.h"
#include "sync/Gma3Snapshot.h"
#include "sync/SyncSequencer.h"
#include "writers/Reconciler.h"

#include <utility>

namespace tvrn::sync
{
namespace
{
constexpr int syncedSnapshotTimeoutMs = 10000;
constexpr const char* syncPreferences = "GMA3Sync";
constexpr const char* showGuidKey = "gma3ShowGUID";

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

// The method is const yet stores the notice, because news points to a string that copies of the
// source share. A read without a notice leaves an earlier one in place.
Gma3Endpoints EndpointSource::read(const ReaperApi& api) const
{
    auto endpoints = readGma3Endpoints(PreferencesStore(api), keys);
    if (auto notice = keys.takeNotice(); !notice.empty())
    {
        host::log(notice);
        *news = std::move(notice);
    }
    // Runs last, so it can override the preferences as well as the key.
    if (adjust)
        adjust(endpoints);
    return endpoints;
}

Gma3Endpoints EndpointSource::readWithoutKey(const ReaperApi& api) const
{
    auto endpoints = readGma3EndpointsWithoutKey(PreferencesStore(api));
    if (adjust)
        adjust(endpoints);
    return endpoints;
}

Gma3Endpoints readEndpoints(const ReaperApi& api, const EndpointSource& source)
{
    return onMainThread<Gma3Endpoints>([&] { return source.read(api); });
}

Session readSession(const ReaperApi& api, const EndpointSource& source)
{
    // A single call keeps edits made on the message thread from falling between the identity and
    // the snapshot, which must describe the same project.
    return onMainThread<Session>(
        [&]
        {
            Session session;
            session.endpoints = source.read(api);
            session.projectIdentity = projectIdentity(api);
            // Copied cues and deleted console objects are brought up to date before anything is read.
            Reconciler(api).catchUpBeforeSync();
            session.snapshot = Gma3Snapshot(api).build();
            return session;
        });
}

// The answer holds only for the moment of the call, as the user may switch projects right after
// it. A step that changes the project needs the check inside its own message-thread call, as
// importPlanned does.
bool sameProject(const ReaperApi& api, const std::string& identity)
{
    return onMainThread<bool>([&] { return projectIdentity(api) == identity; });
}

std::string unlessCancelled(const std::string& error, const std::atomic<bool>& cancel)
{
    return cancel ? std::string("cancelled") : error;
}

Gma3ControlClient controlClientFor(const Gma3Endpoints& endpoints, const std::atomic<bool>& cancel)
{
    Gma3ControlClient client{endpoints.controlHost, endpoints.controlPort, connectRetryDelaysMs,
                             endpoints.controlKey};
    // The client keeps only the address, so the flag must outlive it.
    client.cancelFlag = &cancel;
    client.keyProblem = endpoints.keyProblem;
    return client;
}

Gma3SyncClient syncClientFor(const Gma3Endpoints& endpoints, const std::atomic<bool>& cancel)
{
    Gma3SyncClient client{endpoints.host, endpoints.syncPort};
    client.cancelFlag = &cancel;
    return client;
}

// Only MessageThreadClosed is caught here; any other exception passes on to the caller.
SyncOutcome guarded(const std::function<SyncOutcome()>& operation)
{
    try
    {
        return operation();
    }
    catch (const MessageThreadClosed& closed)
    {
        return failure(closed.what());
    }
}

SyncOutcome guarded(const EndpointSource& source, const std::function<SyncOutcome()>& operation)
{
    // The inner guarded has already turned a shutdown into an outcome, so the notice is added in
    // that case too. The exchange empties news, which keeps the next operation from repeating it,
    // and a message that already contains the text is left alone. "synced" becomes "synced; " plus
    // the notice, while an empty message becomes the notice alone.
    auto outcome = guarded(operation);
    // Read on the message thread during the operation, which waited for that call.
    if (const auto notice = std::exchange(*source.news, std::string());
        !notice.empty() && outcome.message.find(notice) == std::string::npos)
        outcome.message += (outcome.message.empty() ? "" : "; ") + notice;
    return outcome;
}

SyncOutcome failure(std::string message)
{
    SyncOutcome outcome;
    outcome.message = std::move(message);
    return outcome;
}

SyncOutcome success(std::string message)
{
    SyncOutcome outcome = failure(std::move(message));
    outcome.ok = true;
    return outcome;
}

// The payload is used only to word "editor-owns-show". Both show codes set needsShowLink, and
// showCopy tells the copy from a different show.
SyncOutcome refused(const std::string& error, const juce::var& payload)
{
    if (error == "editor-owns-show")
        return failure(editorOwnsShowMessage(payload));
    if (error == "show-mismatch" || error == "show-copy")
    {
        const bool copy = error == "show-copy";
        auto outcome =
            failure(copy ? "the console has a copy of this project's show loaded, saved under another name"
                         : "the console has a different show loaded than the one this project is linked to");
        outcome.needsShowLink = true;
        outcome.showCopy = copy;
        return outcome;
    }
    return failure(error);
}

// Recognises a lost answer by phrases in the error text, so rewording those messages elsewhere
// would drop the note. A plain connect failure matches none of them and comes back unchanged.
std::string syncFailed(const std::string& error)
{
    if (!contains(error, "no reply from ") && !contains(error, "was lost") &&
        !contains(error, "closed the connection"))
        return error;
    return error +
           " - the console may have applied some or all of the changes anyway. Sync again: it compares "
           "both sides and only sends what is still missing.";
}

void waitingForConsole()
{
    reportProgress(SyncProgress::waitingForConsole);
}

// Reads a new session because the operation may have changed the records since its first snapshot.
// This waits for the message thread and can throw MessageThreadClosed, so it belongs inside
// guarded.
void reportSyncedState(const ReaperApi& api, const EndpointSource& source, const Gma3SyncClient& client)
{
    const auto session = readSession(api, source);
    client.request("reaper.syncedSnapshot", session.snapshot, syncedSnapshotTimeoutMs);
}

void adoptShow(const ReaperApi& api, const juce::var& payload)
{
    // Checked before the hop, so a reply without a show does not wait for the message thread.
    if (legacy::stringProperty(payload, showGuidKey).empty())
        return;
    onMainThread<bool>(
        [&]
        {
            adoptShowHere(api, payload);
            return true;
        });
}

bool adoptShowHere(const ReaperApi& api, const juce::var& payload)
{
    const auto show = legacy::stringProperty(payload, showGuidKey);
    if (show.empty())
        return false;
    const PreferencesStore store(api);
    // Starts from the stored values, or an empty object when there are none, so that writing back
    // keeps the other settings under the same name.
    auto values =
        store.getProjectPreferenceValues(syncPreferences).value_or(juce::var(new juce::DynamicObject()));
    // Replacing a link is the show link's job, never a sync's.
    if (!legacy::stringProperty(values, showGuidKey).empty())
        return false;
    values.getDynamicObject()->setProperty(
        showGuidKey, juce::String::fromUTF8(show.data(), static_cast<int>(show.size())));
    store.setProjectPreferenceValues(syncPreferences, values);
    return true;
}

// A juce::var shares its object with its copies, so the filter also appears in other copies of
// this snapshot. Each list is set even when it is empty.
void attachRowFilter(juce::var& snapshot, const RowFilter* filter)
{
    auto* object = snapshot.getDynamicObject();
    if (filter == nullptr || object == nullptr)
        return;
    auto* lists = new juce::DynamicObject();
    lists->setProperty("pushItems", jsonTextArray(filter->pushItems));
    lists->setProperty("pushEvents", jsonTextArray(filter->pushEvents));
    lists->setProperty("pushTracks", jsonTextArray(filter->pushTracks));
    lists->setProperty("deleteEvents", jsonTextArray(filter->deleteEvents));
    lists->setProperty("pullItems", jsonTextArray(filter->pullItems));
    lists->setProperty("pullEvents", jsonTextArray(filter->pullEvents));
    lists->setProperty("removeItems", jsonTextArray(filter->removeItems));
    object->setProperty("rowFilter", juce::var(lists));
}

// Elements that are not strings are converted rather than skipped, so the number 7 becomes "7" and
// the positions match those of the array.
std::vector<std::string> stringArray(const juce::var& value)
{
    std::vector<std::string> texts;
    if (const auto* array = value.getArray())
        for (const auto& element : *array)
            texts.push_back(element.toString().toStdString());
    return texts;
}

// A missing member and one that holds void look the same to the caller.
juce::var property(const juce::var& value, const char* name)
{
    auto* object = value.getDynamicObject();
    if (object == nullptr || !object->hasProperty(name))
        return {};
    return object->getProperty(name);
}
} // namespace tvrn::sync
