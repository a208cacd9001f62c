// REAPER's own commands on the extension's tracks and items, Insert Cue at the pointer and the
// keyboard hook, driven through the simulated REAPER with the extension loaded; the dialogs they
// open are answered through the dialog seam.

#include "host/CommandInterception.h"
#include "host/HostState.h"
#include "host/PluginHost.h"
#include "model/PreferencesStore.h"
#include "sim/SimReaper.h"
#include "support/MessageLoop.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/ScriptedDialogs.h"
#include "support/SimFixture.h"
#include "ui/ShortcutRecording.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
// Sends actions, commands and key presses through a simulated REAPER with the extension loaded,
// and checks what the extension takes over, what it leaves to REAPER and what remains in the
// project. The fixture builds one timecode folder with two cue lists and two cues before it loads
// the extension. Tests choose their target by selection, cursor position or focus, then fire the
// command. Questions and dialogs open only when the message loop is drained, so an answer must be
// queued before drainMessageLoop and the outcome checked after it. The paste note outlives a test
// and is therefore cleared before loading and after unloading.
constexpr int laneTop = 100;
constexpr int laneHeight = 50;
constexpr int arrangeLeft = 200;

class CommandInterceptionTest : public ::testing::Test
{
protected:
    sim::SimReaper sim;
    ProjectBuilder build{sim};
    ScriptedDialogs dialogs;
    std::string act;
    sim::SimTrack* folder = nullptr;
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* spots = nullptr;
    sim::SimItem* intro = nullptr;
    sim::SimItem* verse = nullptr;

    void SetUp() override
    {
        act = build.timecode("Act 1", 1);
        folder = build.folderOf(act);
        lights = build.cueListIn(act, "Lights", 1);
        spots = build.cueListIn(act, "Spots", 2);
        intro = build.cue(lights, 2.0, 1, "Intro");
        verse = build.cue(lights, 20.0, 2, "Verse");
        // Styled as the writers leave them: header effects in step, cue lists hidden in the mixer.
        for (auto* track : {folder, lights, spots})
            build.headerEffect(track);
        for (auto* track : {lights, spots})
            track->setValue("B_SHOWINMIXER", 0);
        // The view shows 0 to 100 seconds over x 200 to 1200, so one second is ten pixels;
        // pointAtLane depends on that scale and must change with these values.
        auto& screen = sim.activeProject().settings();
        screen.trackPanelLeft = 0;
        screen.arrangeLeft = arrangeLeft;
        screen.arrangeRight = 1200;
        screen.viewStart = 0.0;
        screen.viewEnd = 100.0;
        screen.laneTop = laneTop;
        screen.laneHeight = laneHeight;
        clearPasteNote();
        // Loading comes after the project and the screen are in place, so the extension starts on
        // finished tracks. The result 1 means it accepted the host.
        ASSERT_EQ(host::pluginEntry(nullptr, &sim.pluginInfo()), 1);
        // Runs whatever loading left in the message loop, so that it cannot mix with the test's
        // own steps.
        drainMessageLoop();
    }

    void TearDown() override
    {
        // A null plugin info is REAPER's way to ask an extension to unload. The loop is drained
        // afterwards so that nothing pending reaches the next test.
        host::pluginEntry(nullptr, nullptr);
        drainMessageLoop();
        clearPasteNote();
    }

    // The pointer over a track's lane (at a time) or over its track panel.
    void pointAtLane(sim::SimTrack* track, double time)
    {
        // Time 2.5 gives x = 200 + 25 = 225, and time 12.0 gives x = 320.
        sim.host().windows.cursor = {arrangeLeft + static_cast<int>(time * 10.0), laneY(track)};
    }
    // x = 50 lies between the track panel's left edge at 0 and the arrange view's at 200, so the
    // same y now means the panel.
    void pointAtPanel(sim::SimTrack* track) { sim.host().windows.cursor = {50, laneY(track)}; }
    // Five pixels below the top of the track's lane: index 1 gives 100 + 50 + 5 = 155. Lanes are
    // taken to be equally high and not scrolled.
    int laneY(sim::SimTrack* track) { return laneTop + laneHeight * sim.activeProject().indexOf(track) + 5; }

    // Clears the selection of the whole project first, so tracks selected by an earlier step
    // cannot take part in the next command.
    void selectOnly(std::initializer_list<sim::SimTrack*> tracks)
    {
        auto& project = sim.activeProject();
        for (int i = 0; i < project.trackCount(); ++i)
            project.track(i)->setSelected(false);
        for (auto* track : tracks)
            track->setSelected(true);
    }

    // Matches through the line's end, so a longer message that merely begins with the same words
    // does not count.
    bool consoleHas(const std::string& line)
    {
        return sim.host().consoleText().find("[TVRN] " + line + "\n") != std::string::npos;
    }
};

TEST_F(CommandInterceptionTest, RemovingATimecodeWithAllItsTracksAsksFirstAndSwallowsRepeats)
{
    selectOnly({folder, lights, spots});
    const int tracks = sim.activeProject().trackCount();
    // Both runs report the command as handled while the track count stays the same: the removal is
    // held back until the question has been answered.
    EXPECT_TRUE(sim.drivers().runAction(40005));
    EXPECT_TRUE(sim.drivers().runAction(40005)) << "swallowed while the question is pending";
    EXPECT_EQ(sim.activeProject().trackCount(), tracks);

    juce::StringArray buttons;
    // One handler is enough for the two runs above. It can be queued this late because the
    // question opens only in the drain below.
    dialogs.answerWith(
        [&](juce::Component& box)
        {
            for (auto* child : box.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*>(child))
                    buttons.add(button->getButtonText());
            return 1;
        });
    drainMessageLoop();
    // A single entry shows that the second run did not raise a question of its own.
    EXPECT_EQ(dialogs.modalRuns(), std::vector<juce::String>{"Delete timecode"});
    EXPECT_EQ(buttons, juce::StringArray({"Delete", "Cancel"}));
    // The folder and its two cue lists go together.
    EXPECT_EQ(sim.activeProject().trackCount(), tracks - 3);

    // The question has closed: the next removal is looked at again.
    sim.activeProject().addTrack("Plain")->setSelected(true);
    EXPECT_TRUE(sim.drivers().runAction(40005));
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix; what REAPER adds after it, such as a count, is left open.
    EXPECT_EQ(lastUndoState(sim).rfind("Remove tracks", 0), 0u) << lastUndoState(sim);
}

TEST_F(CommandInterceptionTest, ASelectionTheDeletionDoesNotCoverIsOneUndoStepOfREAPERsRemoval)
{
    auto* plain = sim.activeProject().addTrack("Plain");
    struct Case
    {
        const char* what;
        std::vector<sim::SimTrack*> selected;
    };
    // The order of the cases matters: the first removes lights for good, so in the second the
    // folder and spots are all that is left of the timecode. The unrelated track beside them is
    // what keeps the question away.
    for (const auto& c : {Case{"members only", {lights}},
                          Case{"folder, members and an unrelated track", {folder, spots, plain}}})
    {
        SCOPED_TRACE(c.what);
        auto& project = sim.activeProject();
        for (int i = 0; i < project.trackCount(); ++i)
            project.track(i)->setSelected(false);
        for (auto* track : c.selected)
            track->setSelected(true);
        const int tracks = project.trackCount();
        const int before = undoPosition(sim);
        EXPECT_TRUE(sim.drivers().runAction(40005));
        drainMessageLoop();
        EXPECT_TRUE(dialogs.questions().empty());
        EXPECT_TRUE(dialogs.modalRuns().empty());
        // One track fewer after the first case, three fewer after the second.
        EXPECT_EQ(project.trackCount(), tracks - static_cast<int>(c.selected.size()));
        // Exactly one step, however many tracks were selected, so a single undo takes the whole
        // removal back.
        EXPECT_EQ(undoPosition(sim), before + 1);
        EXPECT_EQ(lastUndoState(sim).rfind("Remove tracks", 0), 0u) << lastUndoState(sim);
    }
}

TEST_F(CommandInterceptionTest, OneUndoBringsBackRemovedTracksWithTheirItemsEffectsAndRecords)
{
    selectOnly({lights});
    // The removal moves the header slot of the track after it: an effect parameter.
    expectOneUndoStep(sim,
                      [&]
                      {
                          EXPECT_TRUE(sim.drivers().runAction(40005));
                          EXPECT_EQ(lastUndoState(sim), "Remove tracks -1");
                          // Looked at straight after the action, without draining the loop: the
                          // header slots must already be in step when the removal returns, or
                          // their change would fall outside its undo step.
                          EXPECT_EQ(staleHeaderSlots(sim.activeProject()), "");
                      });
}

TEST_F(CommandInterceptionTest, REAPERsCommandCallIsInterceptedLikeAnAction)
{
    // A script or a toolbar runs a command through "hookcommand" alone.
    sim.host().cursorContext = 0;
    // 40697 removes whatever has the focus. The cursor context 0 set above is the track list,
    // which makes it act on tracks as 40005 does.
    for (const int removal : {40005, 40697})
    {
        SCOPED_TRACE(removal);
        // Each pass gets a fresh track outside the timecode, so no question is due and the removal
        // can happen within the call itself.
        selectOnly({sim.activeProject().addTrack("Plain")});
        const int before = undoPosition(sim);
        EXPECT_TRUE(sim.drivers().runCommand(removal, 0));
        EXPECT_EQ(undoPosition(sim), before + 1);
        EXPECT_EQ(lastUndoState(sim), "Remove tracks -1");
    }

    // Time 2.5 falls inside Intro, which starts at 2.0.
    pointAtLane(lights, 2.5);
    dialogs.answer(0);
    EXPECT_TRUE(sim.drivers().runCommand(40109, 0));
    drainMessageLoop();
    EXPECT_EQ(dialogs.modalRuns(), std::vector<juce::String>{"Edit Cue"});
    EXPECT_EQ(sim.nativeCommands().itemNotesOpened(), 0);

    selectOnly({folder, lights, spots});
    const int tracks = sim.activeProject().trackCount();
    EXPECT_TRUE(sim.drivers().runCommand(40005, 0));
    // Unlike the plain tracks above, the whole timecode is still there after the call returns.
    EXPECT_EQ(sim.activeProject().trackCount(), tracks) << "the timecode's deletion asks first";
    dialogs.answer(0);
    drainMessageLoop();
    // The list of modal runs grows through the whole test, so the earlier Edit Cue is still its
    // first entry.
    EXPECT_EQ(dialogs.modalRuns(), (std::vector<juce::String>{"Edit Cue", "Delete timecode"}));
    EXPECT_EQ(sim.activeProject().trackCount(), tracks) << "cancelled";
}

TEST_F(CommandInterceptionTest, RemovalOfWhatHasFocusIsTakenOverOnlyFromTheTrackList)
{
    selectOnly({lights});
    // Context 1 is the arrange view's items. With the focus there the selected track must not be
    // removed, although it is still selected.
    sim.host().cursorContext = 1;
    const int before = undoPosition(sim);
    sim.drivers().runAction(40697);
    EXPECT_NE(lastUndoState(sim).rfind("Remove tracks", 0), 0u);
    sim.host().cursorContext = 0;
    EXPECT_TRUE(sim.drivers().runAction(40697));
    // The position was taken ahead of both runs, so it only has to have grown; an exact step count
    // would also judge what the first run did.
    EXPECT_GT(undoPosition(sim), before);
    EXPECT_EQ(lastUndoState(sim).rfind("Remove tracks", 0), 0u) << lastUndoState(sim);
}

TEST_F(CommandInterceptionTest, TheNotesCommandOpensEditCueForThePointedOrFirstSelectedCue)
{
    juce::StringArray edited;
    // Notes which cue the dialog was opened for by reading its name field, then cancels with 0 so
    // the cue stays as it was. The cast to a reference throws if the box is not an alert window.
    const auto note = [&](juce::Component& component)
    {
        edited.add(dynamic_cast<juce::AlertWindow&>(component).getTextEditorContents("name"));
        return 0;
    };
    // Verse stays selected for both runs. The first still has to open Intro, which shows that the
    // cue under the pointer comes before the selection.
    verse->setValue("B_UISEL", 1);
    sim.activeProject().sortItems();

    pointAtLane(lights, 2.5);
    dialogs.answerWith(note);
    EXPECT_TRUE(sim.drivers().runAction(40109));
    drainMessageLoop();

    // This point lies left of the arrange view and above the first lane, so no cue is under the
    // pointer and the selected one is used.
    sim.host().windows.cursor = {5, 5};
    dialogs.answerWith(note);
    EXPECT_TRUE(sim.drivers().runAction(40109));
    drainMessageLoop();

    EXPECT_EQ(edited, juce::StringArray({"Intro", "Verse"}));
    EXPECT_EQ(dialogs.modalRuns(), (std::vector<juce::String>{"Edit Cue", "Edit Cue"}));
    EXPECT_EQ(sim.nativeCommands().itemNotesOpened(), 0);
}

TEST_F(CommandInterceptionTest, TheNotesCommandOverATimecodeGhostDoesNothing)
{
    build.ghostItem(folder, 30.0, 4.0, "Lights");
    // The ghost covers 30.0 to 34.0, so 31.0 is within it.
    pointAtLane(folder, 31.0);
    // The command counts as handled although nothing opens; otherwise REAPER would show its own
    // notes for the ghost item.
    EXPECT_TRUE(sim.drivers().runAction(40109));
    drainMessageLoop();
    EXPECT_TRUE(dialogs.modalRuns().empty());
    EXPECT_EQ(sim.nativeCommands().itemNotesOpened(), 0);
}

TEST_F(CommandInterceptionTest, InsertCueOpensAtTheLaneUnderThePointerAndNotOverTheTrackPanel)
{
    // Looked up by name because REAPER hands out the number of an extension's action when it is
    // registered.
    const int insertCue = sim.registrations().commandId("TVRN_INSERT_CUE");
    pointAtPanel(lights);
    EXPECT_TRUE(sim.drivers().runAction(insertCue));
    drainMessageLoop();
    EXPECT_TRUE(consoleHas("Insert Cue needs the mouse over a sequence track in the arrange view"));
    EXPECT_TRUE(dialogs.modalRuns().empty());

    // The pointer at x = 320 has to come back as exactly 12.0 seconds, the position checked at the
    // end.
    pointAtLane(spots, 12.0);
    dialogs.answer(1);
    EXPECT_TRUE(sim.drivers().runAction(insertCue));
    drainMessageLoop();
    EXPECT_EQ(dialogs.modalRuns(), std::vector<juce::String>{"Insert Cue"});
    ASSERT_EQ(spots->itemCount(), 1);
    EXPECT_DOUBLE_EQ(spots->item(0)->position(), 12.0);
}

TEST_F(CommandInterceptionTest, ThePasteKeysNoteThePasteAndOptionPastesThroughREAPER)
{
    const PreferencesStore store(*host::state().reaperApi);
    // The answer while no paste is noted. Later checks compare with it or its opposite, so the
    // test holds whichever way the preference is set.
    const bool plain = pastedCuesGetOwnNumber(store);
    // Counts the recorded calls that run a command through REAPER, the route the extension's own
    // paste takes.
    const auto pastes = [&] { return sim.calls().texts("Main_OnCommandEx").size(); };

    const auto before = pastes();
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 'V', FVIRTKEY | FCONTROL), 0);
    EXPECT_EQ(pastedCuesGetOwnNumber(store), plain);
    EXPECT_EQ(pastes(), before) << "REAPER pastes Command+V itself";

    // The result 1 means the key was eaten. The extension then starts the paste itself, and the
    // numbering choice is the opposite of the usual one for it.
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 'V', FVIRTKEY | FALT), 1);
    EXPECT_EQ(pastedCuesGetOwnNumber(store), !plain);
    EXPECT_EQ(pastes(), before + 1);

    // Not a paste: Shift with Option, a key up, a message that is no key.
    clearPasteNote();
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 'V', FVIRTKEY | FALT | FSHIFT), 0);
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYUP, 'V', FVIRTKEY | FALT), 0);
    EXPECT_EQ(sim.drivers().sendKey(0x0200, 'V', FVIRTKEY | FALT), 0);
    EXPECT_EQ(pastedCuesGetOwnNumber(store), plain);
    EXPECT_EQ(pastes(), before + 1);
}

// REAPER asks the key hook whichever of its windows has the focus. The paste key (Option+V) is the
// extension's only in the arrange view and in its own windows; in its own text field it goes to the
// field; in a text field of REAPER's or in the MIDI editor it is left to REAPER.
TEST_F(CommandInterceptionTest, KeysAreEatenOnlyWhileTheArrangeViewOrAWindowOfOursHasTheFocus)
{
    // With exactly one docked window, the front entry must be the extension's own.
    ASSERT_EQ(sim.host().docked.size(), 1u);
    const HWND ours = sim.host().docked.front().window;
    auto* content = host::state().dockedWindow->shownContent();
    ASSERT_NE(content, nullptr);
    juce::TextEditor field;
    const PreferencesStore store(*host::state().reaperApi);
    const bool plain = pastedCuesGetOwnNumber(store);
    const auto pastes = [&] { return sim.calls().texts("Main_OnCommandEx").size(); };

    struct Case
    {
        const char* focus;
        HWND window;
        bool ourTextField;
        int answer;
    };
    // Results of the key hook: 1 eats the key, 0 leaves it to REAPER, and -10 passes it untouched
    // to the focused window. The second and third rows share one window handle and differ only in
    // whether a text field inside it has the focus.
    const Case cases[] = {
        {"arrange view", sim.host().arrangeView(), false, 1},
        {"our main window", ours, false, 1},
        {"a text field of ours", ours, true, -10},
        {"a text field of REAPER's", sim.host().reaperTextField(), false, 0},
        {"the MIDI editor", sim.host().midiEditor(), false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.focus);
        // A row that eats the key leaves a note behind, which would turn the expected answer of
        // the next row around.
        clearPasteNote();
        if (c.ourTextField)
        {
            content->addAndMakeVisible(field);
            field.setBounds(0, 0, 120, 24);
            // Focus arrives only once the window manager has acted, so it is requested again on
            // every turn of the loop until the field has it.
            ASSERT_TRUE(runMessageLoopUntil(
                [&]
                {
                    if (!field.hasKeyboardFocus(false))
                        field.grabKeyboardFocus();
                    return field.hasKeyboardFocus(false);
                }));
        }
        const auto before = pastes();
        EXPECT_EQ(sim.drivers().sendKeyTo(c.window, WM_KEYDOWN, 'V', FVIRTKEY | FALT), c.answer);
        EXPECT_EQ(pastedCuesGetOwnNumber(store), c.answer == 1 ? !plain : plain);
        EXPECT_EQ(pastes(), before + (c.answer == 1 ? 1u : 0u));
        // Taken out again so that the rows after it do not run with a text field of ours still
        // focused.
        if (c.ourTextField)
            content->removeChildComponent(&field);
    }
}

TEST_F(CommandInterceptionTest, WhileATextFieldOfTheMainWindowHasFocusKeysGoToItUntouched)
{
    const auto& main = host::state().dockedWindow;
    ASSERT_TRUE(main && main->isOpen());
    juce::TextEditor* field = nullptr;
    // Searches depth first and stops at the first text field that is showing. It is a
    // std::function because the lambda has to call itself.
    std::function<void(juce::Component&)> find = [&](juce::Component& component)
    {
        for (auto* child : component.getChildren())
            if (field == nullptr)
            {
                if (auto* editor = dynamic_cast<juce::TextEditor*>(child); editor && editor->isShowing())
                    field = editor;
                else
                    find(*child);
            }
    };
    // The search accepts only fields that are showing, so it must wait until the content is on
    // screen.
    ASSERT_TRUE(runMessageLoopUntil([&] { return main->shownContent()->isShowing(); }));
    find(*main->shownContent());
    ASSERT_NE(field, nullptr);
    // The toolkit gives a component the keys only once the window manager has focused its window.
    ASSERT_TRUE(runMessageLoopUntil(
        [&]
        {
            if (!field->hasKeyboardFocus(false))
                field->grabKeyboardFocus();
            return field->hasKeyboardFocus(false);
        }));

    const PreferencesStore store(*host::state().reaperApi);
    const bool plain = pastedCuesGetOwnNumber(store);
    const auto pastes = [&] { return sim.calls().texts("Main_OnCommandEx").size(); };
    const auto before = pastes();
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 'V', FVIRTKEY | FALT), -10);
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 'V', FVIRTKEY | FCONTROL), -10);
    // A plain letter is passed on too, not just the paste keys, or typing in the field would set
    // off REAPER's shortcuts.
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 'A', FVIRTKEY), -10);
    EXPECT_EQ(pastedCuesGetOwnNumber(store), plain) << "no paste noted";
    EXPECT_EQ(pastes(), before) << "no paste through REAPER";

    // The same key is eaten again once the field has given up the focus, so the -10 above depended
    // on the focus alone.
    field->giveAwayKeyboardFocus();
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 'V', FVIRTKEY | FALT), 1);
}

TEST_F(CommandInterceptionTest, WhileAShortcutRecorderListensEveryKeyGoesToTheFocusedWindow)
{
    {
        // Recording lasts as long as this object, hence the inner block; the check after the block
        // runs with recording over.
        ui::ScopedShortcutRecording recording;
        EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 'V', FVIRTKEY | FALT), -10);
        // Even a message that is no key press is passed on while recording.
        EXPECT_EQ(sim.drivers().sendKey(0x0200, 0, 0), -10);
    }
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 'A', FVIRTKEY), 0);
}
} // namespace
} // namespace tvrn::testing
