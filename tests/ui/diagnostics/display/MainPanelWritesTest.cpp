// The Diagnostics window's write buttons, answered through the dialog seam: the hints for a wrong
// row, the refusals of typed input (which write nothing), and each write reaching its writer with the
// values typed as one undo step.

#include "host/UndoConfig.h"
#include "support/ProjectImage.h"
#include "support/ScriptedDialogs.h"

#include "../DiagnosticsFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace tvrn::ui
{
namespace
{
// What the user types and chooses in a form, and the button that closes it.
struct Answer
{
    // Keyed by the field's component name. A field left out keeps the text the form opened with,
    // so a case lists only what the user changes.
    std::map<juce::String, juce::String> texts;
    // Item ids, not indexes, keyed by the name of the choice. In the list "No timecode", "Show",
    // "Other", id 3 picks "Other".
    std::map<juce::String, int> choices;
    // The value the modal run ends with. 1 is the first button, 0 is Cancel, and 2 is a second
    // action where the form has one, such as "Move Backward (-)".
    int result = 1;
};

// A form as it opened: its title and message, each field's first text, each choice's items and
// selection, its buttons.
struct Seen
{
    juce::String description;
    // Maps, so walking the fields gives them in name order and not in the order they have on
    // screen.
    std::map<juce::String, juce::String> texts;
    std::map<juce::String, juce::StringArray> items;
    // The selected id of each choice. A choice without items has an entry here but none in items,
    // which is filled item by item.
    std::map<juce::String, int> selected;
    // In the order of the box's children, which the tests compare as a whole list.
    juce::StringArray buttons;
};

class MainPanelWritesTest : public DiagnosticsFixture
{
protected:
    // A failed assertion here skips the test body, but TearDown still runs, so the unregistering
    // must cope with a registration that did not succeed.
    void SetUp() override { ASSERT_TRUE(host::registerUndoConfig(sim.pluginInfo(), api)); }
    void TearDown() override { host::unregisterUndoConfig(sim.pluginInfo()); }

    // Timecodes "Show" (1, 25 fps) and "Other" (5, 29.97 fps); in "Show" the cue list "Lights" (1,
    // page 1, executor 101) with cues 1 and 2; the Flash list "Flashes" and the Video list "Clips",
    // one cue each; a region and two markers; a tombstone of a track and one of a timecode.
    void buildShow()
    {
        Timecode show;
        show.name = "Show";
        show.number = 1.0;
        show.fps = 25.0;
        // The guid is kept because tracks refer to their timecode by guid, and the tests compare
        // against it after numbers and names have been edited.
        showGuid = build.timecode(show);
        Timecode other;
        other.name = "Other";
        other.number = 5.0;
        other.fps = 29.97;
        otherGuid = build.timecode(other);
        SequenceTrack lightsTrack;
        lightsTrack.type = TrackType::CueList;
        lightsTrack.name = "Lights";
        lightsTrack.num = 1.0;
        lightsTrack.page = 1.0;
        lightsTrack.exec = 101.0;
        // Only "Lights" is tied to a timecode. The other lists have none, so both cases can be
        // read off the timecode choice.
        lightsTrack.tc = showGuid;
        lights = build.sequence(lightsTrack);
        intro = build.cue(lights, 10.0, 1.0, "Intro");
        build.cue(lights, 20.0, 2.0, "Verse");
        flashes = build.cueList(TrackType::Flash, "Flashes");
        // A Flash cue has no number but has a length, while the Video cue below has both. The Edit
        // Cue form is expected to differ accordingly.
        strobe = build.cue(flashes, 5.0, std::nullopt, "Strobe", {}, 0.5);
        clips = build.cueList(TrackType::Video, "Clips");
        clip = build.cue(clips, 8.0, 3.0, "Film", {}, 4.0);
        // The region holds the marker at 35 but not the one at 12, so an action limited to the
        // region gives another result than one over all markers.
        build.region(30.0, 40.0, "Chorus", 1);
        build.marker(12.0, "A");
        build.marker(35.0, "B");
        DeletedTrackTombstone goneTrack;
        goneTrack.reaperTrackGUID = "{GONE TRACK}";
        goneTrack.type = TrackType::CueList;
        goneTrack.name = "Gone";
        build.trackTombstone(goneTrack);
        DeletedTimecodeTombstone goneTimecode;
        goneTimecode.timecodeGUID = "{GONE TC}";
        goneTimecode.number = 9.0;
        goneTimecode.name = "Old";
        build.timecodeTombstone(goneTimecode);
        // The panel opens only after the project has been through a save and reopen. The track
        // pointers stored above are still used by the tests afterwards, so reopening has to leave
        // those objects in place.
        settle();
        user.saveAndReopen();
        open();
    }

    // Makes the handler that stands in for the user on one form: it records the form as it opened,
    // types the answer and returns the result. The answer is captured by value, since the caller's
    // temporary is gone by the time the dialog runs; the fixture is captured by pointer and must
    // outlive the handler.
    testing::ScriptedDialogs::Handler form(Answer answer)
    {
        return [this, answer](juce::Component& component)
        {
            // The cast is to a reference, so a dialog that is not an AlertWindow throws
            // std::bad_cast and the test fails there instead of going on with a null pointer.
            auto& box = dynamic_cast<juce::AlertWindow&>(component);
            Seen shown;
            shown.description = box.getDescription();
            // Fields, choices and buttons are direct children of the box, so one pass over them is
            // enough. Other children are passed over.
            for (auto* child : box.getChildren())
            {
                if (auto* editor = dynamic_cast<juce::TextEditor*>(child))
                    shown.texts[editor->getName()] = editor->getText();
                else if (auto* choice = dynamic_cast<juce::ComboBox*>(child))
                {
                    // Items are read by index from 0, while the selection below is read as an id.
                    for (int i = 0; i < choice->getNumItems(); ++i)
                        shown.items[choice->getName()].add(choice->getItemText(i));
                    shown.selected[choice->getName()] = choice->getSelectedId();
                }
                else if (auto* button = dynamic_cast<juce::TextButton*>(child))
                    shown.buttons.add(button->getButtonText());
            }
            // Recorded before anything is typed, so seen holds the proposed values and never the
            // answer.
            seen.push_back(shown);
            // The else belongs to the inner if: it reports a name the form does not have. The
            // failure does not end the handler, which must still return a result to close the
            // dialog.
            for (const auto& [name, text] : answer.texts)
                if (auto* editor = box.getTextEditor(name))
                    editor->setText(text);
                else
                    ADD_FAILURE() << "no field " << name;
            // Choices are set after the texts and by id. As with the texts, a wrong name fails the
            // test without leaving the dialog open.
            for (const auto& [name, id] : answer.choices)
                if (auto* choice = box.getComboBoxComponent(name))
                    choice->setSelectedId(id);
                else
                    ADD_FAILURE() << "no choice " << name;
            return answer.result;
        };
    }

    // Calls the handler directly, not through a posted click, so everything the button does,
    // dialogs included, has finished when this returns. Answers must therefore be queued before
    // the press.
    void press(const juce::String& caption) { panel->button(caption)->onClick(); }

    // Returns a reference into the snapshot passed in. With a temporary snapshot the caller has to
    // copy the track or read its value within the same expression. An unknown guid throws, which
    // fails the test.
    const SequenceTrack& track(const ProjectSnapshot& snapshot, const std::string& guid)
    {
        for (const auto& t : snapshot.tracks)
            if (t.guid == guid)
                return t;
        throw std::logic_error("no track " + guid);
    }

    testing::ScriptedDialogs dialogs;
    // One entry for each form answered through form(), in order of opening. Confirmations answered
    // with a plain result add none, so seen[1] is the second form and not the second dialog.
    std::vector<Seen> seen;
    std::string showGuid;
    std::string otherGuid;
    // These pointers are null until buildShow has run. Tests that open the panel without it must
    // not use them.
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* flashes = nullptr;
    sim::SimTrack* clips = nullptr;
    sim::SimItem* intro = nullptr;
    sim::SimItem* strobe = nullptr;
    sim::SimItem* clip = nullptr;
};

// Row texts for select(), in the order sequence "Lights", its cue "Intro", timecode "Show" and the
// track tombstone. They fit the numbers and positions of buildShow, so a test that changes those
// has to select by other means.
const juce::String seq = "Seq 1";
const juce::String cue = "@10.000";
const juce::String timecode = "1";
const juce::String tombstone = "Gone";
} // namespace

// Runs each button with a row it does not accept, or with none. The buttons that take a sequence
// or a cue row are tried with a timecode, a tombstone or nothing, since a cue row stands for its
// list there.
TEST_F(MainPanelWritesTest, AWrongRowGetsAHintAndNoDialog)
{
    buildShow();
    struct Case
    {
        const char* button;
        juce::String row; // empty: nothing selected
        const char* hint;
    };
    const juce::String nameless = "Seq -";
    const Case cases[] = {
        {"Edit Sequence...", cue, "Select a sequence row first"},
        {"Edit Sequence...", dotted("Page 1|Executor 101"), "Select a sequence row first"},
        {"Edit Cue...", seq, "Select a cue/event row first"},
        {"Create Cue...", timecode, "Select a sequence or cue row first"},
        {"Delete Cue...", {}, "Select a cue/event row first"},
        {"Renumber Cues...", tombstone, "Select a sequence or cue row first"},
        {"Delete Sequence...", cue, "Select a sequence row first"},
        {"Edit Timecode...", seq, "Select a timecode row first"},
        {"Delete Timecode...", {}, "Select a timecode row first"},
        {"Clear Tombstone...", seq, "Select a GMA3 tombstone row first"},
        {"Clear Tombstone...", {}, "Select a GMA3 tombstone row first"},
        {"Renumber List Numbers...", cue, "Multi-select one or more sequence rows first (Cmd/Ctrl-click)"},
        {"Set Page...", {}, "Multi-select one or more sequence rows first (Cmd/Ctrl-click)"},
        {"Renumber Executors...", timecode, "Multi-select one or more sequence rows first (Cmd/Ctrl-click)"},
        {"Set Timecode...", {}, "Multi-select one or more sequence rows first (Cmd/Ctrl-click)"},
        {"Convert Markers to Cues...", timecode, "Select a sequence or cue row first"},
        {"Convert Cues to Markers...", {}, "Select a sequence or cue row first"},
    };
    for (const auto& c : cases)
    {
        // Puts a known text and the success colour in the status line before each case, so a hint
        // left over from the case before cannot pass for a new one.
        panel->showResult(WriteResult::success("Earlier"));
        // Without this a case with an empty row would run with the row of the case before still
        // selected.
        panel->snapshotTree().clearSelectedItems();
        if (c.row.isNotEmpty())
            select(c.row);
        press(c.button);
        EXPECT_EQ(status(), c.hint) << c.button << " on " << c.row;
        EXPECT_EQ(statusColour(), theme::accent) << "a hint keeps the colour";
    }
    // Checked once for the whole table: no answer was queued, and not one of the buttons may have
    // opened a dialog.
    EXPECT_TRUE(dialogs.modalRuns().empty());
    // The count covers the whole test, so buildShow must not leave an undo step behind either.
    EXPECT_EQ(testing::undoLabels(sim).size(), 0u);
}

// Each case types one bad value into a form that is otherwise left as it opened, so that value
// alone causes the refusal. The form is confirmed, not cancelled: result stays 1, or is 2 for the
// second Move Markers case.
TEST_F(MainPanelWritesTest, RefusedInputSaysWhyAndWritesNothing)
{
    buildShow();
    struct Case
    {
        const char* button;
        juce::String row;
        Answer answer;
        const char* refusal;
    };
    // The Flash cue "Strobe". Its form has a duration and no number, hence a refusal text of its
    // own.
    const juce::String flash = "@5.000";
    // Besides plain words the table holds numbers that parse but do not fit. "1,5" reads as 1.5
    // and is no integer, "1e999" is beyond the range of a double, and "inf" and "nan" are not
    // finite. "1,2,3" has one comma too many for a decimal point. An empty text is refused where a
    // value is required, such as a start, a position or a duration.
    const Case cases[] = {
        {"Edit Sequence...", seq, {{{"sequence", "1.5"}}}, "Sequence, page and executor must be integers"},
        {"Edit Sequence...", seq, {{{"page", "x"}}}, "Sequence, page and executor must be integers"},
        {"Edit Sequence...", seq, {{{"executor", "inf"}}}, "Sequence, page and executor must be integers"},
        {"Edit Cue...", cue, {{{"number", "abc"}}}, "Cue number and fade must be finite numbers"},
        {"Edit Cue...", cue, {{{"fade", "nan"}}}, "Cue number and fade must be finite numbers"},
        {"Edit Cue...",
         flash,
         {{{"duration", "0"}}},
         "Fade must be a finite number and duration must be positive"},
        {"Edit Cue...",
         flash,
         {{{"duration", ""}}},
         "Fade must be a finite number and duration must be positive"},
        {"Edit Cue...",
         flash,
         {{{"duration", "-1"}}},
         "Fade must be a finite number and duration must be positive"},
        {"Create Cue...", seq, {{{"position", ""}}}, "Cue values contain an invalid number"},
        {"Create Cue...", seq, {{{"duration", "1e999"}}}, "Cue values contain an invalid number"},
        {"Create Cue...", cue, {{{"number", "1,2,3"}}}, "Cue values contain an invalid number"},
        {"Renumber Cues...", seq, {{{"start", ""}}}, "First cue number must be a finite number"},
        {"Create Sequence...", {}, {{{"executor", "2.5"}}}, "Sequence, page and executor must be integers"},
        {"Create Timecode...", {}, {{{"number", ""}}}, "Timecode number must be a finite number"},
        {"Edit Timecode...", timecode, {{{"number", "one"}}}, "Timecode number must be a finite number"},
        {"Renumber List Numbers...", seq, {{{"start", "1,5"}}}, "Cue list number must be an integer"},
        {"Set Page...", seq, {{{"page", ""}}}, "Page must be an integer"},
        {"Renumber Executors...", seq, {{{"start", "x"}}}, "Executor must be an integer"},
        {"Move Markers...", {}, {{{"offset", "0"}}}, "Offset must be a non-zero number of seconds"},
        {"Move Markers...", {}, {{{"offset", ""}}, {}, 2}, "Offset must be a non-zero number of seconds"},
    };
    for (const auto& c : cases)
    {
        // The line starts out with a success, so both the text and the error colour checked below
        // must come from this case.
        panel->showResult(WriteResult::success("Earlier"));
        panel->snapshotTree().clearSelectedItems();
        if (c.row.isNotEmpty())
            select(c.row);
        // Queued anew for each case, since each press opens a form of its own.
        dialogs.answerWith(form(c.answer));
        // The press runs inside the check, which covers the time the dialog is open as well as
        // what follows its closing.
        testing::expectNothingWritten(sim, [&] { press(c.button); });
        EXPECT_EQ(status(), c.refusal) << c.button;
        EXPECT_EQ(statusColour(), theme::error) << c.button;
    }
    EXPECT_EQ(dialogs.unanswered(), 0);
}

// Covers forms and confirmations alike: result 0 has to end the action before the writer and
// before the status line. "Earlier" is set once and must outlast all five cancelled dialogs.
TEST_F(MainPanelWritesTest, ACancelledDialogChangesNothingAndSaysNothing)
{
    buildShow();
    panel->showResult(WriteResult::success("Earlier"));
    // These four act without a selected row. "Delete Cue..." needs one and follows on its own.
    for (const auto* button :
         {"Create Sequence...", "Create Timecode...", "Move Markers...", "Clear All Tombstones..."})
    {
        dialogs.answer(0);
        testing::expectNothingWritten(sim, [&] { press(button); });
    }
    select(cue);
    dialogs.answer(0);
    testing::expectNothingWritten(sim, [&] { press("Delete Cue..."); });
    EXPECT_EQ(status(), "Earlier");
}

// Edits a sequence, creates one and deletes it again. Each step goes through its own dialog and
// must leave exactly one undo step.
TEST_F(MainPanelWritesTest, SequenceEditsReachTheWriterAsTypedInOneUndoStep)
{
    buildShow();
    select(seq);
    // The values show how each field is treated: the name is trimmed to "Keys", the empty page
    // clears the stored 1, and timecode id 3 is the third item, "Other".
    dialogs.answerWith(form(
        {{{"name", "  Keys  "}, {"sequence", "4"}, {"page", ""}, {"executor", "7"}}, {{"timecode", 3}}}));
    testing::expectOneUndoStep(sim, [&] { press("Edit Sequence..."); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].description.startsWith("Edit TVRN sequence metadata. Empty numeric fields"));
    EXPECT_EQ(seen[0].texts["name"], "Lights");
    EXPECT_EQ(seen[0].texts["sequence"], "1");
    EXPECT_EQ(seen[0].texts["page"], "1");
    EXPECT_EQ(seen[0].texts["executor"], "101");
    // "No timecode" comes first, so the ids of real timecodes start at 2: "Show" is 2 and "Other"
    // is 3.
    EXPECT_EQ(seen[0].items["timecode"],
              (juce::StringArray{"No timecode", dotted("1|Show"), dotted("5|Other")}));
    EXPECT_EQ(seen[0].selected["timecode"], 2) << "the row's timecode";
    EXPECT_EQ(seen[0].buttons, (juce::StringArray{"Apply", "Cancel"}));
    EXPECT_EQ(statusColour(), theme::accent) << status();
    // Copied, since the snapshot it comes from is a temporary that ends with this line.
    auto edited = track(reader.readCurrentProject(), lights->guid());
    EXPECT_EQ(edited.name, "Keys");
    EXPECT_EQ(edited.num, 4.0);
    EXPECT_EQ(edited.page, std::nullopt);
    EXPECT_EQ(edited.exec, 7.0);
    EXPECT_EQ(edited.tc, otherGuid);

    // Type id 2 is "Flash" and timecode id 2 is "Show". Page and executor are left as the form
    // proposes them.
    dialogs.answerWith(form({{{"name", "Beams"}, {"sequence", "8"}}, {{"type", 2}, {"timecode", 2}}}));
    testing::expectOneUndoStep(sim, [&] { press("Create Sequence..."); });
    EXPECT_EQ(seen[1].texts["name"], "Sequence");
    EXPECT_EQ(seen[1].items["type"],
              (juce::StringArray{"Cue list", "Flash", "Temp", "Go+", "Top", "Top + Release", "Video"}));
    EXPECT_EQ(seen[1].selected["type"], 1);
    EXPECT_EQ(seen[1].selected["timecode"], 1) << "No timecode";
    // Keeps the tracks in a local, so the iterator found below stays valid until the end of the
    // test.
    const auto made = reader.readCurrentProject().tracks;
    const auto beams =
        std::find_if(made.begin(), made.end(), [](const auto& t) { return t.name == "Beams"; });
    ASSERT_NE(beams, made.end());
    EXPECT_EQ(beams->type, TrackType::Flash);
    EXPECT_EQ(beams->num, 8.0);
    EXPECT_EQ(beams->tc, showGuid);

    panel->snapshotTree().clearSelectedItems();
    selectSequence("Beams");
    // A plain result is enough here: deleting asks for a confirmation and has no fields to fill.
    dialogs.answer(1);
    testing::expectOneUndoStep(sim, [&] { press("Delete Sequence..."); });
    EXPECT_EQ(dialogs.modalRuns().back(), "Delete TVRN sequence");
    // "Beams" had made it four; "Lights", "Flashes" and "Clips" remain.
    EXPECT_EQ(reader.readCurrentProject().tracks.size(), 3u);
}

// The selection may hold rows of several kinds, and only the sequence rows count. Set Page and Set
// Timecode give every selected list the same value, while the two renumber buttons count up from
// the typed start.
TEST_F(MainPanelWritesTest, TheMultiSelectionFamilyPassesOnlyTheSelectedSequences)
{
    buildShow();
    select(seq);
    // The false adds to the selection instead of replacing it.
    selectSequence("Clips", false);
    // A cue row among the selected ones must be left out: the form below speaks of 2 sequences,
    // not 3.
    select(cue, false);
    dialogs.answerWith(form({{{"page", "3"}}}));
    testing::expectOneUndoStep(sim, [&] { press("Set Page..."); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].description, "Set sequence page. 2 sequence(s) selected. All get the same page.");
    EXPECT_EQ(seen[0].texts["page"], "1");
    auto snapshot = reader.readCurrentProject();
    EXPECT_EQ(track(snapshot, lights->guid()).page, 3.0);
    EXPECT_EQ(track(snapshot, clips->guid()).page, 3.0);
    EXPECT_EQ(track(snapshot, flashes->guid()).page, std::nullopt) << "not selected";

    const struct
    {
        const char* button;
        const char* field;
        const char* typed;
        // A pointer to member, so one loop can check the list number in one case and the executor
        // in the other.
        std::optional<double> SequenceTrack::*member;
        std::optional<double> first;
        std::optional<double> second;
    } numbered[] = {
        {"Renumber List Numbers...", "start", "11", &SequenceTrack::num, 11.0, 12.0},
        {"Renumber Executors...", "start", "201", &SequenceTrack::exec, 201.0, 202.0},
    };
    // The start goes to "Lights" and the next number to "Clips": 11 typed gives 11 and 12, and 201
    // gives 201 and 202.
    for (const auto& c : numbered)
    {
        // Selected by name, because the first case turns list number 1 into 11 and the text in seq
        // stands for number 1.
        selectSequence("Lights");
        selectSequence("Clips", false);
        dialogs.answerWith(form({{{c.field, c.typed}}}));
        testing::expectOneUndoStep(sim, [&] { press(c.button); });
        snapshot = reader.readCurrentProject();
        EXPECT_EQ(track(snapshot, lights->guid()).*c.member, c.first) << c.button;
        EXPECT_EQ(track(snapshot, clips->guid()).*c.member, c.second) << c.button;
    }

    selectSequence("Flashes");
    // Nothing is typed; only the choice changes, and id 3 is "Other" behind "No timecode" and
    // "Show".
    dialogs.answerWith(form({{}, {{"timecode", 3}}}));
    testing::expectOneUndoStep(sim, [&] { press("Set Timecode..."); });
    EXPECT_EQ(seen.back().selected["timecode"], 1) << "No timecode first";
    EXPECT_EQ(track(reader.readCurrentProject(), flashes->guid()).tc, otherGuid);
}

// First opens the form on one cue of each track type and cancels it to compare the fields, then
// confirms two edits and reads them back.
TEST_F(MainPanelWritesTest, CueEditsShowTheFieldsOfTheTrackType)
{
    buildShow();
    struct Case
    {
        juce::String row;
        std::vector<juce::String> fields;
    };
    // The names are in alphabetical order because they are read from a map, so this says nothing
    // about their order in the form.
    const Case cases[] = {
        {cue, {"fade", "name", "number"}},
        {"@5.000", {"duration", "fade", "name"}},
        {"@8.000", {"duration", "fade", "name", "number"}},
    };
    for (const auto& c : cases)
    {
        select(c.row);
        // Result 0 cancels, so this loop looks at the forms without changing the cues the later
        // steps rely on.
        dialogs.answerWith(form({{}, {}, 0}));
        press("Edit Cue...");
        // An empty list would make back() below undefined, so the test stops here if no form
        // opened.
        ASSERT_FALSE(seen.empty()) << c.row;
        std::vector<juce::String> fields;
        for (const auto& [name, text] : seen.back().texts)
            fields.push_back(name);
        EXPECT_EQ(fields, c.fields) << c.row;
    }
    // The indexes follow the cases above: seen[1] is the Flash cue and seen[2] the Video cue. The
    // stored 0.5 is shown with three decimals.
    EXPECT_EQ(seen[1].texts["duration"], "0.500");
    EXPECT_EQ(seen[2].texts["number"], "3");
    EXPECT_EQ(seen[2].texts["name"], "Film");

    select(cue);
    // The spaces around the name are typed on purpose: they are kept for a cue, while sequence and
    // timecode names are trimmed.
    dialogs.answerWith(form({{{"name", " Intro 2 "}, {"number", "1,5"}, {"fade", "2"}}}));
    testing::expectOneUndoStep(sim, [&] { press("Edit Cue..."); });
    EXPECT_EQ(statusColour(), theme::accent) << status();
    // The first item is "Intro" at 10 s, ahead of "Verse" at 20 s.
    auto edited = track(reader.readCurrentProject(), lights->guid()).items.front();
    EXPECT_EQ(edited.name, " Intro 2 ") << "cue names as typed";
    EXPECT_EQ(edited.cueNumber, 1.5) << "a comma reads as the decimal point";
    EXPECT_EQ(edited.fadeTime, 2.0);

    select("@5.000");
    // Only the duration is typed, so the fade and the name go back as the form proposed them.
    dialogs.answerWith(form({{{"duration", "2.25"}}}));
    testing::expectOneUndoStep(sim, [&] { press("Edit Cue..."); });
    EXPECT_DOUBLE_EQ(track(reader.readCurrentProject(), flashes->guid()).items.front().duration, 2.25);
}

TEST_F(MainPanelWritesTest, CuesAreCreatedRenumberedAndDeleted)
{
    buildShow();
    // The edit cursor supplies the position the Create Cue form proposes, shown with six decimals
    // as "14.250000".
    sim.activeProject().settings().editCursor = 14.25;
    selectSequence("Flashes");
    // The position is not typed, so the new cue must land at the proposed 14.25. The comma in
    // "0,5" is read as a decimal point here too.
    dialogs.answerWith(form({{{"name", "Bridge"}, {"fade", "0,5"}, {"duration", "2"}}}));
    testing::expectOneUndoStep(sim, [&] { press("Create Cue..."); });
    EXPECT_EQ(seen[0].texts["position"], "14.250000");
    EXPECT_EQ(seen[0].texts["duration"], "5");
    EXPECT_EQ(seen[0].texts["name"], "Cue");
    EXPECT_EQ(seen[0].buttons, (juce::StringArray{"Create", "Cancel"}));
    // Items come in order of position: "Strobe" at 5 s is items[0] and the new cue items[1].
    auto items = track(reader.readCurrentProject(), flashes->guid()).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].name, "Bridge");
    EXPECT_DOUBLE_EQ(items[1].position, 14.25);
    EXPECT_DOUBLE_EQ(items[1].duration, 2.0);
    EXPECT_EQ(items[1].fadeTime, 0.5);

    // The selected cue only names its list. Renumbering covers all cues of "Lights", so a start of
    // 10 gives 10 and 11.
    select(cue);
    dialogs.answerWith(form({{{"start", "10"}}}));
    testing::expectOneUndoStep(sim, [&] { press("Renumber Cues..."); });
    items = track(reader.readCurrentProject(), lights->guid()).items;
    EXPECT_EQ(items[0].cueNumber, 10.0);
    EXPECT_EQ(items[1].cueNumber, 11.0);

    // Deleting takes just the selected cue, "Verse" at 20 s, and leaves "Intro".
    select(dotted("@20.000"));
    dialogs.answer(1);
    testing::expectOneUndoStep(sim, [&] { press("Delete Cue..."); });
    EXPECT_EQ(dialogs.modalRuns().back(), "Delete TVRN cue");
    EXPECT_EQ(track(reader.readCurrentProject(), lights->guid()).items.size(), 1u);
}

// The steps build on each other: the create gives number 6, the edit turns "Other" from 5 into 7,
// and the later selections use these new numbers.
TEST_F(MainPanelWritesTest, TimecodesAreProposedEditedAndDeleted)
{
    buildShow();
    // Reads the project again on each call, so it shows the state after the latest write, and
    // returns a copy that outlives the snapshot.
    const auto named = [this](const std::string& name)
    {
        for (const auto& t : reader.readCurrentProject().timecodes)
            if (t.name == name)
                return t;
        throw std::logic_error("no timecode " + name);
    };
    // The number is not typed, so the proposed 6 is what gets written. Rate id 2 is "30fps".
    dialogs.answerWith(form({{{"name", " Encore "}}, {{"fps", 2}}}));
    testing::expectOneUndoStep(sim, [&] { press("Create Timecode..."); });
    EXPECT_EQ(seen[0].texts["number"], "6") << "after 1 and 5";
    EXPECT_EQ(seen[0].texts["name"], "New Timecode");
    EXPECT_EQ(seen[0].items["fps"], (juce::StringArray{"25fps", "30fps"}));
    EXPECT_EQ(seen[0].selected["fps"], 1);
    EXPECT_EQ(reader.readCurrentProject().timecodes.size(), 3u);
    EXPECT_EQ(named("Encore").number, 6.0) << "the name trimmed";
    EXPECT_EQ(named("Encore").fps, 30.0);

    // Only 25 and 30 are offered: 29.97 shows as 25.
    select(dotted("5|Other"));
    // Only the number is typed, yet the rate changes as well: the form writes back the 25 it
    // shows, and the stored 29.97 is replaced.
    dialogs.answerWith(form({{{"number", "7"}}}));
    testing::expectOneUndoStep(sim, [&] { press("Edit Timecode..."); });
    EXPECT_EQ(seen[1].texts["name"], "Other");
    EXPECT_EQ(seen[1].texts["number"], "5");
    EXPECT_EQ(seen[1].selected["fps"], 1) << "25fps for 29.97";
    EXPECT_EQ(named("Other").number, 7.0);
    EXPECT_EQ(named("Other").fps, 25.0);

    select(dotted("6|Encore"));
    // Cancelled, because this step only looks at which rate the form preselects for a stored 30.
    dialogs.answerWith(form({{}, {}, 0}));
    press("Edit Timecode...");
    EXPECT_EQ(seen[2].selected["fps"], 2) << "30fps for 30";

    select(dotted("7|Other"));
    dialogs.answer(1);
    testing::expectOneUndoStep(sim, [&] { press("Delete Timecode..."); });
    // Three after the create, less "Other": "Show" and "Encore" remain.
    EXPECT_EQ(reader.readCurrentProject().timecodes.size(), 2u);
}

TEST_F(MainPanelWritesTest, CreateTimecodeProposesOneInAProjectWithoutTimecodes)
{
    // Opens the panel without buildShow, so there is no highest number to count on from and the
    // proposal starts at 1.
    open();
    dialogs.answerWith(form({{}, {}, 0}));
    press("Create Timecode...");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].texts["number"], "1");
}

TEST_F(MainPanelWritesTest, TombstonesAreClearedOneByOneOrAll)
{
    buildShow();
    // A track tombstone is found by its name and type, the timecode tombstone further down by its
    // number and name.
    select(dotted("Gone|Cue list"));
    // No answer is queued, as clearing a single tombstone must not ask. Clearing all of them does.
    testing::expectOneUndoStep(sim, [&] { press("Clear Tombstone..."); });
    EXPECT_EQ(status(), "Tombstone cleared");
    EXPECT_TRUE(dialogs.modalRuns().empty()) << "no confirmation";
    EXPECT_TRUE(reader.readCurrentProject().trackTombstones.empty());

    select(dotted("9|Old"));
    testing::expectOneUndoStep(sim, [&] { press("Clear Tombstone..."); });
    EXPECT_TRUE(reader.readCurrentProject().timecodeTombstones.empty());

    // Nothing left: nothing to undo.
    dialogs.answer(1);
    // The confirmation is still asked and accepted with nothing to clear. That must count as a
    // success with 0 cleared, yet leave no empty undo step.
    testing::expectNothingWritten(sim, [&] { press("Clear All Tombstones..."); });
    EXPECT_EQ(status(), "Cleared 0 tombstone(s)");
    EXPECT_EQ(statusColour(), theme::accent);
}

TEST_F(MainPanelWritesTest, ClearAllTombstonesIsOneUndoStep)
{
    buildShow();
    dialogs.answer(1);
    testing::expectOneUndoStep(sim, [&] { press("Clear All Tombstones..."); });
    EXPECT_EQ(dialogs.modalRuns().back(), "Clear all grandMA3 tombstones");
    // One track tombstone and one timecode tombstone, cleared together in a single step.
    EXPECT_EQ(status(), "Cleared 2 tombstone(s)");
    // The heading row stays in the tree with its count at 0.
    EXPECT_NE(row("GMA3 Tombstones (0)"), nullptr);
}

TEST_F(MainPanelWritesTest, MarkersMoveByTheOffsetAndTheRegion)
{
    buildShow();
    // Lists markers and regions together, a region by its start, in order of position. After
    // buildShow that is 12, 30 and 35.
    const auto positions = [this]
    {
        std::vector<double> out;
        for (const auto& marker : sim.activeProject().markers().all())
            out.push_back(marker.position);
        return out;
    };
    // Result 2 is "Move Backward (-)", so the offset is typed as a positive number and the button
    // gives the direction. The markers at 12 and 35 go to 10 and 33.
    dialogs.answerWith(form({{{"offset", "2"}}, {}, 2}));
    testing::expectOneUndoStep(sim, [&] { press("Move Markers..."); });
    EXPECT_EQ(seen[0].buttons, (juce::StringArray{"Move Forward (+)", "Move Backward (-)", "Cancel"}));
    EXPECT_EQ(seen[0].items["region"], (juce::StringArray{"Chorus"}));
    EXPECT_EQ(positions(), (std::vector<double>{10.0, 30.0, 33.0})) << "backward by 2, the region stays";

    // The default result 1 moves forward. Range 4 takes the region along with what lies in it: 30
    // goes to 31.5 and 33 to 34.5, while the marker at 10 is outside and stays.
    dialogs.answerWith(form({{{"offset", "1,5"}}, {{"range", 4}}}));
    testing::expectOneUndoStep(sim, [&] { press("Move Markers..."); });
    EXPECT_EQ(positions(), (std::vector<double>{10.0, 31.5, 34.5})) << "the region and the marker inside it";
}

// A list that already has cues brings up a second dialog after the form: 1 keeps the cues, 2
// removes them first and 0 cancels the whole action.
TEST_F(MainPanelWritesTest, MarkersAndCuesConvertIntoEachOther)
{
    buildShow();
    // A cue row will do; the markers go into the list the cue belongs to.
    select("@5.000");
    // Two answers in the order the dialogs open: the form with range 2, the markers in the region,
    // and then 1 to keep "Strobe".
    dialogs.answerWith(form({{}, {{"range", 2}}})).answer(1);
    testing::expectOneUndoStep(sim, [&] { press("Convert Markers to Cues..."); });
    EXPECT_EQ(seen[0].items["range"], (juce::StringArray{"All Markers", "All Markers in Region"}));
    EXPECT_EQ(dialogs.modalRuns().back(), "Sequence already has cues");
    auto items = track(reader.readCurrentProject(), flashes->guid()).items;
    ASSERT_EQ(items.size(), 2u) << "kept, and the marker inside the region added";
    EXPECT_DOUBLE_EQ(items[1].position, 35.0);

    selectSequence("Flashes");
    // The form is confirmed as it opened, with all markers as its range. Removing the old cues and
    // adding the new ones must still be one undo step.
    dialogs.answerWith(form({})).answer(2);
    testing::expectOneUndoStep(sim, [&] { press("Convert Markers to Cues..."); });
    items = track(reader.readCurrentProject(), flashes->guid()).items;
    ASSERT_EQ(items.size(), 2u) << "removed, then every marker";
    // The marker at 12 is now first, so "Strobe" at 5 s is gone.
    EXPECT_DOUBLE_EQ(items[0].position, 12.0);

    selectSequence("Flashes");
    // The form itself is accepted and only the second question is cancelled. Nothing may have been
    // written by then.
    dialogs.answerWith(form({})).answer(0);
    testing::expectNothingWritten(sim, [&] { press("Convert Markers to Cues..."); });

    select(seq);
    // Compared as a difference, because the project already has markers and a region; the 2 are
    // the cues of "Lights".
    const auto markersBefore = sim.activeProject().markers().count();
    dialogs.answerWith(form({}));
    testing::expectOneUndoStep(sim, [&] { press("Convert Cues to Markers..."); });
    EXPECT_EQ(seen.back().items["range"], (juce::StringArray{"All Cues", "All Cues in Region"}));
    EXPECT_EQ(sim.activeProject().markers().count(), markersBefore + 2);
}

// Both directions are tried with the range set to a region. The form still opens, with a
// placeholder as its only region item, and the refusal comes when it is confirmed.
TEST_F(MainPanelWritesTest, ConvertingInARegionOfAProjectWithoutRegionsIsRefused)
{
    open();
    auto* only = build.cueList(TrackType::CueList, "Only");
    (void)only;
    // The track was added after the panel had opened, so the tree must be read anew before its row
    // can be selected.
    panel->forceRefresh();
    selectSequence("Only");
    for (const auto* button : {"Convert Markers to Cues...", "Convert Cues to Markers..."})
    {
        dialogs.answerWith(form({{}, {{"range", 2}}}));
        testing::expectNothingWritten(sim, [&] { press(button); });
        EXPECT_EQ(seen.back().items["region"], (juce::StringArray{"No regions available"}));
        EXPECT_EQ(status(), "No region selected; create one first");
        EXPECT_EQ(statusColour(), theme::error);
    }
}
} // namespace tvrn::ui

namespace tvrn::ui
{
// While the form is open the tree loses its selection, so the write must go to the track chosen
// when the button was pressed and not to whatever is selected when the form closes.
TEST_F(MainPanelWritesTest, ATreeRebuiltWhileAFormIsOpenLeavesTheWriteOnItsRow)
{
    buildShow();
    selectSequence("Lights");
    // Made outside the handler below, which first disturbs the project and then fills in the form
    // in the usual way.
    const auto fill = form({{{"page", "6"}}});
    // Capturing by reference works because press() runs the dialog to its end while these locals
    // are alive.
    dialogs.answerWith(
        [&](juce::Component& box)
        {
            // The timer fires inside the modal loop; the project changed, so the rows are made anew.
            user.moveItem(clip, clips, 9.0);
            panel->timerCallback();
            // Shows that the rebuild really happened and dropped the selection; otherwise the
            // checks below would prove nothing.
            EXPECT_EQ(panel->snapshotTree().selectedRow(), nullptr);
            return fill(box);
        });
    press("Edit Sequence...");
    EXPECT_EQ(statusColour(), theme::accent) << status();
    const auto edited = track(reader.readCurrentProject(), lights->guid());
    // Name and executor were not typed, so they must come back as "Lights" had them. Values from
    // another row would show up here.
    EXPECT_EQ(edited.name, "Lights");
    EXPECT_EQ(edited.page, 6.0);
    EXPECT_EQ(edited.exec, 101.0);
}
} // namespace tvrn::ui
