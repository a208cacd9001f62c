#include "model/ProjectSnapshot.h"

#include <gtest/gtest.h>

#include <memory>

namespace tvrn
{
namespace
{
TEST(ProjectSnapshotTest, TrackTypeNamesCoverEveryStoredValue)
{
    struct Case
    {
        int value;
        const char* name;
    };
    const Case cases[] = {{1, "Cue list"}, {2, "Flash"},         {3, "Temp"},    {4, "Go+"},
                          {5, "Top"},      {6, "Top + Release"}, {7, "Video"},   {8, "Command"},
                          {0, "Unknown"},  {9, "Unknown"},       {-1, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_STREQ(trackTypeName(static_cast<TrackType>(c.value)), c.name) << c.value;
}

TEST(ProjectSnapshotTest, CopyOutlivesItsSource)
{
    auto source = std::make_unique<ProjectSnapshot>();
    source->projectIdentity = "1|/shows/a.rpp";
    SequenceTrack track;
    track.guid = "{00000000-0000-0000-0000-000000000001}";
    track.type = TrackType::Command;
    CueEvent cue;
    cue.guid = "{00000000-0000-0000-0000-000000000002}";
    cue.tags = {"ref"};
    cue.gma3Events["action"] = EventBinding{"action", "a", "c", "g", "Goto", "ok", 1.5};
    cue.command = CueCommand{"Goto", std::nullopt, true, std::nullopt};
    track.items.push_back(cue);
    source->tracks.push_back(track);
    source->diagnostics.push_back("warning");

    const ProjectSnapshot copy = *source;
    source.reset();

    ASSERT_EQ(copy.tracks.size(), 1u);
    ASSERT_EQ(copy.tracks[0].items.size(), 1u);
    const CueEvent& kept = copy.tracks[0].items[0];
    EXPECT_EQ(copy.projectIdentity, "1|/shows/a.rpp");
    EXPECT_EQ(kept.tags, std::vector<std::string>{"ref"});
    EXPECT_EQ(kept.gma3Events.at("action").token, "Goto");
    ASSERT_TRUE(kept.command.has_value());
    EXPECT_TRUE(kept.command->hasTargetCue);
    EXPECT_FALSE(kept.command->targetCue.has_value());
    EXPECT_EQ(copy.diagnostics, std::vector<std::string>{"warning"});
}
} // namespace
} // namespace tvrn
