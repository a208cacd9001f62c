// The Timecode window's content over the simulated REAPER, without a display: the list, "+" with its
// numbers, the fields each timecode shows, and the commits of Return, focus loss and a rate choice,
// with a rate of the console's kept as it is. ("-" opens the Delete Timecodes dialog: the display
// tests drive it.)

#include "ui/tools/TimecodeContent.h"

#include "support/FormDriver.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tvrn::testing
{
namespace
{
using ui::dialogs::TimecodeContent;

// The set-up leaves the project without timecodes and the window unopened: a test first builds the
// timecodes it needs, then calls open, because the content shows what it found at its last reload.
// From there a test picks a row by its text, types into the fields found by name, and commits with
// Return, by leaving the field or by choosing a rate. The callback's results tell what was
// reported, while stored reads the project afresh to tell what was really written.
class TimecodeContentTest : public UndoHookFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};
    std::vector<WriteResult> results;
    std::unique_ptr<TimecodeContent> content;

    void open()
    {
        content = std::make_unique<TimecodeContent>(reader, writer,
                                                    [this](const WriteResult& r) { results.push_back(r); });
        content->setBounds(0, 0, TimecodeContent::width, TimecodeContent::height);
    }

    // Either value may be nullopt, which builds a timecode without a number or without a rate. The
    // guid returned is the handle that still finds it after a rename.
    std::string timecode(const std::string& name, std::optional<double> number, std::optional<double> fps)
    {
        Timecode record;
        record.name = name;
        record.number = number;
        record.fps = fps;
        return build.timecode(record);
    }

    // Looks up by guid, as the tests change names and numbers. The nullopt for an unknown guid
    // lets a caller assert before reading a field.
    std::optional<Timecode> stored(const std::string& guid)
    {
        for (const auto& entry : reader.readCurrentProject().timecodes)
            if (entry.guid == guid)
                return entry;
        return std::nullopt;
    }

    juce::TextEditor& field(const char* id) { return control<juce::TextEditor>(*content, id); }
    juce::ComboBox& framerate() { return control<juce::ComboBox>(*content, "framerate"); }
    // The rows come in the project's stored order: a row is picked by what it shows.
    void select(const juce::String& row)
    {
        // A text that is not listed would give index -1. The assertion ends only this helper, so
        // the test itself runs on after the failure.
        ASSERT_TRUE(content->rowTexts().contains(row)) << row;
        content->timecodeList().selectRow(content->rowTexts().indexOf(row));
    }
    void plus() { click(control<juce::TextButton>(*content, "add")); }
};

TEST_F(TimecodeContentTest, InAProjectWithoutTimecodesPlusCreatesTimecode901At25FpsAndSelectsIt)
{
    open();
    EXPECT_TRUE(content->rowTexts().isEmpty());
    EXPECT_TRUE(content->selectedGuid().empty());
    // With nothing selected the chooser shows 24fps, yet the timecode created below gets 25.
    EXPECT_EQ(framerate().getText(), "24fps");
    expectControlsApart(*content);

    expectOneUndoStep(sim, [&] { plus(); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok) << results[0].message;
    EXPECT_EQ(content->rowTexts(), juce::StringArray({"901 - Timecode"}));
    // In an empty project the new timecode becomes the selected one, so its guid can be taken from
    // the content.
    const auto created = stored(content->selectedGuid());
    ASSERT_TRUE(created);
    EXPECT_EQ(created->number, 901.0);
    EXPECT_EQ(created->fps, 25.0);
    EXPECT_EQ(field("name").getText(), "Timecode");
    EXPECT_EQ(field("number").getText(), "901");
    EXPECT_EQ(framerate().getText(), "25fps");
}

TEST(TimecodeContentNumbersTest, PlusNumbersAfterTheHighestTimecodeAndNeverBelow901)
{
    struct Case
    {
        std::vector<std::optional<double>> numbers;
        double created;
    };
    // The next number is the highest plus one, but at least 901: after 901 and 1200 comes 1201,
    // while 3 and 899 would give 900 and so get 901. A timecode without a number is left out of
    // the count.
    for (const auto& c : {Case{{901.0, 1200.0}, 1201.0}, Case{{3.0, 899.0, std::nullopt}, 901.0}})
    {
        SCOPED_TRACE(c.created);
        // Each case needs a project of its own, so everything is built inside the loop instead of
        // by the fixture.
        sim::SimReaper sim;
        ReaperApi api{sim.pluginInfo()};
        ProjectBuilder build{sim};
        ProjectReader reader{api};
        ProjectWriter writer{api};
        for (const auto& number : c.numbers)
        {
            Timecode record;
            record.name = "Existing";
            record.number = number;
            build.timecode(record);
        }
        std::vector<WriteResult> results;
        TimecodeContent content(reader, writer, [&](const WriteResult& r) { results.push_back(r); });
        const auto keptSelected = content.selectedGuid();
        click(control<juce::TextButton>(content, "add"));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].ok) << results[0].message;
        // Unlike in an empty project, the selection does not jump to the new timecode.
        EXPECT_EQ(content.selectedGuid(), keptSelected) << "the selected timecode stays selected";
        const auto timecodes = reader.readCurrentProject().timecodes;
        ASSERT_EQ(timecodes.size(), c.numbers.size() + 1);
        // The existing ones are all named "Existing", so the default name finds the new one.
        const auto created = std::find_if(timecodes.begin(), timecodes.end(),
                                          [](const Timecode& t) { return t.name == "Timecode"; });
        ASSERT_NE(created, timecodes.end());
        EXPECT_EQ(created->number, c.created);
    }
}

TEST_F(TimecodeContentTest, TheFieldsShowTheSelectedTimecodeAndItsRate)
{
    timecode("Act 1", 1, 30.0);
    timecode("", std::nullopt, std::nullopt);
    timecode("Console", 7, 29.97);
    timecode("Film", 8, 24.5);
    open();
    auto rows = content->rowTexts();
    // Stored order is not the order of creation, so the rows are sorted before the comparison.
    rows.sort(false);
    // The first row has neither number nor name: a dash stands for the number, then comes the
    // separator, then nothing.
    EXPECT_EQ(rows.joinIntoString("|"), "- - |1 - Act 1|7 - Console|8 - Film");
    struct Case
    {
        const char* row;
        const char* name;
        const char* number;
        const char* rate;
        int rateId;
    };
    // No stored rate shows as 25fps and 24.5 shows as 24fps, both as listed items. 29.97 is shown
    // as text only, which is why its id is 0.
    for (const auto& c :
         {Case{"1 - Act 1", "Act 1", "1", "30fps", 3}, Case{"- - ", "", "", "25fps", 2},
          Case{"7 - Console", "Console", "7", "29.97fps", 0}, Case{"8 - Film", "Film", "8", "24fps", 1}})
    {
        SCOPED_TRACE(c.row);
        select(c.row);
        EXPECT_EQ(field("name").getText(), c.name);
        EXPECT_EQ(field("number").getText(), c.number);
        EXPECT_EQ(framerate().getText(), c.rate);
        EXPECT_EQ(framerate().getSelectedId(), c.rateId);
    }
    EXPECT_EQ(framerate().getNumItems(), 5) << "a console's rate is shown, never offered";
    EXPECT_TRUE(results.empty()) << "selecting writes nothing";
}

TEST_F(TimecodeContentTest, ReturnAndFocusLossCommitTheNameAndNumberAndKeepTheStoredRate)
{
    const auto console = timecode("Console", 7, 29.97);
    const auto plain = timecode("Plain", 8, std::nullopt);
    open();
    select("7 - Console");

    // The blanks at both ends are typed on purpose: they must be stored, not trimmed.
    typeInto(field("name"), " Act 2 ");
    expectOneUndoStep(sim, [&] { pressReturn(field("name")); });
    auto written = stored(console);
    EXPECT_EQ(written->name, " Act 2 ") << "the name as typed";
    EXPECT_EQ(written->fps, 29.97) << "a renamed 29.97 timecode stays at 29.97";
    EXPECT_TRUE(content->rowTexts().contains("7 - Console")) << "the rows show the last reload";

    typeInto(field("number"), "70");
    // Leaving the field commits as Return does, again as one undo step.
    expectOneUndoStep(sim, [&] { leave(field("number")); });
    EXPECT_EQ(stored(console)->number, 70.0);
    EXPECT_EQ(stored(console)->fps, 29.97);

    // The old row text still works here, as the earlier commits did not reload the list.
    select("8 - Plain");
    typeInto(field("name"), "Plain renamed");
    leave(field("name"));
    EXPECT_EQ(stored(plain)->name, "Plain renamed");
    // The chooser shows 25fps for such a timecode; committing the name must not turn that display
    // into a stored rate.
    EXPECT_EQ(stored(plain)->fps, std::nullopt) << "a timecode without a rate keeps none";
    // Two commits on the first timecode and one on the second; changing the row added none.
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(TimecodeContentTest, ChoosingARateCommitsItWithTheFieldsAsTheyStand)
{
    const auto console = timecode("Console", 7, 29.97);
    open();
    // No row is picked here: the window opens with the only timecode selected.
    typeInto(field("name"), "Typed");
    // The typed name is written by the rate's commit (leaving the field would have written it too).
    expectOneUndoStep(sim, [&] { choose(framerate(), 4); });
    ASSERT_TRUE(stored(console));
    EXPECT_EQ(stored(console)->fps, 50.0);
    EXPECT_EQ(stored(console)->name, "Typed");
    EXPECT_EQ(framerate().getNumItems(), 5);
}

TEST_F(TimecodeContentTest, TypedNumbersAndWhatEachCommitGives)
{
    timecode("Act", 5, 25.0);
    // Holds number 6, so that typing 6 for the other timecode meets a number in use.
    timecode("Other", 6, 25.0);
    open();
    select("5 - Act");
    struct Case
    {
        const char* typed;
        const char* shown;
        const char* reported;
        bool written;
    };
    // What is checked is the text after filtering: "-0" is refused as 0, below the range, and
    // "1,5" is written as 15. 65536 is the first number past the upper end. The refused cases
    // leave the number of the last write in place.
    const std::vector<Case> cases{
        {"", "", "Enter a valid number.", false},
        {"-0", "0", "Timecode number must be between 1 and 65535", false},
        {"1,5", "15", "Timecode updated", true},
        {"12a", "12", "Timecode updated", true},
        {"6", "6", "Timecode number is already in use", false},
        {"65536", "65536", "Timecode number must be between 1 and 65535", false},
        {"99999999999999999999", "99999999999999999999", "Timecode number must be between 1 and 65535",
         false},
        {"abc", "", "Enter a valid number.", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        results.clear();
        typeInto(field("number"), c.typed);
        EXPECT_EQ(field("number").getText(), c.shown) << "digits only";
        const auto position = undoPosition(sim);
        pressReturn(field("number"));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].message, c.reported);
        EXPECT_EQ(results[0].ok, c.written);
        // A refusal leaves the undo position alone; a write moves it by exactly one.
        EXPECT_EQ(undoPosition(sim), position + (c.written ? 1 : 0));
    }
}

TEST_F(TimecodeContentTest, WithNothingSelectedCommitsAndMinusDoNothing)
{
    open();
    // There are no timecodes, hence no selection: a valid number and a chosen rate have nothing to
    // go to, and not even an error is reported.
    typeInto(field("number"), "5");
    pressReturn(field("number"));
    choose(framerate(), 3);
    expectNothingWritten(sim, [&] { click(control<juce::TextButton>(*content, "remove")); });
    EXPECT_TRUE(results.empty());
}
} // namespace
} // namespace tvrn::testing
