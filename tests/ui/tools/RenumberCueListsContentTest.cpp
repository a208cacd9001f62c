// The Renumber CueLists window's content over the simulated REAPER, driven as a user would: typed
// fields, clicked buttons, rows selected in the list or in REAPER, and the timer ticked by hand.
// What reaches the project, what goes to the result callback, and that each write is one undo step.

#include "ui/tools/RenumberCueListsContent.h"

#include "support/FormDriver.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tvrn::testing
{
namespace
{
using ui::dialogs::RenumberCueListsContent;

// Every test starts from the same project: two timecodes, the cue lists Front and Back inside the
// first, a Flash track, a cue list without a name and a plain audio track. The content is opened
// on it last, then driven through child controls found by their names. Outcomes are read in three
// places: the project as the reader returns it, the simulated tracks and their call log, and the
// results the callback collected. Since the timer is stopped on opening, rows and REAPER's
// selection meet only where a test clicks a row or calls timerCallback itself.
class RenumberCueListsContentTest : public UndoHookFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};
    std::vector<WriteResult> results;
    std::string act;
    sim::SimTrack* front = nullptr;
    sim::SimTrack* back = nullptr;
    sim::SimTrack* flash = nullptr;
    sim::SimTrack* unnamed = nullptr;
    sim::SimTrack* audio = nullptr;
    // Declared last and so destroyed first, while the reader, the writer and the results that its
    // callback appends to still exist.
    std::unique_ptr<RenumberCueListsContent> content;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        // The guid is kept because it serves twice: to put Front and Back inside Act 1, and later
        // to check that Front has not moved.
        act = build.timecode("Act 1", 1);
        build.timecode("Act 2", 2);
        front = build.cueListIn(act, "Front", 1);
        back = build.cueListIn(act, "Back", 2);
        // Built without a number, so a num of nullopt later proves that an action passed this
        // track by.
        flash = build.cueList(TrackType::Flash, "Flash");
        unnamed = build.cueList(TrackType::CueList, "");
        audio = build.plainTrack("Audio");
        open();
    }

    void open()
    {
        content = std::make_unique<RenumberCueListsContent>(
            reader, writer, [this](const WriteResult& result) { results.push_back(result); });
        // A tick that ran while a test dispatches messages would sync the selection between two
        // steps; from here on a tick happens only by a direct call.
        content->stopTimer();
        content->setBounds(0, 0, RenumberCueListsContent::width, RenumberCueListsContent::height);
    }

    // The set lists its rows in ascending order whatever the order of the clicks: clicking 3 and
    // then 1 reads back as 1, 3.
    std::vector<int> selectedRows()
    {
        std::vector<int> selected;
        const auto set = content->rowList().getSelectedRows();
        for (int i = 0; i < set.size(); ++i)
            selected.push_back(set[i]);
        return selected;
    }

    // The pointer to member lets one helper read num, page or exec. Values are keyed by track
    // name, so two tracks of one name would overwrite each other; the unnamed cue list is found
    // under the empty string.
    std::map<std::string, std::optional<double>> stored(std::optional<double> SequenceTrack::*field)
    {
        std::map<std::string, std::optional<double>> values;
        for (const auto& track : reader.readCurrentProject().tracks)
            values[track.name] = track.*field;
        return values;
    }

    std::string tcOf(sim::SimTrack* track)
    {
        for (const auto& entry : reader.readCurrentProject().tracks)
            if (entry.guid == track->guid())
                return entry.tc;
        // Differs from the empty string, which is what a track outside every timecode gives, so a
        // track that was not found can't pass for one.
        return "?";
    }

    void selectInReaper(std::initializer_list<sim::SimTrack*> tracks)
    {
        auto& project = sim.activeProject();
        // Clearing all tracks first makes the selection exactly the given one, and an empty list
        // clears it. These direct changes don't enter the call log, which lets a test count only
        // what the content sends.
        for (int i = 0; i < project.trackCount(); ++i)
            project.track(i)->setSelected(false);
        for (auto* track : tracks)
            track->setSelected(true);
    }

    // A row click as the list box makes it: the row alone, or added to the rows selected.
    void clickRow(int row, bool adding = false) { content->rowList().selectRow(row, false, !adding); }
};

TEST_F(RenumberCueListsContentTest, ListsEverySequenceTrackWhateverItsTypeAndOffersTheTimecodes)
{
    // The audio track gets no row, while the nameless cue list shows a placeholder.
    EXPECT_EQ(content->rowTexts(), juce::StringArray({"Front", "Back", "Flash", "(unnamed)"}));
    // The same project collected with true leaves Flash out, which shows that the window's list is
    // the wider one.
    EXPECT_EQ(ui::dialogs::collectTracks(reader.readCurrentProject(), true).names,
              juce::StringArray({"Front", "Back", "(unnamed)"}));

    auto& timecode = control<juce::ComboBox>(*content, "timecode");
    ASSERT_EQ(timecode.getNumItems(), 3);
    EXPECT_EQ(timecode.getItemText(0), "No Timecode");
    EXPECT_EQ(timecode.getItemText(1), "1 - Act 1");
    EXPECT_EQ(timecode.getItemText(2), "2 - Act 2");
    // Ids are the item's index plus one: 1 is No Timecode and 3 is Act 2, the ids the later tests
    // choose.
    EXPECT_EQ(timecode.getSelectedId(), 1);
    expectControlsApart(*content);
}

TEST_F(RenumberCueListsContentTest, WithoutSelectedRowsEachNumberActionNumbersEveryListedTrackInRowOrder)
{
    struct Case
    {
        const char* field;
        const char* typed;
        std::optional<double> SequenceTrack::*stored;
        std::vector<double> expected; // Front, Back, Flash, unnamed
    };
    // Number and executor count up by one per row, so 11 typed gives 11, 12, 13, 14, while a page
    // is shared by all the rows. The button's name is the field's name with "Button" added.
    for (const auto& c : {Case{"number", "11", &SequenceTrack::num, {11, 12, 13, 14}},
                          Case{"page", "3", &SequenceTrack::page, {3, 3, 3, 3}},
                          Case{"executor", "201", &SequenceTrack::exec, {201, 202, 203, 204}}})
    {
        SCOPED_TRACE(c.field);
        results.clear();
        typeInto(control<juce::TextEditor>(*content, c.field), c.typed);
        // Only the click is inside the measured step; the typing before it must not count.
        expectOneUndoStep(sim, [&]
                          { click(control<juce::TextButton>(*content, juce::String(c.field) + "Button")); });
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].ok) << results[0].message;
        const auto values = stored(c.stored);
        EXPECT_EQ(values.at("Front"), c.expected[0]);
        EXPECT_EQ(values.at("Back"), c.expected[1]);
        EXPECT_EQ(values.at("Flash"), c.expected[2]);
        EXPECT_EQ(values.at(""), c.expected[3]);
        EXPECT_EQ(control<juce::TextEditor>(*content, c.field).getText(), c.typed)
            << "the field keeps its text";
    }
}

TEST_F(RenumberCueListsContentTest, SelectedRowsAreTheTargetsInRowOrder)
{
    // Clicked in the order 3, 1 on purpose: row order gives Back (row 1) 7 and the unnamed track
    // (row 3) 8, where click order would give the reverse.
    clickRow(3);
    clickRow(1, true);
    typeInto(control<juce::TextEditor>(*content, "number"), "7");
    expectOneUndoStep(sim, [&] { click(control<juce::TextButton>(*content, "numberButton")); });
    const auto numbers = stored(&SequenceTrack::num);
    EXPECT_EQ(numbers.at("Back"), 7.0);
    EXPECT_EQ(numbers.at(""), 8.0);
    EXPECT_EQ(numbers.at("Front"), 1.0);
    EXPECT_EQ(numbers.at("Flash"), std::nullopt);

    auto& timecode = control<juce::ComboBox>(*content, "timecode");
    choose(timecode, 3);
    // No row is clicked again: the targets are still the two rows selected before the first
    // action, so the selection has to survive that action's reload.
    expectOneUndoStep(sim, [&] { click(control<juce::TextButton>(*content, "timecodeButton")); });
    EXPECT_EQ(tcOf(back), reader.readCurrentProject().timecodes[1].guid);
    EXPECT_EQ(tcOf(front), act);
    EXPECT_EQ(timecode.getSelectedId(), 1) << "a reload chooses No Timecode again";
    // Back now plays in Act 2, whose folder comes after Act 1's: the rows follow the project's order,
    // and the same tracks stay highlighted.
    EXPECT_NE(content->rowTexts().indexOf("Back"), 1);
    std::vector<int> highlighted;
    for (const auto* name : {"Back", "(unnamed)"})
        highlighted.push_back(content->rowTexts().indexOf(name));
    // The rows come back ascending, so the looked-up positions have to be sorted before they are
    // compared.
    std::sort(highlighted.begin(), highlighted.end());
    EXPECT_EQ(selectedRows(), highlighted);

    // A click without adding drops the unnamed track from the selection, which leaves Back as the
    // only target.
    clickRow(content->rowTexts().indexOf("Back"));
    choose(timecode, 1);
    expectOneUndoStep(sim, [&] { click(control<juce::TextButton>(*content, "timecodeButton")); });
    EXPECT_EQ(tcOf(back), "") << "No Timecode takes the track out of every timecode";
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(RenumberCueListsContentTest, TypedValuesThatAreNoWholeNumberReportAndWriteNothing)
{
    struct Case
    {
        const char* typed;
        const char* shown;
        const char* reported; // empty: the writer's own answer, ok
    };
    // The field keeps digits alone, so "1,5" turns into 15, not one and a half, and "-0" into 0.
    // Only a text without a digit leaves the field empty and is refused.
    const std::vector<Case> cases{
        {"", "", "Enter a valid number."},
        {"-0", "0", ""},
        {"1,5", "15", ""},
        {"12a", "12", ""},
        {"99999999999999999999", "99999999999999999999", ""},
        {"abc", "", "Enter a valid number."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        results.clear();
        auto& field = control<juce::TextEditor>(*content, "page");
        typeInto(field, c.typed);
        EXPECT_EQ(field.getText(), c.shown) << "digits only";
        const auto position = undoPosition(sim);
        click(control<juce::TextButton>(*content, "pageButton"));
        ASSERT_EQ(results.size(), 1u);
        // Tests the first character: an empty text means the write is expected to succeed.
        if (*c.reported != 0)
        {
            EXPECT_FALSE(results[0].ok);
            EXPECT_EQ(results[0].message, c.reported);
            EXPECT_EQ(undoPosition(sim), position);
        }
        else
        {
            EXPECT_EQ(undoPosition(sim), position + 1) << results[0].message;
            // Parsed from the shown text, so the twenty nines are compared as the double they
            // round to.
            EXPECT_EQ(stored(&SequenceTrack::page).at("Front"), juce::String(c.shown).getDoubleValue());
        }
    }
}

TEST_F(RenumberCueListsContentTest, AListClickIsOneSelectionChangeInReaperAndTheTickSendsNothingBack)
{
    // Drops the calls made while the project was built and opened, so the counts below belong to
    // the two clicks.
    sim.calls().clear();
    clickRow(0);
    clickRow(2, true);
    EXPECT_EQ(sim.calls().count("UpdateArrange"), 2) << "one selection pass per click";
    EXPECT_TRUE(front->isSelected());
    EXPECT_TRUE(flash->isSelected());
    EXPECT_FALSE(back->isSelected());
    EXPECT_FALSE(audio->isSelected());

    sim.calls().clear();
    content->timerCallback();
    EXPECT_EQ(sim.calls().count("SetTrackSelected"), 0) << "no echo";
    EXPECT_EQ(sim.calls().count("UpdateArrange"), 0);
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 2}));
}

TEST_F(RenumberCueListsContentTest, TheRowsFollowReapersSelectionOnTheTickWithoutSelectingBack)
{
    selectInReaper({back, unnamed, audio});
    sim.calls().clear();
    content->timerCallback();
    // Audio is selected in REAPER too but has no row, so only Back and the unnamed cue list light
    // up.
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(sim.calls().count("SetTrackSelected"), 0);
    EXPECT_TRUE(audio->isSelected()) << "REAPER's selection is left as it is";

    selectInReaper({});
    content->timerCallback();
    EXPECT_TRUE(selectedRows().empty());
    // The log was last cleared before the first tick, so this covers both ticks.
    EXPECT_TRUE(sim.calls().to("SetTrackSelected").empty());
}

TEST_F(RenumberCueListsContentTest, TracksAddedInReaperShowAfterTheNextAction)
{
    build.cueList(TrackType::GoPlus, "Added");
    // The tick syncs the selection but does not read new tracks; the row appears with the reload
    // that follows the executor action.
    content->timerCallback();
    EXPECT_EQ(content->rowTexts(), juce::StringArray({"Front", "Back", "Flash", "(unnamed)"}));
    typeInto(control<juce::TextEditor>(*content, "executor"), "5");
    click(control<juce::TextButton>(*content, "executorButton"));
    EXPECT_EQ(content->rowTexts().joinIntoString("|"), "Front|Back|Flash|(unnamed)|Added");
}

TEST(RenumberCueListsEmptyProjectTest, EveryActionPassesNoTargetsAndReportsTheRefusal)
{
    // Built by hand, as the fixture's set-up would add tracks.
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectReader reader{api};
    ProjectWriter writer{api};
    std::vector<WriteResult> results;
    RenumberCueListsContent content(reader, writer, [&](const WriteResult& r) { results.push_back(r); });
    content.stopTimer();
    EXPECT_EQ(content.rowTexts().size(), 0);
    for (const char* field : {"number", "page", "executor"})
    {
        // A valid number gets past the number check, so the refusal reported is the one for
        // missing targets.
        typeInto(control<juce::TextEditor>(content, field), "1");
        click(control<juce::TextButton>(content, juce::String(field) + "Button"));
    }
    click(control<juce::TextButton>(content, "timecodeButton"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results)
    {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "No sequences selected");
    }
}
} // namespace
} // namespace tvrn::testing
