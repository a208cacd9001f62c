/*
 * Builds track forests from a simulated REAPER project and checks their nodes, then checks how
 * hidden tracks are stored, applied to the track panel and worked out for a point in time. The
 * builder sets up tracks, timecodes and items, and the model code reads them through the ReaperApi
 * of the same simulator. Results are checked in the returned nodes and sets, or in the simulator's
 * track values, project ext state and counted calls. A forest is a snapshot, so its setup has to
 * be finished before tree() is called.
 */
#include "model/TrackTree.h"

#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "model/TrackVisibility.h"
#include "support/ProjectBuilder.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
using testing::ProjectBuilder;
using Kind = TrackNode::Kind;

// Respells a GUID in lower case, which lets a test tell a comparison that ignores case from an
// exact one.
std::string lower(const std::string& text)
{
    return juce::String(text).toLowerCase().toStdString();
}

class TrackTreeTest : public ::testing::Test
{
protected:
    // The simulator has to be declared first: api takes its plugin info, build works on it, and
    // reader in turn uses api.
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectBuilder build{sim};
    ProjectReader reader{api};

    std::string timecode(const std::string& name, std::optional<double> number)
    {
        Timecode timecode;
        timecode.name = name;
        timecode.number = number;
        return build.timecode(timecode);
    }

    // A track given the tc that timecode() returned ends up among the children of that timecode's
    // folder. With tc and parent left out it stands at the top level.
    sim::SimTrack* sequence(const std::string& name, std::optional<TrackType> type,
                            std::optional<double> number, const std::string& tc = {},
                            sim::SimTrack* parent = nullptr)
    {
        SequenceTrack track;
        track.name = name;
        track.type = type;
        track.num = number;
        track.tc = tc;
        return build.sequence(track, testing::Stored::CentralAndCopy, parent);
    }

    std::vector<TrackNode> tree(const std::set<std::string>& hidden = {})
    {
        return buildTrackTree(api, reader.readCurrentProject(), hidden);
    }
};

TEST_F(TrackTreeTest, FollowsFolderDepthsAndDescribesEachKind)
{
    const std::string tc = timecode("Main", 3);
    sim::SimTrack* intro = sequence("Intro", TrackType::CueList, 12, tc);
    sim::SimTrack* unnamed = sequence("Stored name", TrackType::Flash, 1.5, tc);
    // With the track's own name empty, the node has to fall back on the name in the stored record.
    unnamed->setString("P_NAME", "");
    sim::SimTrack* group = build.plainTrack("Group");
    sim::SimTrack* inside = build.plainTrack("", group);
    sim::SimTrack* loose = sequence("Loose", std::nullopt, std::nullopt);

    const auto forest = tree();

    ASSERT_EQ(forest.size(), 3u);
    const TrackNode& folder = forest[0];
    EXPECT_EQ(folder.guid, build.folderOf(tc)->guid());
    EXPECT_EQ(folder.name, "Main");
    EXPECT_EQ(folder.kind, Kind::TimecodeFolder);
    EXPECT_EQ(folder.detail, "Timecode 3");
    EXPECT_TRUE(folder.visible);
    ASSERT_EQ(folder.children.size(), 2u);
    EXPECT_EQ(folder.children[0].guid, intro->guid());
    EXPECT_EQ(folder.children[0].kind, Kind::Sequence);
    // The bytes C2 B7 are the middle dot in UTF-8. The space after them also ends the hex escape,
    // which would otherwise take in the C of "Cue" as another digit.
    EXPECT_EQ(folder.children[0].detail, "Seq 12 \xC2\xB7 Cue list");
    EXPECT_EQ(folder.children[1].name, "Stored name");
    EXPECT_EQ(folder.children[1].detail, "Seq 1.50 \xC2\xB7 Flash");
    EXPECT_EQ(forest[1].kind, Kind::Folder);
    EXPECT_EQ(forest[1].detail, "");
    ASSERT_EQ(forest[1].children.size(), 1u);
    EXPECT_EQ(forest[1].children[0].guid, inside->guid());
    EXPECT_EQ(forest[1].children[0].kind, Kind::Track);
    // An unnamed plain track is named by its one-based place in the project: the timecode folder
    // is 1, its two sequences 2 and 3, Group 4 and this one 5.
    EXPECT_EQ(forest[1].children[0].name, "Track 5");
    EXPECT_EQ(forest[2].guid, loose->guid());
    EXPECT_EQ(forest[2].detail, "Sequence");

    // The folder's own GUID comes first, then those of its children in track order.
    std::vector<std::string> guids;
    collectGuids(folder, guids);
    EXPECT_EQ(guids, (std::vector<std::string>{folder.guid, intro->guid(), unnamed->guid()}));
}

TEST_F(TrackTreeTest, DetailsWriteWholeNumbersWithoutDecimals)
{
    struct Case
    {
        std::optional<TrackType> type;
        std::optional<double> number;
        std::string detail;
    };
    // A number close enough to a whole one is written without decimals, others with two. So
    // 12.0004 and 2.9996 become 12 and 3, while 4.999 is already too far off and gives 5.00. The
    // seven-digit number must not turn into an exponent form.
    const Case cases[] = {{TrackType::CueList, 12, "Seq 12 \xC2\xB7 Cue list"},
                          {TrackType::Flash, 1.5, "Seq 1.50 \xC2\xB7 Flash"},
                          {TrackType::TopRelease, 7, "Seq 7 \xC2\xB7 Top + Release"},
                          {TrackType::Temp, 12.0004, "Seq 12 \xC2\xB7 Temp"},
                          {TrackType::Video, 2.9996, "Seq 3 \xC2\xB7 Video"},
                          {TrackType::GoPlus, 1234567, "Seq 1234567 \xC2\xB7 Go+"},
                          {TrackType::Top, 4.999, "Seq 5.00 \xC2\xB7 Top"},
                          {std::nullopt, 4, "Seq 4 \xC2\xB7 Sequence"},
                          {TrackType::Command, std::nullopt, "Command"},
                          {std::nullopt, std::nullopt, "Sequence"}};
    for (const auto& c : cases)
        sequence("S", c.type, c.number);
    // Added after the ten sequences, these folders become the roots at indexes 10, 11 and 12.
    timecode("Numbered", 3);
    timecode("Unnumbered", std::nullopt);
    timecode("Fraction", 2.25);

    const auto forest = tree();

    ASSERT_EQ(forest.size(), std::size(cases) + 3);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(forest[i].detail, cases[i].detail) << i;
    EXPECT_EQ(forest[std::size(cases)].detail, "Timecode 3");
    EXPECT_EQ(forest[std::size(cases) + 1].detail, "Timecode");
    EXPECT_EQ(forest[std::size(cases) + 2].detail, "Timecode 2.25");
}

TEST_F(TrackTreeTest, ASurplusOfClosingDepthKeepsTheForest)
{
    sim::SimTrack* group = build.plainTrack("Group");
    sim::SimTrack* last = build.plainTrack("Last", group);
    // Closes three levels where Group is the only open one. The two spare levels must be ignored,
    // which leaves After as a second root.
    last->setValue("I_FOLDERDEPTH", -3);
    sim::SimTrack* after = build.project().insertTrack(2, "After");

    const auto forest = tree();

    ASSERT_EQ(forest.size(), 2u);
    ASSERT_EQ(forest[0].children.size(), 1u);
    EXPECT_EQ(forest[0].children[0].guid, last->guid());
    EXPECT_EQ(forest[1].guid, after->guid());
}

TEST_F(TrackTreeTest, ATimecodeFolderWithATrackRecordIsATimecodeFolder)
{
    const std::string tc = timecode("Main", 1);
    sim::SimTrack* folder = build.folderOf(tc);
    // The folder now has a sequence record besides its timecode, so both kinds would fit and the
    // timecode has to win.
    build.project().extState().set(legacy::tracksSection, folder->guid(), "{\"type\": 1, \"name\": \"Seq\"}");

    const auto forest = tree();

    ASSERT_EQ(forest.size(), 1u);
    EXPECT_EQ(forest[0].kind, Kind::TimecodeFolder);
    EXPECT_EQ(forest[0].detail, "Timecode 1");
}

TEST_F(TrackTreeTest, AFolderGuidStoredInLowerCaseStillNamesTheTimecodesFolder)
{
    sim::SimTrack* folder = build.plainTrack("");
    build.plainTrack("Inside", folder);
    Timecode timecode;
    timecode.name = "Stored";
    timecode.number = 2;
    // Only the letter case differs from the track's GUID, so an exact lookup would miss the
    // folder. The node still reports the track's own spelling.
    timecode.folderTrackGUID = lower(folder->guid());
    build.timecode(timecode, false);

    const auto forest = tree();

    ASSERT_EQ(forest.size(), 1u);
    EXPECT_EQ(forest[0].guid, folder->guid());
    EXPECT_EQ(forest[0].kind, Kind::TimecodeFolder);
    EXPECT_EQ(forest[0].name, "Stored");
    EXPECT_EQ(forest[0].detail, "Timecode 2");
}

TEST_F(TrackTreeTest, VisibilityComesFromTheHiddenSetInAnyCaseThenFromTheTrackPanel)
{
    sim::SimTrack* hidden = build.plainTrack("Hidden");
    sim::SimTrack* panelHidden = build.plainTrack("Panel hidden");
    panelHidden->setValue("B_SHOWINTCP", 0);
    build.plainTrack("Shown");

    // The first track's panel flag is still on, so only the set can hide it. The second is missing
    // from the set and is hidden by its panel flag.
    const auto forest = tree({lower(hidden->guid())});

    ASSERT_EQ(forest.size(), 3u);
    EXPECT_FALSE(forest[0].visible);
    EXPECT_FALSE(forest[1].visible);
    EXPECT_TRUE(forest[2].visible);
}

TEST_F(TrackTreeTest, HiddenTracksAreStoredWithTheProject)
{
    const std::string a = "{A0000000-0000-4000-8000-000000000000}";
    const std::string b = "{B0000000-0000-4000-8000-000000000000}";
    writeHiddenTracks(api, {b, a});
    EXPECT_EQ(build.project().extState().get("ZOLV_Tavrin_Visibility", "hiddenTracks"), a + "," + b);
    EXPECT_EQ(readHiddenTracks(api), (std::set<std::string>{a, b}));

    // Stray commas, spaces and a tab are skipped when reading, so no empty GUID gets into the set.
    build.project().extState().set("ZOLV_Tavrin_Visibility", "hiddenTracks", ", " + a + " ,,\t" + b + " ,");
    EXPECT_EQ(readHiddenTracks(api), (std::set<std::string>{a, b}));

    // An empty set removes the key instead of storing an empty text.
    writeHiddenTracks(api, {});
    EXPECT_FALSE(build.project().extState().get("ZOLV_Tavrin_Visibility", "hiddenTracks").has_value());
    EXPECT_TRUE(readHiddenTracks(api).empty());
}

TEST_F(TrackTreeTest, ApplyingHiddenTracksWritesOnlyWhatChanges)
{
    sim::SimTrack* both = build.plainTrack("In both sets");
    sim::SimTrack* shown = build.plainTrack("Shown");
    shown->setValue("B_SHOWINTCP", 0);
    sim::SimTrack* untouched = build.plainTrack("Untouched");
    untouched->setValue("B_SHOWINTCP", 0);
    sim.calls().clear();

    // The first set holds the tracks to hide; those found only in the second are shown again. So
    // one track goes from 1 to 0, one from 0 to 1, and the one in neither set keeps its 0. That
    // makes two writes and one redraw.
    EXPECT_TRUE(applyHiddenTracks(api, {lower(both->guid())}, {both->guid(), lower(shown->guid())}));
    EXPECT_EQ(both->value("B_SHOWINTCP"), 0.0);
    EXPECT_EQ(shown->value("B_SHOWINTCP"), 1.0);
    EXPECT_EQ(untouched->value("B_SHOWINTCP"), 0.0);
    EXPECT_EQ(sim.calls().count("SetMediaTrackInfo_Value"), 2);
    EXPECT_EQ(sim.calls().count("UpdateArrange"), 1);

    sim.calls().clear();
    EXPECT_FALSE(applyHiddenTracks(api, {both->guid()}, {shown->guid()}));
    EXPECT_EQ(sim.calls().count("SetMediaTrackInfo_Value"), 0);
    EXPECT_EQ(sim.calls().count("UpdateArrange"), 0);
}

TEST_F(TrackTreeTest, TrackVisibilityMatchesExactGuidsAndKeepsListedTracksOutOfTheMixer)
{
    sim::SimTrack* a = build.plainTrack("A");
    sim::SimTrack* b = build.plainTrack("B");
    TrackVisibility visibility(api);

    EXPECT_FALSE(visibility.apply({}));
    // Unlike applyHiddenTracks, this lookup takes the GUID's exact text, so the lower-case
    // spelling finds no track.
    EXPECT_FALSE(visibility.apply({{lower(a->guid()), false}}));
    EXPECT_EQ(a->value("B_SHOWINTCP"), 1.0);

    // The flag decides the arrange view alone. Both listed tracks leave the mixer, even b, which
    // stays shown; after that the same call has nothing left to change.
    EXPECT_TRUE(visibility.apply({{a->guid(), false}, {b->guid(), true}}));
    EXPECT_EQ(a->value("B_SHOWINTCP"), 0.0);
    EXPECT_EQ(a->value("B_SHOWINMIXER"), 0.0);
    EXPECT_EQ(b->value("B_SHOWINTCP"), 1.0);
    EXPECT_EQ(b->value("B_SHOWINMIXER"), 0.0);
    EXPECT_FALSE(visibility.apply({{a->guid(), false}, {b->guid(), true}}));
}

TEST_F(TrackTreeTest, HiddenAtTimeKeepsWhatHasSomethingThere)
{
    const std::string tc = timecode("Main", 1);
    sim::SimTrack* folder = build.folderOf(tc);
    sim::SimTrack* early = sequence("Early", TrackType::CueList, 1, tc);
    sim::SimTrack* late = sequence("Late", TrackType::CueList, 2, tc);
    build.item(early, 0, 10);
    build.item(late, 20, 5);
    // Ghost items don't count as content. The folder's span of 0 to 25 already follows from early
    // and late, while the ghost item below reaches 100 and its folder is still hidden at 15, 25
    // and 25.5.
    build.ghostItem(folder, 0, 25, "Main");
    const std::string ghostTc = timecode("Only ghosts", 2);
    sim::SimTrack* ghostFolder = build.folderOf(ghostTc);
    sim::SimTrack* empty = sequence("Empty", TrackType::CueList, 3, ghostTc);
    build.ghostItem(ghostFolder, 0, 100, "Only ghosts");
    sim::SimTrack* group = build.plainTrack("Group");
    sim::SimTrack* audio = build.plainTrack("Audio", group);
    build.item(audio, 10, 6);
    sim::SimTrack* other = build.plainTrack("Other");
    build.item(other, 0, 15);
    build.item(other, 15, 1);

    const auto forest = tree();
    auto hiddenAt = [&](double time) { return hiddenAtTime(api, forest, time); };

    // Inside the folder's span even where no track of it has an item.
    EXPECT_EQ(hiddenAt(15), (std::set<std::string>{ghostFolder->guid(), empty->guid()}));
    // The span's end still counts for a timecode folder; an item's end does not for a track.
    EXPECT_EQ(hiddenAt(25), (std::set<std::string>{ghostFolder->guid(), empty->guid(), group->guid(),
                                                   audio->guid(), other->guid()}));
    // Past the span's end the sequences go together with their folder, just as they stayed with it
    // at 15, in the gap between 10 and 20.
    EXPECT_EQ(hiddenAt(25.5),
              (std::set<std::string>{folder->guid(), early->guid(), late->guid(), ghostFolder->guid(),
                                     empty->guid(), group->guid(), audio->guid(), other->guid()}));
    // A folder stays for a child that covers the time; the next item keeps a track at an end.
    EXPECT_EQ(hiddenAt(12).count(group->guid()), 0u);
    EXPECT_EQ(hiddenAt(15).count(other->guid()), 0u);
}

TEST_F(TrackTreeTest, WithoutAProjectThereIsNothingToShowOrChange)
{
    sim::SimTrack* track = build.plainTrack("A");
    const auto forest = tree();
    // Refused only now because tree() above needs the project. hiddenAtTime gets a filled forest,
    // so its empty answer comes from the missing project.
    sim.refuse("EnumProjects");

    EXPECT_TRUE(buildTrackTree(api, ProjectSnapshot{}, {}).empty());
    EXPECT_TRUE(hiddenAtTime(api, forest, 1).empty());
    EXPECT_TRUE(readHiddenTracks(api).empty());
    EXPECT_FALSE(applyHiddenTracks(api, {track->guid()}, {}));
    EXPECT_FALSE(TrackVisibility(api).apply({{track->guid(), false}}));
    writeHiddenTracks(api, {track->guid()});
    EXPECT_FALSE(build.project().extState().get("ZOLV_Tavrin_Visibility", "hiddenTracks").has_value());
    EXPECT_EQ(track->value("B_SHOWINTCP"), 1.0);
}
} // namespace
} // namespace tvrn
