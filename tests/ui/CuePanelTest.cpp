// The cue editor driven headless over the simulated REAPER with the undo-state hook installed: cues
// shown, typed, committed, added and made cues of their own, checked in the project the writers left,
// with the main window's status line showing each result; after every committed edit one undo gives
// the project back as it was.

#include "ui/CuePanel.h"

#include "model/CueCommands.h"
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
using ui::CuePanel;
using ui::ReaperUndoEditor;

// The fixture takes the main window's place. show() records a track, a cue and a time, and
// refresh() reads the project afresh and hands the matching data to the panel. Edits made in the
// form go through writer into the simulated project, where stored() reads them back. The tests
// therefore check both what the form shows and what the project holds.
class CuePanelTest : public UndoHookFixture
{
protected:
    ScriptedDialogs dialogs;
    ProjectReader reader{api};
    ProjectWriter writer{api};
    CuePanel panel{writer, api};
    ui::StatusLine status;
    // Members are built in declaration order, so the panel and the status line exist before the
    // window that takes them. They are destroyed in reverse, so the window goes first.
    FormWindow window{panel, status, 460, 150};
    // Filled by onResult. Tests also use it empty, as proof that an action reached no result at
    // all.
    std::vector<WriteResult> results;
    std::vector<std::pair<std::string, double>> inserts;
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* spots = nullptr;
    sim::SimTrack* strobe = nullptr;
    sim::SimTrack* commandTrack = nullptr;
    sim::SimItem* verse = nullptr;
    sim::SimItem* reference = nullptr;
    sim::SimItem* copy = nullptr;
    sim::SimItem* goTo = nullptr;
    // What the main window shows: the track in focus, its cue (or none) and the insertion time.
    sim::SimTrack* shownTrack = nullptr;
    sim::SimItem* shownCue = nullptr;
    double shownTime = 0.0;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        const auto tc = build.timecode("Act 1", 1);
        lights = build.cueListIn(tc, "Lights", 1);
        // Lights has cue 1 at 2 s and cue 2 at 6 s, and the expected suggestions rest on these
        // times: 3 at 8 s, after both, and 1.1 at 3 s or 4 s, between them.
        build.cue(lights, 2.0, 1, "Intro");
        CueEvent withFade;
        withFade.position = 6.0;
        withFade.duration = 1.0;
        withFade.cueNumber = 2;
        withFade.name = "Verse";
        withFade.fadeTime = 1.0;
        verse = build.cue(lights, withFade);
        spots = build.cueListIn(tc, "Spots", 2);
        build.cue(spots, 2.0, 1, "Intro");
        build.cue(spots, 6.0, 2, "Verse");
        // This item repeats the number and name of the cue at 2 s, so the form treats it as linked
        // to cue 1. The next one has number 3 and the "copy" flag, and the form calls it a copy
        // instead. Moving either changes the number that make-own is expected to find.
        reference = build.cue(spots, 10.0, 1, "Intro");
        copy = build.cue(spots, 14.0, 3, "Verse", {"copy"});
        strobe = build.cueList(TrackType::Flash, "Strobe");
        commandTrack = build.cueList(TrackType::Command, "Cmds");
        CueEvent command;
        command.position = 4.0;
        command.duration = 1.0;
        command.cueNumber = 0;
        command.name = "Goto Cue 1";
        // The target of 1 given here is what the form's target field shows for this cue.
        command.command = CueCommand{"Goto", std::nullopt, true, 1.0};
        goTo = build.cue(commandTrack, command);

        // The handlers capture the fixture, which owns the panel and so outlives it. Each result
        // is recorded and also shown on the status line, so a test can look at either.
        panel.onResult = [this](const WriteResult& result)
        {
            results.push_back(result);
            report(status, result);
        };
        panel.onMessage = [this](const juce::String& text) { report(status, text); };
        panel.onInsert = [this](const std::string& track, double time) { inserts.emplace_back(track, time); };
    }

    // A committed edit in one undo step; the form then shows the project again, as the main window
    // re-reads it.
    void committed(const std::function<void()>& edit)
    {
        // The edit is still in the project after this check, as the tests read the changed cue
        // right afterwards. The whole change has to happen inside the function passed in, or it is
        // not counted in the undo step.
        expectOneUndoStep(sim, edit);
        refresh();
    }

    void refresh()
    {
        // Every refresh takes a new snapshot. The simulated track and item serve only to supply
        // the GUIDs it is searched by, so the form gets what the reader makes of the project.
        const auto snapshot = reader.readCurrentProject();
        for (const auto& track : snapshot.tracks)
        {
            if (shownTrack == nullptr || track.guid != shownTrack->guid())
                continue;
            // Stays null when no cue is shown or its item is not on the track, and a null cue
            // brings up the add form. Otherwise it points into the snapshot, so setContent has to
            // be called before the snapshot goes out of scope.
            const CueEvent* cue = nullptr;
            for (const auto& item : track.items)
                if (shownCue != nullptr && item.guid == shownCue->guid())
                    cue = &item;
            panel.setContent(track, cue, shownTime);
            return;
        }
        ADD_FAILURE() << "no track shown";
    }

    void show(sim::SimTrack* track, sim::SimItem* cue, double time = 0.0)
    {
        shownTrack = track;
        shownCue = cue;
        // A cue brings its own position and the time argument is then ignored: show(lights, verse)
        // gives 6.0. The argument counts only for the add form, as the place where the new cue
        // would go.
        shownTime = cue != nullptr ? cue->position() : time;
        refresh();
    }

    ReaperUndoEditor& field(const char* id) { return control<ReaperUndoEditor>(panel, id); }
    juce::ComboBox& choice(const char* id) { return control<juce::ComboBox>(panel, id); }
    juce::TextButton& button(const char* id) { return control<juce::TextButton>(panel, id); }

    CueEvent stored(sim::SimItem* item) { return build.storedCue(item); }

    // The cue just added to the track at the shown time, which had `before` cues.
    sim::SimItem* newItemOn(sim::SimTrack* track, int before)
    {
        // A wrong count is recorded but does not stop the search, so a failing test still reports
        // whether a cue stands at the expected time.
        EXPECT_EQ(track->itemCount(), before + 1);
        // Positions are compared exactly, which works for whole seconds such as 3.0 and 8.0. The
        // first match is returned, so a test must add its cue where the track has none yet.
        for (int i = 0; i < track->itemCount(); ++i)
            if (track->item(i)->position() == shownTime)
                return track->item(i);
        ADD_FAILURE() << "no new cue at " << shownTime;
        // Callers check for null with ASSERT_NE before they use the item.
        return nullptr;
    }
};

TEST_F(CuePanelTest, ShowsTheCueOrTheAddFormForTheTrack)
{
    show(lights, verse);
    EXPECT_EQ(button("submit").getButtonText(), "Update CueList Cue");
    EXPECT_EQ(field("name").getText(), "Verse");
    EXPECT_EQ(field("number").getText(), "2");
    EXPECT_EQ(field("fade").getText(), "1");
    EXPECT_TRUE(button("insert").isVisible());
    EXPECT_FALSE(choice("length").isVisible()) << "a cue list's cues last until the next";
    // Nothing has been typed, so there is nothing to submit. Typing a new name enables the button,
    // as a later test shows.
    EXPECT_FALSE(button("submit").isEnabled());

    show(lights, nullptr, 8.0);
    EXPECT_EQ(button("submit").getButtonText(), "Add CueList Cue");
    EXPECT_FALSE(button("insert").isVisible());
    EXPECT_EQ(field("name").getText(), "");
    EXPECT_EQ(field("number").getText(), "3") << "the number a cue at 8 s gets";
    show(lights, nullptr, 4.0);
    EXPECT_EQ(field("number").getText(), "1.1") << "the edit cursor moved: a new suggestion";
    typeInto(field("name"), "Build");
    show(lights, nullptr, 9.0);
    EXPECT_EQ(field("name").getText(), "Build") << "typed text stays";
    // A fresh form at 9 s would suggest 3, since that is past cue 2 at 6 s. The number stays at
    // 1.1 because something has been typed, and from then on a cursor move leaves the whole form
    // alone.
    EXPECT_EQ(field("number").getText(), "1.1");

    show(strobe, nullptr, 3.0);
    EXPECT_FALSE(field("number").isEnabled());
    EXPECT_EQ(field("number").getText(), "");
    EXPECT_TRUE(choice("length").isVisible());
    EXPECT_EQ(choice("length").getText(), "1 bar");
}

// Typed into the shown cue's fields, then Return: the text the field ends up with and the status
// line's text.
TEST_F(CuePanelTest, TypedInputsAndTheStatusLineTheyGive)
{
    struct Case
    {
        TypedInput input;
        // True for inputs typed into the Goto cue on the Command track, which has the target
        // field; the others go into the Verse cue on Lights.
        bool command = false;
    };
    // 400 nines are digits throughout, yet the value is beyond the largest double of about
    // 1.8e308. The text passes the field's filter and fails only when it is read as a number.
    const std::string huge(400, '9');
    // Two stages show up here. Characters that do not belong in a number are dropped as they are
    // typed, so "1e999" becomes 1999, "-2" becomes 2 and "abc" leaves the field empty, which
    // clears the fade. What remains must then parse, so "1.2.3" and a lone separator stay in the
    // field and give the error. Typing 1 equals the stored fade, so nothing is written and the
    // status stays empty.
    const Case cases[] = {
        {{"fade", "2", "2", "Cue metadata updated"}},
        {{"fade", " 1,5 ", "1,5", "Cue metadata updated"}},
        {{"fade", "-2", "2", "Cue metadata updated"}},
        {{"fade", "", "", "Cue metadata updated"}},
        {{"fade", "abc", "", "Cue metadata updated"}},
        {{"fade", "inf", "", "Cue metadata updated"}},
        {{"fade", "1", "1", ""}},
        {{"fade", "1e999", "1999", "Cue metadata updated"}},
        {{"fade", "1.2.3", "1.2.3", "Enter a valid number."}},
        {{"fade", ".", ".", "Enter a valid number."}},
        {{"fade", huge.c_str(), huge.c_str(), "Enter a valid number."}},
        {{"number", "2.5", "2.5", "Cue metadata updated"}},
        {{"number", "1,25", "1,25", "Cue metadata updated"}},
        {{"name", "Chorus", "Chorus", "Cue metadata updated"}},
        {{"name", "", "", "Cue metadata updated"}},
        {{"target", "5", "5", "Action updated"}, true},
        {{"target", "", "", "Action updated"}, true},
        {{"target", "2,5", "2,5", "Action updated"}, true},
        {{"target", ",", ",", "Enter a valid number."}, true},
    };
    for (const auto& c : cases)
    {
        show(c.command ? commandTrack : lights, c.command ? goTo : verse);
        // Each case has to meet the project as it was built. The table relies on this: three cases
        // in a row empty the fade, and typing 1 afterwards must still count as no change.
        expectTypedInput(sim, panel, status, c.input);
        // The next case starts from a form that shows the project again.
        show(strobe, nullptr);
    }
}

TEST_F(CuePanelTest, TheFieldsReachTheStoredCue)
{
    show(lights, verse);
    // Three changed fields go out with one click and must share a single undo step.
    committed(
        [&]
        {
            typeInto(field("name"), "Chorus");
            // A comma is accepted as the decimal separator. The number is stored as 2.5, and the
            // form shows it with a point once it has been read back.
            typeInto(field("number"), "2,5");
            typeInto(field("fade"), "0,75");
            click(button("submit"));
        });
    const auto cue = stored(verse);
    EXPECT_EQ(cue.name, "Chorus");
    EXPECT_EQ(cue.cueNumber, 2.5);
    EXPECT_EQ(cue.fadeTime, 0.75);
    EXPECT_EQ(field("number").getText(), "2.5") << "shown as stored";
}

TEST_F(CuePanelTest, ReturnCommitsAlwaysLeavingAFieldOnlyWithAutoApply)
{
    show(lights, verse);
    typeInto(field("name"), "Chorus");
    // Without auto-apply, leaving the field writes nothing but keeps the text. The Return pressed
    // below commits this same text, with no further typing.
    leave(field("name"));
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(button("submit").isEnabled());
    committed([&] { pressReturn(field("name")); });
    EXPECT_EQ(stored(verse).name, "Chorus");

    panel.setAutoApply(true);
    // With auto-apply on there is no button to press; leaving the field is itself the commit.
    EXPECT_FALSE(button("submit").isVisible());
    committed(
        [&]
        {
            typeInto(field("fade"), "3");
            leave(field("fade"));
        });
    EXPECT_EQ(stored(verse).fadeTime, 3.0);
}

TEST_F(CuePanelTest, AddsCuesWithTheirLengthsEachInOneUndoStep)
{
    show(lights, nullptr, 8.0);
    committed(
        [&]
        {
            typeInto(field("name"), "Outro");
            click(button("submit"));
            // Read inside the edit, before committed() goes on to refresh the form.
            EXPECT_EQ(status.getText(), "Cue created");
        });
    auto* outro = newItemOn(lights, 2);
    ASSERT_NE(outro, nullptr);
    EXPECT_EQ(stored(outro).cueNumber, 3.0);
    EXPECT_EQ(stored(outro).name, "Outro");

    show(strobe, nullptr, 3.0);
    // The item is chosen by enum value plus one, because a juce::ComboBox cannot hold an item with
    // id 0. The order of MusicalLength therefore has to match the order of the list.
    choose(choice("length"), static_cast<int>(MusicalLength::Quarter) + 1);
    committed([&] { click(button("submit")); });
    auto* flash = newItemOn(strobe, 0);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->length(), 0.5) << "a quarter note at 120 bpm";
}

TEST_F(CuePanelTest, AnotherTrackAtTheSameTimeGetsItsOwnSuggestion)
{
    // The time is the same in both calls, so only the track changes. A form that renewed its
    // suggestion on a change of time alone would keep the empty number of the Flash track; 3 s on
    // Lights lies between cues 1 and 2 and gives 1.1.
    show(strobe, nullptr, 3.0);
    show(lights, nullptr, 3.0);
    EXPECT_EQ(field("number").getText(), "1.1");
}

TEST_F(CuePanelTest, CommandCuesTakeTheirActionAndTarget)
{
    show(commandTrack, goTo);
    EXPECT_FALSE(field("number").isVisible());
    EXPECT_EQ(choice("action").getText(), "Goto");
    EXPECT_EQ(field("target").getText(), "1");
    // Actions are chosen by fixed list ids: 6 is Off and 1 is Goto here, and 9 is Kill in the
    // end-action list further down. Reordering those lists breaks these tests.
    committed([&] { choose(choice("action"), 6); });
    EXPECT_EQ(stored(goTo).command->token, "Off");
    // Off takes no target, so the field is disabled, emptied and marked "-". An action that does
    // take one shows "None" while the field is empty.
    EXPECT_FALSE(field("target").isEnabled());
    EXPECT_EQ(field("target").getText(), "");
    EXPECT_EQ(field("target").getTextToShowWhenEmpty(), "-");

    show(commandTrack, nullptr, 8.0);
    // The cue at 4 s was changed from Goto to Off above, and that is the action a new cue at 8 s
    // picks up.
    EXPECT_EQ(choice("action").getText(), "Off") << "a new cue starts from the action before it";
    choose(choice("action"), 1);
    EXPECT_EQ(field("target").getTextToShowWhenEmpty(), "None");
    typeInto(field("target"), "");
    refresh();
    EXPECT_EQ(choice("action").getText(), "Goto") << "the add form keeps the chosen action";
    committed([&] { click(button("submit")); });
    auto* added = newItemOn(commandTrack, 1);
    ASSERT_NE(added, nullptr);
    const auto command = stored(added).command;
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->token, "Goto");
    EXPECT_EQ(command->targetCue, 1.0) << "Goto needs a target: 1 when none is typed";

    // The cue before 12 s is now the Goto added at 8 s, so Off has to be chosen again.
    show(commandTrack, nullptr, 12.0);
    choose(choice("action"), 6);
    committed([&] { click(button("submit")); });
    auto* off = newItemOn(commandTrack, 2);
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(stored(off).command->hasTargetCue) << "Off stores no target";
}

// A cue on a console-bound Command track with an end action there and a start action changed here.
TEST_F(CuePanelTest, AnEndActionAndAChangeNotOnTheConsoleYet)
{
    auto* bound = build.cueList(TrackType::Command, "Bound", "{SEQUENCE}");
    CueEvent cue;
    cue.position = 2.0;
    cue.duration = 1.0;
    cue.cueNumber = 3;
    // Both ends get a binding: "Go+" for the start and "Off" for the end.
    for (const auto* role : {commands::startRoleKey, commands::endRoleKey})
    {
        EventBinding binding;
        binding.role = role;
        // This compares pointers, not text. It works because role is taken from the same constant
        // in the list above.
        binding.token = role == commands::startRoleKey ? "Go+" : "Off";
        binding.gma3CueGUID = "{CUE}";
        cue.gma3Events[role] = binding;
    }
    // "Top" differs from the "Go+" bound to the start, and this difference is what brings up the
    // pending note. The command has no end action and no target of its own, so the form shows the
    // bound "Off" and the cue's own number 3.
    cue.command = CueCommand{"Top", std::nullopt, false, std::nullopt};
    auto* item = build.cue(bound, cue);
    show(bound, item);
    EXPECT_EQ(choice("action").getText(), "Top");
    EXPECT_TRUE(choice("endAction").isVisible());
    EXPECT_EQ(choice("endAction").getText(), "Off");
    EXPECT_EQ(field("target").getText(), "3");
    EXPECT_TRUE(control<juce::Label>(panel, "pendingNote").isVisible());
    committed([&] { choose(choice("endAction"), 9); });
    // The chosen end action is stored in the cue's command, which held none before.
    EXPECT_EQ(stored(item).command->endToken, "Kill");
    EXPECT_EQ(choice("endAction").getText(), "Kill");

    show(commandTrack, goTo);
    EXPECT_FALSE(choice("endAction").isVisible());
    EXPECT_FALSE(control<juce::Label>(panel, "pendingNote").isVisible()) << "the track is not on the console";
}

TEST_F(CuePanelTest, AReferenceOrACopyTakesANumberOfItsOwn)
{
    show(spots, reference);
    auto& makeOwn = button("makeOwn");
    EXPECT_TRUE(makeOwn.isVisible());
    EXPECT_FALSE(field("number").isVisible());
    EXPECT_EQ(makeOwn.getButtonText(), "Linked to Cue 1 - Make Own");
    // Number 1 first appears on Spots at 2 s, in the cue this item refers to.
    EXPECT_TRUE(makeOwn.getTooltip().contains("which first runs at 2.000 s"));
    committed([&] { click(makeOwn); });
    // The reference stands at 10 s, between cue 2 at 6 s and the copy numbered 3 at 14 s. Its own
    // number is taken from that gap, so 1 becomes 2.1.
    EXPECT_EQ(stored(reference).cueNumber, 2.1);

    show(spots, copy);
    EXPECT_EQ(makeOwn.getButtonText(), "Copy of Cue 3 - Make Own");
    show(lights, verse);
    EXPECT_FALSE(makeOwn.isVisible());
    EXPECT_TRUE(field("number").isVisible());

    // A copy between cues a thousandth apart: no number fits there, so it keeps its number field.
    auto* backup = build.cueList(TrackType::CueList, "Backup");
    build.cue(backup, 6.0, 2, "Verse");
    auto* stuck = build.cue(backup, 10.0, 5, "Verse", {"copy"});
    build.cue(backup, 14.0, 2.001, "Verse");
    show(backup, stuck);
    EXPECT_FALSE(makeOwn.isVisible());
    EXPECT_TRUE(field("number").isVisible());
    EXPECT_EQ(field("number").getText(), "5");
}

TEST_F(CuePanelTest, InsertNewCueAsksTheMainWindow)
{
    show(lights, verse);
    click(button("insert"));
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts.front().first, lights->guid());
    // The time passed on is the position of the shown cue.
    EXPECT_EQ(inserts.front().second, 6.0);

    // This panel has never been given a track. Both buttons must answer with the message alone:
    // the insert count stays at the one made above, and no result arrives.
    CuePanel fresh(writer, api);
    std::vector<juce::String> messages;
    fresh.onMessage = [&](const juce::String& text) { messages.push_back(text); };
    fresh.onResult = [&](const WriteResult& result) { results.push_back(result); };
    click(control<juce::TextButton>(fresh, "submit"));
    click(control<juce::TextButton>(fresh, "insert"));
    EXPECT_EQ(messages, (std::vector<juce::String>{"Select a cue list track first.",
                                                   "Select a cue list track first."}));
    EXPECT_EQ(inserts.size(), 1u);
    EXPECT_TRUE(results.empty());
}

TEST_F(CuePanelTest, ANewTypeResetsTheLength)
{
    panel.setDefaultLength(MusicalLength::Half);
    show(strobe, nullptr, 3.0);
    EXPECT_EQ(choice("length").getText(), "1/2");
    choose(choice("length"), static_cast<int>(MusicalLength::Sixteenth) + 1);
    // The same track with the same type keeps the chosen 1/16, where the default would be 1/2.
    refresh();
    EXPECT_EQ(choice("length").getText(), "1/16");
    // The type is changed through the writer, behind the form's back. The track and the time stay
    // the same, so the type alone makes the form return to its default length.
    ASSERT_TRUE(writer.setTrackType(strobe->guid(), TrackType::Temp).ok);
    refresh();
    EXPECT_EQ(choice("length").getText(), "1/2");
}

// On a Flash track the number is the writer's: the field stays disabled and empty and nothing typed
// reaches the cue. A Video track's cues show a number field and its suggestion, as a cue list's do,
// and take a chosen length.
TEST_F(CuePanelTest, OnlyCueListAndVideoCuesShowANumber)
{
    // Built with number 4, so the 0 read back after the edit shows that the old number was not
    // carried over either.
    auto* hit = build.cue(strobe, 2.0, 4, "Hit");
    auto* screens = build.cueList(TrackType::Video, "Screens");
    build.cue(screens, 2.0, 1, "Logo");
    show(strobe, hit);
    EXPECT_FALSE(field("number").isEnabled());
    EXPECT_EQ(field("number").getText(), "");
    committed(
        [&]
        {
            typeInto(field("name"), "Hit 2");
            pressReturn(field("name"));
        });
    EXPECT_EQ(stored(hit).name, "Hit 2");
    EXPECT_EQ(stored(hit).cueNumber, 0.0) << "a Flash cue's number is none the form gave";
    EXPECT_EQ(field("number").getText(), "") << "emptied on every refresh";

    show(screens, nullptr, 8.0);
    EXPECT_TRUE(field("number").isEnabled());
    // The only cue on the track is number 1 at 2 s, and 8 s comes after it.
    EXPECT_EQ(field("number").getText(), "2");
    EXPECT_TRUE(choice("length").isVisible());
    committed(
        [&]
        {
            typeInto(field("name"), "Film");
            click(button("submit"));
        });
    auto* film = newItemOn(screens, 1);
    ASSERT_NE(film, nullptr);
    EXPECT_EQ(stored(film).name, "Film");
    // Four quarter notes of 60 / 120 = 0.5 s each.
    EXPECT_EQ(film->length(), 2.0) << "one bar at 120 bpm";
}

// Given room for its rows, no control of the form covers another or leaves it, whatever it shows.
TEST_F(CuePanelTest, NoControlCoversAnother)
{
    auto* bound = build.cueList(TrackType::Command, "Bound", "{SEQUENCE}");
    CueEvent cue;
    cue.position = 2.0;
    cue.duration = 1.0;
    cue.cueNumber = 3;
    EventBinding binding;
    // Only the end is bound this time, which is enough to show the end action. Together with the
    // pending "Top" it gives the form its fullest set of rows.
    binding.role = commands::endRoleKey;
    binding.token = "Off";
    binding.gma3CueGUID = "{CUE}";
    cue.gma3Events[commands::endRoleKey] = binding;
    cue.command = CueCommand{"Top", std::nullopt, false, std::nullopt};
    auto* top = build.cue(bound, cue);
    // Taller than the 150 the fixture's window is given, so that every row has room.
    panel.setSize(460, 220);
    // The states run in this order on one panel. The bound command has to stay last, because the
    // checks after the loop look at the form as it was left.
    const std::pair<const char*, std::function<void()>> states[] = {
        {"add a cue-list cue", [&] { show(lights, nullptr, 8.0); }},
        {"add a flash cue", [&] { show(strobe, nullptr, 3.0); }},
        {"a cue-list cue", [&] { show(lights, verse); }},
        {"a reference", [&] { show(spots, reference); }},
        {"add a command", [&] { show(commandTrack, nullptr, 8.0); }},
        {"a command with an end action", [&] { show(bound, top); }},
    };
    for (const auto& [state, showIt] : states)
    {
        SCOPED_TRACE(state);
        showIt();
        expectControlsApart(panel);
    }
    // Shows that the last state really had both extra controls visible; had they been hidden, the
    // check for overlaps would have proved less.
    EXPECT_TRUE(choice("endAction").isVisible());
    EXPECT_TRUE(control<juce::Label>(panel, "pendingNote").isVisible());
}

TEST_F(CuePanelTest, GalleryPictures)
{
    show(strobe, nullptr, 3.0);
    writeGalleryImage(window.picture(), "cue-editor-new");
    show(lights, verse);
    // Typed but not committed, so the picture shows an edit in progress.
    typeInto(field("name"), "Verse 2");
    writeGalleryImage(window.picture(), "cue-editor-editing");
    show(spots, reference);
    writeGalleryImage(window.picture(), "cue-editor-editing-reference");
    show(commandTrack, goTo);
    writeGalleryImage(window.picture(), "cue-editor-editing-command");
    show(lights, verse);
    typeInto(field("fade"), "1.2.3");
    // Return is what makes the form reject the text, so it has to come before the picture that
    // shows the error.
    pressReturn(field("fade"));
    writeGalleryImage(window.picture(), "cue-editor-invalid-entry");
    EXPECT_EQ(status.getText(), "Enter a valid number.");
}
} // namespace
} // namespace tvrn::testing
