// The push end to end on the sync worker against the fake Tavrin app and the fake console plug-in:
// one round, held questions, provisioning, the bindings follow-up and every failure.

#include "SyncOperationsFixture.h"
#include "model/LegacySchema.h"
#include "shared/JsonLine.h"
#include "support/MessageLoop.h"
#include "support/ProjectImage.h"
#include "support/UserEdits.h"
#include "sync/Gma3Apply.h"
#include "sync/Gma3Bindings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

namespace tvrn::sync
{
namespace
{
using Texts = std::vector<std::string>;

// Starts each test with a timecode, a cue list bound to G-SEQ and a single cue. The helpers read
// the batch id from both ends, so a test can check that app and console were given the same one.
class Gma3PushTest : public SyncOperationsFixture
{
protected:
    void SetUp() override
    {
        SyncOperationsFixture::SetUp();
        const auto timecode = build.timecode("Show", 1, "{TC1}");
        main = build.cueListIn(timecode, "Main", 1, "G-SEQ");
        one = build.cue(main, 1.0, 1, "One");
    }

    std::string batchOf(const juce::var& payload)
    {
        return payload.getProperty("syncBatchId", {}).toString().toStdString();
    }

    // Takes the id from the raw lines the console received, in order. In "SYNC abc key" the id
    // starts at index 5 and the next space is at 8, so substr(5, 3) gives "abc". With no second
    // space the count is larger than the line and the rest of it is taken.
    std::vector<std::string> syncBatches()
    {
        std::vector<std::string> batches;
        for (const auto& line : console.lines())
            if (line.rfind("SYNC ", 0) == 0)
                batches.push_back(line.substr(5, line.find(' ', 5) - 5));
        return batches;
    }

    sim::SimTrack* main = nullptr;
    sim::SimItem* one = nullptr;
};

// The whole message of a push with nothing further to tell; every addition follows it after a
// semicolon or comma.
constexpr const char* pushed = "pushed to grandMA3";
} // namespace

TEST_F(Gma3PushTest, AnEditInReaperIsPushedSyncedAndItsCompletionReported)
{
    // Two tombstones, because two replies name deletions: the push reply names {GONE} and the
    // batch result names {STAYS}. Only the first list may remove a record.
    build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    build.trackTombstone({"{STAYS}", TrackType::CueList, "Stays", "G-U", "", "G-V", "", "", ""});
    // The cue was built at 1.0. Finding 2.5 in the request below shows that the project is read
    // when the push starts.
    one->setValue("D_POSITION", 2.5);
    answer("reaper.pushSnapshot", R"({"gma3ShowGUID": "SHOW-1", "consoleWarnings": ["w"],
        "deletedSequenceTrackGUIDs": ["{GONE}"],
        "pendingConfirmations": [{"key": "k1", "kind": "overwrite", "text": "Overwrite?"}]})");
    answer("reaper.batchResult", R"({"deletedSequenceTrackGUIDs": ["{STAYS}"],
        "leftOut": [{"sequenceNumber": 4, "leftBehind": "sequence"}]})");
    std::string batch;
    const auto outcome = push({}, nullptr, &batch);

    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(outcome.held);
    // The parts have a fixed order: the result, what was left out, the console's notes, then the
    // number of open questions. Questions that do not hold the push leave it successful and not
    // held.
    EXPECT_EQ(outcome.message,
              std::string(pushed) +
                  "; sequence 4 not deleted: the timecode track on the console no longer points at it. That "
                  "sequence "
                  "and its cues stay on the console, and the question does not come back - delete them "
                  "there; note: "
                  "w; 1 change(s) to existing grandMA3 cues or sequences wait for confirmation");
    ASSERT_EQ(outcome.confirmations.size(), 1u);
    EXPECT_EQ(outcome.confirmations[0].text, "Overwrite?");
    EXPECT_EQ(consoleCommands(), (Texts{"REFRESH", "SYNC <batch>"}));
    EXPECT_EQ(requestTypes(), (Texts{"reaper.pushSnapshot", "reaper.batchResult"}));

    const auto sent = requestsOf("reaper.pushSnapshot").front();
    EXPECT_EQ(batchOf(sent), batch);
    // Parsing the id and writing it out again gives the same text only if it already is a UUID in
    // JUCE's dashed form.
    EXPECT_EQ(juce::Uuid(batch).toDashedString().toStdString(), batch);
    EXPECT_EQ(syncBatches(), Texts{batch});
    // The batch result carries the same id as the push snapshot and the SYNC line, which ties the
    // three messages of a round together.
    EXPECT_EQ(json::toLine(requestsOf("reaper.batchResult").front()),
              R"({"batchId":")" + batch + R"(","status":"success"})");
    // Options that are not in use are left out of the request altogether, not sent as false or as
    // empty lists.
    EXPECT_FALSE(sent.hasProperty("confirmedKeys"));
    EXPECT_FALSE(sent.hasProperty("automatic"));
    EXPECT_FALSE(sent.hasProperty("rowFilter"));
    const auto items = sent.getProperty("tracks", {})[0].getProperty("items", {});
    EXPECT_EQ(static_cast<double>(items[0].getProperty("position", {})), 2.5) << "the project as it is now";

    EXPECT_TRUE(record(legacy::deletedTracksSection, "{GONE}").empty()) << "the push reply's deletions";
    EXPECT_FALSE(record(legacy::deletedTracksSection, "{STAYS}").empty()) << "never the batch result's";
    EXPECT_EQ(testing::undoLabels(sim).back(), "TVRN: Clear grandMA3 tombstone");
    EXPECT_EQ(showLink(), "SHOW-1");
}

// An unlinked project pushed with a reply that names the show.
struct LinkingPush
{
    // Serves as the test's name suffix as well as its printed form, so it has to be unique and may
    // hold only letters and digits.
    const char* what;
    std::string reply;
    std::string lastLabel;
};

// Lets GoogleTest print the case by its name in a failure, where it would otherwise dump the bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const LinkingPush& push)
{
    return out << push.what;
}

class Gma3PushLinkTest : public Gma3PushTest, public ::testing::WithParamInterface<LinkingPush>
{
};

TEST_P(Gma3PushLinkTest, TheShowLinkIsInTheUndoStateOfThePushItCameWith)
{
    // The tombstone is there in all variants, but only the first reply drops it. In the others it
    // has to stay in the image before and after the undo.
    build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    ASSERT_EQ(showLink(), "");
    const auto before = image();
    answer("reaper.pushSnapshot", GetParam().reply);
    const auto outcome = push();
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(showLink(), "SHOW-1");
    // The label tells which block took the link: the one that clears the tombstone if there is
    // one, otherwise a structure block just for the link.
    EXPECT_EQ(testing::undoLabels(sim).back(), GetParam().lastLabel);
    const auto after = image();

    ASSERT_TRUE(sim.undo().undo(build.project()));
    EXPECT_EQ(image(), before) << "the link goes with the changes it came with";
    EXPECT_EQ(showLink(), "");
    ASSERT_TRUE(sim.undo().redo(build.project()));
    EXPECT_EQ(image(), after) << "a redo brings the link back";
    testing::UserEdits edits(sim);
    // A link stored outside an undo block would vanish when an unrelated later edit is undone.
    edits.removeItems({one});
    ASSERT_TRUE(edits.undo());
    EXPECT_EQ(image(), after) << "undoing a later edit keeps the link";
    EXPECT_EQ(showLink(), "SHOW-1");
}

// The link is stored alongside a dropped tombstone, with no other change, and also while the push
// is held, because the reply has named the show even though nothing has been pushed yet.
INSTANTIATE_TEST_SUITE_P(
    Replies, Gma3PushLinkTest,
    ::testing::Values(LinkingPush{"WithTheTombstoneItDropped",
                                  R"({"gma3ShowGUID": "SHOW-1", "deletedSequenceTrackGUIDs": ["{GONE}"]})",
                                  "TVRN: Clear grandMA3 tombstone"},
                      LinkingPush{"Alone", R"({"gma3ShowGUID": "SHOW-1"})", Gma3Apply::structureLabel},
                      LinkingPush{"AloneWhileThePushWaitsForAnAnswer",
                                  R"({"gma3ShowGUID": "SHOW-1", "heldForConfirmation": true,
                        "pendingConfirmations": [{"key": "k1", "kind": "overwrite", "text": "Overwrite?"}]})",
                                  Gma3Apply::structureLabel}),
    [](const ::testing::TestParamInfo<LinkingPush>& named) { return std::string(named.param.what); });

TEST_F(Gma3PushTest, ALinkedProjectKeepsItsLinkAndGetsNoEmptyUndoState)
{
    preferences.setProjectPreferenceValues("GMA3Sync", parsed(R"({"gma3ShowGUID": "SHOW-1"})"));
    const auto labels = testing::undoLabels(sim).size();
    // The reply names another show than the stored one. The link stays, and with nothing to write
    // no undo state may appear.
    answer("reaper.pushSnapshot", R"({"gma3ShowGUID": "SHOW-2"})");
    ASSERT_TRUE(push().ok);
    EXPECT_EQ(showLink(), "SHOW-1") << "a push never replaces a link";
    EXPECT_EQ(testing::undoLabels(sim).size(), labels);
}

TEST_F(Gma3PushTest, ACueListDeletedInReaperGoesToTheConsoleAsATombstoneAndLeavesWithThePush)
{
    auto* extra = build.cueListIn(build.timecode("Act", 2, "{TC2}"), "Extra", 2, "G-EXTRA");
    // Copied before the removal, because the track pointer must not be used afterwards.
    const auto guid = extra->guid();
    // Removes the track the way a user would, so no tombstone is written by the test. The push has
    // to notice the missing cue list itself before it builds the snapshot.
    testing::UserEdits(sim).removeTracks({extra});
    answer("reaper.pushSnapshot", R"({"deletedSequenceTrackGUIDs": [")" + guid + R"("]})");
    EXPECT_EQ(push().message, pushed);
    const auto deleted = requestsOf("reaper.pushSnapshot").front().getProperty("deletedTracks", {});
    ASSERT_EQ(deleted.size(), 1) << "the records were caught up before the snapshot";
    EXPECT_NE(json::toLine(deleted).find(guid), std::string::npos);
    // The tombstone lived only for this push: it was written, sent, confirmed by the reply and
    // removed again.
    EXPECT_TRUE(record(legacy::deletedTracksSection, guid).empty());
}

TEST_F(Gma3PushTest, HeldQuestionsWaitForTheAnswerAndEachAnswerGoesBack)
{
    build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    build.timecodeTombstone({"{TC-GONE}", 9, "Gone", "G-TC", ""});
    // Of the three questions, the second has no key and could never be answered, so it is dropped.
    // The third has a key and is kept, although its consoleName is a number. That leaves two.
    answer("reaper.pushSnapshot",
           R"({"heldForConfirmation": true, "consoleWarnings": ["w"], "deletedSequenceTrackGUIDs": ["{GONE}"],
        "deletedTimecodeGUIDs": ["{TC-GONE}"], "pendingConfirmations": [
        {"kind": "overwrite", "key": "accept-1", "alternativeKey": "keep-1", "text": "Overwrite cue 1?",
         "cells": ["1", 2], "rows": [["a", "b"], "x"], "reaperItemGUID": "{I}", "consoleName": "Cue 1",
         "consoleFade": 2, "timeShift": "0.5"},
        {"kind": "no key"}, {"key": "k2", "consoleName": 7}]})");
    std::string batch;
    const auto held = push({}, nullptr, &batch);
    EXPECT_TRUE(held.ok);
    EXPECT_TRUE(held.held);
    EXPECT_EQ(held.message, "nothing pushed yet: the push waits for your answer; note: w");
    EXPECT_EQ(consoleCommands(), Texts{"REFRESH"}) << "no SYNC while the app holds the push";
    EXPECT_EQ(requestTypes(), Texts{"reaper.pushSnapshot"});
    // The batch id is handed out even though nothing was sent to the console, since the round
    // reached a regular end.
    EXPECT_EQ(batch, batchOf(requestsOf("reaper.pushSnapshot").front()));
    ASSERT_EQ(held.confirmations.size(), 2u);
    const auto& question = held.confirmations[0];
    EXPECT_EQ(question.kind + "|" + question.key + "|" + question.alternativeKey + "|" + question.text + "|" +
                  question.reaperItemGUID,
              "overwrite|accept-1|keep-1|Overwrite cue 1?|{I}");
    // The number 2 is read as the text "2".
    EXPECT_EQ(question.cells, (Texts{"1", "2"}));
    // The row "x" is no array and becomes an empty row, not a missing one, so the other rows keep
    // their places.
    EXPECT_EQ(question.rows, (std::vector<Texts>{{"a", "b"}, {}}));
    EXPECT_EQ(question.consoleName, "Cue 1");
    EXPECT_EQ(question.consoleFade, 2.0);
    // The value was sent as the text "0.5" and is still read as a number.
    EXPECT_EQ(question.timeShift, 0.5);
    EXPECT_FALSE(held.confirmations[1].consoleName.has_value()) << "a name that is no text";
    // The reply did list the tombstones as deleted, but a held push has not run on the console, so
    // dropping them now would lose the deletions.
    EXPECT_FALSE(record(legacy::deletedTracksSection, "{GONE}").empty())
        << "nothing was deleted on the console";
    EXPECT_FALSE(record(legacy::deletedTimecodesSection, "{TC-GONE}").empty());

    answer("reaper.pushSnapshot", "{}");
    // A question can be answered either way by sending back one of its two keys. The push passes
    // the keys on unchanged and in their order.
    for (const auto& choice : {question.key, question.alternativeKey})
    {
        const auto answered = push({choice, "other"});
        EXPECT_EQ(answered.message, pushed);
        EXPECT_FALSE(answered.held);
        EXPECT_EQ(json::toLine(requestsOf("reaper.pushSnapshot").back().getProperty("confirmedKeys", {})),
                  "[\"" + choice + "\",\"other\"]");
    }
    // One SYNC for each of the two answered pushes and none for the held one.
    EXPECT_EQ(syncBatches().size(), 2u);
}

TEST_F(Gma3PushTest, TheConsoleRefusingOrLosingTheSyncIsReportedAndTheProjectKept)
{
    // What the app would have the push do once the console has the batch.
    build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    answer("reaper.pushSnapshot", R"({"gma3ShowGUID": "SHOW-1", "deletedSequenceTrackGUIDs": ["{GONE}"]})");
    struct Case
    {
        const char* name;
        fakes::Reply reply;
        // A function and not a fixed text, because the batch id that some messages contain is
        // known only after the push has run.
        std::function<std::string(const std::string& batch)> message;
    };
    const std::string console127 = "127.0.0.1:" + std::to_string(console.port());
    const Case cases[] = {
        {"refused", fakes::Reply::line(R"({"status":"error","error":"batch unknown"})"),
         [](const std::string& batch)
         { return "grandMA3 listener refused SYNC " + batch + ": batch unknown"; }},
        {"wrong key", fakes::Reply::line(R"({"status":"error","error":"unauthorized"})"),
         [](const std::string&)
         {
             return std::string(
                 "the console refused the pairing key (wrong key) - enter the key shown in the "
                 "plug-in's start window at the console");
         }},
        {"other batch", fakes::Reply::line(R"({"status":"success","batchId":"B-OTHER"})"),
         [](const std::string& batch)
         { return "grandMA3 returned mismatched batchId B-OTHER for " + batch; }},
        {"lost", fakes::Reply::closeEarly(),
         [console127](const std::string&)
         {
             return "grandMA3 listener: " + console127 +
                    " closed the connection before replying - the console may have applied some or all of "
                    "the changes anyway. Sync again: it compares both sides and only sends what is still "
                    "missing.";
         }},
    };
    const auto before = image();
    for (const auto& c : cases)
    {
        console.script("SYNC", c.reply);
        std::string batch;
        const auto outcome = push({}, nullptr, &batch);
        EXPECT_FALSE(outcome.ok) << c.name;
        // The caller's batch id is filled in only when a round completes, so after a failure it
        // must not point to a batch the console may not have.
        EXPECT_TRUE(batch.empty()) << c.name << ": no round reached its end";
        ASSERT_FALSE(syncBatches().empty());
        // The id is taken from the SYNC line the console really received. Just the lost connection
        // gets the note about changes that may have been applied; the other three are clear
        // answers from the console.
        EXPECT_EQ(outcome.message, c.message(syncBatches().back())) << c.name;
        EXPECT_EQ(image(), before) << c.name << ": tombstone and show link as they were";
    }
    // The app is told "success" only after the console has confirmed the batch, so none of these
    // cases may report one.
    EXPECT_TRUE(requestsOf("reaper.batchResult").empty());
}

TEST_F(Gma3PushTest, ABusyConsoleIsReportedWhileThePushWaitsForIt)
{
    std::vector<SyncProgress> reported;
    // The callback writes into a local list, and the message loop is drained below before that
    // list is read.
    sequencer.setProgressListener([&reported](SyncProgress progress) { reported.push_back(progress); });
    // Past the five seconds after which the console counts as busy.
    console.script("SYNC", fakes::Reply::ownAnswer().after(5600));
    const auto outcome = push();
    testing::drainMessageLoop();
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, pushed);
    // One report for the whole wait; it is not repeated while the console stays busy.
    EXPECT_EQ(reported, std::vector<SyncProgress>{SyncProgress::waitingForConsole});
}

TEST_F(Gma3PushTest, ACancelWhileTheConsoleWorksEndsTheWaitWithoutTheNote)
{
    build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    answer("reaper.pushSnapshot", R"({"gma3ShowGUID": "SHOW-1", "deletedSequenceTrackGUIDs": ["{GONE}"]})");
    console.script("SYNC", fakes::Reply::ownAnswer().heldUntilRelease());
    const auto before = image();
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.push(cancel, nullptr, {}, false, nullptr); });
    // Waiting for the SYNC line makes sure that the cancel meets a push already waiting at the
    // console and not an earlier step.
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return syncBatches().size() == 1; }, 20000));
    sequencer.cancelCurrent();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_FALSE(finished()->ok);
    // A cancel is the user's own doing and not a lost answer, so the message ends without the
    // advice to sync again.
    EXPECT_EQ(finished()->message,
              "grandMA3 listener: cancelled while waiting for 127.0.0.1:" + std::to_string(console.port()));
    EXPECT_TRUE(requestsOf("reaper.batchResult").empty());
    EXPECT_EQ(image(), before);
}

TEST_F(Gma3PushTest, AnAppGoneWhileTheConsoleWorksLeavesTheProjectAsItWas)
{
    build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    answer("reaper.pushSnapshot", R"({"gma3ShowGUID": "SHOW-1", "deletedSequenceTrackGUIDs": ["{GONE}"]})");
    console.script("SYNC", fakes::Reply::ownAnswer().heldUntilRelease());
    const auto before = image();
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.push(cancel, nullptr, {}, false, nullptr); });
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return syncBatches().size() == 1; }, 20000));
    // The app has to be gone before the console may answer. The other way round, the batch result
    // could still get through.
    app.stop();
    console.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_FALSE(finished()->ok);
    // The prefix tells this apart from a push that never reached the console: here the changes
    // were confirmed, and only the report to the app failed.
    EXPECT_EQ(finished()->message,
              "batch completion failed: connect 127.0.0.1:" + std::to_string(app.port()) + " failed");
    EXPECT_EQ(image(), before) << "tombstone and show link as they were";
}
TEST_F(Gma3PushTest, FailuresBeforeTheConsoleOrAfterItNameTheirStep)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    // The first three stop before any SYNC. The last fails after the console has worked, which is
    // why its message names the step. The project stays unchanged in all four.
    const Case cases[] = {
        {"refresh refused",
         [this] { console.script("REFRESH", fakes::Reply::line(R"({"status":"error","error":"busy"})")); },
         "grandMA3 listener refused REFRESH: busy"},
        {"show mismatch", [this] { answer("reaper.pushSnapshot", R"({"error": "show-mismatch"})"); },
         "the console has a different show loaded than the one this project is linked to"},
        {"garbage", [this] { app.script("reaper.pushSnapshot", fakes::Reply::garbage()); },
         "the main app replied with something that is not a JSON object"},
        {"batch refused", [this] { answer("reaper.batchResult", R"({"error": "unknown batch"})"); },
         "batch completion failed: unknown batch"},
    };
    const auto before = image();
    for (const auto& c : cases)
    {
        // Each case has to begin without the replies of the one before, or an earlier refusal
        // would end the push too soon.
        app.clearScripts();
        console.clearScripts();
        c.arrange();
        const auto outcome = push();
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_TRUE(outcome.confirmations.empty()) << c.name;
        EXPECT_EQ(image(), before) << c.name;
    }
}

TEST_F(Gma3PushTest, AnAppSlowOrGoneAfterTheConsoleWorkedFailsTheCompletionOnly)
{
    const std::string app127 = "127.0.0.1:" + std::to_string(app.port());
    app.script("reaper.batchResult", fakes::Reply::closeEarly());
    // Called directly and not through the helper in order to pass true for the automatic flag,
    // which is then looked up in the request.
    const auto gone = run([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
                          { return ops.push(cancel, nullptr, {}, true, nullptr); });
    EXPECT_EQ(gone.message, "batch completion failed: " + app127 + " closed the connection before replying");
    EXPECT_TRUE(static_cast<bool>(requestsOf("reaper.pushSnapshot").front().getProperty("automatic", {})));

    app.script("reaper.batchResult", fakes::Reply::never());
    // Recording the batch result has a limit of 2000 ms, shorter than the 10000 ms a pull waits
    // for its plan.
    EXPECT_EQ(push().message, "batch completion failed: no reply from " + app127 + " within 2000 ms");
    // Both pushes had their SYNC at the console before the completion failed.
    EXPECT_EQ(syncBatches().size(), 2u);
}

TEST_F(Gma3PushTest, ACancelledPushHasOnlyAskedTheConsoleToRefresh)
{
    const auto outcome = run(
        [](const Gma3Operations& ops, const std::atomic<bool>&)
        {
            // A flag that is set from the start. Unlike a cancelled pull, which asks the console
            // nothing, a push sends its REFRESH before it looks at the flag.
            const std::atomic<bool> set{true};
            return ops.push(set, nullptr, {}, false, nullptr);
        });
    EXPECT_EQ(outcome.message, "cancelled");
    // The REFRESH went out; the push left without its reply, so the console may still be reading it.
    EXPECT_TRUE(console.waitForLines(1));
    EXPECT_EQ(consoleCommands(), Texts{"REFRESH"});
    EXPECT_TRUE(app.requests().empty());
}

TEST_F(Gma3PushTest, ProvisionedConsoleObjectsGetTheirBindingsThroughASecondRoundAndAPull)
{
    // The counts and the list of GUIDs have to agree: one sequence was queued and one track is
    // named. The same answer serves both rounds, yet the second starts no third.
    answer("reaper.pushSnapshot", R"({"queuedProvisionSequences": 1, "queuedProvisionTimecodes": 1,
        "provisionedReaperTrackGUIDs": [")" +
                                      main->guid() + R"("]})");
    answer("reaper.snapshot", R"({"gma3TrackBindings": [{"reaperTrackGUID": ")" + main->guid() +
                                  R"(", "gma3SequenceGUID": "G-NEW", "sequenceNumber": 1}]})");
    std::string batch;
    const auto outcome = push({}, nullptr, &batch);
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(outcome.message,
              "pushed to grandMA3, provisioned 1 timecodes and 1 sequences; pulled: bound 1 tracks, 0 "
              "events; created 0, deleted 0, updated 0 cues, retimed 0 items");
    // The first pair pushes and creates the objects, the second pair is the follow-up round, and
    // the last REFRESH belongs to the pull that fetches the new bindings.
    EXPECT_EQ(consoleCommands(), (Texts{"REFRESH", "SYNC <batch>", "REFRESH", "SYNC <batch>", "REFRESH"}));
    EXPECT_EQ(requestTypes(), (Texts{"reaper.pushSnapshot", "reaper.batchResult", "reaper.pushSnapshot",
                                     "reaper.batchResult", "reaper.snapshot", "reaper.syncedSnapshot"}));
    const auto batches = syncBatches();
    ASSERT_EQ(batches.size(), 2u);
    // Each round gets its own id, and the caller receives the later one.
    EXPECT_NE(batches[0], batches[1]);
    EXPECT_EQ(batch, batches[1]) << "the last round's batch";
    EXPECT_NE(record(legacy::tracksSection, main->guid()).find("G-NEW"), std::string::npos);

    answer("reaper.pushSnapshot",
           R"({"queuedProvisionSequences": 2, "provisionedReaperTrackGUIDs": ["{A}"]})");
    // Two sequences were queued but just one track is named, so the push cannot tell which
    // bindings to follow up and stops.
    const auto mismatch = push();
    EXPECT_FALSE(mismatch.ok);
    EXPECT_EQ(
        mismatch.message,
        "the main app provisioned 2 sequences but named 1; restart the main app with the current build");
    // Two from the provisioning push above and one from this push, whose first round had gone
    // through before the counts were compared.
    EXPECT_EQ(syncBatches().size(), 3u) << "after the first round's SYNC, before any second round";

    // A count too large for an int is limited to 2147483647 and not converted as it is, since
    // casting such a double to int has no defined result.
    answer("reaper.pushSnapshot",
           R"({"queuedProvisionSequences": 1e300, "provisionedReaperTrackGUIDs": ["{A}"]})");
    EXPECT_EQ(push().message, "the main app provisioned 2147483647 sequences but named 1; restart the main "
                              "app with the current build");
}

TEST_F(Gma3PushTest, TheBindingsOfWhatWasPushedAreRecordedOrTheResultSaysTheyWereNot)
{
    // A positive number of queued mutations means the console has something new, so the push
    // fetches a plan afterwards just to record the bindings.
    answer("reaper.pushSnapshot", R"({"queuedMutations": 1})");
    answer("reaper.snapshot",
           R"({"cueEvents": [{"reaperItemGUID": ")" + one->guid() + R"(", "gma3CueGUID": "C1"}]})");
    const auto recorded = push();
    // The follow-up succeeded and is not mentioned; the message is the same as for a push without
    // one.
    EXPECT_EQ(recorded.message, pushed);
    EXPECT_NE(record(legacy::cuesSection, one->guid()).find("C1"), std::string::npos);
    EXPECT_FALSE(requestsOf("reaper.snapshot").back().hasProperty("rowFilter"));

    answer("reaper.snapshot", R"({"error": "show-mismatch"})");
    const auto unrecorded = push();
    // A failed follow-up does not undo the push, so the result stays ok and the reason appears as
    // a warning with the way to make up for it.
    EXPECT_TRUE(unrecorded.ok) << "the console has the push";
    EXPECT_EQ(unrecorded.message,
              std::string(pushed) +
                  "; warning: the console bindings of what was pushed were not recorded in REAPER "
                  "(the console has a different show loaded than the one this project is linked "
                  "to) - pull to record them");

    // Read as a number, the text "1" would start a follow-up. Comparing the number of snapshot
    // requests before and after shows that it does not.
    answer("reaper.pushSnapshot", R"({"queuedMutations": "1"})");
    const auto before = requestsOf("reaper.snapshot").size();
    EXPECT_EQ(push().message, pushed) << "a count that is no number starts no follow-up";
    EXPECT_EQ(requestsOf("reaper.snapshot").size(), before);
}
} // namespace tvrn::sync

namespace tvrn::sync
{
namespace
{
// What changes while the app holds its answer to the first round's batch result.
enum class Meanwhile
{
    nothing,
    refreshRefused,
    pushRefused,
    projectSwitched,
    cancelled
};

// One way for a push to go wrong after its first round. The provisioning flag picks the push reply
// and with it the path: a second round followed by a pull, or just the follow-up that records
// bindings.
struct LaterStep
{
    const char* name;
    bool provisioning;
    Meanwhile meanwhile;
    const char* pullReply;
    bool ok;
    std::string message;
};

// GoogleTest finds this function by the type's namespace and prints the case by its name.
void PrintTo(const LaterStep& step, std::ostream* out)
{
    *out << step.name;
}

// A push whose first round reached the console and the app, for a fresh cue list without a binding.
class Gma3PushLaterStepTest : public Gma3PushTest, public ::testing::WithParamInterface<LaterStep>
{
protected:
    // Runs while the app holds back its answer to the first batch result. The first round has used
    // its REFRESH and push replies by then, so only the later steps meet the change.
    void change(Meanwhile meanwhile)
    {
        switch (meanwhile)
        {
        // Nothing happens in between; this case fails through the reply to the binding pull.
        case Meanwhile::nothing:
            break;
        case Meanwhile::refreshRefused:
            console.script("REFRESH", fakes::Reply::line(R"({"status":"error","error":"busy"})"));
            break;
        case Meanwhile::pushRefused:
            // Replaces the reply that started the provisioning, so the first round was accepted
            // and the second push snapshot is refused.
            answer("reaper.pushSnapshot", R"({"error": "show-mismatch"})");
            break;
        case Meanwhile::projectSwitched:
            sim.projects().add("/shows/other.rpp", true);
            break;
        case Meanwhile::cancelled:
            sequencer.cancelCurrent();
            break;
        }
    }
};
} // namespace

TEST_P(Gma3PushLaterStepTest, EachStepAfterTheFirstRoundNamesItsFailureAndChangesNothing)
{
    const auto& step = GetParam();
    auto* fresh = build.cueList(TrackType::CueList, "Fresh");
    // Stored as a cleared binding leaves it: the push clears the binding of a provisioned track again
    // before its second round, which must then change nothing.
    ASSERT_TRUE(Gma3Bindings(api).clearTrackGma3Binding(fresh->handle()));
    answer("reaper.pushSnapshot",
           step.provisioning ? R"({"queuedProvisionSequences": 1, "provisionedReaperTrackGUIDs": [")" +
                                   fresh->guid() + R"("]})"
                             : std::string(R"({"queuedMutations": 2})"));
    answer("reaper.snapshot", step.pullReply);
    // Holding this reply stops the push between its first round and everything that follows it.
    app.script("reaper.batchResult",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed("{}")}})).heldUntilRelease());
    auto& project = build.project();
    const auto before = testing::projectImage(project);

    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.push(cancel, nullptr, {}, false, nullptr); });
    // The arrival of the batch result proves that the console has confirmed the first round.
    ASSERT_TRUE(
        testing::runMessageLoopUntil([this] { return requestsOf("reaper.batchResult").size() == 1; }, 20000));
    // The change has to be in place before the release, because the worker goes on as soon as it
    // has the app's answer.
    change(step.meanwhile);
    app.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_EQ(finished()->ok, step.ok);
    EXPECT_EQ(finished()->message, step.message);
    EXPECT_TRUE(finished()->confirmations.empty());
    EXPECT_EQ(testing::projectImage(project), before);
}

// The two paths differ in how a failure counts. On the bindings path the push stays ok and carries
// a warning; on the provisioning path the push fails, because the new console objects are not yet
// bound.
INSTANTIATE_TEST_SUITE_P(
    Steps, Gma3PushLaterStepTest,
    ::testing::Values(
        LaterStep{"bindingsFollowUpRefreshRefused", false, Meanwhile::refreshRefused, "{}", true,
                  "pushed to grandMA3; warning: the console bindings of what was pushed were not recorded in "
                  "REAPER (grandMA3 listener refused REFRESH: busy) - pull to record them"},
        LaterStep{"bindingsFollowUpCancelled", false, Meanwhile::cancelled, "{}", true,
                  "pushed to grandMA3; warning: the console bindings of what was pushed were not recorded in "
                  "REAPER (cancelled) - pull to record them"},
        LaterStep{"bindingsFollowUpProjectSwitched", false, Meanwhile::projectSwitched, "{}", true,
                  "pushed to grandMA3; warning: the console bindings of what was pushed were not recorded in "
                  "REAPER (the REAPER project changed while syncing; nothing was applied) - pull to record "
                  "them"},
        LaterStep{"provisioningRefreshRefused", true, Meanwhile::refreshRefused, "{}", false,
                  "provisioning refresh failed: grandMA3 listener refused REFRESH: busy"},
        LaterStep{"secondRoundRefused", true, Meanwhile::pushRefused, "{}", false,
                  "provisioning follow-up failed: show-mismatch"},
        LaterStep{"projectSwitchedBetweenTheRounds", true, Meanwhile::projectSwitched, "{}", false,
                  "provisioning follow-up failed: the REAPER project changed while syncing; the console has "
                  "the first round - push again from that project"},
        LaterStep{"cancelledBeforeTheSecondRound", true, Meanwhile::cancelled, "{}", false, "cancelled"},
        LaterStep{"bindingPullRefused", true, Meanwhile::nothing, R"({"error": "show-copy"})", false,
                  "provisioning binding refresh failed: the console has a copy of this project's show "
                  "loaded, saved under another name"}),
    [](const ::testing::TestParamInfo<LaterStep>& entry) { return std::string(entry.param.name); });

TEST_F(Gma3PushTest, AProjectSwitchedBeforeTheBindingPullLeavesBothProjectsAlone)
{
    answer("reaper.pushSnapshot",
           R"({"queuedProvisionSequences": 1, "provisionedReaperTrackGUIDs": [")" + main->guid() + R"("]})");
    answer("reaper.snapshot", R"({"gma3TrackBindings": [{"reaperTrackGUID": ")" + main->guid() +
                                  R"(", "gma3SequenceGUID": "G-NEW", "sequenceNumber": 1}]})");
    app.script("reaper.batchResult",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed("{}")}})).heldUntilRelease());
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.push(cancel, nullptr, {}, false, nullptr); });
    ASSERT_TRUE(
        testing::runMessageLoopUntil([this] { return requestsOf("reaper.batchResult").size() == 1; }, 20000));
    // The second round's SYNC waits at the console while REAPER shows another project.
    console.script("SYNC", fakes::Reply::ownAnswer().heldUntilRelease());
    // The second SYNC is scripted to wait before this release, so that the worker cannot reach the
    // console ahead of the script.
    app.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return syncBatches().size() == 2; }, 20000));
    auto& pushedProject = build.project();
    // Taken after the second round has started, so changes the push itself makes between the
    // rounds are already included and just the binding pull is checked.
    const auto before = testing::projectImage(pushedProject);
    auto& other = sim.projects().add("/shows/other.rpp", true);
    const auto otherBefore = testing::projectImage(other);
    console.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_FALSE(finished()->ok);
    EXPECT_EQ(finished()->message, "provisioning binding refresh failed: the REAPER project changed while "
                                   "syncing; nothing was applied");
    // The project is compared before the snapshot is built, so no data of the other project is
    // sent under this push.
    EXPECT_TRUE(requestsOf("reaper.snapshot").empty()) << "the other project's snapshot never went out";
    EXPECT_EQ(testing::projectImage(other), otherBefore);
    EXPECT_EQ(testing::projectImage(pushedProject), before);
}

TEST_F(Gma3PushTest, AProjectSwitchedDuringTheRoundGetsNeitherTheLinkNorTheTombstoneDrops)
{
    build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    // With this reply the push would store a link and drop a tombstone once the console has
    // confirmed, which are the two writes that must not land in the wrong project.
    answer("reaper.pushSnapshot", R"({"gma3ShowGUID": "SHOW-1", "deletedSequenceTrackGUIDs": ["{GONE}"]})");
    console.script("SYNC", fakes::Reply::ownAnswer().heldUntilRelease());
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.push(cancel, nullptr, {}, false, nullptr); });
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return syncBatches().size() == 1; }, 20000));
    auto& pushedProject = build.project();
    const auto before = testing::projectImage(pushedProject);
    auto& other = sim.projects().add("/shows/other.rpp", true);
    const auto otherBefore = testing::projectImage(other);
    console.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    // The push counts as successful because the console has it. Just the writes to the project are
    // left out, and the pushed project keeps its tombstone and stays unlinked.
    EXPECT_TRUE(finished()->ok) << finished()->message;
    EXPECT_EQ(testing::projectImage(other), otherBefore) << "nothing of the push lands in another project";
    EXPECT_EQ(testing::projectImage(pushedProject), before);
}

TEST_F(Gma3PushTest, AShutdownWhileThePushWaitsOnTheMessageThreadEndsItWithinItsBound)
{
    build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    answer("reaper.pushSnapshot", R"({"deletedSequenceTrackGUIDs": ["{GONE}"]})");
    app.script("reaper.batchResult",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed("{}")}})).heldUntilRelease());
    const auto before = image();
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.push(cancel, nullptr, {}, false, nullptr); });
    ASSERT_TRUE(
        testing::runMessageLoopUntil([this] { return requestsOf("reaper.batchResult").size() == 1; }, 20000));
    // From here the message thread is not served: the tombstone removal that follows waits for it.
    app.release();
    // Gives the worker time to receive the app's answer and get as far as the tombstone removal,
    // while this thread serves no messages.
    juce::Thread::sleep(200);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(sequencer.shutdown());
    // The worker is waiting for the very thread that calls shutdown, so without the closing gate
    // the two would wait for each other.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // Delivers the job's outcome, which finished() reads next. A removal still in the queue would
    // run here too, and the image at the end shows that it changed nothing.
    testing::drainMessageLoop();
    ASSERT_TRUE(finished().has_value());
    EXPECT_FALSE(finished()->ok);
    EXPECT_EQ(finished()->message, "the sync stopped: the extension is shutting down");
    EXPECT_EQ(image(), before) << "the removal the message thread never ran stays undone";
}
} // namespace tvrn::sync
