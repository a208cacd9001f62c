/*
 * Drives the extension's command and action hooks through the simulated REAPER and checks the
 * toggle states, docked windows, undo steps, notices and console lines that result. Each fixture
 * test loads the extension through its entry point, drains the message loop so that startup work
 * is done, and unloads it again at the end. Window and browser actions only queue their work
 * inside the hook, so those tests drain the loop before they look at the outcome; arming takes
 * effect within the call. The last test works without the fixture because it calls the hooks after
 * shutdown.
 */
#include "host/CommandHooks.h"

#include "host/HostState.h"
#include "host/PluginHost.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogs.h"
#include "ui/sync/Gma3SyncPanel.h"

#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tvrn::host
{
namespace
{
using testing::drainMessageLoop;

// Loads the extension anew for each test. The sim member is destroyed after TearDown, so the
// unload still has a live REAPER to talk to.
class CommandHooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stored before the entry call, so the setting is already there when the extension starts.
        sim.globalExtState().set("TVRN", "debugLog", "1", true);
        ASSERT_EQ(pluginEntry(nullptr, &sim.pluginInfo()), 1);
        drainMessageLoop();
        // Drops the calls made during startup, so a test can count its own, such as the single
        // RefreshToolbar2 expected after arming.
        sim.calls().clear();
    }

    void TearDown() override
    {
        // A null info pointer is REAPER's way of asking a plug-in to unload; the drain then runs
        // whatever the unload left queued.
        pluginEntry(nullptr, nullptr);
        drainMessageLoop();
    }

    int id(const char* name) { return sim.registrations().commandId(name); }
    // action and command enter through different hooks, which the log tells apart as "action
    // failed" and "command failed". Both return whether the extension handled the id; false leaves
    // it to REAPER.
    bool action(const char* name) { return sim.drivers().runAction(id(name)); }
    bool command(const char* name) { return sim.drivers().runCommand(id(name), 0); }
    int toggle(const char* name) { return sim.drivers().toggleState(id(name)); }
    // Matches the prefix, the text and the line end together, so a line that merely starts with
    // the expected text does not count.
    bool consoleHas(const std::string& line)
    {
        return sim.host().consoleText().find("[TVRN] " + line + "\n") != std::string::npos;
    }

    sim::SimReaper sim;
};

// A menu click runs the action through Main_OnCommand, which calls only "hookcommand": the main
// window toggles from there as from the action hook, and once per run from a key.
TEST_F(CommandHooksTest, TheMainWindowsActionTogglesItFromEitherHook)
{
    // Startup has already opened the main window, so the first command below closes it.
    ASSERT_EQ(toggle("TVRN_JUCE_DOCK_SPIKE"), 1);

    EXPECT_TRUE(command("TVRN_JUCE_DOCK_SPIKE"));
    EXPECT_EQ(toggle("TVRN_JUCE_DOCK_SPIKE"), 1) << "the window closes after REAPER's call";
    drainMessageLoop();
    EXPECT_EQ(toggle("TVRN_JUCE_DOCK_SPIKE"), 0);
    EXPECT_TRUE(sim.host().docked.empty());

    EXPECT_TRUE(action("TVRN_JUCE_DOCK_SPIKE"));
    drainMessageLoop();
    EXPECT_EQ(toggle("TVRN_JUCE_DOCK_SPIKE"), 1);
    EXPECT_EQ(sim.host().docked.size(), 1u);

    EXPECT_TRUE(command("TVRN_JUCE_DOCK_SPIKE"));
    drainMessageLoop();
    EXPECT_EQ(toggle("TVRN_JUCE_DOCK_SPIKE"), 0);
    EXPECT_TRUE(
        sim.calls().contains("RefreshToolbar2(0, " + std::to_string(id("TVRN_JUCE_DOCK_SPIKE")) + ")"));
}

// Goes through the three tool windows in turn, opening by the command hook and closing by the
// action hook. The toggle state still reads 0 straight after the opening call and becomes 1 only
// after the drain.
TEST_F(CommandHooksTest, EachToolWindowsActionOpensAndClosesItOnTheNextTurnOfTheLoop)
{
    for (const char* name : {"TVRN_OPEN_GMA3_SYNC", "TVRN_OPEN_LIVE_CAPTURE", "TVRN_OPEN_TRACK_VISIBILITY"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(toggle(name), 0) << "never opened yet";
        EXPECT_TRUE(command(name));
        EXPECT_EQ(toggle(name), 0);
        drainMessageLoop();
        EXPECT_EQ(toggle(name), 1);
        EXPECT_TRUE(sim.calls().contains("RefreshToolbar2(0, " + std::to_string(id(name)) + ")"));

        EXPECT_TRUE(action(name));
        drainMessageLoop();
        EXPECT_EQ(toggle(name), 0);
    }
    // The one window left is the main window from startup; the three tool windows have each left
    // the docker.
    EXPECT_EQ(sim.host().docked.size(), 1u);
}

TEST_F(CommandHooksTest, TheOpenSyncWindowIsTheActiveSyncPanelAndOnlyWhileOpen)
{
    EXPECT_EQ(ui::Gma3SyncPanel::active(), nullptr);
    ASSERT_TRUE(command("TVRN_OPEN_GMA3_SYNC"));
    drainMessageLoop();
    ui::Gma3SyncPanel* panel = ui::Gma3SyncPanel::active();
    ASSERT_NE(panel, nullptr);
    panel->answerHeldQuestions();
    EXPECT_TRUE(action("TVRN_OPEN_GMA3_SYNC"));
    drainMessageLoop();
    EXPECT_EQ(ui::Gma3SyncPanel::active(), nullptr);
}

// Unlike the window actions, nothing is drained here: state, overlay and toolbar button must all
// have changed by the time the hook returns.
TEST_F(CommandHooksTest, TheArmActionArmsAndDisarmsAtOnceAndRefreshesItsButton)
{
    const int arm = id("TVRN_TOGGLE_CAPTURE_ARM");
    EXPECT_EQ(toggle("TVRN_TOGGLE_CAPTURE_ARM"), 0);
    EXPECT_TRUE(action("TVRN_TOGGLE_CAPTURE_ARM"));
    EXPECT_EQ(toggle("TVRN_TOGGLE_CAPTURE_ARM"), 1);
    EXPECT_TRUE(state().captureOverlay->isArmed());
    EXPECT_EQ(sim.calls().count("RefreshToolbar2"), 1);
    EXPECT_TRUE(sim.calls().contains("RefreshToolbar2(0, " + std::to_string(arm) + ")"));

    EXPECT_TRUE(command("TVRN_TOGGLE_CAPTURE_ARM"));
    EXPECT_EQ(toggle("TVRN_TOGGLE_CAPTURE_ARM"), 0);
    EXPECT_FALSE(state().captureOverlay->isArmed());
}

// Section 32060 is one where native commands are left alone, yet the extension's own id works
// there: the first call arms and the second, from section 100, disarms.
TEST_F(CommandHooksTest, TheSameIdFromAnySectionIsRoutedTheSameWay)
{
    const int arm = id("TVRN_TOGGLE_CAPTURE_ARM");
    EXPECT_TRUE(sim.drivers().runActionIn(32060, arm));
    EXPECT_EQ(toggle("TVRN_TOGGLE_CAPTURE_ARM"), 1);
    EXPECT_TRUE(sim.drivers().runActionIn(100, arm));
    EXPECT_EQ(toggle("TVRN_TOGGLE_CAPTURE_ARM"), 0);
}

// A native command's number names another action in the MIDI editor or the Media Explorer: only the
// main section and its alternates are intercepted; elsewhere REAPER runs its own action untouched.
TEST_F(CommandHooksTest, NativeCommandsAreInterceptedOnlyInTheMainSections)
{
    struct Case
    {
        int section;
        bool intercepted;
    };
    for (const Case& c : {Case{0, true}, Case{100, true}, Case{1, true}, Case{16, true}, Case{32060, false},
                          Case{32061, false}, Case{32062, false}, Case{32063, false}})
    {
        SCOPED_TRACE(c.section);
        auto& project = sim.activeProject();
        auto* track = project.addTrack("Plain");
        track->setValue("I_SELECTED", 1);
        sim.host().sectionCommands.clear();
        // Counted after the track is added, so the difference checked below comes from the command
        // alone.
        const auto states = sim.undo().history(project).states().size();

        // Intercepted, the command removes the track, adds one undo state and leaves no section
        // command on record. Elsewhere the track stays, the undo history is unchanged and REAPER
        // records the pair, for example {32060, 40005}.
        EXPECT_EQ(sim.drivers().runActionIn(c.section, 40005), c.intercepted);
        EXPECT_EQ(project.trackCount(), c.intercepted ? 0 : 1);
        EXPECT_EQ(sim.undo().history(project).states().size(), states + (c.intercepted ? 1 : 0));
        using Ran = std::vector<std::pair<int, int>>;
        EXPECT_EQ(sim.host().sectionCommands, (c.intercepted ? Ran{} : Ran{{c.section, 40005}}));
        // This command is declined in all the sections tried; in the main ones that is because
        // there is no cue item for it to work on.
        EXPECT_EQ(sim.drivers().runActionIn(c.section, 40109), false);
        // Where the command was not intercepted the track is still there; removing it lets the
        // next case start from none again, as the count of 0 or 1 requires.
        if (project.trackCount() > 0)
            project.removeTrack(project.track(0));
    }
}

TEST_F(CommandHooksTest, TheOnlineManualOpensInTheBrowserAfterREAPERsCall)
{
    std::vector<std::string> opened;
    // The launcher collects addresses in place of a browser for the rest of the test. It refers to
    // opened, which is therefore declared first and outlives it.
    const ScopedBrowserLauncher browser([&](const std::string& address) { opened.push_back(address); });
    EXPECT_TRUE(action("TVRN_OPEN_ONLINE_MANUAL"));
    EXPECT_TRUE(opened.empty());
    drainMessageLoop();
    EXPECT_EQ(opened, std::vector<std::string>{onlineManualAddress()});
    EXPECT_TRUE(std::string(onlineManualAddress()).starts_with("https://"));
}

TEST_F(CommandHooksTest, TheDialogActionsAreHandled)
{
    // Stands in for the dialogs so that none waits for a user. Of the three actions, only Add Cue
    // raises a question.
    testing::ScriptedDialogs dialogs;
    for (const char* name : {"TVRN_SHOW_ABOUT", "TVRN_ADD_CUE", "TVRN_INSERT_CUE"})
        EXPECT_TRUE(action(name)) << name;
    drainMessageLoop();
    // Without a selected track Add Cue says so in its notice.
    ASSERT_EQ(dialogs.questions().size(), 1u);
    EXPECT_EQ(dialogs.questions()[0].title, "Can not add Cue");
}

TEST_F(CommandHooksTest, InsertCueWithoutASequenceTrackUnderTheMouseSaysWhatItNeeds)
{
    EXPECT_TRUE(action("TVRN_INSERT_CUE"));
    EXPECT_TRUE(consoleHas("Insert Cue needs the mouse over a sequence track in the arrange view"));
}

TEST_F(CommandHooksTest, IdsThatAreNotTheExtensionsAreLeftToREAPER)
{
    EXPECT_FALSE(sim.drivers().runAction(40029));
    EXPECT_EQ(sim.drivers().toggleState(40029), -1);
    // Id 0 must not pass for a registered command. The answer -1 means "not ours", unlike 0, which
    // would claim the action and report it as off.
    EXPECT_EQ(toggleActionState(0), -1);
    EXPECT_FALSE(onCommand(0, 0));
}

TEST_F(CommandHooksTest, REAPERsOwnTrackRemovalRunsInsideTheExtensionsUndoStep)
{
    auto& project = sim.activeProject();
    project.addTrack("Plain")->setValue("I_SELECTED", 1);
    EXPECT_TRUE(sim.drivers().runAction(40005));
    EXPECT_EQ(project.trackCount(), 0);
    EXPECT_FALSE(sim.drivers().runAction(40109)) << "no cue item: REAPER's notes editor opens";
}

TEST_F(CommandHooksTest, AnExceptionIsLoggedWithTheHooksWordAndTheCommandIsNotHandled)
{
    // The listener runs inside the arm action, so its exception passes through the hook. That the
    // calls below return false, rather than ending the test, shows that the hook caught it.
    captureController()->addListener(this, [] { throw std::runtime_error("the listener broke"); });

    EXPECT_FALSE(action("TVRN_TOGGLE_CAPTURE_ARM"));
    EXPECT_TRUE(consoleHas("action failed: the listener broke"));
    EXPECT_FALSE(command("TVRN_TOGGLE_CAPTURE_ARM"));
    EXPECT_TRUE(consoleHas("command failed: the listener broke"));

    // An int has no message to log, so this takes the handler for unknown exceptions.
    captureController()->addListener(this, [] { throw 42; });
    EXPECT_FALSE(action("TVRN_TOGGLE_CAPTURE_ARM"));
    EXPECT_TRUE(consoleHas("action failed with an unknown exception"));
}

// The simulator lives in an inner scope, so the hooks are called after both the extension and its
// REAPER are gone; arm is kept outside to survive it.
TEST(CommandHooksStopped, AfterShutdownTheArmActionIsHandledAndChangesNothing)
{
    int arm = 0;
    {
        sim::SimReaper sim;
        ASSERT_EQ(pluginEntry(nullptr, &sim.pluginInfo()), 1);
        arm = sim.registrations().commandId("TVRN_TOGGLE_CAPTURE_ARM");
        pluginEntry(nullptr, nullptr);
    }
    drainMessageLoop();
    EXPECT_EQ(state().armCommandId, arm) << "command ids keep their last values";
    // The id is still recognised, so the action counts as handled and the toggle state is 0, not
    // -1, although there is no controller left to arm.
    EXPECT_TRUE(onAction(nullptr, arm, 0, 0, 0, nullptr));
    EXPECT_EQ(toggleActionState(arm), 0);
    EXPECT_EQ(captureController(), nullptr);
}
} // namespace
} // namespace tvrn::host
