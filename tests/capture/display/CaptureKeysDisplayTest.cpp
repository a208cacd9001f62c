// Live capture in the simulated REAPER with the extension loaded: keys go through the extension's
// keyboard hook as REAPER sends them (key code in wParam, accelerator flags in lParam; Command is
// FCONTROL), the add-cue dialog is answered through the dialog seam, and REAPER quits through its
// exit driver.

#include "capture/CaptureController.h"
#include "host/HostState.h"
#include "host/PluginHost.h"
#include "sim/SimReaper.h"
#include "support/MessageLoop.h"
#include "support/ProjectBuilder.h"
#include "support/ScriptedDialogs.h"
#include "support/SimFixture.h"
#include "ui/ShortcutRecording.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using capture::CaptureController;
using capture::KeyBinding;
using capture::PatternSlot;

// With this flag the key code is a virtual key; without it the same number is a character. The
// default shortcuts need both: T is a virtual key, the full stop of Cmd+. a character.
constexpr LPARAM virtualKey = FVIRTKEY;
// The length in seconds that a held cue starts with, and the shortest it can end with.
constexpr double hold = 0.05;

// Runs the loaded extension as a whole: a key sent by down() or up() passes the extension's hook,
// reaches the capture controller and ends as items on the tracks, where cues() reads it back. Play
// state, positions and selection are set on the simulated project before a key is sent, since a
// capture takes its time and often its track from them.
class CaptureKeysTest : public ::testing::Test
{
protected:
    // Has to come before the builder, which is constructed from it.
    sim::SimReaper sim;
    ProjectBuilder build{sim};
    ScriptedDialogs dialogs;
    std::string act;
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* bumps = nullptr;
    sim::SimTrack* commands = nullptr;
    int armAction = 0;

    void SetUp() override
    {
        act = build.timecode("Act 1", 1);
        lights = build.cueListIn(act, "Lights", 1);
        bumps = build.sequence({.type = TrackType::Flash, .name = "Bumps", .tc = act});
        commands = build.sequence({.type = TrackType::Command, .name = "Commands", .tc = act});
        // The project is built first, so the extension finds the tracks already there when it
        // loads.
        ASSERT_EQ(sim.modules().loadLinked(&host::pluginEntry), 1);
        drainMessageLoop();
        // The action can be looked up only now, because loading the extension is what registers
        // it.
        armAction = sim.registrations().commandId("TVRN_TOGGLE_CAPTURE_ARM");
    }

    void TearDown() override
    {
        // Whatever the unloading leaves in the message queue is run at once, while the simulated
        // REAPER still exists, and can't spill into the next test.
        sim.modules().unloadAll();
        drainMessageLoop();
    }

    // Looks the controller up on each call instead of keeping a reference, because it goes away
    // with the extension: after quitting the pointer is null and this must not be called.
    CaptureController& capture() { return *host::captureController(); }
    // The answer is the hook's: 1 means the key was swallowed, 0 leaves it to REAPER, and -10
    // leaves it to the text field or recorder that is taking keys.
    int down(WPARAM key, LPARAM flags = virtualKey) { return sim.drivers().sendKey(WM_KEYDOWN, key, flags); }
    int up(WPARAM key, LPARAM flags = virtualKey) { return sim.drivers().sendKey(WM_KEYUP, key, flags); }
    // Answers for the key-down only. No time passes between the two, so a key-hold cue made this
    // way keeps the shortest length.
    int press(WPARAM key, LPARAM flags = virtualKey)
    {
        const int answer = down(key, flags);
        up(key, flags);
        return answer;
    }

    // With nullptr no track matches, which clears the selection.
    void selectOnly(sim::SimTrack* track)
    {
        auto& project = sim.activeProject();
        for (int i = 0; i < project.trackCount(); ++i)
            project.track(i)->setSelected(project.track(i) == track);
    }
    // Stopped, captures are placed at the edit cursor; in playingAt they are placed at the play
    // position. Each helper sets only the position that its state uses.
    void stoppedAt(double cursor)
    {
        sim.activeProject().settings().playState = 0;
        sim.activeProject().settings().editCursor = cursor;
    }
    void playingAt(double position)
    {
        sim.activeProject().settings().playState = 1;
        sim.activeProject().settings().playPosition = position;
    }
    // The slot is given as its default digit, from 1 up, while the list counts from 0. The
    // controller takes whole lists, so a copy is changed and handed back, leaving the other slots
    // as they were.
    void bind(int slot, std::string trackGuid, MusicalLength length, std::string label = {})
    {
        auto slots = capture().slots();
        auto& changed = slots[static_cast<std::size_t>(slot - 1)];
        changed.trackGuid = std::move(trackGuid);
        changed.length = length;
        changed.label = std::move(label);
        capture().setSlots(slots);
    }
    std::string guidOf(sim::SimTrack* track) { return sim.trackString(track, "GUID"); }

    // "name@position+length" for each cue of the track, in position order.
    std::string cues(sim::SimTrack* track)
    {
        // Captures aren't made in order of position, so items are sorted before they are read;
        // three decimals hide rounding noise in the lengths.
        sim.activeProject().sortItems();
        std::string text;
        for (int i = 0; i < track->itemCount(); ++i)
        {
            auto* item = track->item(i);
            text += (text.empty() ? "" : " ") + build.storedCue(item).name + "@" +
                    juce::String(item->position(), 3).toStdString() + "+" +
                    juce::String(item->length(), 3).toStdString();
        }
        return text;
    }

    bool focus(juce::Component& component)
    {
        // Focus may not arrive on the first try, so it is asked for again on each pass until the
        // component has it. Callers must check the answer, as a key sent without focus would take
        // another path through the hook.
        return runMessageLoopUntil(
            [&]
            {
                if (!component.hasKeyboardFocus(false))
                    component.grabKeyboardFocus();
                return component.hasKeyboardFocus(false);
            });
    }
};

TEST_F(CaptureKeysTest, TapAndPatternKeysDropCuesAtThePlayPositionOrTheEditCursor)
{
    bind(1, guidOf(bumps), MusicalLength::Bar);
    bind(2, PatternSlot::selectedTrack, MusicalLength::Quarter, "Hit");
    bind(4, guidOf(commands), MusicalLength::Half);
    EXPECT_TRUE(sim.drivers().runAction(armAction));
    ASSERT_TRUE(capture().isArmed());

    // The tap key and slot 2 both follow the selection, so their cues land on Lights until Bumps
    // is selected further down; slots 1 and 4 are tied to their tracks.
    selectOnly(lights);
    stoppedAt(4.0);
    EXPECT_EQ(press('T'), 1);
    playingAt(10.0);
    EXPECT_EQ(press('1'), 1);
    playingAt(12.0);
    EXPECT_EQ(press('2'), 1);
    stoppedAt(20.0);
    EXPECT_EQ(press('4'), 1);
    selectOnly(bumps);
    playingAt(14.0);
    EXPECT_EQ(press('T'), 1);

    // A cue list's cues last until the next one.
    EXPECT_EQ(cues(lights), "Cue@4.000+8.000 Hit@12.000+0.500");
    // A beat lasts half a second, so a bar is 4 × 0.5 = 2 seconds, slot 2's quarter 0.5 and slot
    // 4's half note 1. The tap at 14 was pressed and released at once and stays at 0.050.
    EXPECT_EQ(cues(bumps), "Flash@10.000+2.000 Flash@14.000+0.050") << "one bar at 120 bpm in 4/4";
    EXPECT_EQ(cues(commands), "Goto Cue 1@20.000+1.000") << "the writer names a command cue given no name";
    EXPECT_TRUE(capture().lastResult().ok) << capture().lastResult().message;
}

TEST_F(CaptureKeysTest, KeysThatCannotCaptureReportWhyAndAreStillSwallowed)
{
    bind(2, PatternSlot::selectedTrack, MusicalLength::Bar);
    capture().setArmed(true);
    // Leaves slot 2 and the tap key without a target, while slot 3 has had none from the start.
    selectOnly(nullptr);

    struct Case
    {
        WPARAM key;
        const char* message;
        // A pattern key that failed is still tracked as held, so its key-up is swallowed too; a
        // failed tap is not, and its key-up goes on to REAPER.
        int keyUpAnswer;
    };
    for (const auto& c : {Case{'3', "Pattern key 3 is not mapped to a sequence yet", 1},
                          Case{'2', "Select a sequence track to capture onto", 1},
                          Case{'T', "Select a sequence track to capture onto", 0}})
    {
        SCOPED_TRACE(c.message);
        // Swallowed although nothing was captured, so an armed key doesn't set off a REAPER
        // shortcut just because its target is missing.
        EXPECT_EQ(down(c.key), 1);
        EXPECT_FALSE(capture().lastResult().ok);
        EXPECT_EQ(capture().lastResult().message, c.message);
        EXPECT_EQ(up(c.key), c.keyUpAnswer) << "a failed tap holds no key";
    }
    EXPECT_EQ(lights->itemCount() + bumps->itemCount() + commands->itemCount(), 0);

    capture().setArmed(false);
    EXPECT_EQ(capture().lastResult().message, "Select a sequence track to capture onto")
        << "disarming keeps it";
    capture().setArmed(true);
    EXPECT_TRUE(capture().lastResult().ok);
    EXPECT_EQ(capture().lastResult().message, "") << "arming clears it";
}

TEST_F(CaptureKeysTest, AKeyHoldCueLastsAsLongAsTheKeyAndAtLeastAFiftiethOfASecond)
{
    capture().setArmed(true);
    selectOnly(bumps);
    // Held for each of these, on both sides of the shortest hold, each from its own start.
    const std::vector<double> held{0.02, 0.04, 0.06, 2.0};
    for (std::size_t i = 0; i < held.size(); ++i)
    {
        // Starts lie ten seconds apart, at 10, 20, 30 and 40, so no cue touches the next, and
        // after sorting the newest one has index i.
        const double start = 10.0 * static_cast<double>(i + 1);
        playingAt(start);
        EXPECT_EQ(down('T'), 1);
        sim.activeProject().sortItems();
        EXPECT_DOUBLE_EQ(bumps->item(static_cast<int>(i))->length(), hold) << "short until the key is up";
        playingAt(start + held[i]);
        EXPECT_EQ(up('T'), 1);
    }
    // Holds of 0.02 and 0.04 are raised to 0.05, while 0.06 and 2 are above the limit and kept as
    // they are.
    EXPECT_EQ(cues(bumps), "Flash@10.000+0.050 Flash@20.000+0.050 Flash@30.000+0.060 Flash@40.000+2.000");
    EXPECT_EQ(capture().lastResult().message, "Cue length updated");
}

TEST_F(CaptureKeysTest, AutoQuantizeSnapsBothEndsOfAHoldToTheGrid)
{
    // A quarter-note grid at 120 bpm: a line every half second.
    sim.activeProject().settings().gridDivision = 0.25;
    bind(1, guidOf(lights), MusicalLength::Quarter);
    capture().setAutoQuantize(true);
    capture().setArmed(true);
    selectOnly(bumps);

    // The start 10.2 snaps back to 10 and the end 12.3 forward to 12.5, which gives 2.5 seconds.
    playingAt(10.2);
    down('T');
    playingAt(12.3);
    up('T');
    // Both ends, 20.1 and 20.2, snap to 20. The length would be 0, so the shortest length applies
    // after snapping.
    playingAt(20.1);
    down('T');
    playingAt(20.2);
    up('T');
    // Just short of 30.75, the middle between two lines, so it goes down to 30.5.
    playingAt(30.74);
    press('1');
    EXPECT_EQ(cues(bumps), "Flash@10.000+2.500 Flash@20.000+0.050");
    EXPECT_EQ(cues(lights), "Cue@30.500+0.500");
}

TEST_F(CaptureKeysTest, AutoRepeatsAndTheirKeyUpsAreSwallowedAndUnboundKeysReachREAPER)
{
    bind(1, guidOf(bumps), MusicalLength::Bar);
    bind(5, guidOf(bumps), MusicalLength::Bar, "second slot on the same key");
    {
        auto slots = capture().slots();
        // Slot 5 now answers to the same key as slot 1, and both target Bumps, so a second cue
        // there would show that both had fired.
        slots[4].key = slots[0].key;
        capture().setSlots(slots);
    }
    selectOnly(lights);
    stoppedAt(1.0);

    EXPECT_EQ(down('1'), 0) << "disarmed";
    EXPECT_EQ(up('1'), 0);
    capture().setArmed(true);
    EXPECT_EQ(down('1'), 1);
    // A key-down without a key-up in between is a repeat: REAPER must not get it, but it must not
    // make another cue either.
    EXPECT_EQ(down('1'), 1) << "an auto-repeat";
    EXPECT_EQ(down('T'), 1);
    EXPECT_EQ(down('T'), 1);
    EXPECT_EQ(up('1'), 1);
    EXPECT_EQ(up('1'), 0) << "released already";
    EXPECT_EQ(up('T'), 1);
    EXPECT_EQ(cues(bumps), "Flash@1.000+2.000") << "only the first slot on a key fires";
    EXPECT_EQ(cues(lights), "Cue@1.000+0.050");

    // Each entry misses a binding by one point: a key nobody uses, an added Shift, an added
    // Command, the character 1 in place of the virtual key, and Escape with Option held.
    for (const auto& [key, flags] : {std::pair<WPARAM, LPARAM>{'Q', virtualKey},
                                     {'1', virtualKey | FSHIFT},
                                     {'T', virtualKey | FCONTROL},
                                     {'1', 0},
                                     {27, virtualKey | FALT}})
    {
        SCOPED_TRACE(std::to_string(key) + " " + std::to_string(flags));
        EXPECT_EQ(down(key, flags), 0);
        // The key-down wasn't taken, so the key-up must go to REAPER as well; otherwise REAPER
        // would see a key that is pressed and not released.
        EXPECT_EQ(up(key, flags), 0);
    }
    EXPECT_EQ(bumps->itemCount() + lights->itemCount(), 2);

    // REAPER's Control on macOS (FLWIN) is no modifier of ours: Control+1 is 1.
    stoppedAt(5.0);
    EXPECT_EQ(press('1', virtualKey | FLWIN), 1);
    // One more than before, so the cue was made just as for a plain 1.
    EXPECT_EQ(bumps->itemCount(), 2);
}

TEST_F(CaptureKeysTest, EscapeAndTheArmKeyArmAndDisarmAndTheArmActionStillToggles)
{
    auto shortcuts = capture().shortcuts();
    // 120 is F9, counting from F1 at 112.
    shortcuts.arm = {{120, 0, true}};
    capture().setShortcuts(shortcuts);
    // Each look at the armed state also checks that the action's toggle state and the overlay
    // agree with the controller, whichever way it was changed.
    const auto armed = [&]
    {
        const bool on = capture().isArmed();
        EXPECT_EQ(sim.drivers().toggleState(armAction), on ? 1 : 0);
        EXPECT_EQ(host::state().captureOverlay->isArmed(), on);
        return on;
    };

    // Escape is taken only while there is something to disarm, so it keeps its use in REAPER the
    // rest of the time.
    EXPECT_EQ(press(27), 0) << "Escape while disarmed is REAPER's";
    EXPECT_EQ(press(120), 1);
    EXPECT_TRUE(armed());
    EXPECT_EQ(press(27, virtualKey | FSHIFT), 0) << "Escape with a modifier is no Escape";
    EXPECT_TRUE(armed());
    EXPECT_EQ(press(27), 1);
    EXPECT_FALSE(armed());
    EXPECT_EQ(press(120), 1);
    EXPECT_TRUE(armed());
    EXPECT_EQ(press(120), 1);
    EXPECT_FALSE(armed());
    EXPECT_TRUE(sim.drivers().runAction(armAction));
    EXPECT_TRUE(armed());
    EXPECT_TRUE(sim.drivers().runAction(armAction));
    EXPECT_FALSE(armed());
}

TEST_F(CaptureKeysTest, TheAddCueKeyOpensAddCueOnTheNextTurnEachTimeItsKeyUpReachesTheNameField)
{
    selectOnly(lights);
    stoppedAt(3.0);
    std::vector<int> keyUpAnswers;
    // Stands in for the user at the dialog: puts the name field in focus, lets the shortcut's key
    // go there, and returns 0, which cancels. If focus can't be had, no answer is recorded and the
    // count checked at the end falls short.
    const auto releaseInTheNameField = [&](juce::Component& dialog)
    {
        auto* name = dynamic_cast<juce::AlertWindow&>(dialog).getTextEditor("name");
        EXPECT_NE(name, nullptr);
        dialog.setVisible(true);
        dialog.toFront(true);
        if (name != nullptr && focus(*name))
            keyUpAnswers.push_back(up('.', FCONTROL));
        dialog.setVisible(false);
        return 0;
    };
    // Done twice because the first key-up went to the name field. If the hook still thought the
    // key was down, the second press would pass for an auto-repeat and open nothing.
    for (int time = 0; time < 2; ++time)
    {
        // The answer must be ready before the key is sent, because the dialog opens and is
        // answered while the loop is drained.
        dialogs.answerWith(releaseInTheNameField);
        EXPECT_EQ(down('.', FCONTROL), 1) << "Cmd+. while disarmed";
        // As many dialogs as earlier rounds opened, so this key-down has not opened one from
        // inside the keyboard hook.
        EXPECT_TRUE(dialogs.modalRuns().size() == static_cast<std::size_t>(time))
            << "not before the next turn";
        drainMessageLoop();
    }
    EXPECT_EQ(dialogs.modalRuns(), (std::vector<juce::String>{"Add Cue", "Add Cue"}));
    EXPECT_EQ(keyUpAnswers, (std::vector<int>{-10, -10})) << "the text field keeps its key";
    EXPECT_EQ(lights->itemCount(), 0) << "both were cancelled";
}

TEST_F(CaptureKeysTest, AKeyReleasedWhileARecorderListensStillEndsItsHold)
{
    capture().setArmed(true);
    selectOnly(bumps);
    playingAt(1.0);
    EXPECT_EQ(down('T'), 1);
    playingAt(2.5);
    {
        // While this object lives, a recorder counts as listening and gets the keys. The hook
        // still has to note the release: the cue runs from 1.0 to 2.5, and without that note the
        // next T would be taken for a repeat.
        ui::ScopedShortcutRecording recording;
        EXPECT_EQ(up('T'), -10) << "the recorder keeps its key";
    }
    EXPECT_EQ(cues(bumps), "Flash@1.000+1.500");
    EXPECT_EQ(down('T'), 1);
    EXPECT_EQ(bumps->itemCount(), 2) << "the next press is no auto-repeat";
}

TEST_F(CaptureKeysTest, ADigitTypedIntoATextFieldOutsideTheMainWindowDropsNoCue)
{
    bind(1, guidOf(lights), MusicalLength::Bar);
    capture().setArmed(true);
    stoppedAt(5.0);

    juce::DocumentWindow window("Elsewhere", juce::Colours::black, 0);
    auto* field = new juce::TextEditor();
    field->setSize(200, 24);
    // The window takes ownership of the field, so it is not deleted here; the plain pointer stays
    // usable as long as the window exists.
    window.setContentOwned(field, true);
    window.setVisible(true);
    window.toFront(true);
    ASSERT_TRUE(focus(*field));

    // The keyboard is armed and 1 is bound, yet the focused text field comes first, and typing a
    // digit makes no cue.
    EXPECT_EQ(down('1'), -10);
    EXPECT_EQ(up('1'), -10);
    EXPECT_EQ(lights->itemCount(), 0);

    field->giveAwayKeyboardFocus();
    window.setVisible(false);
    // Losing focus may take a few turns of the message loop; sent too early, the next key would
    // still go to the field.
    ASSERT_TRUE(runMessageLoopUntil([&] { return !field->hasKeyboardFocus(false); }));
    EXPECT_EQ(press('1'), 1);
    EXPECT_EQ(cues(lights), "Cue@5.000+2.000");
}

TEST_F(CaptureKeysTest, ASharedUndoStepHoldsTheWholeTakeAndEndsOnTheProjectItBeganOn)
{
    // Kept as a reference because another tab becomes the active project later in the test.
    auto& first = sim.activeProject();
    capture().setSharedUndo(true);
    bind(1, guidOf(lights), MusicalLength::Bar);
    selectOnly(bumps);
    const int before = undoPosition(sim);

    capture().setArmed(true);
    playingAt(2.0);
    down('T');
    playingAt(3.0);
    up('T');
    playingAt(4.0);
    press('1');
    playingAt(6.0);
    press('T');
    capture().setArmed(false);
    // Two taps with their releases and one pattern key leave a single step, since the shared block
    // stays open from arming to disarming.
    EXPECT_EQ(undoPosition(sim), before + 1);
    EXPECT_EQ(lastUndoState(sim), "TVRN: Live capture 12");
    EXPECT_EQ(sim.undo().history(first).blockDepth(), 0);
    EXPECT_EQ(cues(bumps), "Flash@2.000+1.000 Flash@6.000+0.050");
    EXPECT_EQ(cues(lights), "Cue@4.000+2.000");

    sim.drivers().runAction(40029);
    EXPECT_EQ(lights->itemCount() + bumps->itemCount(), 0) << "one undo takes the whole take back";

    // Armed with no capture: the step still ends.
    capture().setArmed(true);
    // The block is opened by arming itself, before any capture, so disarming has to close it even
    // when nothing was captured.
    EXPECT_EQ(sim.undo().history(first).blockDepth(), 1);
    capture().setArmed(false);
    EXPECT_EQ(sim.undo().history(first).blockDepth(), 0);

    // The block began on the first tab and ends there, whichever tab is current then.
    capture().setArmed(true);
    press('T');
    auto& second = sim.projects().add("", true);
    // Made after the new tab has become current, so the cue list is built there.
    ProjectBuilder other(sim);
    auto* elsewhere = other.cueList(TrackType::CueList, "Elsewhere");
    elsewhere->setSelected(true);
    press('T');
    EXPECT_EQ(sim.undo().history(second).blockDepth(), 0) << "a capture elsewhere is its own step";
    // The second tab is current now, while the open block belongs to the first, so the controller
    // has to remember where it began. Ending it on the current tab would leave the first one open.
    capture().setArmed(false);
    EXPECT_EQ(sim.undo().history(first).blockDepth(), 0);
    EXPECT_EQ(sim.undo().history(second).blockDepth(), 0);
    // Stops the test if the history is empty, as the last state is read next.
    ASSERT_FALSE(sim.undo().history(first).states().empty());
    EXPECT_EQ(sim.undo().history(first).states().back()->label, "TVRN: Live capture");
    // Outside the shared block, a tap is two steps: one for the cue made on the press and one for
    // its length on the release.
    EXPECT_EQ(undoLabels(sim), (std::vector<std::string>{"TVRN: Create cue", "TVRN: Set cue length"}));
    EXPECT_EQ(elsewhere->itemCount(), 1);
}

TEST_F(CaptureKeysTest, QuittingWhileArmedWithAKeyHeldKeepsEveryCueAndClosesTheSharedStep)
{
    capture().setSharedUndo(true);
    bind(1, guidOf(bumps), MusicalLength::Bar);
    selectOnly(lights);
    auto& project = sim.activeProject();
    const int before = undoPosition(sim);

    capture().setArmed(true);
    playingAt(2.0);
    press('1');
    playingAt(3.0);
    // No key-up follows, so the extension is closed with this key held and the shared block open.
    down('T');
    playingAt(4.0);
    sim.drivers().quit();

    EXPECT_EQ(host::captureController(), nullptr);
    EXPECT_EQ(cues(bumps), "Flash@2.000+2.000");
    // The play position had moved on to 4 by then, but quitting does not count as a release: the
    // cue stays at 0.050 and is not stretched to one second.
    EXPECT_EQ(cues(lights), "Cue@3.000+0.050") << "the held cue keeps the length it had";
    // Nobody disarmed, so shutting down has to close the block itself; left open, the take would
    // not become the one undo step expected below.
    EXPECT_EQ(sim.undo().history(project).blockDepth(), 0);
    EXPECT_EQ(undoPosition(sim), before + 1);
    EXPECT_EQ(lastUndoState(sim), "TVRN: Live capture 12");
}
} // namespace
} // namespace tvrn::testing
