// The grandMA3 Sync window against fake consoles on 127.0.0.x: its status lines and their colours,
// the probe on idle ticks, the buttons while a job runs, and closing it during a job or a probe.

#include "SyncPanelFixture.h"
#include "fakes/Reply.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tvrn::ui
{
namespace
{
using fakes::FakeConsolePlugin;
using fakes::Reply;

// The three escaped bytes are one UTF-8 character. fromUTF8 is needed because juce::String takes a
// plain char literal as ASCII.
const juce::String ellipsis = juce::String::fromUTF8("\xE2\x80\xA6");

// Lets the probe's thread act on anything it was wrongly asked for.
void settle()
{
    // The condition never holds, so the message loop is served for the full 250 ms and the result
    // carries no information.
    testing::runMessageLoopUntil([] { return false; }, 250);
}

// One row of the status table. The stored preferences, the project's link and a fake console go
// in; the text and colour of the console and project lines are expected to come out.
struct StatusCase
{
    // Shown by SCOPED_TRACE, so that a failure names its row.
    const char* name;
    // The global "GMA3Sync" object.
    const char* global;
    // The project's link; empty: none.
    std::string linked;
    // The console at this address; it answers unless silent.
    std::string address;
    // When false, the test stops the peer only after reading its port, so the window still has a
    // port to ask.
    bool answers;
    // What the console reports as its loaded show. With an empty one there is nothing to compare
    // the link with, so the project line shows the link itself.
    std::string showGUID;
    juce::String console;
    juce::Colour consoleColour;
    juce::String project;
    juce::Colour projectColour;
};

class Gma3SyncPanelTest : public SyncPanelFixture
{
};

// A probe that gets no reply still completes, which is all awaitAnswer() waits for. With no
// console chosen, that silence reads as an invitation to connect in the normal text colour, not as
// an error.
TEST_F(Gma3SyncPanelTest, AFreshInstallationAsksToConnectAndSaysNothingIsLinked)
{
    // Stopped before open(), because the window asks the console once as it opens.
    console.stop();
    open();
    ASSERT_TRUE(awaitAnswer("127.0.0.1"));
    // The window's own timer is stopped, so its lines are read after a tick made by hand.
    tick();
    EXPECT_EQ(text("consoleLine"), "Console: not connected yet - click Connect Console...");
    EXPECT_EQ(colour("consoleLine"), theme::text);
    EXPECT_EQ(text("projectLine"),
              "Project: not linked yet - the next sync links it to the show loaded on the console");
    EXPECT_EQ(text("automaticLine"), "Automatic sync: off");
    EXPECT_EQ(text("statusLine"), "Ready.");
    EXPECT_EQ(button("connect").getButtonText(), "Connect Console...");
    EXPECT_FALSE(button("automatic").isEnabled()) << "no automatic sync";
    EXPECT_TRUE(button("push").isEnabled());
    EXPECT_FALSE(button("cancel").isVisible());
    EXPECT_FALSE(button("keepReaper").isVisible());
    EXPECT_EQ(label("consoleLine").getTooltip(), text("consoleLine"));
}

// Runs every row through a fresh window and a fresh peer. Between them the rows cover a console
// found, chosen, silent or disconnected, and a project unlinked, linked to the loaded show or
// linked to another one.
TEST_F(Gma3SyncPanelTest, TheStatusLinesSayWhatTheConsoleAnsweredAndWhatTheProjectIsLinkedTo)
{
    const auto guid36 = std::string("0123ABCD-0000-4000-8000-0000FEDC9876");
    // The rows pin where a link is shortened. 20 characters are shown whole; 21 become the first
    // 8, an ellipsis and the last 8, so ABCDEFGHIJ0123456789X reads ABCDEFGH, ellipsis, 3456789X.
    // The last row shows that letter case and outer spaces do not make a different show.
    const StatusCase cases[] = {
        {"found, not chosen", R"({"controlHost": "127.0.0.1", "consoleChosen": false})", "", "127.0.0.1",
         true, "SHOW-A", "Console: this computer (127.0.0.1)  -  found, not connected yet", theme::text,
         "Project: not linked yet - the next sync (either direction or automatic) links it to \"Fake show\"",
         theme::text},
        {"chosen elsewhere", R"({"controlHost": "127.0.0.2", "consoleChosen": true})", "", "127.0.0.2", true,
         "SHOW-A", "Console: Fake show  -  user administrator  -  127.0.0.2", theme::text,
         "Project: not linked yet - the next sync (either direction or automatic) links it to \"Fake show\"",
         theme::text},
        {"chosen, not answering", R"({"controlHost": "127.0.0.3", "consoleChosen": true})", "", "127.0.0.3",
         false, "SHOW-A", "Console: 127.0.0.3  -  TVRN plug-in not answering", theme::error,
         "Project: not linked yet - the next sync links it to the show loaded on the console", theme::text},
        {"disconnected", R"({"controlHost": "127.0.0.1", "consoleChosen": true, "disconnected": true})", "",
         "127.0.0.1", true, "SHOW-A",
         "Console: this computer (127.0.0.1)  -  disconnected - click Connect Console...", theme::text,
         "Project: not linked yet - the next sync links it to the show loaded on the console", theme::text},
        {"linked, 36 characters, no show", R"({"controlHost": "127.0.0.4"})", guid36, "127.0.0.4", true, "",
         "Console: Fake show  -  user administrator  -  127.0.0.4", theme::text,
         "Project: linked to show 0123ABCD" + ellipsis + "FEDC9876", theme::text},
        {"linked, 20 characters, unanswered", R"({"controlHost": "127.0.0.1"})", "ABCDEFGHIJ0123456789",
         "127.0.0.1", false, "", "Console: not set  -  TVRN plug-in not answering", theme::error,
         "Project: linked to show ABCDEFGHIJ0123456789", theme::text},
        {"linked, 21 characters", R"({"controlHost": "127.0.0.1"})", "ABCDEFGHIJ0123456789X", "127.0.0.1",
         false, "", "Console: not set  -  TVRN plug-in not answering", theme::error,
         "Project: linked to show ABCDEFGH" + ellipsis + "3456789X", theme::text},
        {"another show", R"({"controlHost": "127.0.0.5", "consoleChosen": true})", "SHOW-A", "127.0.0.5",
         true, "SHOW-B", "Console: Fake show  -  user administrator  -  127.0.0.5", theme::text,
         "Project: the console has a different show loaded - syncing is blocked", theme::error},
        {"case and spaces", R"({"controlHost": "127.0.0.5", "consoleChosen": true})", "  show-a ",
         "127.0.0.5", true, "SHOW-A", "Console: Fake show  -  user administrator  -  127.0.0.5", theme::text,
         "Project: linked to the loaded show", theme::text},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Puts back each key a row may set. Otherwise the disconnected flag of one row could reach
        // the next, which does not mention it.
        storeGlobal(R"({"controlHost": "", "consoleChosen": false, "disconnected": false})");
        storeGlobal(c.global);
        linkProject(c.linked);
        FakeConsolePlugin::Options options;
        options.address = c.address;
        options.showGUID = c.showGUID;
        FakeConsolePlugin peer(options);
        // panelEndpoints() falls back on the fixture's own console only while consolePort is 0, so
        // setting it before open() points the window at this row's peer.
        consolePort = peer.port();
        if (!c.answers)
            peer.stop();
        open();
        // The disconnected row is recognised by the key in its JSON. Its window sends no probe, so
        // awaitAnswer() would run into its 10 second limit; the row proves the silence instead.
        if (std::string(c.global).find("disconnected") == std::string::npos)
            ASSERT_TRUE(awaitAnswer(c.address));
        else
        {
            settle();
            EXPECT_TRUE(peer.lines().empty()) << "no probe while disconnected";
        }
        tick();
        EXPECT_EQ(text("consoleLine"), c.console);
        EXPECT_EQ(colour("consoleLine"), c.consoleColour);
        EXPECT_EQ(text("projectLine"), c.project);
        EXPECT_EQ(colour("projectLine"), c.projectColour);
        // The window goes before the peer, which is destroyed at the end of this round.
        close();
    }
}

// An answer counts only for the address it came from. Once the stored host changes, the old answer
// must not be shown as the state of the new one.
TEST_F(Gma3SyncPanelTest, AnAnswerForAnotherAddressReadsAsChecking)
{
    storeGlobal(R"({"controlHost": "127.0.0.1", "consoleChosen": true})");
    open();
    ASSERT_TRUE(awaitAnswer("127.0.0.1"));
    tick();
    EXPECT_EQ(button("connect").getButtonText(), "Disconnect");
    storeGlobal(R"({"controlHost": "127.0.0.2"})");
    // Called directly, without a tick or the message loop, so that no newer answer can come in
    // before the lines are read.
    panel->updateStatusLines();
    EXPECT_EQ(text("consoleLine"), "Console: 127.0.0.2  -  checking...");
    EXPECT_EQ(colour("consoleLine"), theme::text);
    EXPECT_EQ(button("connect").getButtonText(), "Connect Console...");
}

// The reply arrives and even names a show, but its status is an error. The name is kept in the
// state while ok stays false, and ok decides what the line says.
TEST_F(Gma3SyncPanelTest, ARefusalIsNoAnswerWhateverShowItNames)
{
    storeGlobal(R"({"controlHost": "127.0.0.1", "consoleChosen": true})");
    console.script("STATUS", Reply::line(R"({"status": "error", "error": "unauthorized", "showName": "X"})"));
    open();
    ASSERT_TRUE(awaitAnswer("127.0.0.1"));
    EXPECT_FALSE(panel->consoleState().ok);
    EXPECT_EQ(panel->consoleState().showName, "X");
    tick();
    EXPECT_EQ(text("consoleLine"), "Console: not set  -  TVRN plug-in not answering");
}

TEST_F(Gma3SyncPanelTest, DisconnectingDisablesTheSyncButtonsAndReconnectingSaysSo)
{
    storeGlobal(R"({"controlHost": "127.0.0.1", "consoleChosen": true})");
    open();
    ASSERT_TRUE(awaitAnswer("127.0.0.1"));
    tick();
    // The one button has two roles: while the console is connected, a click on it disconnects.
    click("connect");
    EXPECT_EQ(text("statusLine"), "Disconnected from the console. Nothing is sent until you connect again.");
    EXPECT_FALSE(button("push").isEnabled());
    EXPECT_FALSE(button("pull").isEnabled());
    EXPECT_EQ(button("connect").getButtonText(), "Connect Console...");
    // Counted after the click, so anything above this number was sent while disconnected.
    const auto sent = console.lines().size();
    // Twenty ticks would bring two probes in a connected idle window, which asks on every tenth.
    tick(20);
    settle();
    EXPECT_EQ(console.lines().size(), sent) << "no STATUS while disconnected";

    // The flag is changed in the preferences and not through the window, so the next tick has to
    // notice it. The host is left as it was, which lets the earlier answer count again.
    storeGlobal(R"({"disconnected": false})");
    tick();
    EXPECT_TRUE(button("push").isEnabled());
    EXPECT_EQ(button("connect").getButtonText(), "Disconnect") << "the last answer is current again";
    EXPECT_EQ(text("statusLine"), "Connected to the console.");
}

// Counts the lines the console receives: one on opening, one on the tenth idle tick, none during a
// job and one more after it.
TEST_F(Gma3SyncPanelTest, AnIdleWindowAsksOnEveryTenthTickAndNeverWhileAJobRuns)
{
    open();
    ASSERT_TRUE(console.waitForLines(1)) << "the window asks once when it opens";
    ASSERT_TRUE(awaitAnswer("127.0.0.1"));
    // One tick short of a probe; settle() gives a wrongly started one time to show up.
    tick(9);
    settle();
    EXPECT_EQ(console.lines().size(), 1u);
    tick();
    ASSERT_TRUE(console.waitForLines(2));
    EXPECT_EQ(console.lines().back(), "STATUS") << "STATUS carries no key";

    // Atomic because the job reads it on the worker's thread while the test sets it here. The job
    // holds it by reference, so it has to end before this variable goes out of scope.
    std::atomic<bool> release{false};
    // The job ignores its cancel flag on purpose. It ends only on release, so the window can be
    // examined both while it runs and after Cancel.
    panel->run("Hold",
               [&release](const std::atomic<bool>&)
               {
                   while (!release)
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                   return sync::SyncOutcome{true, "held job done"};
               },
               {});
    EXPECT_EQ(text("statusLine"), "Running: Hold");
    EXPECT_TRUE(button("cancel").isVisible());
    for (const auto* id : {"push", "pull", "more", "connect"})
        EXPECT_FALSE(button(id).isEnabled()) << id;
    // An idle window would have asked twice in 25 ticks.
    tick(25);
    settle();
    EXPECT_EQ(console.lines().size(), 2u) << "ticks during a job do not count";

    // Cancel only requests the stop. The job is still running, so the line speaks of stopping and
    // not of a result.
    click("cancel");
    EXPECT_EQ(text("statusLine"), "Stopping after the current step...");
    release = true;
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }));
    // The buttons follow the sequencer's busy state on a tick, so one is needed once the job has
    // ended.
    tick();
    EXPECT_FALSE(button("cancel").isVisible());
    for (const auto* id : {"push", "pull", "more", "connect"})
        EXPECT_TRUE(button(id).isEnabled()) << id;
    // The result line is the job's name, a colon and the outcome's message.
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return text("statusLine") == "Hold: held job done"; }));
    EXPECT_TRUE(console.waitForLines(3)) << "a finished job asks the console again";
}

TEST_F(Gma3SyncPanelTest, AJobWaitingForTheConsoleSaysSoOnTheResultLine)
{
    open();
    std::atomic<bool> release{false};
    panel->run("Hold",
               [&release](const std::atomic<bool>&)
               {
                   // Reported from inside the job, on the worker's thread; the text reaches the
                   // window while the test serves the message loop.
                   sync::reportProgress(sync::SyncProgress::waitingForConsole);
                   while (!release)
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                   return sync::SyncOutcome{true, "done"};
               },
               {});
    EXPECT_TRUE(testing::runMessageLoopUntil(
        [&]
        {
            return text("statusLine") ==
                   "Running: Hold - waiting for the console. If a dialog is open there, answer it.";
        }))
        << text("statusLine");
    // Waiting is not a failure, so the line keeps the muted colour and not the error one.
    EXPECT_EQ(colour("statusLine"), theme::mutedText);
    release = true;
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return text("statusLine") == "Hold: done"; }));
}

TEST_F(Gma3SyncPanelTest, TickingSyncAutomaticallyForALinkedProjectSwitchesItOnWithoutAQuestion)
{
    linkProject("SHOW-1");
    // The app's reply to the reset request that comes with switching on; without a scripted one
    // the test would depend on the fake's default.
    answer("reaper.autoSyncReset", R"({"status": "baseline"})");
    // The driver has to exist, since the automatic button is disabled in a window without one.
    open(true);
    EXPECT_TRUE(button("automatic").isEnabled());
    click("automatic");
    // click() has already flipped the button as a real click would, so an unticked box here means
    // that the window set it back until the driver is really on.
    EXPECT_FALSE(button("automatic").getToggleState()) << "the tick shows automatic sync's real state";
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return driver->status().enabled; }, 30000))
        << driver->status().state;
    // Delivers what is still queued for the window before its tick is read.
    testing::drainMessageLoop();
    EXPECT_TRUE(button("automatic").getToggleState());
    EXPECT_FALSE(firstSyncPending(api));

    click("automatic");
    EXPECT_FALSE(driver->status().enabled) << "unticking switches it off";
    EXPECT_EQ(text("automaticLine"), "Automatic sync: off");
}

// Closes the window while two things are pending: a job on the worker and a probe whose exchange
// gets no reply. Neither may hold up the closing or reach the window afterwards.
TEST_F(Gma3SyncPanelTest, ClosingDuringAJobShowsNothingAndTheProbeEndsItselfDuringASilentExchange)
{
    console.script("STATUS", Reply::never());
    open();
    ASSERT_TRUE(console.waitForLines(1));
    std::atomic<bool> release{false};
    std::atomic<int> completions{0};
    panel->run(
        "Hold",
        [&release](const std::atomic<bool>&)
        {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return sync::SyncOutcome{true, "done"};
        },
        [&completions](const sync::SyncOutcome&) { ++completions; });

    // A steady clock, so that a change of the system time cannot distort the measured duration.
    const auto start = std::chrono::steady_clock::now();
    close();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(1000)) << "the exchange ends on its cancel flag, not its limit";

    // The job refers to locals of this test, so it is released and awaited before they go.
    release = true;
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }));
    // Without draining, a count of 0 could merely mean that the completion was still queued.
    testing::drainMessageLoop();
    EXPECT_EQ(completions.load(), 0) << "the completion finds no window";
}

TEST_F(Gma3SyncPanelTest, AutomaticSyncsStatusReachesTheWindowAndItsCallbacksGoWithIt)
{
    open(true);
    // The status is made by hand and passed straight to the callback the window installed, so no
    // real conflict has to be produced.
    sync::AutoSyncStatus conflict;
    conflict.state = "conflict";
    conflict.conflict = true;
    conflict.afterPull = true;
    conflict.message = "both changed\ncue 1: REAPER 1 s, grandMA3 2 s";
    ASSERT_TRUE(driver->onStatusChanged);
    driver->onStatusChanged(conflict);
    EXPECT_EQ(text("automaticLine"), "Automatic sync: conflict");
    // Only the first line of the message is shown, with its first letter raised; the cue line
    // after the break stays out.
    EXPECT_EQ(text("statusLine"), "Both changed");
    EXPECT_EQ(colour("statusLine"), theme::mutedText);
    EXPECT_TRUE(button("keepReaper").isVisible());
    EXPECT_EQ(button("keepReaper").getButtonText(), "Send to grandMA3");
    EXPECT_FALSE(button("keepConsole").isVisible());
    EXPECT_EQ(text("conflictHeader"), "Only in REAPER");
    // The row loses a margin of 10 on each side, and one button takes a third of the rest, rounded
    // down.
    const int w = panel->getWidth() - 20;
    EXPECT_EQ(button("keepReaper").getWidth(), w / 3);

    // A difference found at the start offers both directions, whereas the conflict after a pull
    // offered only sending.
    conflict.afterPull = false;
    conflict.differsOnStart = true;
    conflict.state = "failed";
    driver->onStatusChanged(conflict);
    EXPECT_TRUE(button("keepConsole").isVisible());
    EXPECT_EQ(text("conflictHeader"), "Before automatic sync starts");
    EXPECT_EQ(colour("statusLine"), theme::error);
    testing::writeGalleryImage(panel->createComponentSnapshot(panel->getLocalBounds()),
                               "sync-window-differs");

    // Two states are translated into words for the user; the last one is shown as it is.
    for (const auto& [state, line] : {std::pair{"needs-answer", "waiting for your answer"},
                                      {"blocked", "off - the timeline editor syncs this show"},
                                      {"retrying", "retrying"}})
    {
        sync::AutoSyncStatus status;
        status.state = state;
        driver->onStatusChanged(status);
        EXPECT_EQ(text("automaticLine"), juce::String("Automatic sync: ") + line);
    }

    // Closing must clear the callbacks, because the driver outlives the window that installed
    // them.
    close();
    EXPECT_FALSE(driver->onStatusChanged);
    EXPECT_FALSE(driver->onConflict);
    EXPECT_FALSE(driver->onShowCopy);
    EXPECT_FALSE(driver->onNewTimecodes);
}

// At shutdown the driver may be gone before the window, so the destructor asks the getter instead
// of using the pointer it was given.
TEST_F(Gma3SyncPanelTest, CallbacksStayWhenAutomaticSyncIsAlreadyGoneAtShutdown)
{
    // Built by hand because open() supplies a getter that reports the live driver.
    driver = std::make_unique<sync::AutoSync>(api, sequencer, panelEndpoints());
    auto* kept = driver.get();
    bool gone = false;
    panel = std::make_unique<Gma3SyncPanel>(api, &sequencer, kept, panelEndpoints(),
                                            [&]() -> sync::AutoSync* { return gone ? nullptr : kept; });
    panel->stopTimer();
    // Only the getter says the driver is gone. The object itself lives on, so the test can look at
    // its callbacks.
    gone = true;
    panel.reset();
    EXPECT_TRUE(driver->onStatusChanged) << "a null answer means the driver is gone: nothing is touched";
    // These still belong to the destroyed window and are emptied before TearDown() touches the
    // driver.
    driver->onStatusChanged = {};
    driver->onConflict = {};
    driver->onShowCopy = {};
    driver->onNewTimecodes = {};
}

// Pins the geometry at one size. 620 less two margins of 10 leaves 600; push and pull share it
// with a gap of 5, so each is (600 - 5) / 2 = 297 wide and the second starts at 10 + 297 + 5 =
// 312. The cancel button ends at the right margin, 470 + 140 = 610, and the result line sits on
// the bottom edge, 300 - 20 = 280.
TEST_F(Gma3SyncPanelTest, TheLayoutFollowsTheWindowsRows)
{
    open();
    panel->setSize(620, 300);
    EXPECT_EQ(label("consoleLine").getBounds(), juce::Rectangle<int>(10, 35, 600, 20));
    EXPECT_EQ(button("connect").getBounds(), juce::Rectangle<int>(10, 80, 200, 21));
    EXPECT_EQ(button("help").getBounds(), juce::Rectangle<int>(215, 80, 21, 21));
    EXPECT_EQ(button("push").getBounds(), juce::Rectangle<int>(10, 131, 297, 21));
    EXPECT_EQ(button("pull").getBounds(), juce::Rectangle<int>(312, 131, 297, 21));
    EXPECT_EQ(button("automatic").getBounds(), juce::Rectangle<int>(10, 157, 300, 21));
    EXPECT_EQ(button("more").getBounds(), juce::Rectangle<int>(10, 183, 140, 21));
    EXPECT_EQ(button("cancel").getBounds(), juce::Rectangle<int>(470, 183, 140, 21));
    EXPECT_EQ(label("statusLine").getBounds(), juce::Rectangle<int>(10, 280, 600, 20));
}
} // namespace
} // namespace tvrn::ui
