// A console plan with each of its REAPER changes refused in turn: it keeps every entry whole
// (applied, or left as it was and reported) and counts only what it applied.

#include "sync/Gma3Apply.h"

#include "model/LegacySchema.h"
#include "shared/JsonParse.h"
#include "support/ProjectBuilder.h"
#include "support/RollbackHarness.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
struct Built
{
    std::string track;
    std::string one;
    std::string two;
};

// "Main" on timecode "TC 1", bound to the console sequence, with cues One at 1 s and Two at 3 s; a
// plain audio track after it.
RollbackHarness::Setup show(Built& built)
{
    return [&built](sim::SimReaper& sim)
    {
        ProjectBuilder build(sim);
        const auto timecode = build.timecode("TC 1", 1, "{CONSOLE TC}");
        auto* track = build.cueListIn(timecode, "Main", 1, "G-SEQ");
        built.track = track->guid();
        built.one = build.cue(track, 1.0, 1.0, "One")->guid();
        built.two = build.cue(track, 3.0, 1.0, "Two")->guid();
        build.item(build.plainTrack("Audio"), 0.0, 30.0);
    };
}

std::string counted(const sync::ApplyResult& result)
{
    return std::to_string(result.renamedTracks) + " " + std::to_string(result.updatedItems) + " " +
           std::to_string(result.deletedItems) + " " + std::to_string(result.createdItems) + " " +
           std::to_string(result.retimedItems);
}

// A plan's result as a write's: it always goes on, so it always succeeds; the counts and the lines
// of what it left out are its message.
WriteResult asWrite(const sync::ApplyResult& result)
{
    std::string message = counted(result);
    for (const auto& line : result.messages)
        message += "\n" + line;
    return WriteResult::success(message);
}

sync::Gma3ApplyPlan structurePlan(const Built& built)
{
    const std::string json = R"({"reaperMutations": {
        "renameTracks": [{"reaperTrackGUID": ")" +
                             built.track +
                             R"(", "name": "Act 1", "gma3SequenceGUID": "G-SEQ"}],
        "updateCues": [{"reaperItemGUID": ")" +
                             built.one +
                             R"(", "position": 1.5, "duration": 2, "cueNumber": 1, "fadeTime": 0,
                        "name": "Intro", "cueEventAddress": "E1", "cueAddress": "C1"}],
        "deleteItems": [{"reaperItemGUID": ")" +
                             built.two +
                             R"("}],
        "createItems": [{"reaperTrackGUID": ")" +
                             built.track +
                             R"(", "position": 8, "duration": 1, "cueNumber": 3, "name": "Finale"}]}})";
    return sync::planGma3Apply(parseJson(juce::String(json)));
}

// Each entry applied whole or not at all, and counted as it stands.
RollbackHarness::PartialCheck entriesWhole(const Built& built)
{
    return [&built](sim::SimReaper& sim, const WriteResult& result)
    {
        auto& project = sim.activeProject();
        auto* track = project.track(1);
        ASSERT_EQ(track->guid(), built.track);
        const auto stored = [&](const std::string& guid)
        { return project.extState().get(legacy::cuesSection, guid).value_or(""); };
        const auto name = [&](const std::string& guid)
        { return legacy::stringProperty(*legacy::parseObject(stored(guid)), "name"); };

        const auto trackRecord =
            legacy::parseObject(*project.extState().get(legacy::tracksSection, built.track));
        const bool renamed = track->name() == "Act 1";
        EXPECT_EQ(legacy::stringProperty(*trackRecord, "name"), renamed ? "Act 1" : "Main");
        EXPECT_EQ(*track->string(legacy::objectCopyKey),
                  *project.extState().get(legacy::tracksSection, built.track));

        auto* one = itemIfAt(track, 1.5);
        const bool updated = one != nullptr;
        if (!updated)
            one = itemIfAt(track, 1.0);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(name(built.one), updated ? "Intro" : "One");
        EXPECT_EQ(one->length(), updated ? 2.0 : 1.0);
        EXPECT_EQ(*one->string("P_NOTES"), updated ? "Intro\n[Cue: 1]\n " : "One\n[Cue: 1]\n ");
        EXPECT_EQ(*one->string(legacy::objectCopyKey), stored(built.one));

        const bool deleted = itemIfAt(track, 3.0) == nullptr;
        if (!deleted)
        {
            EXPECT_FALSE(stored(built.two).empty()) << "a cue kept keeps its record";
        }

        auto* finale = itemIfAt(track, 8.0);
        const bool created = finale != nullptr;
        if (created)
        {
            EXPECT_EQ(name(finale->guid()), "Finale");
            EXPECT_EQ(*finale->string("P_NOTES"), "Finale\n[Cue: 3]\n ");
        }
        EXPECT_EQ(project.extState().keys(legacy::cuesSection).size(),
                  static_cast<std::size_t>(1 + (deleted ? 0 : 1) + (created ? 1 : 0)) +
                      (deleted && !stored(built.two).empty() ? 1u : 0u));

        const auto counts = result.message.substr(0, result.message.find('\n'));
        EXPECT_EQ(counts, std::to_string(renamed) + " " + std::to_string(updated) + " " +
                              std::to_string(deleted) + " " + std::to_string(created) + " 0");
        EXPECT_EQ(result.message.find('\n') == std::string::npos,
                  renamed && updated && deleted && created && stored(built.two).empty())
            << "whatever was left out is reported";
    };
}
} // namespace

TEST(Gma3ApplyRollbackTest, APlanKeepsEveryEntryWholeAndCountsWhatItApplied)
{
    Built built;
    RollbackHarness harness(show(built), [&built](const ReaperApi& api)
                            { return asWrite(sync::Gma3Apply(api).apply(structurePlan(built))); });
    harness.partial(entriesWhole(built)).verify(sync::Gma3Apply::structureLabel);
    EXPECT_EQ(harness.cleanUndoFlags(), sync::Gma3Apply::planUndoFlags | UNDO_STATE_TRACKCFG) << "it renames";
    EXPECT_FALSE(harness.refusals().empty());
}
} // namespace tvrn::testing
