#pragma once
// The grandMA3 Sync window's status probe: a thread of its own asks the console plug-in "STATUS" for
// the latest request and publishes the answer. request, published and the destructor are called on
// the message thread; the exchange runs on the probe's thread, which never touches REAPER or the UI.

#include "ui/sync/Gma3SyncPanel.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>

namespace tvrn::ui
{
class Gma3SyncPanel::ConsoleProbe : public juce::Thread
{
public:
    using State = Gma3SyncPanel::ConsoleState;

    static constexpr int exchangeLimitMs = 1000;
    static constexpr int stopLimitMs = 2000;

    // Starts the thread at once.
    ConsoleProbe();
    // Ends a running exchange through its cancel flag, so the thread stops by itself within the limit.
    ~ConsoleProbe() override;

    // Replaces any request not served yet; the latest one is served next.
    void request(const std::string& host, int port);
    // A copy of the last answer, taken under the lock.
    State published() const;

    // The answer a reply line gives for this host: only a strict JSON object counts.
    static State stateFromReply(const std::string& host, const std::string& reply);

private:
    void run() override;

    mutable juce::CriticalSection lock;
    std::string requestedHost;
    int requestedPort = 0;
    bool pending = false;
    State state;
    std::atomic<bool> stopping{false};
};
} // namespace tvrn::ui
