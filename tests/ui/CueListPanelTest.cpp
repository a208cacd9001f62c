// The cue-list editor driven headless over the simulated REAPER with the undo-state hook installed:
// typed, committed and checked in the project the writers left, with the main window's status line
// showing each result; after every committed edit one undo gives the project back as it was.

#include "ui/CueListPanel.h"

#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "support/FormDriver.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "support/ProjectImage.h"
#include "support/ScriptedDialogs.h"
#include "support/SimFixture.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using ui::CueListPanel;
using ui::ReaperUndoEditor;

// Plays the main window's part around the panel. A test selects an object, which stores its guid
// and calls refresh; refresh reads the project anew and hands the panel the matching track or
// timecode. Edits typed into the controls go through the writer, and each result comes back
// through onResult into both results and the status line. Selections are kept as guids because
// every refresh builds a new snapshot, in which the earlier objects no longer exist.
class CueListPanelTest : public UndoHookFixture
{
protected:
    ScriptedDialogs dialogs;
    ProjectReader reader{api};
    ProjectWriter writer{api};
    CueListPanel panel{writer};
    ui::StatusLine status;
    // Declared after panel and status because it is built from both and must be destroyed before
    // them.
    FormWindow window{panel, status, CueListPanel::minimumWidth() + 60, 236};
    std::vector<WriteResult> results;
    std::string tc1;
    std::string tc2;
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* haze = nullptr;
    // What the main window has selected; both empty: nothing.
    std::string selectedTrack;
    std::string selectedTimecode;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        // Stored without a frame rate; later tests rely on this to tell a rate that is only shown
        // from one that is stored.
        tc1 = build.timecode("Act 1", 1);
        Timecode dropFrame;
        dropFrame.name = "Broadcast";
        dropFrame.number = 2;
        // Not one of the five rates the form offers, which makes this the timecode for testing a
        // rate off the list.
        dropFrame.fps = 29.97;
        tc2 = build.timecode(dropFrame);
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = "Lights";
        track.num = 3;
        track.page = 1;
        track.exec = 101;
        track.tc = tc1;
        lights = build.sequence(track);
        // With Lights at 3 and Haze at 4, the next free cue-list number is 5, and typing 4 for
        // Lights must clash with Haze.
        haze = build.cueListIn(tc1, "Haze", 4);
        // The main window's reporting: accent on success, error colour on failure.
        panel.onResult = [this](const WriteResult& result)
        {
            results.push_back(result);
            report(status, result);
        };
        panel.onMessage = [this](const juce::String& text) { report(status, text); };
    }

    // A committed edit in one undo step; the form then shows the project again, as the main window
    // re-reads it.
    void committed(const std::function<void()>& edit)
    {
        // The refresh stays outside the checked step and comes after it, so the form shows the
        // edit that callers then go on to read from the project.
        expectOneUndoStep(sim, edit);
        refresh();
    }

    void refresh()
    {
        // The two pointers below point into this snapshot and are valid only until refresh
        // returns. If nothing is selected, or the guid is no longer in the project, both stay null
        // and the panel shows the add form.
        const auto snapshot = reader.readCurrentProject();
        const SequenceTrack* track = nullptr;
        const Timecode* timecode = nullptr;
        for (const auto& t : snapshot.tracks)
            if (t.guid == selectedTrack)
                track = &t;
        for (const auto& t : snapshot.timecodes)
            if (t.guid == selectedTimecode)
                timecode = &t;
        panel.setContent(track, timecode, snapshot.timecodes, snapshot);
    }

    // Clears the timecode selection, as selectTimecode clears the track, so that at most one of
    // the two is set. Null selects nothing and so opens the add form.
    void select(sim::SimTrack* track)
    {
        selectedTrack = track == nullptr ? std::string() : track->guid();
        selectedTimecode.clear();
        refresh();
    }

    void selectTimecode(const std::string& guid)
    {
        selectedTrack.clear();
        selectedTimecode = guid;
        refresh();
    }

    ReaperUndoEditor& field(const char* id) { return control<ReaperUndoEditor>(panel, id); }
    juce::ToggleButton& toggle(const char* id) { return control<juce::ToggleButton>(panel, id); }
    juce::ComboBox& choice(const char* id) { return control<juce::ComboBox>(panel, id); }
    juce::TextButton& submit() { return control<juce::TextButton>(panel, "submit"); }

    // Reads the stored record itself rather than the snapshot, so that a test can see whether a
    // property such as fps is there at all.
    juce::var timecodeRecord(const std::string& guid)
    {
        return *legacy::parseObject(build.record(legacy::timecodesSection, guid));
    }

    // Returns a copy, since the snapshot it searches is gone after the call. ADD_FAILURE is used
    // because ASSERT macros cannot leave a function that returns a value; the test is marked as
    // failed and goes on with a default track.
    SequenceTrack storedTrack(sim::SimTrack* track)
    {
        for (const auto& t : reader.readCurrentProject().tracks)
            if (t.guid == track->guid())
                return t;
        ADD_FAILURE() << "no track " << track->name();
        return {};
    }
};

TEST_F(CueListPanelTest, ShowsTheSelectedTrackTimecodeOrTheAddForm)
{
    select(lights);
    EXPECT_EQ(field("name").getText(), "Lights");
    EXPECT_EQ(field("number").getText(), "3");
    EXPECT_EQ(field("page").getText(), "1");
    EXPECT_EQ(field("executor").getText(), "101");
    EXPECT_TRUE(toggle("type.1").getToggleState());
    EXPECT_EQ(choice("timecodeChoice").getText(), "1 - Act 1");
    EXPECT_EQ(choice("timecodeChoice").getItemText(0), "No Timecode");
    EXPECT_FALSE(toggle("type.timecode").isVisible());
    EXPECT_EQ(submit().getButtonText(), "Update Cue List");
    EXPECT_FALSE(submit().isEnabled()) << "nothing pending";

    selectTimecode(tc1);
    EXPECT_EQ(field("name").getText(), "Act 1");
    EXPECT_EQ(field("number").getText(), "1");
    EXPECT_FALSE(field("page").isVisible());
    EXPECT_FALSE(toggle("type.1").isVisible());
    EXPECT_TRUE(choice("framerateChoice").isVisible());
    EXPECT_EQ(choice("framerateChoice").getText(), "25fps") << "a timecode without a rate shows 25fps";

    select(nullptr);
    EXPECT_EQ(submit().getButtonText(), "Add Track");
    EXPECT_TRUE(toggle("type.timecode").isVisible());
    EXPECT_EQ(field("name").getText(), "");
    EXPECT_EQ(field("number").getText(), "5") << "the next free cue-list number";
    EXPECT_EQ(field("page").getText(), "1");
    // Lights holds executor 101 on page 1, so the form offers the one after it.
    EXPECT_EQ(field("executor").getText(), "102");
    EXPECT_EQ(choice("framerateChoice").getText(), "25fps");
}

TEST_F(CueListPanelTest, TheRefreshKeepsTypedTextOnlyForTheSameObject)
{
    select(lights);
    typeInto(field("name"), "Spots");
    // Refreshed twice, because the main window may re-read the project any number of times while
    // the user types.
    refresh();
    refresh();
    EXPECT_EQ(field("name").getText(), "Spots");
    EXPECT_TRUE(submit().isEnabled());
    // Haze is another object, so the text typed for Lights must not show up in its name field, and
    // nothing is pending for it.
    select(haze);
    EXPECT_EQ(field("name").getText(), "Haze");
    EXPECT_FALSE(submit().isEnabled());
}

// Typed into the selected track's fields (and a timecode's number), then Return: the text the
// field ends up with and the status line's text.
TEST_F(CueListPanelTest, TypedInputsAndTheStatusLineTheyGive)
{
    // A TypedInput gives the field, the text typed, the text the field ends up with and the status
    // line. The flag sends the case to the Broadcast timecode instead of the Lights track.
    struct Case
    {
        TypedInput input;
        bool timecode = false;
    };
    // 400 digits exceed the largest double, about 1.8e308, so the text passes as digits but gives
    // no finite number.
    const std::string huge(400, '9');
    // Number fields drop everything but digits: "1.5" becomes 15, "-3" becomes 3, "1e3" becomes 13
    // and "abc" becomes empty. An empty number is accepted for a track but refused for a timecode,
    // which also has to lie between 1 and 65535; the rows stand on both sides of each limit. A
    // refused text stays in the field so that the user can correct it. A name is free text, so
    // "nan" is an ordinary name.
    const Case cases[] = {
        {{"number", "7", "7", "Sequence metadata updated"}},
        {{"number", " 8 ", "8", "Sequence metadata updated"}},
        {{"number", "", "", "Sequence metadata updated"}},
        {{"page", "1.5", "15", "Sequence metadata updated"}},
        {{"page", "2,5", "25", "Sequence metadata updated"}},
        {{"executor", "-3", "3", "Sequence metadata updated"}},
        {{"executor", "abc", "", "Sequence metadata updated"}},
        {{"executor", "inf", "", "Sequence metadata updated"}},
        {{"number", "4", "4", "Cue list number 4 is already in use by Haze"}},
        {{"number", huge.c_str(), huge.c_str(), "Enter a valid number."}},
        {{"page", huge.c_str(), huge.c_str(), "Enter a valid number."}},
        {{"executor", huge.c_str(), huge.c_str(), "Enter a valid number."}},
        {{"name", "", "", "Sequence name must not be empty"}},
        {{"name", "nan", "nan", "Sequence metadata updated"}},
        {{"number", "65535", "65535", "Timecode updated"}, true},
        {{"number", "65536", "65536", "Timecode number must be between 1 and 65535"}, true},
        {{"number", "0", "0", "Timecode number must be between 1 and 65535"}, true},
        {{"number", "", "", "Enter a valid number."}, true},
        {{"number", "1e3", "13", "Timecode updated"}, true},
    };
    for (const auto& c : cases)
    {
        // Arriving from the empty selection makes this a change of object, which drops a text
        // refused in the case before. Selecting the same object twice running would keep it as
        // unsaved typing.
        if (c.timecode)
            selectTimecode(tc2);
        else
            select(lights);
        expectTypedInput(sim, panel, status, c.input);
        // The next case starts from a form that shows the project again.
        select(nullptr);
    }
}

TEST_F(CueListPanelTest, AddsTracksAndTimecodesEachInOneUndoStep)
{
    // Leaving a selected object gives the add form fresh defaults, so Lights is selected before
    // nothing is.
    select(lights);
    select(nullptr);
    committed(
        [&]
        {
            typeInto(field("name"), "Strobes");
            toggle("type.2").setToggleState(true, juce::sendNotificationSync);
            // Takes an item id, counted from 1: 1 is No Timecode, 2 is Act 1 and 3 is Broadcast.
            choose(choice("timecodeChoice"), 2);
            click(submit());
            EXPECT_EQ(status.getText(), "Sequence track created");
        });
    const auto snapshot = reader.readCurrentProject();
    const auto strobes = std::find_if(snapshot.tracks.begin(), snapshot.tracks.end(),
                                      [](const SequenceTrack& t) { return t.name == "Strobes"; });
    ASSERT_NE(strobes, snapshot.tracks.end());
    EXPECT_EQ(strobes->type, TrackType::Flash);
    // Neither the number nor the executor was typed; both are the defaults the form offered, 5 and
    // 102.
    EXPECT_EQ(strobes->num, 5.0);
    EXPECT_EQ(strobes->exec, 102.0);
    EXPECT_EQ(strobes->tc, tc1);
    // The new track goes inside the chosen timecode, ahead of the lists already there.
    EXPECT_EQ(trackNesting(sim.activeProject()), "Act 1 { Strobes Lights Haze } Broadcast");

    // A track without a number is allowed; a timecode without one is not.
    committed(
        [&]
        {
            typeInto(field("name"), "Extra");
            typeInto(field("number"), "");
            typeInto(field("executor"), "");
            click(submit());
            EXPECT_EQ(status.getText(), "Sequence track created");
        });
    // Switches the add form from a track to a timecode. The number emptied for the track stays
    // empty instead of taking a new default, which is why the submit below is refused.
    click(toggle("type.timecode"));
    EXPECT_FALSE(field("page").isVisible());
    EXPECT_EQ(field("number").getText(), "") << "typed text stays in the add form";
    expectNothingWritten(sim,
                         [&]
                         {
                             typeInto(field("name"), "Act 3");
                             click(submit());
                         });
    EXPECT_EQ(status.getText(), "Enter a valid number.");
    committed(
        [&]
        {
            typeInto(field("number"), "3");
            // Ids 3 and 5 of the frame-rate choice are 30 and 60 fps.
            choose(choice("framerateChoice"), 3);
            click(submit());
            EXPECT_EQ(status.getText(), "Timecode created");
        });
    const auto timecodes = reader.readCurrentProject().timecodes;
    const auto act3 =
        std::find_if(timecodes.begin(), timecodes.end(), [](const Timecode& t) { return t.name == "Act 3"; });
    ASSERT_NE(act3, timecodes.end());
    EXPECT_EQ(act3->number, 3.0);
    EXPECT_EQ(act3->fps, 30.0);
}

TEST_F(CueListPanelTest, EverySequenceTypeCanBeAdded)
{
    select(nullptr);
    // The number in each toggle's id is also the value of its TrackType, so the cast below can
    // compare them directly.
    for (int type = 1; type <= 8; ++type)
    {
        const auto name = "List " + std::to_string(type);
        SCOPED_TRACE(name);
        committed(
            [&]
            {
                click(toggle(("type." + std::to_string(type)).c_str()));
                typeInto(field("name"), name);
                // Numbers 11 to 18 stay clear of 3 and 4 and of each other, so no type is refused
                // for a number in use. The executor is emptied to keep the form's default out of
                // the test.
                typeInto(field("number"), juce::String(10 + type));
                typeInto(field("executor"), "");
                click(submit());
                EXPECT_EQ(status.getText(), "Sequence track created");
            });
        const auto tracks = reader.readCurrentProject().tracks;
        const auto added = std::find_if(tracks.begin(), tracks.end(),
                                        [&](const SequenceTrack& t) { return t.name == name; });
        ASSERT_NE(added, tracks.end());
        EXPECT_EQ(added->type, static_cast<TrackType>(type));
        EXPECT_EQ(added->num, 10.0 + type);
    }
}

TEST_F(CueListPanelTest, WithoutAutoApplyTheTypeGoesFirstThenTheFieldsThatChanged)
{
    select(lights);
    click(toggle("type.7"));
    EXPECT_TRUE(submit().isEnabled());
    refresh();
    EXPECT_TRUE(toggle("type.7").getToggleState()) << "a pending type survives the refresh";
    committed([&] { click(submit()); });
    ASSERT_EQ(results.size(), 1u) << "nothing but the type had changed";
    EXPECT_EQ(storedTrack(lights).type, TrackType::Video);

    results.clear();
    // Type and name change together and must give two results, hence two writes. This goes without
    // the committed helper, which expects a single undo step.
    click(toggle("type.5"));
    typeInto(field("name"), "Movers");
    click(submit());
    ASSERT_EQ(results.size(), 2u);
    // The last undo state belongs to the metadata edit, so the type must have been written before
    // it. Undoing that one step brings back the old name and leaves the new type standing.
    EXPECT_EQ(lastUndoState(sim),
              "TVRN: Edit sequence metadata " + std::to_string(SequenceWriter::metadataFlags));
    ASSERT_TRUE(sim.undo().undo(sim.activeProject()));
    EXPECT_EQ(storedTrack(lights).type, TrackType::Top) << "the type was written first";
    EXPECT_EQ(storedTrack(lights).name, "Lights");

    // Only the timecode choice changed.
    refresh();
    // Id 1 is No Timecode, stored as an empty guid. The refresh before it makes the form match the
    // project after the undo, so this choice is the only change pending.
    choose(choice("timecodeChoice"), 1);
    EXPECT_TRUE(submit().isEnabled());
    committed([&] { click(submit()); });
    EXPECT_EQ(storedTrack(lights).tc, "");
}

TEST_F(CueListPanelTest, WithAutoApplyLeavingAFieldOrTickingATypeWrites)
{
    // With auto-apply on there is nothing to submit, so the button disappears; each control writes
    // by itself.
    panel.setAutoApply(true);
    select(lights);
    EXPECT_FALSE(submit().isVisible());
    committed(
        [&]
        {
            typeInto(field("executor"), "120");
            // Typing alone does not commit; the write comes when the field loses focus.
            leave(field("executor"));
        });
    EXPECT_EQ(storedTrack(lights).exec, 120.0);
    committed(
        [&]
        {
            // The count is taken before the toggle to show that ticking a type writes nothing yet.
            const auto reported = results.size();
            toggle("type.4").setToggleState(true, juce::sendNotificationSync);
            EXPECT_EQ(results.size(), reported) << "the type is written on the next turn of the message loop";
            // The loop is drained inside the edit so that the delayed write falls into the step
            // that committed checks. Drained later, it would be missed there.
            drainMessageLoop();
        });
    EXPECT_EQ(storedTrack(lights).type, TrackType::GoPlus);
    committed([&] { choose(choice("timecodeChoice"), 1); });
    EXPECT_EQ(storedTrack(lights).tc, "");
}

TEST_F(CueListPanelTest, LeavingAnEditedObjectResetsTheAddFormUnlessTextIsTyped)
{
    select(lights);
    select(nullptr);
    EXPECT_EQ(field("number").getText(), "5");
    // The typed name marks the add form as in use, so the refresh must leave the choice of
    // Broadcast alone as well.
    typeInto(field("name"), "New");
    choose(choice("timecodeChoice"), 3);
    refresh();
    EXPECT_EQ(field("name").getText(), "New");
    EXPECT_EQ(choice("timecodeChoice").getSelectedId(), 3) << "the choice stays while text is typed";

    // The text is typed but never submitted. Going from an object to nothing keeps it, whereas
    // going to another object, as in the refresh test above, replaces it.
    select(haze);
    typeInto(field("name"), "Haze 2");
    select(nullptr);
    EXPECT_EQ(field("name").getText(), "Haze 2") << "an unsaved edit stays when the track is left";
}

// A timecode at 29.97 fps: the frame-rate choice offers it as an item of its own, nothing is
// pending, and a rename keeps the rate (the five rates alone would have rewritten it).
TEST_F(CueListPanelTest, AStoredRateOffTheChoiceIsShownAndKept)
{
    // Showing Broadcast first adds the 29.97 item to the choice; the add form must then be back to
    // the five fixed rates, with nothing left over.
    selectTimecode(tc2);
    select(nullptr);
    EXPECT_EQ(choice("framerateChoice").getText(), "25fps") << "the add form starts at 25fps";
    EXPECT_EQ(choice("framerateChoice").getNumItems(), 5);
    selectTimecode(tc2);
    EXPECT_EQ(choice("framerateChoice").getText(), "29.97fps");
    EXPECT_EQ(panel.selectedFramerate(), 29.97);
    // Showing a rate off the list must not count as an edit, or a submit button would be enabled
    // on a form nobody touched.
    EXPECT_FALSE(panel.anyPendingChange());
    EXPECT_FALSE(submit().isEnabled());
    committed(
        [&]
        {
            typeInto(field("name"), "Broadcast B");
            click(submit());
        });
    EXPECT_EQ(legacy::numericProperty(timecodeRecord(tc2), "fps"), 29.97);
    EXPECT_FALSE(panel.anyPendingChange()) << "the edit leaves nothing pending";

    // The same check by the other route: with auto-apply, leaving the number field writes the
    // record, and the rate must come through unchanged.
    panel.setAutoApply(true);
    committed(
        [&]
        {
            typeInto(field("number"), "9");
            leave(field("number"));
        });
    EXPECT_EQ(legacy::numericProperty(timecodeRecord(tc2), "fps"), 29.97);

    // Once 60 is stored the extra item has no use, so the refreshed choice is down to five items.
    // Selecting Act 1 afterwards shows that no rate is carried over from Broadcast.
    committed([&] { choose(choice("framerateChoice"), 5); });
    EXPECT_EQ(legacy::numericProperty(timecodeRecord(tc2), "fps"), 60.0) << "a chosen rate is written";
    EXPECT_EQ(choice("framerateChoice").getNumItems(), 5);
    selectTimecode(tc1);
    EXPECT_EQ(choice("framerateChoice").getText(), "25fps");
}

// A timecode without a rate shows 25fps; an edit that leaves the choice alone stores no rate.
TEST_F(CueListPanelTest, ATimecodeWithoutARateGetsOneOnlyWhenOneIsChosen)
{
    selectTimecode(tc1);
    committed(
        [&]
        {
            typeInto(field("name"), "Act One");
            // Return in a field commits like the submit button, with auto-apply off.
            pressReturn(field("name"));
        });
    EXPECT_EQ(timecodeRecord(tc1)["name"].toString(), "Act One");
    EXPECT_FALSE(legacy::numericProperty(timecodeRecord(tc1), "fps").has_value());
    EXPECT_EQ(choice("framerateChoice").getText(), "25fps");

    // Choosing a rate only marks a change as pending here, because auto-apply is off; the submit
    // stores it.
    choose(choice("framerateChoice"), 3);
    EXPECT_TRUE(panel.anyPendingChange());
    committed([&] { click(submit()); });
    EXPECT_EQ(legacy::numericProperty(timecodeRecord(tc1), "fps"), 30.0);
    EXPECT_FALSE(panel.anyPendingChange());
}

TEST_F(CueListPanelTest, ASharedSequenceNamesEachOtherTimecodeOnce)
{
    // Agrees with Lights in type, name and number, which is enough to count as the same sequence
    // although no page or executor is set.
    SequenceTrack twin;
    twin.type = TrackType::CueList;
    twin.name = "Lights";
    twin.num = 3;
    twin.tc = tc2;
    // Built twice in Broadcast and once without a timecode. The note must name Broadcast a single
    // time, add No Timecode and leave out Act 1, where the selected track itself runs.
    build.sequence(twin);
    build.sequence(twin);
    twin.tc.clear();
    build.sequence(twin);
    select(lights);
    const auto& note = control<juce::Label>(panel, "note");
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(note.getText(),
              "Shared sequence - also runs in timecode 2 \"Broadcast\", No Timecode. Cue names, "
              "numbers and fades are shared; the times belong to each timecode.");
    writeGalleryImage(window.picture(), "cue-list-editor-shared-sequence");
    select(haze);
    EXPECT_FALSE(note.isVisible());
}

TEST_F(CueListPanelTest, UndoKeysGoToReaperUnlessTheFieldHoldsTyping)
{
    // 40029 and 40030 are REAPER's own undo and redo actions. The handler is shared state that
    // captures this test, so it is cleared at the end, before the fixture goes away.
    ui::reaperUndoHandler() = [this](bool redo) { api.runCommand(redo ? 40030 : 40029, nullptr); };
    select(lights);
    const auto before = projectImage(sim.activeProject());
    typeInto(field("name"), "Spots");
    pressReturn(field("name"));
    ASSERT_EQ(storedTrack(lights).name, "Spots");
    refresh();

    const juce::KeyPress cmdZ('z', juce::ModifierKeys::commandModifier, 0);
    // The stored page is 1, so "12" is unsaved typing and the first Cmd+Z belongs to the field.
    typeInto(field("page"), "12");
    pressKey(field("page"), cmdZ);
    EXPECT_EQ(storedTrack(lights).name, "Spots") << "the typing is undone, not REAPER's last step";

    // Typing the stored value again leaves the field with no change of its own, so the same key
    // now reaches REAPER and takes back the rename, the last step there.
    typeInto(field("page"), "1");
    pressKey(field("page"), cmdZ);
    EXPECT_EQ(projectImage(sim.activeProject()), before) << "Cmd+Z ran REAPER's undo";
    pressKey(field("page"),
             juce::KeyPress('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ(storedTrack(lights).name, "Spots") << "Cmd+Shift+Z ran REAPER's redo";
    ui::reaperUndoHandler() = nullptr;
}

// At its narrowest width, in every state, no control of the form covers another or leaves it.
TEST_F(CueListPanelTest, AtItsMinimumWidthNoControlCoversAnother)
{
    panel.setSize(CueListPanel::minimumWidth(), 236);
    // A second track with the same type, name and number makes the shared-sequence note visible,
    // which gives the form one more control to find room for.
    SequenceTrack twin;
    twin.type = TrackType::CueList;
    twin.name = "Lights";
    twin.num = 3;
    twin.tc = tc2;
    build.sequence(twin);
    // The order counts: the timecode toggle shows only in the add form, so "add a timecode" has to
    // follow "add a track".
    const std::pair<const char*, std::function<void()>> states[] = {
        {"add a track", [&] { select(nullptr); }},
        {"add a timecode", [&] { click(toggle("type.timecode")); }},
        {"a shared track",
         [&]
         {
             select(lights);
             EXPECT_TRUE(control<juce::Label>(panel, "note").isVisible());
         }},
        {"a timecode at 29.97", [&] { selectTimecode(tc2); }},
    };
    for (const auto& [state, show] : states)
    {
        SCOPED_TRACE(state);
        show();
        // Called after each state is shown, since the set of visible controls changes from one
        // state to the next.
        expectControlsApart(panel);
    }
}

// Writes pictures of the form for people to look at and compares none of them. The only check is
// the last status text, which makes sure that the invalid-entry picture was taken after a refused
// submit.
TEST_F(CueListPanelTest, GalleryPictures)
{
    select(lights);
    select(nullptr);
    writeGalleryImage(window.picture(), "cue-list-editor-new");
    select(lights);
    typeInto(field("name"), "Lights front");
    writeGalleryImage(window.picture(), "cue-list-editor-editing-track");
    selectTimecode(tc2);
    writeGalleryImage(window.picture(), "cue-list-editor-editing-timecode");
    // A timecode needs a number, so submitting it empty is refused and the message appears in the
    // picture.
    typeInto(field("number"), "");
    click(submit());
    writeGalleryImage(window.picture(), "cue-list-editor-invalid-entry");
    EXPECT_EQ(status.getText(), "Enter a valid number.");
}
} // namespace
} // namespace tvrn::testing
