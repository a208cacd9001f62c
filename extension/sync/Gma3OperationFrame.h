#pragma once
// What every grandMA3 sync operation shares: the synchronous call onto the message thread, the
// session read at its start, the same-project guard, the app's refusals, the note after a lost
// console answer, the synced-state report, the adoption of the console's show and the row filter.
// Runs on the sync worker; everything that reaches REAPER goes through onMainThread.

#include "host/ReaperApi.h"
#include "sync/Gma3ControlClient.h"
#include "sync/Gma3Endpoints.h"
#include "sync/Gma3SyncClient.h"
#include "sync/MessageThreadGate.h"
#include "sync/PeerJson.h"
#include "sync/RowFilter.h"
#include "sync/SyncOutcome.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvrn::sync
{
// The message thread would not serve the call: the extension is shutting down. Thrown only by
// onMainThread, caught by every operation.
class MessageThreadClosed : public std::runtime_error
{
public:
    MessageThreadClosed() : std::runtime_error(message) {}
    static constexpr const char* message = "the sync stopped: the extension is shutting down";
};

// Runs the function on the message thread and answers its result; the calling thread waits. Throws
// MessageThreadClosed when the shutdown ended the wait before the function ran, so that no step goes
// on with a value the message thread never gave.
template <typename T> T onMainThread(const std::function<T()>& function)
{
    T result{};
    if (!runOnMessageThread([&result, &function] { result = function(); }))
        throw MessageThreadClosed();
    return result;
}

// Where an operation finds its peers: the preferences and the key store, then the adjustment, which
// tests and the host program use to point the operations at peers of their own.
struct EndpointSource
{
    PairingKeyStore& keys;
    std::function<void(Gma3Endpoints&)> adjust;
    // The key store's notice taken by the last read, logged there, for the operation's result (once).
    std::shared_ptr<std::string> news = std::make_shared<std::string>();

    // Reads REAPER: message thread only.
    Gma3Endpoints read(const ReaperApi& api) const;
    // The same without the key, which can wait for the credential store.
    Gma3Endpoints readWithoutKey(const ReaperApi& api) const;
};

// The REAPER side at the start of an operation.
struct Session
{
    Gma3Endpoints endpoints;
    std::string projectIdentity;
    juce::var snapshot;
};

// The endpoints, the current project's identity and its snapshot, read in one call onto the
// message thread, after the catch-up of the stored records.
Session readSession(const ReaperApi& api, const EndpointSource& source);
// The endpoints alone, on the message thread.
Gma3Endpoints readEndpoints(const ReaperApi& api, const EndpointSource& source);
// True when the current project's identity, read on the message thread, is exactly this one.
bool sameProject(const ReaperApi& api, const std::string& identity);

// A failure as the operation reports it: "cancelled" when the job was cancelled meanwhile (an exchange
// it cut short says so in its own words), else the error.
std::string unlessCancelled(const std::string& error, const std::atomic<bool>& cancel);
// The clients of a job: every wait they make ends when its cancel flag is set.
Gma3ControlClient controlClientFor(const Gma3Endpoints& endpoints, const std::atomic<bool>& cancel);
Gma3SyncClient syncClientFor(const Gma3Endpoints& endpoints, const std::atomic<bool>& cancel);
// Runs an operation; a shutdown that ended one of its calls onto the message thread becomes its
// failed outcome.
SyncOutcome guarded(const std::function<SyncOutcome()>& operation);
// The same for an operation that reads its endpoints: the key store's notice that the read took
// joins its outcome's message.
SyncOutcome guarded(const EndpointSource& source, const std::function<SyncOutcome()>& operation);

// An outcome that only carries a message (ok false).
SyncOutcome failure(std::string message);
// An outcome that only carries a message (ok true).
SyncOutcome success(std::string message);
// The app's refusal codes worded; any other text stays as it is.
SyncOutcome refused(const std::string& error, const juce::var& payload);
// A failed SYNC's text, with a note when the console's answer never came or was lost.
std::string syncFailed(const std::string& error);
// The slow-reply callback of SYNC: tells the sync window that the console is busy.
void waitingForConsole();
// "reaper.syncedSnapshot" with a fresh snapshot; its answer is not looked at.
void reportSyncedState(const ReaperApi& api, const EndpointSource& source, const Gma3SyncClient& client);
// Links the project to the reply's "gma3ShowGUID" unless it is linked already.
void adoptShow(const ReaperApi& api, const juce::var& payload);
// The same for a caller already on the message thread, so that the link can go into the undo block
// of the change it came with; true when it stored the link.
bool adoptShowHere(const ReaperApi& api, const juce::var& payload);
// Sets "rowFilter" on the snapshot object; nothing for a null filter or a snapshot that is no object.
void attachRowFilter(juce::var& snapshot, const RowFilter* filter);

// Every element of an array as text; empty for anything else.
std::vector<std::string> stringArray(const juce::var& value);
// The named member of an object; void otherwise.
juce::var property(const juce::var& value, const char* name);
} // namespace tvrn::sync
