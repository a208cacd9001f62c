/*
 * Drives automatic synchronisation as a small state machine: a baseline job must succeed before
 * the timer starts, and from then on tick decides when to launch a cycle. Jobs go to the sequencer
 * through startJob, and their completions move the state on and publish it. While enabled is set,
 * cycles may run; jobPending marks a baseline or resolve job still under way, and startWithdrawn a
 * switch-off during that job. Transport failures in a cycle are retried after a delay, while other
 * failures and conflicts stop the timer until someone switches on again or resolves.
 */
#include "sync/AutoSync.h"

#include "host/Log.h"
#include "model/PreferencesStore.h"
#include "model/ProjectReader.h"
#include "sync/AutoSyncPolicy.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <exception>

namespace tvrn::sync
{
namespace
{
constexpr const char* busyText = "another synchronisation is still running";
constexpr const char* syncPreferences = "GMA3Sync";
constexpr const char* knownTimecodesKey = "knownTimecodes";

SyncOutcome outcomeOf(const CycleResult& result, std::string message)
{
    SyncOutcome outcome;
    outcome.ok = result.ok;
    outcome.message = std::move(message);
    return outcome;
}

// The baseline's message, or its state word when it has none.
SyncOutcome baselineOutcome(const CycleResult& result)
{
    return outcomeOf(result, result.message.empty() ? result.state : result.message);
}

// The state word, then ": " and the message when there is one; the completion splits it again.
SyncOutcome cycleOutcome(const CycleResult& result)
{
    return outcomeOf(result, result.message.empty() ? result.state : result.state + ": " + result.message);
}

// The empty list is excluded explicitly because all_of is true for it, and keepReaper would then
// push again with nothing to confirm.
bool allConsoleNewer(const std::vector<PendingConfirmation>& questions)
{
    return !questions.empty() && std::all_of(questions.begin(), questions.end(),
                                             [](const auto& q) { return q.kind == "console-newer"; });
}

// Keeping REAPER: the push, once more with the "console-newer" questions confirmed, since keeping
// REAPER's side already answers them.
SyncOutcome keepReaper(const Gma3Operations& ops, const std::atomic<bool>& cancel)
{
    auto first = ops.push(cancel, nullptr, {}, false, nullptr);
    // A single question of another kind is enough to hand the held result back unanswered;
    // resolveDone then shows it as "needs-answer".
    if (!first.held || !allConsoleNewer(first.confirmations) || cancel.load())
        return first;
    std::vector<std::string> keys;
    for (const auto& question : first.confirmations)
        keys.push_back(question.key);
    return ops.push(cancel, nullptr, keys, false, nullptr);
}

std::string heldText(const SyncOutcome& outcome)
{
    std::string text = "Automatic sync is waiting for your answer. Nothing was sent to the console.";
    if (!outcome.confirmations.empty())
    {
        const auto& first = outcome.confirmations.front();
        text += "\n\n" + autoSyncQuestion(first.kind, first.text);
    }
    return text + "\n\nAutomatic sync does not decide this on its own. Click REAPER -> Console: it asks you "
                  "the question and you choose. Then switch Sync automatically back on.";
}

// The file name of the identity's path part ("<unsaved>" for a new project).
std::string followedName(const std::string& identity)
{
    // "x|/music/show.rpp" gives "show.rpp"; a text without a bar is taken as the path itself.
    const auto bar = identity.find('|');
    const std::string path = bar == std::string::npos ? identity : identity.substr(bar + 1);
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

bool anyMouseButtonHeld()
{
    // The realtime query asks for the state now, not the one remembered from the last event JUCE
    // handled.
    return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
}

AutoSync::AutoSync(const ReaperApi& reaperApi, SyncSequencer& worker, EndpointSource endpointSource,
                   SecondsClock secondsClock, std::function<bool()> mouseButtonHeld)
    : api(reaperApi), sequencer(worker), endpoints(std::move(endpointSource)), clock(std::move(secondsClock)),
      mouseHeld(std::move(mouseButtonHeld))
{
}

AutoSync::~AutoSync()
{
    // No tick may arrive once the members start to go; completions still outstanding are covered
    // by the weak pointer from startJob.
    stopTimer();
}

AutoSyncStatus AutoSync::status() const
{
    AutoSyncStatus copy;
    copy.enabled = enabled;
    copy.busy = sequencer.isBusy();
    copy.state = state;
    copy.message = message;
    copy.conflict = conflict;
    copy.consoleRestarted = consoleRestarted;
    copy.differsOnStart = differsOnStart;
    copy.afterPull = afterPull;
    return copy;
}

void AutoSync::publish()
{
    if (onStatusChanged)
        onStatusChanged(status());
}

// Publishes at once and leaves the conflict flags alone, so callers must set those before calling.
void AutoSync::stopWith(const std::string& newState, const std::string& newMessage)
{
    enabled = false;
    stopTimer();
    state = newState;
    message = newMessage;
    publish();
}

// The job gets no access to the driver, only the ReaperApi and its own copy of the endpoint
// source, so it can outlive the driver but not the ReaperApi. Driver state is touched only in the
// completion. On false, the caller has to take back its own jobPending.
bool AutoSync::startJob(const char* name, Job job, Done done)
{
    const ReaperApi& reaper = api;
    std::weak_ptr<AutoSync*> owner = alive;
    return sequencer.start(
        name,
        [&reaper, source = endpoints, job = std::move(job)](const std::atomic<bool>& cancel)
        {
            const Gma3Operations ops(reaper, source);
            return job(ops, cancel);
        },
        [owner, done = std::move(done)](const std::string&, SyncOutcome outcome)
        {
            if (const auto self = owner.lock())
                done(**self, outcome);
        });
}

void AutoSync::enable(bool acceptDifferences, bool afterPullGiven)
{
    // Has to come before the guard below, which would swallow this call because jobPending is
    // still set. The running job keeps the arguments it was started with; those of this call are
    // not used.
    if (jobPending && startWithdrawn)
    {
        // Switched on again before the withdrawn job ended: its result counts after all.
        startWithdrawn = false;
        state = withdrawnState;
        message = withdrawnMessage;
        publish();
        return;
    }
    if (enabled || jobPending)
        return;
    jobPending = true;
    conflict = consoleRestarted = differsOnStart = afterPull = false;
    pendingAfterPull = afterPullGiven;
    state = "starting";
    message = "establishing the baseline";
    publish();
    // The outcome receives only ok and a text, so the full CycleResult travels from the job to its
    // completion in this object, which both lambdas share.
    auto result = std::make_shared<CycleResult>();
    const bool started = startJob(
        "Automatic sync baseline",
        [result, acceptDifferences](const Gma3Operations& ops, const std::atomic<bool>& cancel)
        {
            *result = ops.resetBaseline(cancel, acceptDifferences);
            return baselineOutcome(*result);
        },
        [result](AutoSync& self, const SyncOutcome& outcome) { self.baselineDone(outcome, *result); });
    if (!started)
    {
        jobPending = false;
        stopWith("failed", busyText);
    }
}

void AutoSync::disable()
{
    // The job is not cancelled; its completion finds startWithdrawn and acts on it. State and
    // message are saved first because stopWith overwrites them.
    if (jobPending && !startWithdrawn)
    {
        // The running baseline or resolve job no longer switches automatic sync on.
        startWithdrawn = true;
        withdrawnState = state;
        withdrawnMessage = message;
        stopWith("off", {});
        return;
    }
    // Also catches a second switch-off during a withdrawn start, so the saved texts are not
    // replaced by "off".
    if (!enabled && !isTimerRunning())
        return;
    stopWith("off", {});
}

// True means the request was accepted, not that the job started: a busy worker shows up as the
// state "failed".
bool AutoSync::resolveConflict(bool keepReaperSide)
{
    if (jobPending || playing())
        return false;
    jobPending = true;
    startWithdrawn = false;
    // Must be cleared here, because resolveDone ends in enable, which does nothing while enabled
    // is set.
    enabled = false;
    stopTimer();
    state = "resolving";
    message = keepReaperSide ? "keeping REAPER" : "keeping grandMA3";
    publish();
    const bool started = startJob(
        keepReaperSide ? "Resolve conflict: keep REAPER" : "Resolve conflict: keep grandMA3",
        [keepReaperSide](const Gma3Operations& ops, const std::atomic<bool>& cancel)
        { return keepReaperSide ? keepReaper(ops, cancel) : ops.pull(cancel, nullptr); },
        [keepReaperSide](AutoSync& self, const SyncOutcome& outcome)
        { self.resolveDone(outcome, keepReaperSide); });
    if (!started)
    {
        jobPending = false;
        stopWith("failed", busyText);
    }
    return true;
}

void AutoSync::baselineDone(const SyncOutcome& outcome, const CycleResult& result)
{
    jobPending = false;
    // The result is dropped without publishing, since disable has already published "off".
    if (startWithdrawn)
    {
        startWithdrawn = false;
        return;
    }
    if (!outcome.ok)
    {
        stopWith(result.state == "editor-owns-show" ? "blocked" : "failed", outcome.message);
        return;
    }
    if (result.state != "differs")
    {
        switchedOn(outcome.message);
        noteTimecodes(result);
        return;
    }
    // Set before stopWith so that the status it publishes already carries them; onConflict comes
    // last, when the driver has stopped.
    conflict = true;
    differsOnStart = true;
    afterPull = pendingAfterPull;
    stopWith("differs", outcome.message);
    if (onConflict)
        onConflict();
}

// Takes the project's present identity, change count and time as the reference, so edits made
// before this point do not count as new ones. All of it must be in place before the timer starts.
void AutoSync::switchedOn(const std::string& baselineMessage)
{
    enabled = true;
    failures = 0;
    wasPlaying = false;
    retryAt = 0.0;
    pendingCompletion.reset();
    state = "idle";
    message = baselineMessage;
    followedProject = projectIdentity(api);
    lastChangeCount = changeCount();
    lastEditTime = lastCycleTime = clock();
    startTimer(tickMs);
    publish();
}

void AutoSync::resolveDone(const SyncOutcome& outcome, bool keepReaperSide)
{
    jobPending = false;
    // Copied and cleared ahead of the exits below, so that no path leaves a stale withdrawal for
    // the next start. Failures and held questions are shown even after a withdrawal.
    const bool withdrawn = startWithdrawn;
    startWithdrawn = false;
    if (!outcome.ok)
    {
        stopWith("failed", outcome.message);
        return;
    }
    // A push can be held with ok set, so ok alone does not prove the conflict is settled; the
    // conflict flag stays as it was.
    if (outcome.held)
    {
        stopWith("needs-answer", heldText(outcome));
        return;
    }
    conflict = consoleRestarted = false;
    // The state remains "off"; publishing only passes on the cleared conflict flags.
    if (withdrawn)
    {
        publish();
        return;
    }
    // After a push the baseline accepts remaining differences. After a pull it does not, and any
    // that are left are reported as "differs" with afterPull set. jobPending must be false by now,
    // or enable would return at once.
    enable(keepReaperSide, !keepReaperSide);
}

void AutoSync::timerCallback()
{
    // An exception must not escape into the message loop that runs the timer. The timer keeps
    // running, so the next tick tries again.
    try
    {
        tick();
    }
    catch (const std::exception& error)
    {
        host::logError(std::string("automatic sync tick failed: ") + error.what());
    }
    catch (...)
    {
        host::logError("automatic sync tick failed with an unknown exception");
    }
}

// Gathers the inputs first and leaves the choice to decideTick. Count and identity are read once,
// so the values stored below are the ones the decision was based on.
void AutoSync::tick()
{
    const int count = changeCount();
    const std::string identity = projectIdentity(api);
    TickInputs inputs;
    inputs.enabled = enabled;
    inputs.busy = sequencer.isBusy();
    inputs.projectChanged = identity != followedProject;
    inputs.localEdit = count != lastChangeCount;
    // An empty mouse query counts as no button held.
    inputs.mouseDown = mouseHeld && mouseHeld();
    inputs.playing = playing();
    inputs.now = clock();
    inputs.lastEditTime = lastEditTime;
    inputs.lastCycleTime = lastCycleTime;
    inputs.dirty = dirty;
    inputs.retryAt = retryAt;
    // Acts only when playback starts or stops, so a steady transport publishes nothing here on
    // each tick.
    if (enabled && inputs.playing != wasPlaying)
    {
        wasPlaying = inputs.playing;
        state = wasPlaying ? "paused" : "idle";
        message = wasPlaying ? "waiting until REAPER stops playing" : "automatic sync runs again";
        publish();
    }
    switch (decideTick(inputs))
    {
    // The new project's own change count becomes the reference, so the switch is not taken for an
    // edit on the next tick; dirty is set instead.
    case tick::projectSwitched:
        followedProject = identity;
        lastChangeCount = count;
        lastEditTime = inputs.now;
        dirty = true;
        failures = 0;
        retryAt = 0.0;
        state = "idle";
        message = "now following " + followedName(identity);
        publish();
        break;
    case tick::runCycle:
        runCycle();
        break;
    // Only records the edit; a later tick weighs it through dirty and lastEditTime.
    case tick::noteEdit:
        dirty = true;
        lastChangeCount = count;
        lastEditTime = inputs.now;
        break;
    default:
        break;
    }
}

void AutoSync::runCycle()
{
    lastCycleTime = clock();
    // Cleared before the cycle, not in cycleDone, so an edit noted in between is not wiped by the
    // completion.
    dirty = false;
    auto result = std::make_shared<CycleResult>();
    const bool started = startJob(
        "Automatic sync",
        [result, pending = pendingCompletion](const Gma3Operations& ops, const std::atomic<bool>& cancel)
        {
            *result = ops.autoSyncCycle(cancel, pending);
            return cycleOutcome(*result);
        },
        [result](AutoSync& self, const SyncOutcome& outcome) { self.cycleDone(outcome, *result); });
    if (!started)
        lastCycleTime = clock();
}

void AutoSync::cycleDone(const SyncOutcome& outcome, const CycleResult& result)
{
    // Only the first ": " separates, so "paused: a: b" becomes "paused" and "a: b". This requires
    // state words without that sequence.
    const auto split = outcome.message.find(": ");
    const std::string word = outcome.message.substr(0, split);
    const std::string detail = split == std::string::npos ? std::string() : outcome.message.substr(split + 2);
    pendingCompletion = result.completion;
    if (!enabled)
    {
        // Switched off while the cycle ran: only the answer it owes the app is kept.
        return;
    }
    message = detail;
    if (outcome.ok)
        cycleSucceeded(word, result);
    else
        cycleFailed(word, detail.empty() ? word : detail, result);
}

void AutoSync::cycleSucceeded(const std::string& word, const CycleResult& result)
{
    // Must read failures before the reset below. A message from the cycle itself takes precedence.
    if (failures > 0 && message.empty())
        message = "connection restored";
    failures = 0;
    retryAt = 0.0;
    // A conflict arrives as a successful cycle, yet it ends automatic sync until it is resolved or
    // sync is switched on again.
    if (word == "conflict")
    {
        conflict = true;
        consoleRestarted = result.consoleRestarted;
        differsOnStart = false;
        afterPull = false;
        stopWith("conflict", message);
        if (onConflict)
            onConflict();
        return;
    }
    // Compares with the previous state, so it has to run before the next assignment.
    if (state == "paused" && word != "paused" && message.empty())
        message = "automatic sync runs again";
    state = word;
    // Taken again after the cycle, so changes the cycle itself made to the project do not look
    // like a user's edit.
    lastChangeCount = changeCount();
    lastEditTime = clock();
    publish();
    noteTimecodes(result);
    // The insert comes after the other tests, so a GUID is remembered only once its show has
    // looked like a copy. The set lives as long as the driver, across switching off and on.
    if (result.looksLikeCopy && !result.gma3ShowGUID.empty() &&
        notifiedShowCopies.insert(result.gma3ShowGUID).second && onShowCopy)
        onShowCopy();
}

void AutoSync::cycleFailed(const std::string& word, const std::string& text, const CycleResult& result)
{
    // Waiting cannot cure these, so automatic sync stops instead of retrying.
    if (!result.transportFailure)
    {
        stopWith(word == "needs-answer" ? "needs-answer" : "failed", text);
        return;
    }
    // Counted first, so the first failure asks for the delay of attempt 1. The timer stays on and
    // retryAt holds back the next try: at clock 100 a delay of 5 gives 105 and the text "trying
    // again in 5 s".
    ++failures;
    const double delay = autoSyncRetryDelaySeconds(failures);
    retryAt = clock() + delay;
    state = "retrying";
    message = text + " - trying again in " + std::to_string(static_cast<int>(delay)) + " s";
    publish();
}

void AutoSync::noteTimecodes(const CycleResult& result)
{
    if (!result.hasUnlinkedTimecodes)
        return;
    const PreferencesStore store(api);
    const auto values =
        store.getProjectPreferenceValues(syncPreferences).value_or(juce::var(new juce::DynamicObject()));
    const auto stored = values.getProperty(knownTimecodesKey, {});
    std::set<std::string> known;
    if (const auto* keys = stored.getArray())
        for (const auto& key : *keys)
            known.insert(key.toString().toStdString());
    std::vector<ImportableTimecode> fresh;
    // The insert both tests and records, so a key repeated within one result is reported once.
    // With a stored and b, a arriving, fresh is b and the saved list a, b. Keys are never removed,
    // so a timecode that vanishes and returns is not new.
    for (const auto& timecode : result.unlinkedTimecodes)
        if (known.insert(timecode.key).second)
            fresh.push_back(timecode);
    // Without a stored array the code goes on even when nothing is fresh: the saved list, possibly
    // empty, marks the project as seen, and later timecodes then count as new.
    if (stored.isArray() && fresh.empty())
        return;
    juce::Array<juce::var> keys;
    for (const auto& key : known)
        keys.add(juce::String::fromUTF8(key.data(), static_cast<int>(key.size())));
    // The juce::var made from it takes over ownership by reference count, so it needs no delete.
    auto* update = new juce::DynamicObject();
    update->setProperty(knownTimecodesKey, keys);
    store.setProjectPreferenceValues(syncPreferences, juce::var(update));
    if (stored.isArray() && onNewTimecodes)
        onNewTimecodes(std::move(fresh));
}

bool AutoSync::playing() const
{
    // REAPER's bits: 1 playing, 2 paused, 4 recording. A paused recording (6) plays nothing.
    const int transport = api.playState(nullptr);
    constexpr int play = 1, pause = 2, record = 4;
    // 1 and 5 pass through the play bit and 4 through the second half; 2 passes neither.
    return (transport & play) != 0 || ((transport & record) != 0 && (transport & pause) == 0);
}

int AutoSync::changeCount() const
{
    // Compared only for being different, never for being larger.
    return api.projectStateChangeCount(nullptr);
}
} // namespace tvrn::sync
