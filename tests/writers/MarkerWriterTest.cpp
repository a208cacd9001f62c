/*
 * Runs conversions between markers and cues, and marker moves, against a simulated REAPER. A test
 * lays out tracks, cues, markers and regions through the builder, calls the writer and then reads
 * the same simulated project back, along with the result message and the undo label. The fixture
 * turns markers and cues into short texts, so one comparison covers order, numbers, positions and
 * lengths at once. Refusals are set on the simulator before the write they are meant for.
 */
#include "writers/MarkerWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <limits>
#include <sstream>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;

class MarkerWriterTest : public SimFixture
{
protected:
    // The markers and regions as "M3@2" (marker 3 at 2 s) and "R1@4-6", in REAPER's order.
    std::string markers()
    {
        std::string text;
        for (const auto& m : build.project().markers().all())
        {
            auto entry = (m.isRegion ? "R" : "M") + std::to_string(m.number) + "@" + number(m.position);
            if (m.isRegion)
                entry += "-" + number(m.end);
            text += (text.empty() ? "" : " ") + entry;
        }
        return text;
    }

    // A stream drops trailing zeros, so 2.0 gives "2" and 1.001 gives "1.001", where
    // std::to_string would give "2.000000".
    static std::string number(double value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // The track's cues in item order as "number name position+length".
    std::vector<std::string> cues(sim::SimTrack* track)
    {
        std::vector<std::string> out;
        for (int i = 0; i < track->itemCount(); ++i)
        {
            const auto cue = build.storedCue(track->item(i));
            // The position comes from the stored record but the length from the item, so the text
            // shows both what was recorded and what REAPER holds. A cue without a number shows
            // "-".
            out.push_back((cue.cueNumber ? number(*cue.cueNumber) : "-") + " " + cue.name + " " +
                          number(cue.position) + "+" + number(track->item(i)->length()));
        }
        return out;
    }

    // The base fixture is constructed before this member, so api is ready when the writer takes
    // it.
    MarkerWriter writer{api};
};
} // namespace

TEST_F(MarkerWriterTest, MarkersBecomeChainedCuesWithTheirNumbersNamesAndColours)
{
    auto* track = build.cueList();
    const int blue = api.nativeColorFromComponents(0, 0, 255) | 0x1000000;
    build.marker(1, "One", 1, blue);
    build.marker(2, "Two", 2);
    build.marker(4, "Three", 3);
    build.region(0, 10, "Whole song");

    const auto result = writer.convertMarkersToCues(track->guid(), std::nullopt, std::nullopt, false);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Converted 3 marker(s) to cues");
    // A cue lasts until the next one: from 1 to 2 s is 1, from 2 to 4 s is 2. The last has nothing
    // after it and gets 5 s. The region adds no cue.
    EXPECT_EQ(cues(track), (std::vector<std::string>{"1 One 1+1", "2 Two 2+2", "3 Three 4+5"}));
    EXPECT_EQ(*track->item(0)->value("I_CUSTOMCOLOR"), blue);
    EXPECT_EQ(*track->item(0)->string("P_NOTES"), "One\n[Cue: 1]\n ");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Convert markers to cues 13");
}

TEST_F(MarkerWriterTest, TheRangeCountsOnlyWithBothEnds)
{
    auto* track = build.cueList();
    build.marker(1, "One", 1);
    build.marker(5, "Five", 5);
    build.marker(9, "Nine", 9);
    // With a start but no end the range is ignored, so the markers at 1, 5 and 9 s all convert,
    // even the one before 4 s.
    EXPECT_EQ(writer.convertMarkersToCues(track->guid(), 4.0, std::nullopt, false).message,
              "Converted 3 marker(s) to cues");

    // A list without cues, so those just made from the same markers cannot affect the count.
    auto* other = build.cueList(TrackType::CueList, "Other");
    // Both ends belong to the range: the markers at exactly 1 and 5 s are counted, the one at 9 s
    // is not.
    EXPECT_EQ(writer.convertMarkersToCues(other->guid(), 1.0, 5.0, false).message,
              "Converted 2 marker(s) to cues");
    EXPECT_EQ(writer.convertMarkersToCues(other->guid(), 6.0, 8.0, false).message,
              "No markers found to convert");
}

TEST_F(MarkerWriterTest, OnACommandTrackMarkersBecomeCommandsNumberedZero)
{
    auto* track = build.cueList(TrackType::Command, "Commands");
    build.marker(1, "", 4);
    build.marker(2, "Named", 5);
    ASSERT_TRUE(writer.convertMarkersToCues(track->guid(), std::nullopt, std::nullopt, false).ok);
    const auto first = build.storedCue(track->item(0));
    // The marker's own number, 4, is dropped on a Command track.
    EXPECT_EQ(first.cueNumber, Opt(0));
    ASSERT_TRUE(first.command);
    EXPECT_EQ(first.command->token, std::optional<std::string>("Goto"));
    // An empty marker name is filled in from the command, while the second marker keeps the name
    // it has.
    EXPECT_EQ(first.name, "Goto Cue 1");
    EXPECT_EQ(build.storedCue(track->item(1)).name, "Named");
    // The next marker is 1 s later, so chaining would have given a length of 1.
    EXPECT_DOUBLE_EQ(track->item(0)->length(), 5.0) << "no chaining off cue lists";
}

TEST_F(MarkerWriterTest, AMarkerWhoseNumberDoesNotFitIsLeftOut)
{
    auto* track = build.cueList();
    build.cue(track, 0, 1.0, "One", {}, 0.5);
    // Cue numbers 1 and 1.001 leave no room for marker 5, which lies between them in time. Marker
    // 6 comes after both and fits.
    build.cue(track, 2, 1.001, "Close", {}, 0.5);
    build.marker(1, "Between", 5);
    build.marker(3, "After", 6);
    const auto result = writer.convertMarkersToCues(track->guid(), std::nullopt, std::nullopt, false);
    EXPECT_EQ(result.message, "Converted 1 marker(s) to cues");
    // Cue 1.001 starts at 2 s and grows from 0.5 to 1 s to reach the new cue at 3 s. Cue 1 has no
    // new cue right after it and keeps its 0.5 s.
    EXPECT_EQ(cues(track), (std::vector<std::string>{"1 One 0+0.5", "1.001 Close 2+1", "6 After 3+5"}))
        << "the cue before a new one lasts up to it";

    auto* full = build.cueList(TrackType::CueList, "Full");
    build.cue(full, 0, 1.0);
    build.cue(full, 2, 1.001);
    // Marker 6 would still fit after the last cue, so the markers are cleared to leave just the
    // one that cannot.
    build.project().markers().assign({});
    build.marker(1, "Between", 5);
    const auto before = projectImage(build.project());
    const auto none = writer.convertMarkersToCues(full->guid(), std::nullopt, std::nullopt, false);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "No markers could be converted (cue numbers unavailable?)");
    // When no marker finds a number the project must be left exactly as it was.
    EXPECT_EQ(projectImage(build.project()), before);
    EXPECT_EQ(lastUndoState(sim), "TVRN: Convert markers to cues 13");
}

TEST_F(MarkerWriterTest, AReplaceTakesTheOldCuesOnlyWhenAMarkerBecameACue)
{
    auto* track = build.cueList();
    // The GUID is kept as text because the item is gone by the time its record is looked up.
    const auto old = build.cue(track, 0.5, 7.0, "Old")->guid();
    build.marker(1, "New", 2);

    // Every new item refused: the old cues stay, and so does everything else.
    const auto before = projectImage(build.project());
    // Without a mode the refusal holds for the whole conversion, so no marker can become a cue
    // until the faults are cleared.
    sim.refuse("AddMediaItemToTrack");
    auto result = writer.convertMarkersToCues(track->guid(), std::nullopt, std::nullopt, true);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(projectImage(build.project()), before);

    sim.faults().clear();
    result = writer.convertMarkersToCues(track->guid(), std::nullopt, std::nullopt, true);
    EXPECT_TRUE(result.ok);
    // Behind the old cue 7, number 2 would be out of order; it is accepted because the old cue no
    // longer counts.
    EXPECT_EQ(cues(track), std::vector<std::string>{"2 New 1+5"}) << "numbered as if the track were empty";
    EXPECT_EQ(build.record(legacy::cuesSection, old), "");
}

TEST_F(MarkerWriterTest, ATopReleaseTrackGivesNewCuesItsFirstCuesLength)
{
    auto* track = build.cueList(TrackType::TopRelease, "Tops");
    // The later cue is added first, so the expected 1.5 s shows that first means earliest in time,
    // not first created.
    build.cue(track, 6, std::nullopt, "Late", {}, 3.0);
    build.cue(track, 2, std::nullopt, "Early", {}, 1.5);
    build.marker(8, "New", 1);
    ASSERT_TRUE(writer.convertMarkersToCues(track->guid(), std::nullopt, std::nullopt, false).ok);
    // Items are in time order, so the last one is the cue made from the marker at 8 s.
    EXPECT_DOUBLE_EQ(track->item(track->itemCount() - 1)->length(), 1.5);

    // A replace takes every old cue: none is left to give its length.
    auto* replaced = build.cueList(TrackType::TopRelease, "Replaced");
    build.cue(replaced, 0.5, std::nullopt, "Old", {}, 2.0);
    ASSERT_TRUE(writer.convertMarkersToCues(replaced->guid(), std::nullopt, std::nullopt, true).ok);
    ASSERT_EQ(replaced->itemCount(), 1);
    // The marker at 8 s is still in the project and converts again. Its cue gets 5 s, not the 2 s
    // of the cue it replaced.
    EXPECT_DOUBLE_EQ(replaced->item(0)->length(), 5.0);
}

TEST_F(MarkerWriterTest, CuesBecomeMarkersNamedAfterThem)
{
    auto* track = build.cueList();
    build.cue(track, 1, 1.0, "One");
    build.cue(track, 3, 2.0, "Two");
    // An item without cue data, lying between the two cues; it must give no marker and not count
    // in the message.
    build.item(track, 2, 1);
    auto result = writer.convertCuesToMarkers(track->guid(), std::nullopt, std::nullopt);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Converted 2 cue(s) to marker(s)");
    EXPECT_EQ(markers(), "M1@1 M2@3");
    EXPECT_EQ(build.project().markers().at(0)->name, "One");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Convert cues to markers 8");

    // Only the cue at 3 s starts inside 2.5 to 4 s.
    EXPECT_EQ(writer.convertCuesToMarkers(track->guid(), 2.5, 4.0).message,
              "Converted 1 cue(s) to marker(s)");

    // A track with items but no cue data is a failure with its own message, not a success that
    // counts zero.
    auto* bare = build.plainTrack("Bare");
    build.item(bare, 1, 1);
    result = writer.convertCuesToMarkers(bare->guid(), std::nullopt, std::nullopt);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "No cues with valid TVRN metadata found to convert");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Convert cues to markers 8") << "an undo step all the same";
}

TEST_F(MarkerWriterTest, MovesShiftEachScopeKeepingNumbersAndLengths)
{
    struct Case
    {
        MarkerMoveScope scope;
        std::string after;
    };
    // The offset is 1 s and the range 5 to 7 s. The first two scopes ignore the range, so even M1
    // at 1.5 s moves. MarkersInRange takes M2 alone, from 5.5 to 6.5 s, which puts it behind R2 in
    // the order. The last scope also takes R2, whose start and end both shift by 1 s although its
    // end lies past the range.
    const std::vector<Case> cases{
        {MarkerMoveScope::AllMarkers, "R1@2-4 M1@2.5 R2@6-8 M2@6.5 M5@10"},
        {MarkerMoveScope::MarkersAndRegions, "M1@2.5 R1@3-5 M2@6.5 R2@7-9 M5@10"},
        {MarkerMoveScope::MarkersInRange, "M1@1.5 R1@2-4 R2@6-8 M2@6.5 M5@9"},
        {MarkerMoveScope::RegionAndMarkersInRange, "M1@1.5 R1@2-4 M2@6.5 R2@7-9 M5@9"},
    };
    for (const auto& check : cases)
    {
        // The cases share one project, so the markers are laid out afresh to keep one move from
        // feeding the next.
        build.project().markers().assign({});
        build.marker(1.5, "One", 1);
        build.region(2, 4, "Verse", 1);
        build.marker(5.5, "Two", 2);
        build.region(6, 8, "Chorus", 2);
        build.marker(9, "Five", 5);
        const auto result = writer.moveMarkers(check.scope, 1.0, 5.0, 7.0, 2);
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_EQ(markers(), check.after) << static_cast<int>(check.scope);
        EXPECT_EQ(lastUndoState(sim), "TVRN: Move markers 8");
    }
    // The last case left M2 at 6.5 s, still within 5 to 7 s, while R2 is not a marker and M5 is at
    // 9 s, so one moves.
    EXPECT_EQ(writer.moveMarkers(MarkerMoveScope::MarkersInRange, 1.0, 5.0, 7.0, 0).message,
              "Moved 1 marker(s)/region(s)");
}

TEST_F(MarkerWriterTest, MovesAreCheckedFirst)
{
    build.marker(1, "One", 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Negative zero compares equal to zero and is turned down like it. NaN is unequal to zero, so
    // it takes a check of its own.
    EXPECT_EQ(writer.moveMarkers(MarkerMoveScope::AllMarkers, -0.0, std::nullopt, std::nullopt, 0).message,
              "Offset must be a non-zero finite number of seconds");
    EXPECT_EQ(writer.moveMarkers(MarkerMoveScope::AllMarkers, nan, std::nullopt, std::nullopt, 0).message,
              "Offset must be a non-zero finite number of seconds");
    // A range scope needs both ends; a start alone is refused, unlike in a conversion, where it
    // means no range.
    EXPECT_EQ(writer.moveMarkers(MarkerMoveScope::MarkersInRange, 1, 0.0, std::nullopt, 0).message,
              "Select a region first");
    // The only marker is at 1 s, outside 5 to 6 s.
    EXPECT_EQ(writer.moveMarkers(MarkerMoveScope::MarkersInRange, 1, 5.0, 6.0, 0).message,
              "No markers matched the selected scope");
    // None of these refusals may leave an undo step, so the checks have to come before the undo
    // block.
    EXPECT_TRUE(undoLabels(sim).empty());
}

TEST_F(MarkerWriterTest, AMoveREAPERRefusesPartOfPutsEveryMarkerBack)
{
    build.marker(1, "One", 1);
    build.region(2, 4, "Verse", 1);
    build.marker(3, "Two", 2);
    const auto before = markers();
    // Refusing a single call lets the later calls that put the markers back go through.
    sim.refuse("AddProjectMarker2", "Two", sim::RefuseMode::once);
    const auto result =
        writer.moveMarkers(MarkerMoveScope::MarkersAndRegions, 2.0, std::nullopt, std::nullopt, 0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "REAPER rejected part of the marker move; the markers were put back");
    // The text holds numbers, positions and region ends, so a marker put back elsewhere or under
    // another number shows up.
    EXPECT_EQ(markers(), before);
    EXPECT_EQ(lastUndoState(sim), "TVRN: Move markers (rolled back) 8");
}
} // namespace tvrn::testing
