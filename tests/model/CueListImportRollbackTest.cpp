// The import with each of its REAPER changes refused in turn: what REAPER refuses part of is taken
// away whole, everything else is imported whole and counted right.

#include "model/CueListImport.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/RollbackHarness.h"
#include "writers/FolderTracks.h"
#include "writers/ItemNotes.h"
#include "writers/WriteSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace tvrn::testing
{
namespace
{
// The imported timecode keeps the GUID it has in the file, so the check can look up its record by
// this constant.
constexpr const char* newTimecode = "{22222222-2222-2222-2222-222222222222}";

// Carries GUIDs from the setup to the payload and the check: main is the timecode that list B
// refers to, and tracks holds what was there before the import, so that new tracks can be told
// apart.
struct Built
{
    std::string main;
    std::set<std::string> tracks;
};

// Timecode "Main" with cue list "Held"; the file adds timecode "Two" with list A (two cues), list B
// (one cue) in "Main" and list C outside every timecode.
RollbackHarness::Setup show(Built& built)
{
    // The setup and the check below hold a reference to the caller's Built, which must therefore
    // outlive the harness that runs them.
    return [&built](sim::SimReaper& sim)
    {
        ProjectBuilder build(sim);
        built.main = build.timecode("Main", 1);
        build.cueListIn(built.main, "Held", 1);
        // Without this, a repeated setup would leave the GUIDs of the run before in the set.
        built.tracks.clear();
        for (int i = 0; i < build.project().trackCount(); ++i)
        {
            build.headerEffect(build.project().track(i));
            built.tracks.insert(build.project().track(i)->guid());
        }
    };
}

juce::var payload(const Built& built)
{
    // The three lists differ on purpose: A goes into the new timecode, B into one the project
    // already has and carries no number, and C has neither a timecode nor a cues key. The colour
    // 16777471 is 0x10000FF, REAPER's custom colour flag 0x1000000 plus 255.
    return *legacy::parseObject(std::string(R"({"timecodes": [{"guid": ")") + newTimecode +
                                R"(", "name": "Two", "number": 2}],
        "cueLists": [
            {"trackIndex": 1, "sequenceType": 1, "cueListName": "A", "cueListNumber": 10, "timecodeID": ")" +
                                newTimecode + R"(",
             "cues": [{"position": 1, "duration": 1, "cueNumber": 1, "name": "One"},
                      {"position": 2, "duration": 1, "cueNumber": 2, "color": {"reaperNative": 16777471}}]},
            {"trackIndex": 2, "sequenceType": 2, "cueListName": "B", "timecodeID": ")" +
                                built.main + R"(", "cues": [{"position": 3, "name": "Flash"}]},
            {"trackIndex": 3, "sequenceType": 1, "cueListName": "C", "cueListNumber": 11}]})");
}

// Every imported object whole: a timecode with its named folder, a track with its record, copy, name
// and place in its timecode's folder, a cue with its record, copy and label; and counted right.
RollbackHarness::PartialCheck importedWhole(const Built& built)
{
    // Counts what the project really holds and compares the message with that, so the check fits
    // whichever entry was refused.
    return [&built](sim::SimReaper& sim, const WriteResult& result)
    {
        ReaperApi api(sim.pluginInfo());
        auto& project = sim.activeProject();
        const auto parents = detail::parentFolderGuids(api, project.handle());
        int timecodes = 0;
        int sequences = 0;
        int cues = 0;
        // A missing record means the timecode was taken away whole, and it is simply not counted.
        if (const auto text = project.extState().get(legacy::timecodesSection, newTimecode))
        {
            ++timecodes;
            const auto folder =
                legacy::decodeTimecode(newTimecode, *legacy::parseObject(*text)).folderTrackGUID;
            auto* track = detail::findTrack(api, project.handle(), folder);
            ASSERT_NE(track, nullptr) << "the new timecode's folder";
            EXPECT_EQ(api.trackString(track, "P_NAME"), "Two");
        }
        for (int i = 0; i < project.trackCount(); ++i)
        {
            auto* track = project.track(i);
            const auto central = project.extState().get(legacy::tracksSection, track->guid());
            // Tracks of the setup and new tracks without a track record, such as the new
            // timecode's folder, are no imported sequences.
            if (built.tracks.count(track->guid()) != 0 || !central)
                continue;
            ++sequences;
            EXPECT_EQ(track->string(legacy::objectCopyKey), central) << track->name();
            const auto decoded = legacy::decodeTrack(track->guid(), *legacy::parseObject(*central), false);
            EXPECT_EQ(decoded.name, track->name());
            // A list outside every timecode, like C, has no folder to compare.
            if (!decoded.tc.empty())
            {
                const auto record =
                    legacy::parseObject(*project.extState().get(legacy::timecodesSection, decoded.tc));
                // Compares the folder the track really sits in with the one named by the record of
                // its timecode.
                EXPECT_EQ(parents.at(track->guid()),
                          legacy::decodeTimecode(decoded.tc, *record).folderTrackGUID)
                    << track->name() << " sits in its timecode's folder";
            }
            for (int j = 0; j < track->itemCount(); ++j)
            {
                auto* item = track->item(j);
                const auto cue = project.extState().get(legacy::cuesSection, item->guid());
                ASSERT_TRUE(cue) << "a cue of " << track->name() << " without its record";
                EXPECT_EQ(item->string(legacy::objectCopyKey), cue);
                // The label is worked out again from the stored record, so a note text that
                // disagrees with the record's name, number or tags fails.
                const auto event = legacy::decodeCue(item->guid(), *legacy::parseObject(*cue), 0, 0, false);
                EXPECT_EQ(item->string("P_NOTES"),
                          detail::cueLabel(event.name, *decoded.type, event.cueNumber, event.tags));
                ++cues;
            }
        }
        char expected[160];
        std::snprintf(expected, sizeof expected, "Imported %d sequence(s), %d cue(s), %d timecode(s)",
                      sequences, cues, timecodes);
        // The whole message must match, so a wrong count fails, and so does any added text.
        EXPECT_EQ(result.message, expected);
    };
}

TEST(CueListImportRollbackTest, WhatREAPERRefusesPartOfIsTakenAwayWhole)
{
    // Declared before the harness, so it is destroyed after the lambdas that refer to it.
    Built built;
    // The payload is made inside the lambda because it needs built.main, which is set only once
    // the setup has run.
    RollbackHarness harness(show(built), [&built](const ReaperApi& api)
                            { return CueListImport(api).importCueListData(payload(built)); });
    harness.withoutRestoreForm().partial(importedWhole(built)).verify("TVRN: Import cueListData");
    EXPECT_EQ(harness.cleanUndoFlags(), 15);
    // Counts the refusals after which the import still succeeded but with less than everything. If
    // there were none, the check for partial imports would have had nothing partial to look at.
    int partly = 0;
    for (const auto& refusal : harness.refusals())
        if (refusal.result.ok && refusal.result.message != "Imported 3 sequence(s), 3 cue(s), 1 timecode(s)")
            ++partly;
    EXPECT_GT(partly, 0) << "a refusal takes away one entry and leaves the others";
}
} // namespace
} // namespace tvrn::testing
