/*
 * Runs batches of JSON operations against a simulated REAPER and checks both the reply and what
 * the batch leaves in the project. Each test hands its operations to apply, or to applyTo for a
 * chosen tab, and compares the results and created lists. labelsOf then reads the undo history,
 * where a batch that ran must leave one step, whether it held many operations, failing ones or
 * none. The undo tests compare project images taken before and after the batch.
 */
#include "BatchFixture.h"

#include "support/ProjectImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn::link
{
namespace
{
constexpr const char* audioGuid = "{0A1B2C3D-0000-4000-8000-00000000000A}";

// Joins label and flags of each undo state into one string, so a single vector comparison checks
// the number of steps, their labels and their flags.
std::vector<std::string> labelsOf(sim::SimReaper& sim, sim::SimProject& project)
{
    std::vector<std::string> labels;
    for (const auto* state : sim.undo().history(project).states())
        labels.push_back(state->label + " " + std::to_string(state->flags));
    return labels;
}

class ProjectApplyTest : public BatchFixture
{
protected:
    // Bound when the fixture is made, to the tab active then. Selecting another tab later does not
    // move it.
    sim::SimProject& project = sim.activeProject();
    // What labelsOf yields for one batch: the label, a space and flags of -1.
    const std::string batchState = std::string(ProjectApply::undoLabel) + " -1";
};

TEST_F(ProjectApplyTest, EveryOperationReportsInOrderAndAFailureDoesNotStopTheBatch)
{
    const Json reply = apply(R"([{"op": "marker.create", "position": 1},
                                 {"op": "cue.explode"},
                                 {"name": "no op"},
                                 {"op": 7},
                                 {"op": "marker.delete", "guid": "{00000000-0000-0000-0000-000000000001}"},
                                 {"op": "region.create", "start": 2, "end": 3}])");

    // A missing op is reported under an empty name and the number 7 as the text "7"; both are then
    // unknown operations. created stays empty because no operation carries a ref.
    EXPECT_EQ(
        reply,
        Json({{"results",
               Json::array({ok(0, "marker.create"), failed(1, "cue.explode", "unknown operation cue.explode"),
                            failed(2, "", "unknown operation "), failed(3, "7", "unknown operation 7"),
                            failed(4, "marker.delete", "the marker is gone"), ok(5, "region.create")})},
              {"created", Json::array()}}));
    // markers() counts regions too: one marker from operation 0 and one region from operation 5.
    EXPECT_EQ(project.markers().count(), 2);
    EXPECT_EQ(labelsOf(sim, project), std::vector<std::string>{batchState});
}

TEST_F(ProjectApplyTest, NoOperationsStillMakeOneEmptyUndoStep)
{
    // Null, an object or a bare string counts as a batch without operations, not as an error. Each
    // of the four runs adds its own undo state.
    for (const char* ops : {"[]", "null", "{}", R"("ops")"})
        EXPECT_EQ(apply(ops), Json::parse(R"({"results": [], "created": []})")) << ops;
    EXPECT_EQ(labelsOf(sim, project), std::vector<std::string>(4, batchState));
}

TEST_F(ProjectApplyTest, OneUndoTakesTheWholeBatchBack)
{
    // Both are part of the before image, so undoing the batch must keep them. They add no undo
    // state of their own: the history checked below holds the batch alone.
    build.marker(1.0, "Kept");
    build.plainTrack("Audio");
    const std::string before = testing::projectImage(project);

    // Later operations rely on earlier ones: marker.edit finds its marker through the ref m, and
    // clip.create names its track by the guid handed to media.create.
    const Json reply =
        apply(std::string(R"([{"op": "marker.create", "ref": "m", "position": 4, "name": "New"},
        {"op": "marker.edit", "guid": "m", "position": 5, "name": "Moved"},
        {"op": "region.create", "start": 8, "end": 12, "name": "Verse"},
        {"op": "tempo.replace", "points": [{"position": 0, "bpm": 96}]},
        {"op": "media.create", "guid": ")") +
              audioGuid + R"(", "name": "Click"},
        {"op": "clip.create", "guid": "{0A1B2C3D-0000-4000-8000-00000000000C}", "track": ")" +
              audioGuid + R"(", "file": "/audio/click.wav", "position": 2}])");
    for (const auto& result : reply["results"])
        EXPECT_EQ(result["ok"], true) << result;
    const std::string after = testing::projectImage(project);
    // Without this, a batch that changed nothing would pass the undo check below.
    ASSERT_NE(after, before);
    EXPECT_EQ(labelsOf(sim, project), std::vector<std::string>{batchState});

    ASSERT_TRUE(sim.undo().undo(project));
    EXPECT_EQ(testing::projectImage(project), before);
    ASSERT_TRUE(sim.undo().redo(project));
    EXPECT_EQ(testing::projectImage(project), after);
}

TEST_F(ProjectApplyTest, ABatchOnABackgroundTabRunsThereAndShowsTheFormerTabAgain)
{
    sim::SimProject& show = project;
    sim::SimProject& other = sim.addProject("/shows/Other.RPP");
    sim.projects().select(&other);
    const std::string before = testing::projectImage(show);

    const Json reply = applyTo(show, std::string(R"([{"op": "marker.create", "position": 3, "name": "Here"},
        {"op": "media.create", "guid": ")") +
                                         audioGuid + R"(", "name": "Click"}])");

    EXPECT_EQ(reply["results"], Json::array({ok(0, "marker.create"), ok(1, "media.create")}));
    // The other tab must be current again at the end and carry no trace of the batch: no marker,
    // no track and no undo state.
    EXPECT_EQ(&sim.activeProject(), &other);
    EXPECT_EQ(show.markers().count(), 1);
    EXPECT_EQ(show.trackCount(), 1);
    EXPECT_EQ(other.markers().count(), 0);
    EXPECT_EQ(other.trackCount(), 0);
    EXPECT_EQ(labelsOf(sim, show), std::vector<std::string>{batchState});
    EXPECT_TRUE(labelsOf(sim, other).empty());

    ASSERT_TRUE(sim.undo().undo(show));
    EXPECT_EQ(testing::projectImage(show), before);
}

TEST_F(ProjectApplyTest, ATabThatCannotBeMadeCurrentIsLeftUntouched)
{
    sim::SimProject& show = project;
    sim::SimProject& other = sim.addProject();
    sim.projects().select(&other);
    // REAPER's selection answers nothing: the tab is judged by what is current afterwards.
    sim.refuse("SelectProjectInstance");
    const Json reply = applyTo(show, R"([{"op": "marker.create", "position": 3}])");

    // The error takes the place of results and created, and neither tab gets the undo state that
    // even an empty batch makes.
    EXPECT_EQ(reply, Json({{"error", "cannot-select-project"}}));
    EXPECT_EQ(show.markers().count(), 0);
    EXPECT_TRUE(labelsOf(sim, show).empty());
    EXPECT_TRUE(labelsOf(sim, other).empty());

    // The current tab needs no selecting.
    EXPECT_EQ(applyTo(other, "[]"), Json::parse(R"({"results": [], "created": []})"));
}

TEST_F(ProjectApplyTest, CreatedListsEachRefOnceInByteOrderWithItsLastGuid)
{
    const Json reply = apply(R"([{"op": "marker.create", "ref": "b", "position": 1},
                                 {"op": "marker.create", "ref": "a", "position": 2},
                                 {"op": "marker.create", "ref": "\u00e9", "position": 3},
                                 {"op": "marker.create", "ref": "B", "position": 4},
                                 {"op": "marker.create", "ref": "a", "position": 5}])");

    // Positions rise with the order of the operations, so index 0 is the first marker made and
    // index 4 the last.
    const auto guid = [&](int index) { return project.markers().at(index)->guid; };
    // B (0x42) sorts before a (0x61) and b (0x62), and é comes last because its UTF-8 form starts
    // with 0xC3. The ref a was used twice; its one entry holds the guid of the later marker, at
    // index 4.
    EXPECT_EQ(reply["created"], Json::array({Json({{"editor", "B"}, {"reaper", guid(3)}}),
                                             Json({{"editor", "a"}, {"reaper", guid(4)}}),
                                             Json({{"editor", "b"}, {"reaper", guid(0)}}),
                                             Json({{"editor", "\u00e9"}, {"reaper", guid(2)}})}));
}
} // namespace
} // namespace tvrn::link
