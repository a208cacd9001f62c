/*
 * Runs jobs one after another on a worker thread and hands their outcomes to the message thread.
 * start stores the job under the lock and signals the worker; run takes it out, and runJob calls
 * it, clears busy and posts the completion. The busy flag keeps a second job out, while the cancel
 * flag is only handed to the work, which has to look at it by itself.
 */
#include "sync/SyncSequencer.h"

#include "host/Log.h"

#include <juce_events/juce_events.h>

#include <exception>
#include <utility>

namespace tvrn::sync
{
namespace
{
// The listener of the job running on this thread; null everywhere else.
thread_local const SyncSequencer::ProgressListener* currentProgressListener = nullptr;

SyncOutcome failedOutcome(std::string message)
{
    SyncOutcome outcome;
    outcome.message = std::move(message);
    return outcome;
}

// Turns whatever the work throws into a failed outcome, so the worker lives on and the completion
// still gets posted.
SyncOutcome runGuarded(SyncSequencer::Work& work, const std::atomic<bool>& cancel)
{
    try
    {
        return work(cancel);
    }
    catch (const std::exception& error)
    {
        return failedOutcome(std::string("sync failed: ") + error.what());
    }
    catch (...)
    {
        return failedOutcome("sync failed for an unknown reason");
    }
}
} // namespace

SyncSequencer::SyncSequencer() : juce::Thread("tvrn grandMA3 sync")
{
    startThread();
}

SyncSequencer::~SyncSequencer()
{
    if (shutdown())
        return;
    // Killing the thread could leave a lock held or a socket open; the job ends at its own limits.
    host::logError("the grandMA3 sync worker did not stop within 35 s; waiting for its job to end");
    waitForThreadToExit(-1);
}

bool SyncSequencer::start(std::string name, Work newWork, Completion newCompletion)
{
    if (!newWork)
        return false;
    {
        const juce::ScopedLock scoped(lock);
        if (busy.load() || threadShouldExit())
            return false;
        jobName = std::move(name);
        work = std::move(newWork);
        completion = std::move(newCompletion);
        busy = true;
    }
    // Reset before the signal, or a cancel meant for the previous job would stop this one.
    cancel = false;
    wakeUp.signal();
    return true;
}

void SyncSequencer::cancelCurrent()
{
    cancel = true;
}

std::string SyncSequencer::runningOperation() const
{
    const juce::ScopedLock scoped(lock);
    return busy.load() ? jobName : std::string();
}

bool SyncSequencer::isBusy() const
{
    return busy.load();
}

void SyncSequencer::setProgressListener(ProgressListener listener)
{
    const juce::ScopedLock scoped(lock);
    progressListener = std::move(listener);
}

bool SyncSequencer::shutdown()
{
    cancel = true;
    // Closed before the wait below: this thread is about to block, and a job waiting for it would
    // otherwise hold both until the limit.
    gate->close();
    signalThreadShouldExit();
    wakeUp.signal();
    return waitForThreadToExit(shutdownLimitMs);
}

void SyncSequencer::run()
{
    setCurrentMessageThreadGate(gate.get());
    while (!threadShouldExit())
    {
        wakeUp.wait(-1);
        if (threadShouldExit())
            break;
        std::string name;
        Work taken;
        Completion done;
        {
            const juce::ScopedLock scoped(lock);
            // Taken out under the lock but run outside it, so that runningOperation need not wait
            // for the job to end.
            taken = std::exchange(work, nullptr);
            done = std::exchange(completion, nullptr);
            name = jobName;
        }
        if (!taken)
        {
            busy = false;
            continue;
        }
        runJob(name, taken, done);
    }
    setCurrentMessageThreadGate(nullptr);
}

void SyncSequencer::runJob(const std::string& name, Work& taken, Completion& done)
{
    ProgressListener listener;
    {
        const juce::ScopedLock scoped(lock);
        listener = progressListener;
    }
    // Points to a local copy, so a listener set during the job waits for the next one. It has to
    // be null again before the copy goes.
    currentProgressListener = &listener;
    SyncOutcome outcome = runGuarded(taken, cancel);
    currentProgressListener = nullptr;
    // Cleared before the completion runs, so that it may start the next job at once.
    busy = false;
    if (!done)
        return;
    // Captures copies and not this, since the message may be handled after the sequencer is gone.
    juce::MessageManager::callAsync(
        [done, name, outcome]
        {
            if (!outcome.ok)
                host::log(name + " failed: " + outcome.message);
            done(name, outcome);
        });
}

void reportProgress(SyncProgress progress)
{
    const auto* listener = currentProgressListener;
    if (listener == nullptr || !*listener)
        return;
    // The listener is copied because the job, and with it the original, may have ended by the time
    // the message is handled.
    juce::MessageManager::callAsync([copy = *listener, progress] { copy(progress); });
}
} // namespace tvrn::sync
