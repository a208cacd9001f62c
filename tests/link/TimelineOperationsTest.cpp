/*
 * Runs batches of marker, region, tempo and project start operations against a simulated project
 * and checks the result of each operation together with what the project then holds. The batches
 * are JSON text handed to apply or applyOne of the base fixture, without a connection in between.
 * Markers and regions share one list sorted by position, so the tests reach them by index for
 * checking but name them to the operations by GUID or by a ref from the same batch. An operation
 * that fails reports its message and must leave the project as it was.
 */
#include "BatchFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn::link
{
namespace
{
using sim::TempoPoint;

class TimelineOperationsTest : public BatchFixture
{
protected:
    // Bound once, to the tab that is active when the fixture is built; selecting another tab later
    // would not change it.
    sim::SimProject& project = sim.activeProject();

    // Dereferences without a check, so the index must exist. Adding, moving or deleting a marker
    // may give the same index to another one.
    const sim::Marker& marker(int index) { return *project.markers().at(index); }
    // Returns a copy, which stays valid as a name after the list has changed.
    std::string guidOf(int index) { return marker(index).guid; }
    // The native colour for "#12abef". It is asked from the API because the byte order of native
    // colours depends on the platform; 0x1000000 marks it as a custom colour.
    int red() { return api.nativeColorFromComponents(0x12, 0xAB, 0xEF) | 0x1000000; }
};

TEST_F(TimelineOperationsTest, AMarkerMadeUnderARefIsEditedThroughItAndListedAsCreated)
{
    build.marker(1.0, "Earlier");
    // The second operation gives the ref "m1" where a GUID is expected, so the batch has to
    // resolve it to the marker made one step before. "Earlier" at 1.0 keeps index 0, which puts
    // the new marker at 1 and the region at 2.
    const Json reply = apply(R"([
        {"op": "marker.create", "ref": "m1", "position": 4.5, "name": "Drop", "color": "#12abef"},
        {"op": "marker.edit", "guid": "m1", "position": 6.0, "name": "Drop 2"},
        {"op": "region.create", "ref": "r1", "start": 8.0, "name": "Chorus"}])");

    EXPECT_EQ(reply["results"],
              Json::array({ok(0, "marker.create"), ok(1, "marker.edit"), ok(2, "region.create")}));
    ASSERT_EQ(project.markers().count(), 3);
    EXPECT_EQ(marker(1).name, "Drop 2");
    EXPECT_EQ(marker(1).position, 6.0);
    // A marker edit writes the marker's own colour back.
    EXPECT_EQ(marker(1).color, red());
    EXPECT_TRUE(marker(2).isRegion);
    // A region without an end ends where it starts.
    EXPECT_EQ(marker(2).position, 8.0);
    EXPECT_EQ(marker(2).end, 8.0);
    EXPECT_EQ(reply["created"], Json::array({Json({{"editor", "m1"}, {"reaper", guidOf(1)}}),
                                             Json({{"editor", "r1"}, {"reaper", guidOf(2)}})}));
}

TEST_F(TimelineOperationsTest, ColourTextsGiveACustomColourOnlyInTheirOneForm)
{
    // The one form is a # followed by exactly six hex digits in either case. "#-1abef" has the
    // right length, but its sign must not pass as part of a number. A bad colour doesn't fail the
    // operation: the marker is made with 0, the default colour.
    const std::vector<std::pair<std::string, int>> cases{
        {"#12abef", red()}, {"#12ABEF", red()}, {"#12aBeF", red()}, {"12abef", 0},
        {"#12abeg", 0},     {"#12abe", 0},      {"#12abeff", 0},    {"", 0},
        {"#-1abef", 0},
    };
    for (const auto& [colour, native] : cases)
    {
        const Json result = applyOne(R"({"op": "marker.create", "color": ")" + colour + R"("})");
        EXPECT_EQ(result["ok"], true) << colour;
        // No position is sent, so the markers pile up at one place, and the check relies on the
        // newest being last there.
        EXPECT_EQ(marker(project.markers().count() - 1).color, native) << colour;
    }
    // A number is not taken as a colour either, only text is. Position 99 puts this marker at the
    // end of the list.
    applyOne(R"({"op": "marker.create", "position": 99, "color": 1193967})");
    EXPECT_EQ(marker(project.markers().count() - 1).color, 0);
}

TEST_F(TimelineOperationsTest, EditsKeepWhatIsNotSentAndPassTheNameAsSent)
{
    build.marker(2.0, "Hit", 5, red());
    build.region(10.0, 20.0, "Verse", 3, red());
    const std::string markerGuid = guidOf(0);
    const std::string regionGuid = guidOf(1);

    // Only the end and the name are sent, so the start of 10.0, the number 3 and the colour have
    // to come from the region itself.
    EXPECT_EQ(applyOne(R"({"op": "region.edit", "guid": ")" + regionGuid + R"(", "end": 24, "name": "V"})"),
              ok(0, "region.edit"));
    // Without "color" a region keeps its colour.
    EXPECT_EQ(marker(1).color, red());
    EXPECT_EQ(marker(1).position, 10.0);
    EXPECT_EQ(marker(1).end, 24.0);
    EXPECT_EQ(marker(1).number, 3);

    // Leaves only the call of the next edit on record, so that its arguments can be checked.
    sim.calls().clear();
    EXPECT_EQ(applyOne(R"({"op": "marker.edit", "guid": ")" + markerGuid + R"(", "color": "#000001"})"),
              ok(0, "marker.edit"));
    // The colour sent with a marker edit has no effect, unlike the one sent with a region edit
    // further down.
    EXPECT_EQ(marker(0).color, red());
    EXPECT_EQ(marker(0).position, 2.0);
    EXPECT_EQ(marker(0).number, 5);
    // No name is sent as the empty one (which REAPER takes as leaving the name).
    const auto sets = sim.calls().texts("SetProjectMarkerByIndex2");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NE(sets[0].find(", \"\", "), std::string::npos) << sets[0];

    // A colour the batch names is the region's new one.
    EXPECT_EQ(applyOne(R"({"op": "region.edit", "guid": ")" + regionGuid + R"(", "color": "#000001"})"),
              ok(0, "region.edit"));
    EXPECT_EQ(marker(1).color, api.nativeColorFromComponents(0, 0, 1) | 0x1000000);
}

TEST_F(TimelineOperationsTest, MarkersAreFoundByTheirGuidWhereverTheirIndexMoved)
{
    build.marker(5.0, "Late");
    const std::string late = guidOf(0);
    build.region(1.0, 2.0, "Intro");
    build.marker(0.5, "Early");

    // The GUID was read when "Late" stood at index 0. The region at 1.0 and the marker at 0.5 have
    // since pushed it to 2, so an index remembered from before would rename "Early".
    EXPECT_EQ(applyOne(R"({"op": "marker.edit", "guid": ")" + late + R"(", "name": "Later"})"),
              ok(0, "marker.edit"));
    EXPECT_EQ(marker(2).name, "Later");
    // A marker deletion given a region's GUID deletes the region.
    EXPECT_EQ(applyOne(R"({"op": "marker.delete", "guid": ")" + guidOf(1) + R"("})"), ok(0, "marker.delete"));
    // "Early" and "Later" remain; the lookup goes by GUID alone and doesn't ask whether it found a
    // marker or a region.
    ASSERT_EQ(project.markers().count(), 2);
    EXPECT_FALSE(marker(0).isRegion || marker(1).isRegion);
}

TEST_F(TimelineOperationsTest, MarkersThatAreGoneOrThatReaperRefusesFailWithTheirMessages)
{
    build.marker(1.0, "Only");
    const std::string gone = "{00000000-0000-0000-0000-000000000001}";
    struct Case
    {
        const char* op;
        std::string guid;
        const char* message;
    };
    // Region operations give the same wording as marker operations. The empty GUID must count as
    // gone and not match anything.
    const std::vector<Case> cases{
        {"marker.edit", gone, "the marker is gone"},   {"region.edit", gone, "the marker is gone"},
        {"marker.delete", gone, "the marker is gone"}, {"region.delete", gone, "the marker is gone"},
        {"marker.edit", "", "the marker is gone"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(applyOne(std::string(R"({"op": ")") + test.op + R"(", "guid": ")" + test.guid + R"("})"),
                  failed(0, test.op, test.message))
            << test.op << " " << test.guid;

    sim.refuse("SetProjectMarkerByIndex2");
    EXPECT_EQ(applyOne(R"({"op": "marker.edit", "guid": ")" + guidOf(0) + R"(", "name": "X"})"),
              failed(0, "marker.edit", "REAPER refused the change"));
    sim.refuse("AddProjectMarker2");
    // The refused region had a ref, but nothing was made, so it must not appear under created,
    // where the app would take it for a real object.
    const Json reply = apply(R"([{"op": "region.create", "ref": "r", "start": 3, "end": 4}])");
    EXPECT_EQ(reply["results"][0], failed(0, "region.create", "REAPER refused the marker"));
    EXPECT_EQ(reply["created"], Json::array());
    EXPECT_EQ(marker(0).name, "Only");
}

TEST_F(TimelineOperationsTest, AMarkerMadeWithoutARefIsNotNamedByAnEmptyGuid)
{
    // The first marker is made without a ref. Were it remembered under an empty name, the edit
    // with an empty guid and the deletion with none would both hit it.
    const Json reply = apply(R"([{"op": "marker.create", "position": 3},
                                 {"op": "marker.edit", "guid": "", "name": "Renamed"},
                                 {"op": "marker.delete"}])");

    EXPECT_EQ(reply["results"][1], failed(1, "marker.edit", "the marker is gone"));
    EXPECT_EQ(reply["results"][2], failed(2, "marker.delete", "the marker is gone"));
    EXPECT_EQ(reply["created"], Json::array());
    ASSERT_EQ(project.markers().count(), 1);
    EXPECT_EQ(marker(0).name, "");
}

TEST_F(TimelineOperationsTest, TempoReplacementWritesASignatureWhereThePointsAskForOne)
{
    struct Case
    {
        const char* second;
        std::vector<TempoPoint> expected;
    };
    // The first point carries its signature in every case. The second, also in 4/4, leaves it out
    // (0, 0) only when newBar is false; without newBar it is written, and with newBar true the
    // last value becomes 5 instead of 1. A signature of 7/8 differs from the 4/4 before it and is
    // written even with newBar false.
    const std::vector<Case> cases{
        {R"("newBar": false)", {{0.0, 120.0, 4, 4, false, 1}, {8.0, 90.0, 0, 0, false, 0}}},
        {R"("other": 1)", {{0.0, 120.0, 4, 4, false, 1}, {8.0, 90.0, 4, 4, false, 1}}},
        {R"("newBar": true)", {{0.0, 120.0, 4, 4, false, 1}, {8.0, 90.0, 4, 4, false, 5}}},
        // A point in another signature carries it, whatever it says of bars.
        {R"("newBar": false, "numerator": 7, "denominator": 8)",
         {{0.0, 120.0, 4, 4, false, 1}, {8.0, 90.0, 7, 8, false, 1}}},
    };
    for (const auto& test : cases)
    {
        // Starts each case from points at 2.0 and 30.0, which are not in the batch; any that
        // survived would show that the map was added to and not replaced.
        project.tempo().assign({{2.0, 100.0, 3, 4, true, 1}, {30.0, 60.0, 0, 0, false, 0}});
        const std::string ops = std::string(R"({"op": "tempo.replace", "points": [{"position": 0, "bpm": 120},
            {"position": 8, "bpm": 90, )") +
                                test.second + "}]}";
        EXPECT_EQ(applyOne(ops), ok(0, "tempo.replace")) << test.second;
        EXPECT_EQ(project.tempo().all(), test.expected) << test.second;
    }
}

TEST_F(TimelineOperationsTest, TempoPointsTakeTheirDefaultsAndAnEmptyListClearsTheMap)
{
    // An empty point becomes 120 bpm in 4/4 at 0. The text "fast" is not a number and gives 120 as
    // well, 6.9 is cut to 6, and the missing denominator is 4.
    EXPECT_EQ(
        applyOne(
            R"({"op": "tempo.replace", "points": [{}, {"position": 4.5, "bpm": "fast", "numerator": 6.9}]})"),
        ok(0, "tempo.replace"));
    EXPECT_EQ(project.tempo().all(),
              (std::vector<TempoPoint>{{0.0, 120.0, 4, 4, false, 1}, {4.5, 120.0, 6, 4, false, 1}}));

    // An empty list is a valid request for no points at all, unlike a missing one, which fails.
    EXPECT_EQ(applyOne(R"({"op": "tempo.replace", "points": []})"), ok(0, "tempo.replace"));
    EXPECT_EQ(project.tempo().count(), 0);
}

TEST_F(TimelineOperationsTest, TempoReplacementWithoutAListOfPointsChangesNothing)
{
    // Anything that is not a list is refused: no field, null, a single object, and a text that
    // merely looks like a list. The check has to come before the old points are removed, or a
    // malformed batch would wipe the map.
    const std::vector<TempoPoint> map{{0.0, 128.0, 4, 4, false, 1}, {60.0, 64.0, 0, 0, true, 0}};
    for (const char* points :
         {"", R"(, "points": null)", R"(, "points": {"position": 0})", R"(, "points": "[]")"})
    {
        project.tempo().assign(map);
        EXPECT_EQ(applyOne(std::string(R"({"op": "tempo.replace")") + points + "}"),
                  failed(0, "tempo.replace", "the tempo points are missing"))
            << points;
        EXPECT_EQ(project.tempo().all(), map) << points;
    }
}

TEST_F(TimelineOperationsTest, TheProjectStartIsSetAndTheProjectMarkedModified)
{
    EXPECT_EQ(applyOne(R"({"op": "project.start", "offset": 3600})"), ok(0, "project.start"));
    EXPECT_EQ(project.settings().timeOffset, 3600.0);
    EXPECT_TRUE(project.isDirty());

    // A text is not read as a number, so the offset falls back to 0, and this is written over the
    // 3600 from before.
    EXPECT_EQ(applyOne(R"({"op": "project.start", "offset": "1"})"), ok(0, "project.start"));
    EXPECT_EQ(project.settings().timeOffset, 0.0);

    // A size of 4 bytes is too small for a double, so the operation must fail without writing; the
    // offset stays at 0 and doesn't become 10.
    sim.host().timeOffsetSize = 4;
    EXPECT_EQ(applyOne(R"({"op": "project.start", "offset": 10})"),
              failed(0, "project.start", "REAPER's project start time could not be reached"));
    EXPECT_EQ(project.settings().timeOffset, 0.0);
}
} // namespace
} // namespace tvrn::link
