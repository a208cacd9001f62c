/*
 * Tests a sequencer that runs one job at a time on its own thread and posts each completion to the
 * message thread. The test thread is the message thread, so a completion runs only while a test
 * serves the loop, which waitForCompletions does. Most tests record completions in a shared list
 * that needs no lock, as it is filled and read on that one thread. Values written by the work
 * itself are read once its completion has arrived or the sequencer has shut down.
 */
#include "sync/SyncSequencer.h"

#include "fakes/FakeConsolePlugin.h"
#include "fakes/Reply.h"
#include "host/Log.h"
#include "support/MessageLoop.h"
#include "sync/Gma3ControlClient.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tvrn::sync
{
namespace
{
struct Completed
{
    std::string name;
    SyncOutcome outcome;
};

class SyncSequencerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Completions posted by a test must not outlive it.
        testing::drainMessageLoop();
    }

    // The returned callback holds a pointer to the fixture, which is why TearDown runs whatever is
    // still queued before the fixture goes away.
    SyncSequencer::Completion recorder()
    {
        return [this](const std::string& name, SyncOutcome outcome) { completed.push_back({name, outcome}); };
    }

    // Serves the message loop until at least this many completions have been recorded in total,
    // counting those of earlier jobs in the same test. Returns false after 20 seconds.
    bool waitForCompletions(std::size_t count)
    {
        return testing::runMessageLoopUntil([&] { return completed.size() >= count; }, 20000);
    }

    static SyncOutcome succeeded(std::string message)
    {
        SyncOutcome outcome;
        outcome.ok = true;
        outcome.message = std::move(message);
        return outcome;
    }

    // Declared before the sequencer and therefore destroyed after it, as members are destroyed in
    // reverse order.
    std::vector<Completed> completed;
    SyncSequencer sequencer;
};

TEST_F(SyncSequencerTest, RunsAJobAndPostsItsOutcomeToTheMessageThread)
{
    std::thread::id workThread;
    ASSERT_TRUE(sequencer.start(
        "pull",
        [&workThread](const std::atomic<bool>&)
        {
            workThread = std::this_thread::get_id();
            return succeeded("pulled 3 cues");
        },
        [this](const std::string& name, SyncOutcome outcome)
        {
            // Checked inside the callback, because only there can the delivering thread be seen.
            EXPECT_TRUE(juce::MessageManager::existsAndIsCurrentThread());
            completed.push_back({name, outcome});
        }));

    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(completed[0].name, "pull");
    EXPECT_TRUE(completed[0].outcome.ok);
    EXPECT_EQ(completed[0].outcome.message, "pulled 3 cues");
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(sequencer.getThreadName(), "tvrn grandMA3 sync");
}

TEST_F(SyncSequencerTest, OneJobAtATimeAndNoEmptyWork)
{
    juce::WaitableEvent started;
    juce::WaitableEvent finish;
    // Null work is refused at once and leaves the sequencer free, so the start that follows
    // succeeds.
    EXPECT_FALSE(sequencer.start("empty", nullptr, recorder()));
    ASSERT_TRUE(sequencer.start(
        "push",
        [&](const std::atomic<bool>&)
        {
            started.signal();
            // The wait is bounded, so the worker ends by itself even if the test stops before it
            // signals.
            finish.wait(10000);
            return succeeded("pushed");
        },
        recorder()));
    // Waits until the job is inside its work, so the checks below see it running and not merely
    // accepted.
    ASSERT_TRUE(started.wait(10000));

    EXPECT_TRUE(sequencer.isBusy());
    EXPECT_EQ(sequencer.runningOperation(), "push");
    EXPECT_FALSE(sequencer.start(
        "pull", [](const std::atomic<bool>&) { return SyncOutcome{}; }, recorder()));
    // The refused start must not replace the name of the job that is running.
    EXPECT_EQ(sequencer.runningOperation(), "push");
    finish.signal();

    ASSERT_TRUE(waitForCompletions(1));
    // One completion in all: neither the empty job nor the refused one may ever report an outcome.
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].name, "push");
}

TEST_F(SyncSequencerTest, TheJobIsNoLongerRunningOnceItsWorkReturnedEvenBeforeItsCompletion)
{
    ASSERT_TRUE(sequencer.start(
        "pull", [](const std::atomic<bool>&) { return succeeded("done"); }, recorder()));
    // Without pumping the message loop the completion cannot run yet.
    while (sequencer.isBusy())
        std::this_thread::yield();

    EXPECT_EQ(sequencer.runningOperation(), "");
    EXPECT_TRUE(completed.empty());
    ASSERT_TRUE(waitForCompletions(1));
}

TEST_F(SyncSequencerTest, ACompletionMayStartTheNextJobAtOnce)
{
    ASSERT_TRUE(sequencer.start(
        "first", [](const std::atomic<bool>&) { return succeeded("1"); },
        [this](const std::string& name, SyncOutcome outcome)
        {
            completed.push_back({name, outcome});
            // Works because a job stops counting as running before its completion is delivered;
            // otherwise this start would be refused as a second job.
            EXPECT_TRUE(sequencer.start(
                "second", [](const std::atomic<bool>&) { return succeeded("2"); }, recorder()));
        }));

    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(completed[1].name, "second");
}

TEST_F(SyncSequencerTest, AnEscapedExceptionBecomesAFailedOutcomeAndIsLogged)
{
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it has to be removed before the test returns.
    host::setLogSink([&lines](const char* text) { lines.emplace_back(text); });
    host::setVerboseLogging(true);

    ASSERT_TRUE(sequencer.start(
        "pull", [](const std::atomic<bool>&) -> SyncOutcome { throw std::runtime_error("bad plan"); },
        recorder()));
    ASSERT_TRUE(waitForCompletions(1));
    // An int is not a std::exception and has no text to quote, which leads to the fixed message
    // about an unknown reason.
    ASSERT_TRUE(sequencer.start(
        "push", [](const std::atomic<bool>&) -> SyncOutcome { throw 42; }, recorder()));
    ASSERT_TRUE(waitForCompletions(2));
    // Serves what is still queued while the sink is in place, before logging is switched off
    // again.
    testing::drainMessageLoop();
    host::setVerboseLogging(false);
    host::setLogSink({});

    EXPECT_FALSE(completed[0].outcome.ok);
    EXPECT_EQ(completed[0].outcome.message, "sync failed: bad plan");
    EXPECT_FALSE(completed[1].outcome.ok);
    EXPECT_EQ(completed[1].outcome.message, "sync failed for an unknown reason");
    // Two layers add their words: the escaped exception becomes "sync failed: bad plan", and the
    // log line puts "pull failed: " with the job's name in front of it.
    EXPECT_EQ(lines, (std::vector<std::string>{"[TVRN] pull failed: sync failed: bad plan\n",
                                               "[TVRN] push failed: sync failed for an unknown reason\n"}));
}

TEST_F(SyncSequencerTest, ACancelWhileIdleStaysSetUntilTheNextStart)
{
    const std::atomic<bool>* seen = nullptr;
    // Starts as true so that the false expected below can only come from the work having read a
    // cleared flag.
    bool cancelledAtStart = true;
    sequencer.cancelCurrent();

    ASSERT_TRUE(sequencer.start(
        "pull",
        [&](const std::atomic<bool>& cancel)
        {
            // The address is used after the job has ended, which relies on the flag belonging to
            // the sequencer and not to the single job.
            seen = &cancel;
            cancelledAtStart = cancel.load();
            return SyncOutcome{};
        },
        recorder()));
    ASSERT_TRUE(waitForCompletions(1));
    // With no job running this only sets the flag. It stays set, as the pointer kept from the job
    // shows, and the next start clears it.
    sequencer.cancelCurrent();

    EXPECT_FALSE(cancelledAtStart);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->load());
}

TEST_F(SyncSequencerTest, ProgressReachesTheListenerOfTheJobOnTheMessageThread)
{
    std::vector<int> reports;
    sequencer.setProgressListener(
        [&reports](SyncProgress progress)
        {
            EXPECT_TRUE(juce::MessageManager::existsAndIsCurrentThread());
            reports.push_back(static_cast<int>(progress));
        });
    // Reported outside a job, so it reaches no listener and must not appear among the reports.
    reportProgress(SyncProgress::waitingForConsole);

    ASSERT_TRUE(sequencer.start(
        "push",
        [this](const std::atomic<bool>&)
        {
            reportProgress(SyncProgress::waitingForConsole);
            // Set during the job: taken by the next one only.
            juce::MessageManager::callAsync([this] { sequencer.setProgressListener({}); });
            // The listener may have been replaced by now, but this job keeps the one it started
            // with.
            reportProgress(SyncProgress::waitingForConsole);
            return SyncOutcome{};
        },
        recorder()));
    ASSERT_TRUE(waitForCompletions(1));
    testing::drainMessageLoop();

    // Two entries, one for each report made inside the work. The enumerator's value is 0.
    EXPECT_EQ(reports, (std::vector<int>{0, 0}));
}

TEST_F(SyncSequencerTest, WorkReachesTheMessageThreadSynchronously)
{
    std::thread::id ranOn;
    bool ran = false;
    ASSERT_TRUE(sequencer.start(
        "pull",
        [&](const std::atomic<bool>&)
        {
            SyncOutcome outcome;
            // Blocks the worker until the message thread has run the function, and returns true if
            // it did. The test thread has to serve its loop meanwhile, which the wait for the
            // completion does.
            outcome.ok = runOnMessageThread([&] { ranOn = std::this_thread::get_id(); });
            ran = true;
            return outcome;
        },
        recorder()));
    ASSERT_TRUE(waitForCompletions(1));

    EXPECT_TRUE(ran);
    EXPECT_TRUE(completed[0].outcome.ok);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(SyncSequencerTest, WhatTheMessageThreadCallThrowsFailsTheJob)
{
    ASSERT_TRUE(sequencer.start(
        "pull",
        [](const std::atomic<bool>&)
        {
            // The exception is thrown on the message thread, carried back to the worker and thrown
            // again from this call. It then leaves the work like one of the job's own, and the
            // return below is not reached.
            runOnMessageThread([] { throw std::runtime_error("refused by REAPER"); });
            return SyncOutcome{};
        },
        recorder()));
    ASSERT_TRUE(waitForCompletions(1));

    EXPECT_EQ(completed[0].outcome.message, "sync failed: refused by REAPER");
}

TEST_F(SyncSequencerTest, ShutdownWhileIdleEndsTheThreadAndASecondCallIsHarmless)
{
    EXPECT_TRUE(sequencer.shutdown());
    EXPECT_FALSE(sequencer.isThreadRunning());
    EXPECT_TRUE(sequencer.shutdown());
    // A sequencer that was shut down stays down: a later start is refused and does not bring the
    // thread back.
    EXPECT_FALSE(sequencer.start(
        "pull", [](const std::atomic<bool>&) { return SyncOutcome{}; }, recorder()));
}

TEST_F(SyncSequencerTest, ShutdownDuringASlowConsoleReplyCancelsTheWait)
{
    fakes::FakeConsolePlugin console;
    console.script("SYNC", fakes::Reply::never());
    juce::WaitableEvent waiting;
    const Gma3ControlClient client(console.address(), console.port(), connectRetryDelaysMs, "");
    ASSERT_TRUE(sequencer.start(
        "push",
        [&](const std::atomic<bool>& cancel)
        {
            // The console never answers and the timeout is ten minutes, so only the cancel flag
            // can end this wait in time. The callback signals that the wait has begun.
            const auto response = client.send(
                "SYNC b1", 600000, &cancel, [&waiting] { waiting.signal(); }, 1);
            return SyncOutcome{false, response.error};
        },
        recorder()));
    ASSERT_TRUE(waiting.wait(10000));

    EXPECT_TRUE(sequencer.shutdown());
    EXPECT_FALSE(sequencer.isThreadRunning());
    // The completion was posted although the sequencer is shut down, and it is delivered once the
    // loop is served again.
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(completed[0].outcome.message, "grandMA3 listener: cancelled while waiting for " +
                                                console.address() + ":" + std::to_string(console.port()));
}

TEST_F(SyncSequencerTest, ShutdownEndsAJobsCallOntoTheMessageThread)
{
    juce::WaitableEvent calling;
    bool ranOnMessageThread = false;
    // Starts as true so that the false expected below must come from the call itself.
    bool callAnswered = true;
    ASSERT_TRUE(sequencer.start(
        "pull",
        [&](const std::atomic<bool>&)
        {
            // Signalled just before the call, so the shutdown may come before or during it. The
            // result has to be the same either way.
            calling.signal();
            callAnswered = runOnMessageThread([&] { ranOnMessageThread = true; });
            return SyncOutcome{};
        },
        recorder()));
    ASSERT_TRUE(calling.wait(10000));

    // The message thread waits here and cannot serve the job's call.
    EXPECT_TRUE(sequencer.shutdown());
    // Gives a call left in the queue its chance to run; the flag must stay false even then, as the
    // job has already been told that it was not served.
    testing::drainMessageLoop();

    EXPECT_FALSE(callAnswered);
    EXPECT_FALSE(ranOnMessageThread);
}
} // namespace
} // namespace tvrn::sync
