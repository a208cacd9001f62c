#pragma once
// The one sync worker thread "tvrn grandMA3 sync": runs one job at a time and posts its outcome to
// the message thread. start, cancelCurrent, runningOperation, isBusy, setProgressListener and
// shutdown are called on the message thread; the work runs on the worker and reaches REAPER only
// through runOnMessageThread.

#include "sync/MessageThreadGate.h"
#include "sync/SyncOutcome.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace tvrn::sync
{
class SyncSequencer : public juce::Thread
{
public:
    using Work = std::function<SyncOutcome(const std::atomic<bool>& cancel)>;
    using Completion = std::function<void(const std::string& name, SyncOutcome outcome)>;
    using ProgressListener = std::function<void(SyncProgress)>;

    // The worker waits at most this long for a job to notice the cancel at shutdown.
    static constexpr int shutdownLimitMs = 35000;

    SyncSequencer();
    // Shuts down as shutdown does; a job that outlasts the limit is waited for, never killed.
    ~SyncSequencer() override;

    // False for an empty work, while a job is queued or running, and after the shutdown. An empty
    // completion is allowed: nothing is posted then.
    bool start(std::string name, Work work, Completion completion);
    void cancelCurrent();
    // The job's name while busy, otherwise empty.
    std::string runningOperation() const;
    bool isBusy() const;
    // Takes effect with the next job.
    void setProgressListener(ProgressListener listener);
    // Sets cancel, ends the job's calls onto the message thread, stops the thread within
    // shutdownLimitMs; true when the thread has ended. A second call is harmless.
    bool shutdown();

private:
    void run() override;
    void runJob(const std::string& name, Work& work, Completion& completion);

    juce::WaitableEvent wakeUp;
    juce::CriticalSection lock;
    std::string jobName;
    Work work;
    Completion completion;
    ProgressListener progressListener;
    std::atomic<bool> busy{false};
    std::atomic<bool> cancel{false};
    std::shared_ptr<MessageThreadGate> gate = std::make_shared<MessageThreadGate>();
};

// For the work: posts the value to the running job's listener on the message thread. Does nothing
// outside a job's work (on the message thread, say) or when the job has no listener.
void reportProgress(SyncProgress progress);
} // namespace tvrn::sync
