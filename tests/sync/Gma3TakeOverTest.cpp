// The show take-over end to end on the sync worker against the fake Tavrin app and the fake console
// plug-in: listing the rows, taking over with a mode, every refusal, and a take-over followed by a
// pull that leaves nothing to push.

#include "SyncOperationsFixture.h"
#include "shared/JsonLine.h"
#include "support/ProjectImage.h"

#include <gtest/gtest.h>

namespace tvrn::sync
{
namespace
{
using Texts = std::vector<std::string>;

// Gives each test a project with one cue list of two cues in a show timecode, and a way to run the
// take-over on the worker. The tests compare an image of the project from before and after, since
// a take-over must change ownership on the console's side only.
class Gma3TakeOverTest : public SyncOperationsFixture
{
protected:
    void SetUp() override
    {
        SyncOperationsFixture::SetUp();
        main = build.cueListIn(build.timecode("Show", 1, "{TC1}"), "Main", 1);
        one = build.cue(main, 1.0, 1, "One");
        two = build.cue(main, 3.0, 2, "Two");
    }

    // The rows start with one left from an earlier call, so that each test sees them emptied.
    SyncOutcome takeOver(const std::string& mode)
    {
        // The last argument of takeOverShow is filled by reference, so the rows stay readable here
        // after the run has returned its outcome.
        rows = {OwnershipRow{"stale", "0", "Stale", "Nobody", true}};
        return run([this, mode](const Gma3Operations& ops, const std::atomic<bool>& cancel)
                   { return ops.takeOverShow(cancel, mode, rows); });
    }

    // Kept so that the last test can name these objects by GUID in the app's answer.
    sim::SimTrack* main = nullptr;
    sim::SimItem* one = nullptr;
    sim::SimItem* two = nullptr;
    std::vector<OwnershipRow> rows;
};

// Four rows of uneven quality: a number as JSON number and as text, a truth value written as the
// text "false", a row with only its kind, and a 7 that is no object.
constexpr const char* otherProjectsRows = R"({"rows": [
    {"kind": "sequence", "number": 1, "name": "Main", "ownerName": "Other show.rpp", "linked": true},
    {"kind": "timecode", "number": "2.5", "name": "Act", "ownerName": "", "linked": "false"},
    {"kind": "sequence"}, 7]})";
} // namespace

TEST_F(Gma3TakeOverTest, ListingSendsNoModeAndCountsEveryRowTheAppGives)
{
    const auto before = image();
    answer("reaper.ownershipTakeover", otherProjectsRows);
    const auto outcome = takeOver("");
    EXPECT_TRUE(outcome.ok);
    // The count includes the incomplete row and the 7, so it always agrees with the number of rows
    // handed back.
    EXPECT_EQ(outcome.message, "4 objects belong to other projects");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].kind, "sequence");
    // Numbers are kept as text, so the 1 sent as a number and the "2.5" sent as text read alike.
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].name, "Main");
    EXPECT_EQ(rows[0].ownerName, "Other show.rpp");
    EXPECT_TRUE(rows[0].linked);
    EXPECT_EQ(rows[1].number, "2.5");
    // The text "false" has to be read for its meaning; taken merely as a text that is not empty it
    // would count as true.
    EXPECT_FALSE(rows[1].linked);
    EXPECT_EQ(rows[2].kind, "sequence");
    EXPECT_TRUE(rows[2].number.empty() && rows[2].name.empty() && rows[2].ownerName.empty());
    EXPECT_FALSE(rows[2].linked) << "a missing truth value is false";
    EXPECT_TRUE(rows[3].kind.empty()) << "a row that is no object is kept, empty";

    EXPECT_EQ(consoleCommands(), Texts{"REFRESH"});
    EXPECT_EQ(requestTypes(), Texts{"reaper.ownershipTakeover"});
    const auto sent = requestsOf("reaper.ownershipTakeover").front();
    // A missing "apply" is what makes the request a mere listing. Sending it with an empty mode
    // would be a different request.
    EXPECT_FALSE(sent.hasProperty("apply"));
    EXPECT_EQ(sent.getProperty("tracks", {}).size(), 1) << "the app sees what the project uses";
    EXPECT_EQ(image(), before) << "a take-over changes nothing in REAPER";
}

TEST_F(Gma3TakeOverTest, TakingOverSendsTheModeAsItIsAndSaysSoWhateverTheRows)
{
    const auto before = image();
    for (const std::string mode : {"linked", "all"})
    {
        // The same mode is tried with rows in the reply and with an empty reply, since the message
        // must not depend on the rows.
        for (const auto* reply : {otherProjectsRows, "{}"})
        {
            answer("reaper.ownershipTakeover", reply);
            const auto outcome = takeOver(mode);
            EXPECT_TRUE(outcome.ok) << mode;
            EXPECT_EQ(outcome.message, "this project now owns what it uses in the show") << mode;
            // The reply is turned into a std::string because comparing two char pointers would
            // compare addresses and not text.
            EXPECT_EQ(rows.size(), std::string(reply) == "{}" ? 0u : 4u) << mode;
            // The fake app keeps the requests of all four rounds, so the newest one is the one to
            // look at.
            EXPECT_EQ(requestsOf("reaper.ownershipTakeover")
                          .back()
                          .getProperty("apply", {})
                          .toString()
                          .toStdString(),
                      mode);
        }
    }
    // A "rows" that is no list reads as no rows, and a listing without rows still succeeds, unlike
    // the list of timecodes, which fails when it is empty.
    answer("reaper.ownershipTakeover", R"({"rows": "none"})");
    const auto none = takeOver("");
    EXPECT_TRUE(none.ok) << "nothing to take over is no failure";
    EXPECT_EQ(none.message, "0 objects belong to other projects");
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(image(), before);
}

TEST_F(Gma3TakeOverTest, EveryRefusalHasItsMessageAndLeavesNoRowsAndTheProjectAsItWas)
{
    // One way to be refused: arrange scripts the fakes just before the run, and the two flags say
    // whether the outcome asks for a new show link and whether the console holds a copy of the
    // show.
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::string message;
        bool needsShowLink;
        bool showCopy;
    };
    // Both show errors ask for a new link, but only the copy sets showCopy too. Its reply also
    // carries a row, which must not reach the caller. An error code without a text of its own,
    // such as owner-unknown, becomes the message as it is.
    const Case cases[] = {
        {"refresh refused",
         [this] { console.script("REFRESH", fakes::Reply::line(R"({"status":"error","error":"no show"})")); },
         "grandMA3 listener refused REFRESH: no show", false, false},
        {"show mismatch", [this] { answer("reaper.ownershipTakeover", R"({"error": "show-mismatch"})"); },
         "the console has a different show loaded than the one this project is linked to", true, false},
        {"show copy",
         [this] { answer("reaper.ownershipTakeover", R"({"error": "show-copy", "rows": [{}]})"); },
         "the console has a copy of this project's show loaded, saved under another name", true, true},
        {"editor owns the show",
         [this]
         { answer("reaper.ownershipTakeover", R"({"error": "editor-owns-show", "ownerName": "Desk"})"); },
         editorOwnsShowMessage(parsed(R"({"ownerName": "Desk"})")), false, false},
        {"other code", [this] { answer("reaper.ownershipTakeover", R"({"error": "owner-unknown"})"); },
         "owner-unknown", false, false},
        {"garbage", [this] { app.script("reaper.ownershipTakeover", fakes::Reply::garbage()); },
         "the main app replied with something that is not a JSON object", false, false},
    };
    const auto before = image();
    for (const auto& c : cases)
    {
        // Both fakes start each case without scripts, so that a refusal from the case before
        // cannot answer for this one.
        app.clearScripts();
        console.clearScripts();
        c.arrange();
        // Listing and taking over must be refused alike, so each case runs without a mode and with
        // one.
        for (const std::string mode : {"", "all"})
        {
            const auto outcome = takeOver(mode);
            EXPECT_FALSE(outcome.ok) << c.name;
            EXPECT_EQ(outcome.message, c.message) << c.name;
            EXPECT_EQ(outcome.needsShowLink, c.needsShowLink) << c.name;
            EXPECT_EQ(outcome.showCopy, c.showCopy) << c.name;
            // Each run starts with the stale row, so an empty list means that the failing call
            // itself cleared it.
            EXPECT_TRUE(rows.empty()) << c.name;
            EXPECT_EQ(image(), before) << c.name;
        }
    }
}

TEST_F(Gma3TakeOverTest, AnAppThatIsGoneOrACancelEndsItBeforeAnythingIsAsked)
{
    const auto cancelled = run(
        [this](const Gma3Operations& ops, const std::atomic<bool>&)
        {
            rows = {OwnershipRow{}};
            // The worker's own flag is ignored in favour of one that is already set. This makes
            // the cancel certain to come before the first step instead of racing with it.
            const std::atomic<bool> set{true};
            return ops.takeOverShow(set, "all", rows);
        });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.message, "cancelled");
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(console.lines().empty()) << "a cancelled take-over asks the console nothing";
    EXPECT_TRUE(app.requests().empty());

    // With the app gone the console still answers, so the run gets past its REFRESH and fails at
    // the connection to the app.
    app.stop();
    const auto gone = takeOver("linked");
    EXPECT_EQ(gone.message, "connect 127.0.0.1:" + std::to_string(app.port()) + " failed");
    // One REFRESH in total: it belongs to this second run, as the cancelled one sent none.
    EXPECT_EQ(consoleCommands(), Texts{"REFRESH"});
}

TEST_F(Gma3TakeOverTest, ATakeOverThenAPullLeavesNothingToPush)
{
    answer("reaper.ownershipTakeover", otherProjectsRows);
    ASSERT_TRUE(takeOver("").ok);
    ASSERT_TRUE(takeOver("linked").ok);

    // The console's objects, now this project's, are bound to the project's cue list and cues.
    answer("reaper.snapshot", R"({"gma3ShowGUID": "SHOW-1", "gma3TrackBindings": [{"reaperTrackGUID": ")" +
                                  main->guid() + R"(", "sequenceNumber": 1, "gma3SequenceGUID": "G-SEQ",
        "gma3TrackGUID": "G-TRACK", "gma3TimecodeGUID": "{TC1}", "gma3TimecodeNumber": 1}],
        "cueEvents": [{"reaperItemGUID": ")" +
                                  one->guid() + R"(", "gma3CueGUID": "C1"}, {"reaperItemGUID": ")" +
                                  two->guid() + R"(", "gma3CueGUID": "C2"}]})");
    const auto pulled = pull();
    ASSERT_TRUE(pulled.ok) << pulled.message;
    // One track and both cues are bound and nothing is created, deleted or updated: the answer
    // only ties objects that already exist to the console's.
    EXPECT_EQ(pulled.message,
              "pulled: bound 1 tracks, 2 events; created 0, deleted 0, updated 0 cues, retimed 0 items");

    answer("reaper.pushSnapshot", "{}");
    EXPECT_EQ(push().message, "pushed to grandMA3");
    auto sent = copiedObject(requestsOf("reaper.pushSnapshot").back());
    // The batch id belongs to a single push and is absent from the synced snapshot. With it gone,
    // the two lines must match in every key and value.
    sent.getDynamicObject()->removeProperty("syncBatchId");
    EXPECT_EQ(json::toLine(sent), json::toLine(requestsOf("reaper.syncedSnapshot").back()))
        << "the push sends the project exactly as the app recorded it after the pull";
    // The bindings from the pull have to be in what is pushed, on the track and on each of its
    // cues; equal snapshots alone would not show that.
    const auto track = sent.getProperty("tracks", {})[0];
    EXPECT_TRUE(track.getProperty("gma3Sync", {}).isObject());
    for (const auto& item : *track.getProperty("items", {}).getArray())
        EXPECT_TRUE(item.getProperty("gma3Sync", {}).isObject()) << json::toLine(item);
    // The full order of requests: the pull reports its result with a synced snapshot, the push
    // with a batch result. A push with queued work would add a further request at the end.
    EXPECT_EQ(requestTypes(),
              (Texts{"reaper.ownershipTakeover", "reaper.ownershipTakeover", "reaper.snapshot",
                     "reaper.syncedSnapshot", "reaper.pushSnapshot", "reaper.batchResult"}))
        << "no bindings follow-up: the push had nothing queued";
    EXPECT_EQ(showLink(), "SHOW-1");
}
} // namespace tvrn::sync
