// The full replace of a project's cue-list structure from the console, in the simulated REAPER with
// the extension's undo-state hook installed: one undo point, undone through REAPER's undo on failure.

#include "sync/Gma3Apply.h"

#include "model/LegacySchema.h"
#include "shared/JsonLine.h"
#include "shared/JsonParse.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

namespace tvrn::sync
{
namespace
{
using testing::projectImage;
using testing::trackNesting;

// Each test builds a present structure in the simulated project, runs one replace through the
// fixture's api and then reads back the tracks, the stored records and the undo labels. The undo
// hook matters because the records live in project extension state: a comparison of whole project
// images after an undo only holds if the records come back along with the tracks.
class Gma3ApplyOverwriteTest : public testing::UndoHookFixture
{
protected:
    // Takes the source tracks as comma-separated JSON objects and puts them into the "tracks"
    // array. An empty text therefore gives a valid payload with no tracks.
    ApplyResult overwrite(const std::string& tracks)
    {
        return Gma3Apply(api).applyOverwrite(
            parseJson(juce::String::fromUTF8(("{\"tracks\": [" + tracks + "]}").c_str())));
    }

    // A record that is absent or does not parse becomes a void var, so a check never dereferences
    // an empty optional.
    juce::var record(const char* section, const std::string& key)
    {
        return legacy::parseObject(build.record(section, key)).value_or(juce::var());
    }

    std::vector<std::string> undoLabels() { return testing::undoLabels(sim); }

    // A present structure: "Old TC" holding "Old" with two cues and a plain audio track, a free typed
    // track bound to the console, an audio track.
    void oldStructure()
    {
        const auto timecode = build.timecode("Old TC", 1, "{OLD CONSOLE TC}");
        auto* old = build.cueListIn(timecode, "Old", 1, "G-OLD");
        build.cue(old, 1.0, 1.0, "A");
        build.cue(old, 2.0, 1.0, "B");
        // The plain track sits inside the timecode's folder, so a replace has to take the folder
        // away without taking this track with it.
        build.item(build.plainTrack("Click", build.folderOf(timecode)), 0.0, 10.0);
        build.cueList(TrackType::Flash, "Free", "G-FREE");
        build.item(build.plainTrack("Audio"), 0.0, 60.0);
    }

    // The first track of that name wins. A miss is recorded as a failure but still returns track
    // 0, so the caller can go on without a null check; this needs a project with at least one
    // track.
    sim::SimTrack* trackNamed(const std::string& name)
    {
        for (int i = 0; i < build.project().trackCount(); ++i)
            if (build.project().track(i)->name() == name)
                return build.project().track(i);
        ADD_FAILURE() << "no track " << name;
        return build.project().track(0);
    }
};

// Sequence number 4, page 1 and executor 104 are the same for each source. The timecode and extra
// arguments are raw JSON fragments that must begin with a comma, since they are pasted behind the
// executor; the name is inserted unescaped.
std::string source(const std::string& name, int type, const std::string& timecode, const std::string& items,
                   const std::string& extra = {})
{
    return R"({"type": )" + std::to_string(type) + R"(, "name": ")" + name +
           R"(", "sequenceNumber": 4, "page": 1,
               "executor": 104)" +
           timecode + extra + R"(, "items": [)" + items + "]}";
}

const std::string tcA =
    R"(, "gma3TimecodeGUID": "G-TC", "gma3TimecodeAddress": "TC 2", "gma3TimecodeNumber": 2,
                           "gma3TimecodeName": "Act")";
} // namespace

TEST_F(Gma3ApplyOverwriteTest, AnEmptyPayloadRemovesTheWholeStructureAndKeepsTheRest)
{
    oldStructure();
    // A tombstone from before the replace, there to show that the replace leaves that section
    // alone.
    build.trackTombstone({"{DELETED}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    const auto states = undoLabels().size();
    const auto result = Gma3Apply(api).applyOverwrite(parseJson(juce::String(R"({"tracks": []})")));
    EXPECT_TRUE(result.messages.empty());
    // No source means nothing is counted; the removed tracks do not show in these numbers.
    EXPECT_EQ(result.tracks + result.timecodes + result.createdItems, 0);
    // The timecode folder, "Old" and "Free" are gone, while "Click" has moved out of its folder to
    // the top level.
    EXPECT_EQ(trackNesting(build.project()), "Click Audio");
    EXPECT_TRUE(build.project().extState().keys(legacy::tracksSection).empty());
    EXPECT_TRUE(build.project().extState().keys(legacy::cuesSection).empty());
    EXPECT_TRUE(build.project().extState().keys(legacy::timecodesSection).empty());
    EXPECT_EQ(build.project().extState().keys(legacy::deletedTracksSection),
              std::vector<std::string>{"{DELETED}"})
        << "no tombstones come and none go";
    // A replace that only removes still makes exactly one undo point.
    ASSERT_EQ(undoLabels().size(), states + 1);
    EXPECT_EQ(undoLabels().back(), "Overwrite TVRN structure from grandMA3");
}

TEST_F(Gma3ApplyOverwriteTest, SourcesBecomeTracksInTheirTimecodesFolders)
{
    oldStructure();
    auto& project = build.project();
    const auto before = projectImage(project);
    // "Lights" and "Commands" share the GUID G-TC, although only "Lights" gives the timecode's
    // number and name. "Other case" differs from it only in letter case and has no number, and
    // "Loose" has no timecode at all.
    const auto result =
        overwrite(source("Lights", 1, tcA,
                         R"({"position": 1, "duration": 2, "cueNumber": 1, "name": "Intro", "fadeTime": 1.5,
                   "cueEventAddress": "E1", "cueAddress": "C1"},
                  {"position": 4, "cueNumber": 2, "name": ""})") +
                  "," +
                  source("Commands", 8, R"(, "gma3TimecodeGUID": "G-TC")",
                         R"({"position": 3, "duration": 1, "token": "Goto", "name": "", "targetCueNumber": 2,
                   "startEventAddress": "S1"})") +
                  "," +
                  source("Other case", 2, R"(, "gma3TimecodeGUID": "g-tc", "gma3TimecodeName": "act")",
                         R"({"position": 5, "token": "Flash"})") +
                  "," + source("Loose", 3, "", ""));
    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
    EXPECT_EQ(result.tracks, 4);
    EXPECT_EQ(result.timecodes, 2) << "timecode GUIDs that differ in case are two timecodes";
    // Two cues from "Lights", one item each from "Commands" and "Other case", none from "Loose".
    EXPECT_EQ(result.createdItems, 4);
    // Timecode folders in number order at the top (the one without a number first), the tracks that
    // stay after them.
    EXPECT_EQ(trackNesting(project), "act { Other case } Act { Lights Commands } Click Audio Loose");

    auto* lights = trackNamed("Lights");
    const auto track = record(legacy::tracksSection, lights->guid());
    EXPECT_EQ(legacy::numericProperty(track, "num"), 4.0);
    EXPECT_EQ(legacy::numericProperty(track, "exec"), 104.0);
    const auto gma3 = legacy::objectProperty(legacy::objectProperty(track, "gma3Sync"), "gma3");
    EXPECT_EQ(legacy::stringProperty(gma3, "gma3TimecodeGUID"), "G-TC");
    EXPECT_FALSE(gma3.getDynamicObject()->hasProperty("items")) << "the console's cue list stays out";
    // The track's "tc" value is the key of its timecode record, which in turn names the folder
    // track by GUID.
    const auto timecode = legacy::stringProperty(track, "tc");
    const auto tc = record(legacy::timecodesSection, timecode);
    // The payload gives no frame rate, so the 25 fps is filled in by the replace. The comparison
    // is on the serialized line and so fixes the order of the keys as well.
    EXPECT_EQ(json::toLine(tc),
              R"({"number":2.0,"name":"Act","fps":25.0,"gma3Sync":{"gma3TimecodeGUID":"G-TC",)"
              R"("gma3TimecodeAddress":"TC 2"},"folderTrackGUID":")" +
                  trackNamed("Act")->guid() + R"("})");
    EXPECT_EQ(legacy::stringProperty(record(legacy::tracksSection, trackNamed("Loose")->guid()), "tc"), "");

    auto* intro = lights->item(0);
    // A cue's notes hold its name, its number in brackets and a third line with a single space.
    EXPECT_EQ(*intro->string("P_NOTES"), "Intro\n[Cue: 1]\n ");
    const auto cue = record(legacy::cuesSection, intro->guid());
    EXPECT_EQ(legacy::numericProperty(cue, "fadeTime"), 1.5);
    EXPECT_EQ(json::toLine(legacy::objectProperty(legacy::objectProperty(cue, "gma3Sync"), "events")),
              R"({"cue":{"role":"cue","gma3EventAddress":"E1","gma3CueAddress":"C1"}})");
    auto* goTo = trackNamed("Commands")->item(0);
    // With an empty name the token becomes the first line, and no cue number line is written.
    EXPECT_EQ(*goTo->string("P_NOTES"), "Goto\n \n ");
    // For this command item the stored cue number is its target: targetCueNumber 2 is read back as
    // 2.
    EXPECT_EQ(legacy::numericProperty(record(legacy::cuesSection, goTo->guid()), "cueNumber"), 2.0);
    auto* flash = trackNamed("Other case")->item(0);
    EXPECT_EQ(*flash->string("P_NOTES"), "Flash");
    // The source gives no duration, and the item gets a length of 0.001 s.
    EXPECT_EQ(flash->length(), 0.001);
    EXPECT_EQ(legacy::numericProperty(record(legacy::cuesSection, flash->guid()), "cueNumber"), 0.0);
    EXPECT_EQ(testing::staleHeaderSlots(project), "");

    ASSERT_TRUE(sim.undo().undo(project));
    EXPECT_EQ(projectImage(project), before) << "one undo takes the whole replace back";
}

TEST_F(Gma3ApplyOverwriteTest, AFailingSourceRollsTheWholeReplaceBack)
{
    oldStructure();
    auto& project = build.project();
    const auto before = projectImage(project);
    const auto states = undoLabels().size();
    // The first two sources are usable, and type 9 stops the replace at the third, when tracks, a
    // timecode and items have already been made.
    const auto result =
        overwrite(source("One", 1, tcA, R"({"position": 1, "cueNumber": 1})") + "," +
                  source("Two", 2, tcA, R"({"position": 2})") + "," + source("Three", 9, tcA, ""));
    EXPECT_EQ(result.messages,
              std::vector<std::string>{
                  "overwrite failed and was rolled back: a source track carries no usable type"});
    // The counts keep what was done before the failure: two tracks, the one timecode they share
    // and one item each. They do not mean that any of it is still in the project.
    EXPECT_EQ(result.tracks, 2);
    EXPECT_EQ(result.timecodes, 1);
    EXPECT_EQ(result.createdItems, 2);
    EXPECT_EQ(projectImage(project), before);
    EXPECT_EQ(undoLabels().size(), states + 1) << "the undone step waits to be redone";

    // Runs on the project the first failure left behind, so it also shows that a rollback leaves a
    // state from which another replace can start.
    const auto outside = overwrite(source("Late", 1, tcA, R"({"position": 1e12})"));
    EXPECT_EQ(outside.messages,
              std::vector<std::string>{
                  "overwrite failed and was rolled back: a source cue lies outside the project"});
    EXPECT_EQ(projectImage(project), before);
}

TEST_F(Gma3ApplyOverwriteTest, WithoutAProjectNothingHappens)
{
    sim.refuse("EnumProjects");
    // With a project even an empty payload adds an undo point, so the empty label list below shows
    // that the replace stopped before it opened one.
    EXPECT_EQ(overwrite("").messages, std::vector<std::string>{"no active REAPER project"});
    EXPECT_TRUE(undoLabels().empty());
}
} // namespace tvrn::sync
