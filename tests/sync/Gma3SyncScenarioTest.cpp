// A programmer's round trip through the sync: a pull into an empty project, an edit in REAPER while
// the console changed the same cue, a push the app holds for the conflict, each answer, and the pull
// that takes the console's side.

#include "SyncOperationsFixture.h"
#include "model/LegacySchema.h"

#include <gtest/gtest.h>

namespace tvrn::sync
{
class Gma3SyncScenarioTest : public SyncOperationsFixture
{
protected:
    sim::SimItem* onlyCue()
    {
        for (int i = 0; i < build.project().trackCount(); ++i)
            if (auto* track = build.project().track(i); track->name() == "Act" && track->itemCount() == 1)
                return track->item(0);
        ADD_FAILURE() << "no imported cue";
        return nullptr;
    }
};

TEST_F(Gma3SyncScenarioTest, ConflictingEditsOnBothSidesAreSettledByTheAnswerGiven)
{
    answer("reaper.snapshot",
           R"({"gma3ShowGUID": "SHOW-1", "reaperImport": {"tracks": [{"type": 1, "name": "Act",
        "gma3TimecodeGUID": "{TC7}", "gma3TimecodeNumber": 7, "gma3SequenceGUID": "G-ACT", "sequenceNumber": 4,
        "items": [{"position": 1, "cueNumber": 1, "name": "Go"}]}]}})");
    ASSERT_EQ(pull().message,
              "pulled: bound 0 tracks, 0 events; created 0, deleted 0, updated 0 cues, retimed 0 items; "
              "added 1 tracks with 1 items, 1 new timecodes");
    auto* cue = onlyCue();
    ASSERT_NE(cue, nullptr);
    const auto guid = cue->guid();
    cue->setValue("D_POSITION", 2.5);

    answer("reaper.pushSnapshot",
           R"({"heldForConfirmation": true, "pendingConfirmations": [{"kind": "conflict",
        "key": "take-reaper", "alternativeKey": "take-console", "text": "Cue 1 moved on both sides",
        "reaperItemGUID": ")" +
               guid + R"(", "timeShift": -1.25}]})");
    const auto held = push();
    EXPECT_EQ(held.message, "nothing pushed yet: the push waits for your answer");
    ASSERT_EQ(held.confirmations.size(), 1u);
    EXPECT_EQ(held.confirmations[0].reaperItemGUID, guid);
    EXPECT_EQ(static_cast<double>(requestsOf("reaper.pushSnapshot")
                                      .back()
                                      .getProperty("tracks", {})[0]
                                      .getProperty("items", {})[0]
                                      .getProperty("position", {})),
              2.5);

    // REAPER's side first: the console takes the moved cue.
    answer("reaper.pushSnapshot", "{}");
    EXPECT_EQ(push({"take-reaper"}).message, "pushed to grandMA3");
    EXPECT_EQ(cue->position(), 2.5);

    // The console's side: the push sends the other key and the pull brings the console's time back.
    EXPECT_EQ(push({"take-console"}).message, "pushed to grandMA3");
    answer("reaper.snapshot",
           R"({"reaperMutations": {"updateCues": [{"reaperItemGUID": ")" + guid +
               R"(", "position": 1.25, "duration": 1, "cueNumber": 1, "fadeTime": 0, "name": "Go",
        "cueEventAddress": "E1", "cueAddress": "C1"}]}})");
    EXPECT_EQ(pull().message,
              "pulled: bound 0 tracks, 0 events; created 0, deleted 0, updated 1 cues, retimed 0 items");
    EXPECT_EQ(cue->position(), 1.25);
    const auto sent = requestsOf("reaper.pushSnapshot");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FALSE(sent[0].hasProperty("confirmedKeys"));
    EXPECT_EQ(sent[1].getProperty("confirmedKeys", {})[0].toString(), "take-reaper");
    EXPECT_EQ(sent[2].getProperty("confirmedKeys", {})[0].toString(), "take-console");
    EXPECT_EQ(showLink(), "SHOW-1");
}
} // namespace tvrn::sync
