#pragma once
// The automatic sync driver: while automatic sync is on, a toolkit timer ticks every 250 ms, samples
// REAPER and starts one sync cycle at a time on the one sync worker; each cycle's result becomes the
// published status. The host creates it right after the worker and destroys it first at shutdown.
// Message thread only.

#include "host/ReaperApi.h"
#include "sync/AutoSyncStatus.h"
#include "sync/CycleResult.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/Gma3Operations.h"
#include "sync/MonotonicClock.h"
#include "sync/SyncSequencer.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tvrn::sync
{
// Any mouse button held (left, right, middle, back or forward), as the toolkit sees it now.
bool anyMouseButtonHeld();

class AutoSync : public juce::Timer
{
public:
    static constexpr int tickMs = 250;

    // The clock and the mouse query are there for tests; the host takes the defaults.
    AutoSync(const ReaperApi& api, SyncSequencer& sequencer, EndpointSource endpoints,
             SecondsClock clock = monotonicSeconds, std::function<bool()> mouseHeld = anyMouseButtonHeld);
    ~AutoSync() override;

    // Switches on by establishing a baseline first.
    void enable(bool acceptDifferences, bool afterPull);
    // Also withdraws a start whose baseline or resolve job still runs.
    void disable();
    // Keeps REAPER (push) or grandMA3 (pull), then switches on again. False, doing nothing, while
    // REAPER plays or records or while a baseline or resolve job still runs.
    bool resolveConflict(bool keepReaper);
    AutoSyncStatus status() const;

    void timerCallback() override;

    std::function<void(AutoSyncStatus)> onStatusChanged;
    // After automatic sync stopped with "conflict" or "differs".
    std::function<void()> onConflict;
    // With the console timecodes not seen before in this project, in the console's order.
    std::function<void(std::vector<ImportableTimecode>)> onNewTimecodes;
    // Once per show GUID when the loaded show looks like a copy of the project's show.
    std::function<void()> onShowCopy;

private:
    using Job = std::function<SyncOutcome(const Gma3Operations&, const std::atomic<bool>&)>;
    using Done = std::function<void(AutoSync&, const SyncOutcome&)>;

    void publish();
    void stopWith(const std::string& newState, const std::string& newMessage);
    void runCycle();
    void tick();
    // False when the worker is busy.
    bool startJob(const char* name, Job job, Done done);
    void baselineDone(const SyncOutcome& outcome, const CycleResult& result);
    void resolveDone(const SyncOutcome& outcome, bool keepReaper);
    void cycleDone(const SyncOutcome& outcome, const CycleResult& result);
    void cycleSucceeded(const std::string& word, const CycleResult& result);
    void cycleFailed(const std::string& word, const std::string& text, const CycleResult& result);
    void switchedOn(const std::string& baselineMessage);
    // Records the console's timecodes under "knownTimecodes" and reports the new ones; the first
    // time for a project it only records.
    void noteTimecodes(const CycleResult& result);
    bool playing() const;
    int changeCount() const;

    std::set<std::string> notifiedShowCopies;
    const ReaperApi& api;
    SyncSequencer& sequencer;
    EndpointSource endpoints;
    SecondsClock clock;
    std::function<bool()> mouseHeld;
    bool enabled = false;
    bool conflict = false;
    bool consoleRestarted = false;
    bool differsOnStart = false;
    bool afterPull = false;
    bool jobPending = false;
    // The user switched off while the job that would switch on was still running.
    bool startWithdrawn = false;
    // What the job showed before the user withdrew it, for an enable that takes the start back.
    std::string withdrawnState;
    std::string withdrawnMessage;
    bool pendingAfterPull = false;
    std::string state;
    std::string message;
    std::string followedProject;
    int lastChangeCount = 0;
    double lastEditTime = 0.0;
    double lastCycleTime = 0.0;
    int failures = 0;
    bool wasPlaying = false;
    bool dirty = true;
    double retryAt = 0.0;
    std::optional<AutoSyncCompletion> pendingCompletion;
    // Completions hold it weakly: one that arrives after the driver is gone does nothing.
    std::shared_ptr<AutoSync*> alive = std::make_shared<AutoSync*>(this);
};
} // namespace tvrn::sync
