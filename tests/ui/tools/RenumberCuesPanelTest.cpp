// The Renumber Cues window's content driven headless over the simulated REAPER: the chooser
// following REAPER's track selection both ways, the count line of each scope, the refusals in the
// panel's own status line, and the retries with a smaller step answered through the dialog seam.

#include "ui/tools/RenumberCuesPanel.h"

#include "model/ProjectReader.h"
#include "support/GalleryImage.h"
#include "support/ProjectImage.h"
#include "support/ScriptedDialogs.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using ui::RenumberCuesPanel;
using Numbers = std::vector<std::optional<double>>;

// The project has a cue list Lights with cues 1 to 4 at positions 1.0 to 4.0, a cue list Spots
// with one cue, a Flash track and a region from 2.0 to 4.0, so a cue's number equals its position
// and expected ranges can be read off directly. Each test makes its own panel, after any change
// the panel should find on opening. Tests then change the project settings or the track selection,
// call timerCallback for the panel to notice, and press the button through renumber. Questions the
// panel asks are met by answers queued in dialogs beforehand.
class RenumberCuesPanelTest : public UndoHookFixture
{
protected:
    // Answers are button indexes, queued before the action that asks: 0 is Yes and 1 is No, after
    // the order of the buttons.
    ScriptedDialogs dialogs;
    ProjectReader reader{api};
    ProjectWriter writer{api};
    std::vector<WriteResult> results;
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* spots = nullptr;
    sim::SimTrack* strobe = nullptr;
    // In order of position, so index 1 is cue 2 at 2.0.
    std::vector<sim::SimItem*> cues;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        lights = build.cueList(TrackType::CueList, "Lights");
        for (int i = 1; i <= 4; ++i)
            cues.push_back(build.cue(lights, static_cast<double>(i), i, "Cue"));
        spots = build.cueList(TrackType::CueList, "Spots");
        build.cue(spots, 1.0, 1, "Intro");
        // A track of another type, which must neither appear in the chooser nor move it when
        // selected.
        strobe = build.cueList(TrackType::Flash, "Strobe");
        build.region(2.0, 4.0, "Verse");
    }

    std::unique_ptr<RenumberCuesPanel> makePanel()
    {
        // The callback refers to the fixture's results, so the panel must not outlive the test; as
        // a local it is gone before the fixture is.
        auto panel = std::make_unique<RenumberCuesPanel>(
            reader, writer, [this](const WriteResult& r) { results.push_back(r); });
        panel->setSize(344, 168);
        return panel;
    }

    // A reference into the simulated project: a change here reaches the panel the next time it
    // reads, on a tick or on a renumber.
    sim::ProjectSettings& settings() { return build.project().settings(); }

    static juce::String statusText(const RenumberCuesPanel& panel) { return panel.statusLine().getText(); }
    static juce::Colour statusColour(const RenumberCuesPanel& panel)
    {
        return panel.statusLine().findColour(juce::Label::textColourId);
    }

    // The synchronous notification runs the panel's handler before the call returns, so a test can
    // check the outcome on the next line without dispatching messages.
    static void choose(juce::ComboBox& box, int id) { box.setSelectedId(id, juce::sendNotificationSync); }

    static void renumber(RenumberCuesPanel& panel, const juce::String& first, const juce::String& step)
    {
        // Set silently, so nothing reacts to the typing and the texts count only when the button
        // is pressed.
        panel.firstNumberField().setText(first, juce::dontSendNotification);
        panel.stepField().setText(step, juce::dontSendNotification);
        panel.renumberButton().triggerClick();
        // triggerClick only posts the click; without running the loop for a moment the handler
        // would not have run when this returns, and the checks would see the old state.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
};

TEST_F(RenumberCuesPanelTest, OffersTheCueListTracksOnlyAndStartsOnTheFirst)
{
    auto panel = makePanel();
    auto& box = panel->cueListChooser();
    // Lights and Spots; the Flash track Strobe is left out.
    ASSERT_EQ(box.getNumItems(), 2);
    EXPECT_EQ(box.getItemText(0), "Lights");
    EXPECT_EQ(box.getItemText(1), "Spots");
    EXPECT_EQ(panel->selectedTrackGuid(), lights->guid());
    EXPECT_EQ(panel->countLine().getText(), "4 cue(s) on this cue list");
    EXPECT_EQ(panel->scopeChooser().getSelectedId(), RenumberCuesPanel::allCues);
    EXPECT_EQ(panel->firstNumberField().getText(), "1");
    EXPECT_EQ(panel->stepField().getText(), "1");
}

TEST_F(RenumberCuesPanelTest, AProjectWithoutCueListsRefusesToRenumber)
{
    // The fixture's own project has cue lists, so a second one is added and made active before the
    // panel opens.
    sim.projects().select(&sim.addProject());
    ProjectBuilder other(sim);
    other.cueList(TrackType::Flash, "Strobe");
    auto panel = makePanel();
    EXPECT_EQ(panel->cueListChooser().getNumItems(), 0);
    EXPECT_EQ(panel->countLine().getText(), "");
    expectNothingWritten(sim, [&] { renumber(*panel, "1", "1"); });
    EXPECT_EQ(statusText(*panel), "The project has no cue list tracks.");
    EXPECT_EQ(statusColour(*panel), ui::theme::error);
    // This refusal stays inside the panel: it is shown in the status line but never reaches the
    // callback.
    EXPECT_TRUE(results.empty());
}

TEST_F(RenumberCuesPanelTest, TheCountLineFollowsTheScope)
{
    // Selects the cue at 2.0, the one that the selected scope counts.
    cues[1]->setValue("B_UISEL", 1);
    auto panel = makePanel();
    struct Case
    {
        const char* what;
        int scope;
        double selectionStart;
        double selectionEnd;
        double cursor;
        const char* text;
    };
    // The cues lie at 1, 2, 3 and 4. A time selection from 1.5 to 3.0 holds those at 2 and 3, so
    // its end counts as inside; equal start and end mean no selection. The region from 2.0 to 4.0
    // holds three.
    const std::vector<Case> cases{
        {"all", RenumberCuesPanel::allCues, 0, 0, 0, "4 cue(s) on this cue list"},
        {"time selection", RenumberCuesPanel::timeSelection, 1.5, 3.0, 0,
         "2 of 4 cue(s) in the time selection"},
        {"no time selection", RenumberCuesPanel::timeSelection, 0, 0, 0,
         "There is no time selection in the arrange view."},
        // A cue on the region's end is inside it; the cursor on its end is not.
        {"region", RenumberCuesPanel::regionAtCursor, 0, 0, 2.5, "3 of 4 cue(s) in region 'Verse'"},
        {"cursor on the region's end", RenumberCuesPanel::regionAtCursor, 0, 0, 4.0,
         "The edit cursor is not inside a region."},
        {"selected", RenumberCuesPanel::selectedCues, 0, 0, 0, "1 of 4 cue(s) selected"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        settings().selectionStart = c.selectionStart;
        settings().selectionEnd = c.selectionEnd;
        settings().editCursor = c.cursor;
        choose(panel->scopeChooser(), c.scope);
        // Two neighbouring cases share a scope, and choosing the same id again sends no
        // notification, so it takes the tick to pick up the changed selection or cursor.
        panel->timerCallback();
        EXPECT_EQ(panel->countLine().getText(), c.text);
    }
}

TEST_F(RenumberCuesPanelTest, AScopeThatCannotBeHadIsShownInTheStatusLineWithoutANumberConflict)
{
    auto panel = makePanel();
    // Well past the region's end at 4.0; the time selection is left unset, so both scopes have
    // nothing to work on.
    settings().editCursor = 10.0;
    const std::vector<std::pair<int, const char*>> cases{
        {RenumberCuesPanel::timeSelection, "There is no time selection in the arrange view."},
        {RenumberCuesPanel::regionAtCursor, "The edit cursor is not inside a region."},
    };
    for (const auto& [scope, text] : cases)
    {
        SCOPED_TRACE(text);
        results.clear();
        choose(panel->scopeChooser(), scope);
        expectNothingWritten(sim, [&] { renumber(*panel, "1", "1"); });
        // Unlike a number that does not parse, a scope that is not there does reach the callback,
        // once, with the same text the status line shows.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].ok);
        EXPECT_EQ(results[0].message, text);
        // Not a number in use: the main window opens no "Number in use" box for it.
        EXPECT_EQ(results[0].notice, WriteResult::noNotice);
        EXPECT_EQ(statusText(*panel), text);
        EXPECT_EQ(statusColour(*panel), ui::theme::error);
    }
}

TEST_F(RenumberCuesPanelTest, NumbersThatDoNotParseWriteNothing)
{
    auto panel = makePanel();
    // Either field alone is enough to refuse: empty, blank, letters, or two decimal points.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"", "1"}, {"1", ""}, {"x", "1"}, {"1", "1.2.3"}, {"  ", "1"},
    };
    for (const auto& [first, step] : cases)
    {
        SCOPED_TRACE(std::string(first) + " / " + step);
        expectNothingWritten(sim, [&] { renumber(*panel, first, step); });
        EXPECT_EQ(statusText(*panel), "Enter a valid number.");
        EXPECT_EQ(statusColour(*panel), ui::theme::error);
    }
    // Never cleared between the cases, so this holds for all five.
    EXPECT_TRUE(results.empty());
}

TEST_F(RenumberCuesPanelTest, RenumbersTheChosenListWithCommasReadAsPoints)
{
    auto panel = makePanel();
    // The body has to hand back the write's own result, which is the last one the callback
    // received.
    const auto result = stepWithUndoAndRedo(sim, "TVRN: Renumber cues", CueWriter::undoFlags,
                                            [&]
                                            {
                                                renumber(*panel, "10", "0,5");
                                                return results.back();
                                            });
    EXPECT_EQ(result.message, "Renumbered 4 cue(s)");
    // From 10 in steps of 0.5, the comma being read as a decimal point: 10, 10.5, 11, 11.5.
    EXPECT_EQ(build.storedNumbers(lights), (Numbers{10.0, 10.5, 11.0, 11.5}));
    EXPECT_EQ(statusText(*panel), "Renumbered 4 cue(s)");
    EXPECT_EQ(statusColour(*panel), ui::theme::accent);
}

TEST_F(RenumberCuesPanelTest, AStepTooCoarseIsOfferedATenthAsLargeUntilNoneIsLeft)
{
    auto panel = makePanel();
    // From 1.5 to 2.5 only cue 2 is in range. Numbered 3 it meets cue 3, the next one, at any
    // step, so no smaller step can ever help and the offers run out.
    settings().selectionStart = 1.5;
    settings().selectionEnd = 2.5;
    choose(panel->scopeChooser(), RenumberCuesPanel::timeSelection);
    struct Case
    {
        const char* step;
        std::vector<const char*> offered;
    };
    // Each answer Yes: a step of 1 runs out of suggestions after three; a step of 10 after the fifth try.
    const std::vector<Case> cases{{"1", {"0.1", "0.01", "0.001"}}, {"10", {"1", "0.1", "0.01", "0.001"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.step);
        // The dialogs keep every question of the test, so the count so far is where this case's
        // questions begin.
        const auto asked = dialogs.questions().size();
        results.clear();
        // One Yes is queued for each expected offer, as the whole chain of questions runs inside a
        // single press of the button.
        for (std::size_t i = 0; i < c.offered.size(); ++i)
            dialogs.answer(0);
        expectNothingWritten(sim, [&] { renumber(*panel, "3", c.step); });
        ASSERT_EQ(dialogs.questions().size() - asked, c.offered.size());
        for (std::size_t i = 0; i < c.offered.size(); ++i)
        {
            const auto& question = dialogs.questions()[asked + i];
            EXPECT_EQ(question.title, "Cue numbers do not fit");
            EXPECT_TRUE(
                question.message.endsWith("\n\nTry again with a step of " + juce::String(c.offered[i]) + "?"))
                << question.message;
            EXPECT_EQ(question.buttons, (std::vector<juce::String>{"Yes", "No"}));
        }
        // The refused tries in between are not reported: with a step of 1 there are four tries,
        // but one result at the end.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].ok);
        // The field follows the retries and ends on the smallest step tried.
        EXPECT_EQ(panel->stepField().getText(), c.offered.back());
        EXPECT_EQ(statusColour(*panel), ui::theme::error);
    }
    // A leftover answer would mean that fewer questions came than were expected.
    EXPECT_EQ(dialogs.unanswered(), 0);
}

TEST_F(RenumberCuesPanelTest, NoToTheSmallerStepReportsTheRefusalOnce)
{
    auto panel = makePanel();
    settings().selectionStart = 1.5;
    settings().selectionEnd = 2.5;
    choose(panel->scopeChooser(), RenumberCuesPanel::timeSelection);
    // Button 1 is No: the refusal of the first try stands, and the step field keeps the 1 that was
    // typed.
    dialogs.answer(1);
    expectNothingWritten(sim, [&] { renumber(*panel, "3", "1"); });
    EXPECT_EQ(dialogs.questions().size(), 1u);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].message, "The new numbers run into the cue after the range at a step of 1");
    EXPECT_EQ(statusText(*panel), "The new numbers run into the cue after the range at a step of 1");
    EXPECT_EQ(panel->stepField().getText(), "1");
}

TEST_F(RenumberCuesPanelTest, ARetryThatFitsRenumbersInOneUndoStep)
{
    auto panel = makePanel();
    // Cues 2 and 3 lie exactly on the two ends and both count. At a step of 1 they would become 3
    // and 4 and run into cue 4; at 0.1 they become 3 and 3.1, which fits below it.
    settings().selectionStart = 2.0;
    settings().selectionEnd = 3.0;
    choose(panel->scopeChooser(), RenumberCuesPanel::timeSelection);
    const auto before = build.storedNumbers(lights);
    dialogs.answer(0);
    renumber(*panel, "3", "1");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok) << results[0].message;
    EXPECT_EQ(panel->stepField().getText(), "0.1");
    EXPECT_EQ(build.storedNumbers(lights), (Numbers{1.0, 3.0, 3.1, 4.0}));
    // A single undo brings back both numbers, so the refused first try left no undo step of its
    // own.
    ASSERT_TRUE(UserEdits(sim).undo());
    EXPECT_EQ(build.storedNumbers(lights), before);
}

TEST_F(RenumberCuesPanelTest, TheChooserFollowsREAPERsTrackSelectionBothWays)
{
    auto panel = makePanel();
    choose(panel->cueListChooser(), 2);
    // Choosing in the panel selects the track in REAPER, and the tick that follows must not move
    // the chooser back.
    EXPECT_EQ(reader.selectedTrackGuids(), std::vector<std::string>{spots->guid()});
    EXPECT_EQ(panel->countLine().getText(), "1 cue(s) on this cue list");
    panel->timerCallback();
    EXPECT_EQ(panel->selectedTrackGuid(), spots->guid());

    struct Case
    {
        const char* what;
        std::vector<sim::SimTrack*> selected;
        std::string expected;
    };
    // The order matters, since each case starts from the choice the one before left. Only a single
    // selected cue list moves the chooser; two tracks, a Flash track or an empty selection leave
    // it on Lights.
    const std::vector<Case> cases{
        {"one cue list", {lights}, lights->guid()},
        {"two tracks", {lights, spots}, lights->guid()},
        {"a track of another type", {strobe}, lights->guid()},
        {"nothing", {}, lights->guid()},
        {"the other cue list", {spots}, spots->guid()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Sets all three tracks each time, so no selection carries over from the previous case.
        for (auto* track : {lights, spots, strobe})
            track->setSelected(std::find(c.selected.begin(), c.selected.end(), track) != c.selected.end());
        panel->timerCallback();
        EXPECT_EQ(panel->selectedTrackGuid(), c.expected);
    }
}

TEST_F(RenumberCuesPanelTest, TheChooserIsRefilledWhenTheCueListsChangeAndKeepsItsChoice)
{
    auto panel = makePanel();
    choose(panel->cueListChooser(), 2);
    // Five ticks in a row for the panel to notice changed tracks, where a changed selection is
    // expected after one.
    const auto tick = [&panel]
    {
        for (int i = 0; i < 5; ++i)
            panel->timerCallback();
    };
    // A rename alone keeps the chooser as it is.
    const auto renamed =
        writer.editTrackMetadata(lights->guid(), "Wash", std::nullopt, std::nullopt, std::nullopt, "");
    ASSERT_TRUE(renamed.ok) << renamed.message;
    tick();
    EXPECT_EQ(panel->cueListChooser().getItemText(0), "Lights");

    const auto created = writer.createTrack(TrackType::CueList, "Beams", 7, std::nullopt, std::nullopt, "");
    ASSERT_TRUE(created.ok) << created.message;
    tick();
    ASSERT_EQ(panel->cueListChooser().getNumItems(), 3);
    // The new name shows only now, because the added track had the whole chooser filled again.
    EXPECT_EQ(panel->cueListChooser().getItemText(0), "Wash");
    // The choice is held by track, not by position or text, so it is still Spots after the refill.
    EXPECT_EQ(panel->selectedTrackGuid(), spots->guid());
}

TEST_F(RenumberCuesPanelTest, TheCountComesBackWhenTheSameTracksComeBack)
{
    auto panel = makePanel();
    UserEdits user(sim);
    // Both cue lists go, which empties the count line. The undo then brings back the very same
    // tracks, so an update skipped because nothing looks new would leave the line empty.
    user.removeTracks({lights, spots});
    for (int i = 0; i < 5; ++i)
        panel->timerCallback();
    EXPECT_EQ(panel->countLine().getText(), "");
    ASSERT_TRUE(user.undo());
    for (int i = 0; i < 5; ++i)
        panel->timerCallback();
    EXPECT_EQ(panel->countLine().getText(), "4 cue(s) on this cue list");
}

TEST_F(RenumberCuesPanelTest, Picture)
{
    auto panel = makePanel();
    panel->setSize(344, 168);
    // The picture is only written, not compared; the checks below are what can fail the test.
    writeGalleryImage(panel->createComponentSnapshot(panel->getLocalBounds()), "renumber-cues");
    const auto below = [&panel](const juce::Component& upper, const juce::Component& lower)
    { return upper.getBottom() <= lower.getY(); };
    EXPECT_TRUE(below(panel->cueListChooser(), panel->scopeChooser()));
    EXPECT_TRUE(below(panel->scopeChooser(), panel->firstNumberField()));
    // Nothing may come closer than 12 pixels to the right or bottom edge.
    EXPECT_LE(panel->stepField().getRight(), panel->getWidth() - 12);
    EXPECT_LE(panel->renumberButton().getBottom(), panel->getHeight() - 12);
}
} // namespace
} // namespace tvrn::testing
