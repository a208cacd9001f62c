// The automatic sync driver against the fake Tavrin app and the fake console plug-in, on a clock the
// test steps: the baseline, the probe's statuses in turn, the back-off, each pause, conflicts and
// their resolution, and what the main window's footer shows after each.

#include "sync/AutoSync.h"
#include "SyncOperationsFixture.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "sync/AutoSyncPolicy.h"
#include "ui/AutoSyncFooterLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tvrn::sync
{
namespace
{
using Texts = std::vector<std::string>;
using ui::AutoSyncFooterLine;

// Drives AutoSync by hand: a test sets now, mouse or the fakes' replies and calls tick(), and the
// callbacks write what the driver reports into the members below. A cycle runs on the sequencer's
// worker and its outcome arrives through the message loop, so the helpers that start one serve
// that loop until the worker is idle.
class AutoSyncTest : public SyncOperationsFixture
{
protected:
    void SetUp() override
    {
        SyncOperationsFixture::SetUp();
        main = build.cueListIn(build.timecode("Show", 1, "{TC1}"), "Main", 1, "G-SEQ");
        build.cue(main, 1.0, 1, "One");
        preferences.setProjectPreferenceValues("GMA3Sync", parsed(R"({"gma3ShowGUID": "SHOW-1"})"));
        // The baseline that most tests start from; a test that needs another outcome replaces this
        // reply before it switches on.
        answer("reaper.autoSyncReset", R"({"status": "baseline"})");
        driver = std::make_unique<AutoSync>(
            api, sequencer, endpoints(), [this] { return now; },
            [this]
            {
                // The word "unknown" selects an exception that is not a std::exception, for the
                // driver's second catch; any other text is thrown as a runtime_error with that
                // message.
                if (mouseFault == "unknown")
                    throw 42;
                if (!mouseFault.empty())
                    throw std::runtime_error(mouseFault);
                return mouse;
            });
        // The callbacks are in place before any test can switch on, so published holds the
        // statuses from the very first one.
        driver->onStatusChanged = [this](AutoSyncStatus status) { published.push_back(std::move(status)); };
        driver->onConflict = [this] { ++conflicts; };
        driver->onShowCopy = [this] { ++showCopies; };
        driver->onNewTimecodes = [this](std::vector<ImportableTimecode> timecodes)
        {
            Texts notice;
            for (const auto& timecode : timecodes)
                notice.push_back(timecode.key);
            reported.push_back(notice);
        };
    }

    void TearDown() override
    {
        // The driver goes first: it was built on the base fixture's api and sequencer, and its
        // callbacks point into this object.
        driver.reset();
        SyncOperationsFixture::TearDown();
    }

    // Serves the message thread until the worker is idle and something new was published.
    void awaitPublished(std::size_t mark)
    {
        // Both conditions are needed. A status such as "starting" is published while the worker is
        // still busy, and an idle worker alone does not mean that its result has been delivered.
        EXPECT_TRUE(testing::runMessageLoopUntil(
            [&] { return published.size() > mark && !sequencer.isBusy(); }, 30000));
    }

    // Serves the message thread until the driver shows this state with the worker idle.
    void awaitState(const std::string& word)
    {
        // Looks at the latest status alone, so states passed on the way, such as "resolving", do
        // not end the wait. An earlier status with the same word does end it if nothing has been
        // published since.
        EXPECT_TRUE(testing::runMessageLoopUntil(
            [&] { return !published.empty() && published.back().state == word && !sequencer.isBusy(); },
            30000))
            << "last state " << (published.empty() ? std::string("none") : published.back().state);
    }

    void switchOn(bool acceptDifferences = false, bool afterPull = false)
    {
        driver->enable(acceptDifferences, afterPull);
        // The mark is taken after enable() has returned, so the "starting" it publishes at once
        // does not count and the wait is for the baseline's outcome.
        awaitPublished(published.size());
    }

    void tick() { driver->timerCallback(); }

    // One cycle well after the last: the status it ends in.
    AutoSyncStatus cycle(double wait = 4.0)
    {
        // The default of 4 s is the distance between cycles when nothing has changed, so a cycle
        // is due unless a retry or a pause holds it back.
        now += wait;
        const auto mark = published.size();
        tick();
        // If the tick chose to wait, this names the cause before awaitPublished() runs into its
        // time limit.
        EXPECT_TRUE(sequencer.isBusy() || published.size() > mark) << "a cycle starts";
        awaitPublished(mark);
        return published.back();
    }

    // The reply stands for later probes as well, until a test sets another.
    void probe(const std::string& payloadJson) { answer("reaper.autoSyncProbe", payloadJson); }

    std::size_t probes() const { return requestsOf("reaper.autoSyncProbe").size(); }

    // Whether a tick at this time starts a cycle; the worker is idle again afterwards.
    bool cycleStartsAt(double time)
    {
        // The clock stays at this time even when no cycle starts, so a test that tries several
        // times in a row counts them from a saved value and not from now.
        now = time;
        // Console lines count as well as probes, because a cycle that fails at the console may
        // never reach the app.
        const auto before = probes() + console.lines().size();
        const auto mark = published.size();
        tick();
        // A quick worker can be idle again by now, so an idle worker means "no cycle" only if
        // nothing was sent either.
        if (!sequencer.isBusy() && probes() + console.lines().size() == before)
            return false;
        awaitPublished(mark);
        return true;
    }

    // The project's "GMA3Sync" object as stored, on one line.
    std::string syncPreferences() const
    {
        // The null project stands for the active one, as in REAPER's own functions.
        return oneLine(api.projectExtState(nullptr, PreferencesStore::section, "GMA3Sync"));
    }

    static std::string oneLine(const std::string& json)
    {
        // Parsing and writing again gives the stored and the expected text the same spacing. The
        // order of the properties still counts in the comparison.
        return juce::JSON::toString(parsed(json), true).toStdString();
    }

    AutoSyncFooterLine footer() const { return ui::autoSyncFooterLine(driver->status()); }

    // REAPER's bits: 1 playing, 2 paused, 4 recording. So 5 is a running recording and 6 a paused
    // one.
    void setPlayState(int playState) { sim.activeProject().settings().playState = playState; }

    sim::SimTrack* main = nullptr;
    double now = 100.0;
    bool mouse = false;
    // What the mouse query throws, when not empty.
    std::string mouseFault;
    int conflicts = 0;
    int showCopies = 0;
    // The keys of each new-timecode notice.
    std::vector<Texts> reported;
    // In the order of publication; tests index it by a mark to see the first status after an
    // action, not just the last.
    std::vector<AutoSyncStatus> published;
    std::unique_ptr<AutoSync> driver;
};

TEST_F(AutoSyncTest, SwitchingOnEstablishesTheBaselineFirst)
{
    EXPECT_EQ(footer().text, "grandMA3: sync off");
    EXPECT_EQ(footer().indicator, AutoSyncFooterLine::off);
    EXPECT_EQ(footer().tooltip, "Automatic grandMA3 sync is off. Switch it on in the grandMA3 Sync window.");

    // enable() returns before the baseline is there: it publishes "starting" with enabled still
    // false, and just the worker's result turns sync on.
    driver->enable(false, false);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].state, "starting");
    EXPECT_EQ(published[0].message, "establishing the baseline");
    EXPECT_FALSE(published[0].enabled);
    driver->enable(false, false);
    EXPECT_EQ(published.size(), 1u) << "a second switch-on while the baseline runs changes nothing";
    awaitPublished(1);

    const auto on = driver->status();
    EXPECT_TRUE(on.enabled);
    EXPECT_EQ(on.state, "idle");
    EXPECT_EQ(on.message, "automatic sync baseline established");
    EXPECT_TRUE(driver->isTimerRunning());
    EXPECT_EQ(footer().text, "grandMA3: sync on");
    EXPECT_EQ(footer().indicator, AutoSyncFooterLine::on);
    EXPECT_EQ(
        footer().tooltip,
        "Automatic grandMA3 sync is on: changes in REAPER and on the console are synced as they happen.");
    // Differences that are not accepted are expressed by leaving the property out, not by sending
    // false.
    EXPECT_FALSE(requestsOf("reaper.autoSyncReset").front().hasProperty("acceptDifferences"));

    const auto count = published.size();
    driver->enable(true, false);
    EXPECT_EQ(published.size(), count) << "switching on while on changes nothing";
    probe(R"({"status": "idle"})");
    // The start counts like an edit at 100 s: a tick at 101.49 s waits and one at 101.5 s runs the
    // first cycle.
    const double started = now;
    EXPECT_FALSE(cycleStartsAt(started + 1.49)) << "nothing seen yet: 1.5 s after the start";
    ASSERT_TRUE(cycleStartsAt(started + 1.5));
    // From the cycle at 101.5 s the idle distance applies, as the probe found nothing: 105.49 s
    // waits and 105.5 s runs.
    const double cycled = now;
    EXPECT_FALSE(cycleStartsAt(cycled + 3.99)) << "4 s between cycles while nothing changes";
    EXPECT_TRUE(cycleStartsAt(cycled + 4));
}

TEST_F(AutoSyncTest, EachProbeStatusInTurnBecomesThePublishedState)
{
    switchOn();
    answer("reaper.autoSyncResult", R"({"accepted": true})");
    struct Case
    {
        const char* what;
        std::string reply;
        std::string state;
        std::string messageStart;
        std::string footer;
    };
    // One driver goes through these in order, and some depend on the one before. The message
    // "automatic sync runs again" comes from leaving the paused state, and the last case repeats
    // the copied show to prove that it is offered once.
    const std::vector<Case> cases{
        {"action push", R"({"status": "action", "decisionId": "d1", "action": "push"})", "applied",
         "push: pushed to grandMA3", "grandMA3: sync on"},
        {"action pull", R"({"status": "action", "decisionId": "d2", "action": "pull"})", "applied",
         "pull: pulled: ", "grandMA3: sync on"},
        {"unbound", R"({"status": "unbound"})", "waiting", "this project is not linked to the console show",
         "grandMA3: sync on"},
        {"console playing", R"({"status": "console-playing"})", "paused",
         "waiting until the timecode on the console stops", "grandMA3: sync on"},
        {"idle after the pause", R"({"status": "idle"})", "idle", "automatic sync runs again",
         "grandMA3: sync on"},
        {"identity changed",
         R"({"status": "identity-changed", "looksLikeCopy": true, "gma3ShowGUID": "COPY"})", "waiting",
         "this project belongs to another grandMA3 show than the one loaded", "grandMA3: sync on"},
        {"the same copy again",
         R"({"status": "identity-changed", "looksLikeCopy": true, "gma3ShowGUID": "COPY"})", "waiting",
         "this project belongs to another grandMA3 show", "grandMA3: sync on"},
    };
    for (const auto& c : cases)
    {
        probe(c.reply);
        const auto shown = cycle();
        EXPECT_TRUE(shown.enabled) << c.what;
        EXPECT_EQ(shown.state, c.state) << c.what;
        // rfind() from position 0 tests for a prefix; the rest of the message holds details that
        // the case does not fix.
        EXPECT_EQ(shown.message.rfind(c.messageStart, 0), 0u) << c.what << ": " << shown.message;
        EXPECT_EQ(footer().text, c.footer) << c.what;
    }
    EXPECT_EQ(showCopies, 1) << "one offer per copied show";
    EXPECT_EQ(conflicts, 0);
    // Only the two "action" replies carry a decision, so just those are reported back to the app.
    EXPECT_EQ(requestsOf("reaper.autoSyncResult").size(), 2u) << "both decisions answered";

    // A conflict ends automatic sync, unlike the statuses above: enabled turns false, the timer
    // stops and the user is asked. Each difference becomes a line of the message.
    probe(R"({"status": "conflict", "consoleRestarted": true, "differences": ["a"]})");
    const auto stopped = cycle();
    EXPECT_FALSE(stopped.enabled);
    EXPECT_EQ(stopped.state, "conflict");
    EXPECT_EQ(stopped.message,
              "the console was restarted or its show loaded again, and its content changed\n- a");
    EXPECT_TRUE(stopped.conflict);
    EXPECT_TRUE(stopped.consoleRestarted);
    // Tells a conflict found while running from one found by the baseline, which sets this flag.
    EXPECT_FALSE(stopped.differsOnStart);
    EXPECT_FALSE(driver->isTimerRunning());
    EXPECT_EQ(conflicts, 1);
    EXPECT_EQ(footer().text, "grandMA3: Conflict");
    EXPECT_EQ(footer().indicator, AutoSyncFooterLine::attention);
    // 60 s is past the other waits, so it is the switched-off state that holds the cycle back.
    EXPECT_FALSE(cycleStartsAt(now + 60)) << "no cycle after a conflict";
}

TEST_F(AutoSyncTest, TransportFailuresBackOffOneTwoFourEightFifteenSeconds)
{
    switchOn();
    // The cycle already fails at the console, so the back-off is tested without any reply from the
    // app.
    console.script("REFRESH", fakes::Reply::resetConnection());
    ASSERT_TRUE(cycleStartsAt(now + 4));
    // The first failure happened above. Each round checks the status left by the latest failure
    // and then causes the next one, so the delays belong to failures one to six.
    for (const int delay : {1, 2, 4, 8, 15, 15})
    {
        const auto shown = driver->status();
        const std::string tail = " - trying again in " + std::to_string(delay) + " s";
        EXPECT_EQ(shown.state, "retrying");
        ASSERT_GT(shown.message.size(), tail.size()) << shown.message;
        EXPECT_EQ(shown.message.substr(shown.message.size() - tail.size()), tail) << shown.message;
        EXPECT_TRUE(shown.enabled);
        EXPECT_EQ(footer().text, "grandMA3: sync on");
        const double failedAt = now;
        EXPECT_FALSE(cycleStartsAt(failedAt + delay - 0.01)) << delay;
        // The 4 s between cycles apply besides the retry time. After the first failure a cycle is
        // refused at 0.99 s and tried again at 4 s; after the fourth it is refused at 7.99 s and
        // starts at 8 s.
        ASSERT_TRUE(cycleStartsAt(failedAt + std::max(delay, 4))) << delay;
    }
    console.clearScripts();
    probe(R"({"status": "idle"})");
    // The seventh failure was counted before the scripts were cleared; this cycle succeeds.
    ASSERT_TRUE(cycleStartsAt(now + 15));
    EXPECT_EQ(driver->status().state, "idle");
    EXPECT_EQ(driver->status().message, "connection restored");
    probe(R"({"status": "unbound"})");
    // 4 s are enough again, where a count that was kept would ask for 15 s.
    ASSERT_TRUE(cycleStartsAt(now + 4)) << "the back-off was cleared";
}

TEST_F(AutoSyncTest, AnAnswerThatCouldNotBeDeliveredIsSentFirstByTheNextCycle)
{
    switchOn();
    probe(R"({"status": "action", "decisionId": "d7", "action": "pull"})");
    // The pull itself goes through; what gets lost is the report to the app that decision d7 was
    // carried out.
    app.script("reaper.autoSyncResult", fakes::Reply::resetConnection());
    const auto lost = cycle();
    // Losing the report counts as a transport failure: the driver stays on and tries again.
    EXPECT_EQ(lost.state, "retrying");
    EXPECT_EQ(lost.message.rfind("auto-sync completion failed: ", 0), 0u) << lost.message;

    app.clearScripts();
    probe(R"({"status": "idle"})");
    // Requests are counted from here, so the indexes below mean the first and second request of
    // the next cycle.
    const auto before = requestTypes().size();
    ASSERT_TRUE(cycleStartsAt(now + 4));
    const auto types = requestTypes();
    // An ASSERT, because the two lines below index that far.
    ASSERT_GT(types.size(), before + 1);
    EXPECT_EQ(types[before], "reaper.autoSyncResult");
    EXPECT_EQ(types[before + 1], "reaper.autoSyncProbe");
    // The kept answer has to name the same decision, or the app could not match it to the work
    // that was done.
    EXPECT_EQ(requestsOf("reaper.autoSyncResult").back().getProperty("decisionId", {}).toString(), "d7");
    EXPECT_EQ(driver->status().message, "connection restored");

    const auto delivered = requestTypes().size();
    ASSERT_TRUE(cycleStartsAt(now + 4));
    EXPECT_EQ(requestTypes()[delivered], "reaper.autoSyncProbe") << "a delivered answer is not sent again";
}

TEST_F(AutoSyncTest, PlaybackEditsAndTheMousePauseTheCycles)
{
    switchOn();
    probe(R"({"status": "idle"})");

    setPlayState(1);
    auto mark = published.size();
    now += 10;
    // Called directly, since a pause is published by the tick itself and no worker has to be
    // awaited.
    tick();
    ASSERT_EQ(published.size(), mark + 1);
    EXPECT_EQ(published.back().state, "paused");
    EXPECT_EQ(published.back().message, "waiting until REAPER stops playing");
    EXPECT_FALSE(sequencer.isBusy()) << "no cycle while REAPER plays";
    EXPECT_EQ(footer().text, "grandMA3: sync on");
    setPlayState(5);
    EXPECT_FALSE(cycleStartsAt(now + 10)) << "nor while it records";
    // Resolving would push or pull, so it is refused during playback and the paused status stays.
    EXPECT_FALSE(driver->resolveConflict(true)) << "no resolving during playback";
    EXPECT_EQ(driver->status().state, "paused");

    setPlayState(0);
    mark = published.size();
    EXPECT_TRUE(cycleStartsAt(now + 1));
    // The first status after the mark, not the last: the resume is announced before the cycle
    // brings its own outcome.
    EXPECT_EQ(published[mark].state, "idle");
    EXPECT_EQ(published[mark].message, "automatic sync runs again");

    setPlayState(2);
    EXPECT_TRUE(cycleStartsAt(now + 4)) << "a paused transport does not hold automatic sync";
    setPlayState(6);
    EXPECT_TRUE(cycleStartsAt(now + 4)) << "nor does a paused recording";
    setPlayState(0);

    mouse = true;
    // While the button is held each tick notes an edit, so the quiet time starts at the last tick
    // that saw it down, which is the time saved as released.
    EXPECT_FALSE(cycleStartsAt(now + 10)) << "a held mouse button is an edit in progress";
    mouse = false;
    const double released = now;
    EXPECT_FALSE(cycleStartsAt(released + 1.4));
    EXPECT_TRUE(cycleStartsAt(released + 1.5)) << "1.5 s after the last edit";

    const double edited = now + 10;
    // The edit counts from the tick that notices it. The tick at edited records it and starts
    // nothing; a cycle follows 1.5 s after that tick.
    sim.activeProject().noteStateChange();
    EXPECT_FALSE(cycleStartsAt(edited)) << "an edit is noted first";
    EXPECT_FALSE(cycleStartsAt(edited + 1.4));
    EXPECT_TRUE(cycleStartsAt(edited + 1.5));
}

TEST_F(AutoSyncTest, FollowingAnotherProjectTabClearsTheBackOff)
{
    switchOn();
    console.script("REFRESH", fakes::Reply::resetConnection());
    ASSERT_TRUE(cycleStartsAt(now + 4));
    ASSERT_EQ(driver->status().state, "retrying");

    auto& other = sim.addProject("/shows/Second Show.RPP");
    sim.projects().select(&other);
    const auto mark = published.size();
    // Half a second is within the 1 s retry wait of the failure above, and the switch is still
    // handled at once.
    now += 0.5;
    // A switch publishes its status without running a cycle, so the tick is called directly.
    tick();
    ASSERT_EQ(published.size(), mark + 1);
    EXPECT_EQ(published.back().state, "idle");
    EXPECT_EQ(published.back().message, "now following Second Show.RPP");
    // The new project gets the same quiet time as after an edit, counted from the tick that
    // noticed the switch.
    const double switched = now;
    EXPECT_FALSE(cycleStartsAt(switched + 1.4));
    EXPECT_TRUE(cycleStartsAt(switched + 1.5)) << "no retry wait after the switch";
}

TEST_F(AutoSyncTest, AHeldPushAndOtherFailuresStopAutomaticSync)
{
    switchOn();
    probe(R"({"status": "action", "decisionId": "d1", "action": "push"})");
    // The app applies nothing and asks back. An automatic push has nobody to ask, so the driver
    // switches itself off and shows the question.
    answer("reaper.pushSnapshot", R"({"heldForConfirmation": true, "pendingConfirmations": [
        {"kind": "delete-cue", "key": "k1", "text": "Cue 3"}]})");
    const auto waiting = cycle();
    EXPECT_FALSE(waiting.enabled);
    EXPECT_EQ(waiting.state, "needs-answer");
    // Built with the policy functions, whose wording has its own tests; this checks that the
    // driver passes on the held flag and the question.
    EXPECT_EQ(waiting.message, *autoSyncPauseReason(true, {autoSyncQuestion("delete-cue", "Cue 3")}));
    EXPECT_EQ(footer().text, "grandMA3: waiting for your answer");
    EXPECT_EQ(footer().indicator, AutoSyncFooterLine::attention);

    // No extra step is needed to leave "needs-answer": switching on starts with a new baseline.
    switchOn();
    // A reply without a usable status is not a transport failure. Trying again would not help, so
    // it stops sync instead of backing off.
    probe(R"({"status": ""})");
    const auto failed = cycle();
    EXPECT_FALSE(failed.enabled);
    EXPECT_EQ(failed.state, "failed");
    EXPECT_EQ(failed.message, "the main app returned no auto-sync status");
    EXPECT_EQ(footer().text, "grandMA3: failed");
}

TEST_F(AutoSyncTest, EachBaselineAnswerGivesItsState)
{
    struct Case
    {
        std::string reply;
        std::string state;
        std::string message;
        bool conflict;
        std::string footer;
    };
    // Only "baseline" leaves sync on. The other three leave it off, so the next round can switch
    // on again with the same driver.
    const std::vector<Case> cases{
        {R"({"status": "differs", "differences": ["cue 1 moved"]})", "differs",
         "REAPER and grandMA3 differ\n- cue 1 moved", true, "grandMA3: choose a side"},
        {R"({"status": "editor-owns-show", "ownerName": "Ana"})", "blocked",
         editorOwnsShowMessage(parsed(R"({"ownerName": "Ana"})")), false, "grandMA3: sync off"},
        {R"({"status": "identity-changed"})", "failed",
         "the loaded grandMA3 show is not the one this project is bound to", false, "grandMA3: failed"},
        {R"({"status": "baseline"})", "idle", "automatic sync baseline established", false,
         "grandMA3: sync on"},
    };
    for (const auto& c : cases)
    {
        answer("reaper.autoSyncReset", c.reply);
        // Switched on as if after a pull, so that afterPull can be seen to reach the status for
        // "differs" and to stay false for the others.
        switchOn(false, true);
        const auto shown = driver->status();
        EXPECT_EQ(shown.state, c.state) << c.reply;
        EXPECT_EQ(shown.message, c.message) << c.reply;
        EXPECT_EQ(shown.conflict, c.conflict) << c.reply;
        EXPECT_EQ(shown.differsOnStart, c.conflict) << c.reply;
        EXPECT_EQ(shown.afterPull, c.conflict) << c.reply;
        EXPECT_EQ(footer().text, c.footer) << c.reply;
    }
    // Just "differs" asks the user to choose a side; a blocked or failed start reports itself
    // through the status alone.
    EXPECT_EQ(conflicts, 1);
}

TEST_F(AutoSyncTest, KeepingReaperPushesAndStartsAgainAcceptingTheDifferences)
{
    answer("reaper.autoSyncReset", R"({"status": "differs"})");
    switchOn();
    ASSERT_EQ(driver->status().state, "differs");
    // Set before resolving, because the resolve job ends with a new start that asks for the
    // baseline again.
    answer("reaper.autoSyncReset", R"({"status": "baseline"})");

    ASSERT_TRUE(driver->resolveConflict(true));
    // Published before resolveConflict() returns, so the window can show it while the job runs.
    EXPECT_EQ(published.back().state, "resolving");
    EXPECT_EQ(published.back().message, "keeping REAPER");
    EXPECT_FALSE(driver->resolveConflict(false)) << "a resolve job still runs";
    driver->enable(false, false);
    EXPECT_EQ(published.back().state, "resolving") << "nor does switching on start anything meanwhile";
    // More than one status may come before the end, so the wait is for the state and not for the
    // next status.
    awaitState("idle");

    const auto shown = driver->status();
    EXPECT_TRUE(shown.enabled);
    EXPECT_FALSE(shown.conflict);
    EXPECT_EQ(requestsOf("reaper.pushSnapshot").size(), 1u);
    // Without this the new start would report the same differences and stop again. A missing
    // property would read as false here.
    EXPECT_TRUE(
        static_cast<bool>(requestsOf("reaper.autoSyncReset").back().getProperty("acceptDifferences", {})));
}

TEST_F(AutoSyncTest, KeepingGrandMA3PullsAndAHeldPushWaitsForTheAnswer)
{
    answer("reaper.autoSyncReset", R"({"status": "differs"})");
    switchOn();
    ASSERT_TRUE(driver->resolveConflict(false));
    EXPECT_EQ(published.back().message, "keeping grandMA3");
    // resolveConflict() has published "resolving" by now, so the "differs" from the switch-on
    // cannot end this wait.
    awaitState("differs");
    // switchOn() passed false for it, so the driver itself set the flag for the start that follows
    // its pull.
    EXPECT_TRUE(driver->status().afterPull) << "the start after the pull still differs";
    // A pull asks the app for its snapshot, so one such request means one pull.
    EXPECT_EQ(requestsOf("reaper.snapshot").size(), 1u);

    answer("reaper.pushSnapshot", R"({"heldForConfirmation": true, "pendingConfirmations": [
        {"kind": "console-newer", "key": "k1", "text": "Cue 2 is newer"}]})");
    ASSERT_TRUE(driver->resolveConflict(true));
    awaitState("needs-answer");
    // The user has already chosen REAPER, so a hold for newer console content is answered by the
    // driver with a second push. The fake holds that one too, and the question then goes to the
    // user.
    EXPECT_EQ(requestsOf("reaper.pushSnapshot").size(), 2u) << "pushed again with the console-newer keys";
    EXPECT_EQ(
        driver->status().message,
        "Automatic sync is waiting for your answer. Nothing was sent to the console.\n\n" +
            autoSyncQuestion("console-newer", "Cue 2 is newer") +
            "\n\nAutomatic sync does not decide this on its own. Click REAPER -> Console: it asks you the "
            "question and you choose. Then switch Sync automatically back on.");
}

TEST_F(AutoSyncTest, SwitchingOffWhileTheBaselineRunsIsHonoured)
{
    // The held reply keeps the worker inside the baseline request, so the switch-off surely
    // happens while it runs.
    app.script("reaper.autoSyncReset",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed(R"({"status": "baseline"})")}}))
                   .heldUntilRelease());
    driver->enable(false, false);
    driver->disable();
    EXPECT_EQ(published.back().state, "off");
    EXPECT_EQ(footer().text, "grandMA3: sync off");
    app.release();
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }, 30000));
    // Lets the late completion arrive before the checks; otherwise they would pass merely because
    // nothing had been delivered yet.
    testing::drainMessageLoop();
    testing::drainMessageLoop();
    EXPECT_FALSE(driver->status().enabled);
    EXPECT_EQ(driver->status().state, "off");
    EXPECT_FALSE(driver->isTimerRunning());

    // Switched off and on again before the baseline came back: it counts.
    driver->enable(false, false);
    driver->disable();
    // The driver goes by what is wanted when the baseline arrives, not by whether it was switched
    // off in between, so the running job is used.
    driver->enable(false, false);
    EXPECT_EQ(published.back().state, "starting");
    app.release();
    awaitState("idle");
    EXPECT_TRUE(driver->status().enabled);
}

TEST_F(AutoSyncTest, SwitchingOffWhileAResolveOrACycleRunsKeepsItOff)
{
    answer("reaper.autoSyncReset", R"({"status": "differs"})");
    switchOn();
    app.script("reaper.snapshot",
               fakes::Reply::json(fakes::jsonObject({{"payload", juce::var()}})).heldUntilRelease());
    // The pull is now held at its snapshot request, so the switch-off comes in the middle of the
    // resolve job.
    ASSERT_TRUE(driver->resolveConflict(false));
    driver->disable();
    EXPECT_EQ(published.back().state, "off");
    app.release();
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }, 30000));
    testing::drainMessageLoop();
    testing::drainMessageLoop();
    EXPECT_EQ(driver->status().state, "off");
    EXPECT_FALSE(driver->status().enabled);
    // Switching off does not undo the pull. Its success settles the conflict although sync stays
    // off.
    EXPECT_FALSE(driver->status().conflict) << "the pull went through";
    // The one request is from switchOn(); the resolve job skipped its new start because sync was
    // no longer wanted.
    EXPECT_EQ(requestsOf("reaper.autoSyncReset").size(), 1u) << "no new baseline";

    app.clearScripts();
    answer("reaper.autoSyncReset", R"({"status": "baseline"})");
    switchOn();
    ASSERT_TRUE(driver->status().enabled);
    // A conflict is the reply that would change most: it would set a state, raise the flag and ask
    // the user. All of that has to be dropped.
    app.script("reaper.autoSyncProbe",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed(R"({"status": "conflict"})")}}))
                   .heldUntilRelease());
    now += 4;
    tick();
    ASSERT_TRUE(sequencer.isBusy());
    driver->disable();
    app.release();
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }, 30000));
    testing::drainMessageLoop();
    testing::drainMessageLoop();
    EXPECT_EQ(driver->status().state, "off") << "a cycle that ends after the switch-off changes nothing";
    EXPECT_FALSE(driver->status().conflict);
    EXPECT_EQ(conflicts, 1) << "only the differing start asked";
}

TEST_F(AutoSyncTest, ABusyWorkerRefusesTheStartAndACompletionAfterTheDriverIsGoneIsDropped)
{
    app.script("reaper.snapshot",
               fakes::Reply::json(fakes::jsonObject({{"payload", juce::var()}})).heldUntilRelease());
    // A pull outside the driver occupies the shared sequencer, as a manual sync does.
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.pull(cancel, nullptr); });
    // The start is refused at once and not queued, so "failed" can be checked without serving the
    // message loop.
    driver->enable(false, false);
    EXPECT_EQ(driver->status().state, "failed");
    EXPECT_EQ(driver->status().message, "another synchronisation is still running");
    app.release();
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return finished().has_value(); }, 30000));

    app.script("reaper.autoSyncReset",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed(R"({"status": "baseline"})")}}))
                   .heldUntilRelease());
    driver->enable(false, false);
    // Taken after "starting" was published, so that any further status would come from the
    // completion.
    const auto count = published.size();
    // Destroyed while its job is still held. The completion arrives later on the message thread
    // and must not touch the driver or its callbacks.
    driver.reset();
    app.release();
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }, 30000));
    testing::drainMessageLoop();
    testing::drainMessageLoop();
    EXPECT_EQ(published.size(), count);
}

TEST_F(AutoSyncTest, AFailingTickIsLoggedAndTheTimerKeepsRunning)
{
    switchOn();
    testing::LogCapture log;
    mouseFault = "no pointer";
    // The exception has to end inside the timer callback: if it escaped, it would end this test
    // here.
    tick();
    mouseFault = "unknown";
    tick();
    EXPECT_TRUE(log.has("automatic sync tick failed: no pointer"));
    EXPECT_TRUE(log.has("automatic sync tick failed with an unknown exception"));
    EXPECT_TRUE(driver->isTimerRunning());
    mouseFault.clear();
    probe(R"({"status": "idle"})");
    // The failed ticks leave no pause or back-off behind; the next one works as usual.
    EXPECT_TRUE(cycleStartsAt(now + 4));
}
TEST_F(AutoSyncTest, ConsoleTimecodesAreRecordedFirstAndOnlyNewOnesReported)
{
    // Unsorted and with a duplicate on purpose: tc-b, tc-a, tc-a are stored as tc-a, tc-b.
    answer(
        "reaper.autoSyncReset",
        R"({"status": "baseline", "unlinkedTimecodes": [{"key": "tc-b"}, {"key": "tc-a"}, {"key": "tc-a"}]})");
    switchOn();
    EXPECT_EQ(driver->status().state, "idle");
    EXPECT_TRUE(reported.empty()) << "the first time only records";
    EXPECT_EQ(syncPreferences(), oneLine(R"({"gma3ShowGUID":"SHOW-1","knownTimecodes":["tc-a","tc-b"]})"));

    answer("reaper.autoSyncResult", R"({"accepted": true})");
    struct Case
    {
        const char* what;
        std::string reply;
        std::vector<Texts> reported;
        std::string stored;
    };
    const std::string ab = R"({"gma3ShowGUID":"SHOW-1","knownTimecodes":["tc-a","tc-b"]})";
    const std::string abc = R"({"gma3ShowGUID":"SHOW-1","knownTimecodes":["tc-a","tc-b","tc-c"]})";
    const std::string abcd = R"({"gma3ShowGUID":"SHOW-1","knownTimecodes":["tc-a","tc-b","tc-c","tc-d"]})";
    // reported grows over the cases, so each one lists all notices so far. In the second, tc-c
    // comes twice and is reported once, and the entry without a key is skipped. tc-d in the
    // "unbound" reply is neither stored nor reported, so it is still new when the pull brings it.
    // Known keys stay when the console no longer lists them, so a timecode that comes back is not
    // reported again.
    const std::vector<Case> cases{
        {"the same timecodes",
         R"({"status": "idle", "unlinkedTimecodes": [{"key": "tc-a"}, {"key": "tc-b"}]})",
         {},
         ab},
        {"one more while the console plays, one without a key",
         R"({"status": "console-playing", "unlinkedTimecodes": [{"key": "tc-c"}, {"name": "no key"},
             {"key": "tc-a"}, {"key": "tc-c"}]})",
         {{"tc-c"}},
         abc},
        {"a status that does not carry them",
         R"({"status": "unbound", "unlinkedTimecodes": [{"key": "tc-d"}]})",
         {{"tc-c"}},
         abc},
        {"no list", R"({"status": "idle"})", {{"tc-c"}}, abc},
        {"not a list", R"({"status": "idle", "unlinkedTimecodes": {"key": "tc-d"}})", {{"tc-c"}}, abc},
        {"after an applied pull",
         R"({"status": "action", "decisionId": "d1", "action": "pull", "unlinkedTimecodes": [{"key": "tc-d"}]})",
         {{"tc-c"}, {"tc-d"}},
         abcd},
        {"a timecode gone from the console stays known",
         R"({"status": "idle", "unlinkedTimecodes": []})",
         {{"tc-c"}, {"tc-d"}},
         abcd},
    };
    for (const auto& c : cases)
    {
        probe(c.reply);
        const auto shown = cycle();
        EXPECT_TRUE(shown.enabled) << c.what;
        EXPECT_EQ(reported, c.reported) << c.what;
        EXPECT_EQ(syncPreferences(), oneLine(c.stored)) << c.what;
    }
}

TEST_F(AutoSyncTest, AProjectWithoutKnownTimecodesRecordsEvenAnEmptyListFirst)
{
    // A value that is not a list counts as nothing recorded yet, like a missing one.
    preferences.replaceProjectPreferenceValues(
        "GMA3Sync", parsed(R"({"gma3ShowGUID": "SHOW-1", "knownTimecodes": "x"})"));
    switchOn();
    EXPECT_EQ(syncPreferences(), oneLine(R"({"gma3ShowGUID":"SHOW-1","knownTimecodes":"x"})"))
        << "a baseline without the list records nothing";

    // The empty list is stored as such. From then on the project has a record, and the next
    // timecode is news instead of part of the first recording.
    probe(R"({"status": "idle", "unlinkedTimecodes": []})");
    cycle();
    EXPECT_EQ(syncPreferences(), oneLine(R"({"gma3ShowGUID":"SHOW-1","knownTimecodes":[]})"));
    EXPECT_TRUE(reported.empty());

    probe(R"({"status": "idle", "unlinkedTimecodes": [{"key": "tc-z", "name": "Finale"}]})");
    cycle();
    // An ASSERT on the whole notice: one call with one key, where a first recording would have
    // reported nothing.
    ASSERT_EQ(reported, std::vector<Texts>{{"tc-z"}});
    EXPECT_EQ(syncPreferences(), oneLine(R"({"gma3ShowGUID":"SHOW-1","knownTimecodes":["tc-z"]})"));
}
} // namespace
} // namespace tvrn::sync
