// The Move Markers window's content over the simulated REAPER: each scope, the offset as typed, the
// status line's text and colour, what reaches the writer and the project (one undo step a move), and
// the region choice following REAPER's regions on the timer, ticked by hand.

#include "ui/tools/MoveMarkersContent.h"

#include "support/FormDriver.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using ui::dialogs::MoveMarkersContent;

// Every test starts with the window already open over the same two markers and two regions. A move
// is checked by writing the whole marker list out as one string, so anything moved by mistake
// shows up beside what was meant to move.
class MoveMarkersContentTest : public UndoHookFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};
    std::vector<WriteResult> results;
    // Declared last, so the window goes before the reader, the writer and results that it uses.
    std::unique_ptr<MoveMarkersContent> content;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        // Both markers lie inside Song (5 to 25) and none inside region 2 (30 to 40). Region 2 has
        // no name, so it appears as "Region 2" in the choice and as "#2" in markers().
        build.marker(10.0, "Intro", 1);
        build.marker(20.0, "Verse", 2);
        build.region(5.0, 25.0, "Song", 1);
        build.region(30.0, 40.0, "", 2);
        // The window opens after the project is filled, so its region choice is complete without a
        // tick.
        open();
    }

    void open()
    {
        content = std::make_unique<MoveMarkersContent>(
            reader, writer, [this](const WriteResult& r) { results.push_back(r); });
        content->stopTimer();
        content->setBounds(0, 0, MoveMarkersContent::width, MoveMarkersContent::height);
    }

    // "name@position" for markers, "name@start-end" for regions ("#number" for no name), in REAPER's
    // order.
    std::string markers()
    {
        std::string text;
        for (const auto& marker : sim.activeProject().markers().all())
        {
            const auto name = marker.name.empty() ? "#" + std::to_string(marker.number) : marker.name;
            text += (text.empty() ? "" : " ") + name + "@" + juce::String(marker.position).toStdString();
            if (marker.isRegion)
                text += "-" + juce::String(marker.end).toStdString();
        }
        return text;
    }

    ui::StatusLine& status() { return control<ui::StatusLine>(*content, "status"); }
    juce::ComboBox& regions() { return control<juce::ComboBox>(*content, "region"); }
    juce::Colour statusColour() { return status().findColour(juce::Label::textColourId); }
    void forward() { click(control<juce::TextButton>(*content, "forward")); }
    void back() { click(control<juce::TextButton>(*content, "back")); }
    void scope(int id) { choose(control<juce::ComboBox>(*content, "scope"), id); }

    void moveRegion(int number, double start, double end) { UserEdits(sim).dragRegion(number, start, end); }

    // Checks a refusal made before the writer is asked: nothing written, the text in the error
    // colour, and no result reported. Earlier results are cleared first so that a previous move
    // does not count.
    void expectRefusedInWindow(const std::function<void()>& act, const std::string& text)
    {
        results.clear();
        expectNothingWritten(sim, act);
        EXPECT_EQ(status().getText().toStdString(), text);
        EXPECT_EQ(statusColour(), ui::theme::error);
        EXPECT_TRUE(results.empty()) << "the window's own refusal is no write result";
    }
};

TEST_F(MoveMarkersContentTest, OpensWithAllMarkersTheRegionsAndTheTwoSecondsPreset)
{
    EXPECT_EQ(control<juce::ComboBox>(*content, "scope").getText(), "All Markers");
    ASSERT_EQ(regions().getNumItems(), 2);
    EXPECT_EQ(regions().getItemText(0), "Song");
    EXPECT_EQ(regions().getItemText(1), "Region 2");
    EXPECT_EQ(regions().getSelectedId(), 1);
    EXPECT_EQ(control<juce::TextEditor>(*content, "offset").getText(), "2");
    EXPECT_TRUE(status().getText().isEmpty());
    expectControlsApart(*content);
}

TEST_F(MoveMarkersContentTest, AllMarkersMoveBackAndForthByTheOffsetAndRegionsStay)
{
    expectOneUndoStep(sim, [&] { forward(); });
    // Intro goes from 10 to 12 and Verse from 20 to 22 with the preset offset of 2. Moving back
    // subtracts the same offset and restores both.
    EXPECT_EQ(markers(), "Song@5-25 Intro@12 Verse@22 #2@30-40");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(status().getText(), "Moved 2 marker(s)/region(s)");
    EXPECT_EQ(statusColour(), ui::theme::accent);

    expectOneUndoStep(sim, [&] { back(); });
    EXPECT_EQ(markers(), "Song@5-25 Intro@10 Verse@20 #2@30-40");
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(MoveMarkersContentTest, SelectedMarkersAreThoseInsideTheTimeSelection)
{
    scope(MoveMarkersContent::selectedMarkers);
    // Without a time selection the window refuses by itself. The last part of this test has a
    // selection that holds no marker, which only the writer finds out, and that does give a
    // result.
    expectRefusedInWindow([&] { forward(); }, "There is no time selection in the arrange view.");

    auto& settings = sim.activeProject().settings();
    // From 15 to 35 the selection covers Verse at 20 and also the start of region 2 at 30. The
    // count of 1 shows that the region was not taken for a marker.
    settings.selectionStart = 15.0;
    settings.selectionEnd = 35.0;
    expectOneUndoStep(sim, [&] { forward(); });
    EXPECT_EQ(markers(), "Song@5-25 Intro@10 Verse@22 #2@30-40") << "regions are never moved";
    EXPECT_EQ(status().getText(), "Moved 1 marker(s)/region(s)");

    settings.selectionStart = 50.0;
    settings.selectionEnd = 60.0;
    results.clear();
    expectNothingWritten(sim, [&] { forward(); });
    EXPECT_EQ(status().getText(), "No markers matched the selected scope");
    EXPECT_EQ(statusColour(), ui::theme::error);
    EXPECT_EQ(results.size(), 1u) << "the writer's refusal goes to the main window too";
}

TEST_F(MoveMarkersContentTest, MarkersInRegionMovesTheMarkersOfTheChosenRegionAndNotTheRegion)
{
    scope(MoveMarkersContent::markersInRegion);
    // The choice starts on Song, which holds both markers, so they move from 10 and 20 to 8 and
    // 18.
    expectOneUndoStep(sim, [&] { back(); });
    EXPECT_EQ(markers(), "Song@5-25 Intro@8 Verse@18 #2@30-40");

    // Region 2 holds no marker, so there is a region to work on but nothing to move.
    choose(regions(), 2);
    expectNothingWritten(sim, [&] { forward(); });
    EXPECT_EQ(status().getText(), "No markers matched the selected scope");
}

TEST_F(MoveMarkersContentTest, WithoutRegionsMarkersInRegionAsksForOneFirst)
{
    auto& list = sim.activeProject().markers();
    // The flag true picks regions, as markers with the numbers 1 and 2 exist too. The open window
    // drops them from its choice on the tick.
    list.remove(list.indexOfNumber(true, 2));
    list.remove(list.indexOfNumber(true, 1));
    content->timerCallback();
    EXPECT_EQ(regions().getNumItems(), 0);
    scope(MoveMarkersContent::markersInRegion);
    expectRefusedInWindow([&] { forward(); }, "Create a region first");
}

TEST_F(MoveMarkersContentTest, TypedOffsetsAndWhatEachGives)
{
    // shown is what the field keeps of the typed text. For "abc" that is nothing, because the
    // field does not take letters, and the move then fails like an empty one.
    struct Case
    {
        const char* typed;
        const char* shown;
        const char* status;
        const char* markersAfter; // empty: nothing written
    };
    // A 1 with 400 zeros is beyond the largest double, about 1.8e308, so it cannot be read as a
    // finite number. The string has to outlive the table, which keeps only pointers to its
    // characters.
    const std::string huge = "1" + std::string(400, '0');
    const std::vector<Case> cases{
        {"", "", "Enter a valid number.", ""},
        {"-0", "-0", "Offset must be a non-zero finite number of seconds", ""},
        {"0", "0", "Offset must be a non-zero finite number of seconds", ""},
        {"1,5", "1,5", "Moved 2 marker(s)/region(s)", "Song@5-25 Intro@11.5 Verse@21.5 #2@30-40"},
        {"-3", "-3", "Moved 2 marker(s)/region(s)", "Song@5-25 Intro@7 Verse@17 #2@30-40"},
        {huge.c_str(), huge.c_str(), "Enter a valid number.", ""},
        {"1.2.3", "1.2.3", "Enter a valid number.", ""},
        {"abc", "", "Enter a valid number.", ""},
        {"--", "--", "Enter a valid number.", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        auto& offset = control<juce::TextEditor>(*content, "offset");
        typeInto(offset, c.typed);
        EXPECT_EQ(offset.getText(), c.shown);
        // Taken after typing and before the click, so an unchanged position means that the refused
        // move left no undo step.
        const auto position = undoPosition(sim);
        forward();
        EXPECT_EQ(status().getText(), c.status);
        if (*c.markersAfter == 0)
        {
            EXPECT_EQ(undoPosition(sim), position);
            EXPECT_EQ(statusColour(), ui::theme::error);
            // A refused case wrote nothing, so it must skip the undo below, which would otherwise
            // take back some other step.
            continue;
        }
        EXPECT_EQ(markers(), c.markersAfter);
        EXPECT_EQ(statusColour(), ui::theme::accent);
        // Puts the markers back at 10 and 20 for the next case. Without it, -3 after 1,5 would
        // give 8.5 and 18.5 instead of 7 and 17.
        sim.undo().undo(sim.activeProject());
    }
}

TEST_F(MoveMarkersContentTest, ARegionMovedInReaperIsMovedInTheChoiceTooAndKeepsItsPlace)
{
    scope(MoveMarkersContent::markersInRegion);
    choose(regions(), 2);
    // From 30 to 40 the region held no marker; from 15 to 22 it holds Verse at 20 but not Intro at
    // 10. Working on the old bounds would move nothing.
    moveRegion(2, 15.0, 22.0);
    content->timerCallback();
    EXPECT_EQ(regions().getSelectedId(), 2) << "the same number of regions keeps the choice";
    EXPECT_EQ(regions().getText(), "Region 2");

    expectOneUndoStep(sim, [&] { forward(); });
    EXPECT_EQ(markers(), "Song@5-25 Intro@10 #2@15-22 Verse@22") << "only the marker in its new bounds";
}

TEST_F(MoveMarkersContentTest, ARegionAddedInReaperResetsTheChoiceToTheFirstRegionOnTheNextTick)
{
    choose(regions(), 2);
    // The new region starts at 1, before Song, so it becomes the first entry although its number
    // is 3. Entry 2 would now mean Song instead of region 2, and the choice goes back to entry 1.
    build.region(1.0, 2.0, "Pre-show", 3);
    EXPECT_EQ(regions().getNumItems(), 2) << "not before the tick";
    content->timerCallback();
    ASSERT_EQ(regions().getNumItems(), 3);
    EXPECT_EQ(regions().getItemText(0), "Pre-show");
    EXPECT_EQ(regions().getSelectedId(), 1);
}
} // namespace
} // namespace tvrn::testing
