// The console timecode list and the timecode import end to end on the sync worker against the fake
// Tavrin app and the fake console plug-in: what is offered, what lands in the project as a timecode
// folder with its cue lists in one undo step, and every refusal leaving the project as it was.

#include "SyncOperationsFixture.h"
#include "model/LegacySchema.h"
#include "support/MessageLoop.h"
#include "support/ProjectImage.h"
#include "support/UserEdits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tvrn::sync
{
namespace
{
using Texts = std::vector<std::string>;

// A cue list of the console timecode {TC7}, "Act 7", with its cues.
std::string actSource(const std::string& name, int sequence, const std::string& extra = {})
{
    // The text in extra lands inside the track object, right after the sequence number, so it must
    // start with a comma. The sequence GUID is made from the name, "Act" giving "G-Act", and each
    // source brings two cues, which the item counts below rely on.
    return R"({"type": 1, "name": ")" + name +
           R"(", "gma3TimecodeGUID": "{TC7}", "gma3TimecodeNumber": 7, "gma3TimecodeName": "Act 7",
              "gma3SequenceGUID": "G-)" +
           name + R"(", "sequenceNumber": )" + std::to_string(sequence) + extra +
           R"(, "items": [{"position": 1, "cueNumber": 1, "name": "Go"}, {"position": 4, "cueNumber": 2,
              "name": "Out"}]})";
}

// Starts from a project that already has the timecode "Show" with the cue list "Main" on sequence
// 1, so that an import has something to leave alone and a sequence number to clash with. Its
// helpers either run an operation to its end or stop it halfway, while the app still holds the
// plan.
class Gma3TimecodeImportTest : public SyncOperationsFixture
{
protected:
    void SetUp() override
    {
        SyncOperationsFixture::SetUp();
        const auto show = build.timecode("Show", 1, "{TC1}");
        // This is the single track that the requests carry before an import.
        build.cue(build.cueListIn(show, "Main", 1, "G-MAIN"), 1.0, 1, "One");
    }

    SyncOutcome listed()
    {
        // A leftover entry from an earlier call, so that an empty list after a failure proves it
        // was cleared.
        timecodes = {ImportableTimecode{"stale"}};
        return run([this](const Gma3Operations& ops, const std::atomic<bool>& cancel)
                   { return ops.listTimecodes(cancel, timecodes); });
    }

    SyncOutcome imported(const Texts& chosen, bool refreshFirst = true)
    {
        // Without refreshFirst the import sends the console no REFRESH, which suits a caller that
        // has just pulled.
        return run([chosen, refreshFirst](const Gma3Operations& ops, const std::atomic<bool>& cancel)
                   { return ops.importTimecodes(chosen, cancel, refreshFirst); });
    }

    // The app answers the import request with this "reaperImport" and the show's GUID.
    void plan(const std::string& tracks, const std::string& extra = {})
    {
        // Here extra follows the track list inside "reaperImport", so it too must start with a
        // comma.
        answer("reaper.timecodeImportPlan",
               R"({"gma3ShowGUID": "SHOW-1", "reaperImport": {"tracks": [)" + tracks + "]" + extra + "}}");
    }

    // An import whose plan the app holds until whileHeld has run on the message thread.
    SyncOutcome heldImport(const std::function<void()>& whileHeld)
    {
        app.script(
            "reaper.timecodeImportPlan",
            fakes::Reply::json(fakes::jsonObject({{"payload", parsed(R"({"reaperImport": {"tracks": [)" +
                                                                     actSource("Act", 4) + "]}}")}}))
                .heldUntilRelease());
        // Unlike run, start returns while the operation is still going on the worker, which leaves
        // this thread free to act in the meantime.
        start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
              { return ops.importTimecodes({"guid:{TC7}"}, cancel, true); });
        // One recorded request means that the plan was asked for and is now being held. This works
        // only if the app has received nothing earlier in the test, so heldImport has to be its
        // first operation.
        EXPECT_TRUE(testing::runMessageLoopUntil([this] { return app.requests().size() == 1; }));
        whileHeld();
        app.release();
        // The loop must keep running after the release, because the worker needs the message
        // thread to finish the import. The limit of 20000 ms turns a hang into a failure.
        EXPECT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
        // If the wait ran out there is no outcome, and a default one lets the caller's checks fail
        // normally.
        return finished().value_or(SyncOutcome{});
    }

    std::vector<ImportableTimecode> timecodes;
};

// One full entry with counts in awkward forms, one without a key and one with little more than a
// key.
constexpr const char* offered = R"({"timecodes": [
    {"key": "guid:{TC7}", "linked": true, "name": "Act 7", "ownerName": "Other.rpp", "number": 7,
     "trackCount": 3, "presentCount": 1, "importableCount": 2.9, "sharedCount": "1", "sharedWith": ["Act 2", 5]},
    {"name": "No key", "trackCount": 4},
    {"key": "address:TC 8", "name": "Act 8"}]})";
} // namespace

TEST_F(Gma3TimecodeImportTest, TheListOffersEveryConsoleTimecodeWithAKeyAndItsCounts)
{
    const auto before = image();
    answer("reaper.timecodeImportList", offered);
    const auto outcome = listed();
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, "2 timecodes on the console");
    ASSERT_EQ(timecodes.size(), 2u) << "the entry without a key is not offered";
    const auto& act = timecodes[0];
    EXPECT_EQ(act.key, "guid:{TC7}");
    EXPECT_TRUE(act.linked);
    EXPECT_EQ(act.name, "Act 7");
    EXPECT_EQ(act.ownerName, "Other.rpp");
    EXPECT_EQ(act.number, 7.0);
    // The last two counts arrive as 2.9 and as the text "1", and are read as 2 and 1.
    EXPECT_EQ((std::vector<int>{act.trackCount, act.presentCount, act.importableCount, act.sharedCount}),
              (std::vector<int>{3, 1, 2, 1}));
    // An element that is no text is kept as text, so the 5 in the list becomes "5".
    EXPECT_EQ(act.sharedWith, (Texts{"Act 2", "5"}));
    const auto& bare = timecodes[1];
    EXPECT_EQ(bare.key, "address:TC 8");
    EXPECT_FALSE(bare.linked);
    // A missing number stays missing instead of turning into 0, while the missing counts do become
    // 0.
    EXPECT_FALSE(bare.number.has_value());
    EXPECT_EQ(bare.trackCount + bare.presentCount + bare.importableCount + bare.sharedCount, 0);
    EXPECT_TRUE(bare.sharedWith.empty());

    EXPECT_EQ(consoleCommands(), Texts{"REFRESH"});
    EXPECT_EQ(requestTypes(), Texts{"reaper.timecodeImportList"});
    const auto sent = requestsOf("reaper.timecodeImportList").front();
    // The list request differs from the import request in naming no timecodes; it still carries
    // the project's tracks.
    EXPECT_FALSE(sent.hasProperty("timecodeKeys"));
    EXPECT_EQ(sent.getProperty("tracks", {}).size(), 1);
    EXPECT_EQ(image(), before) << "the list changes nothing in REAPER";
}

TEST_F(Gma3TimecodeImportTest, TheListFailsWithItsMessageAndNoTimecodes)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::string message;
        bool needsShowLink;
    };
    // An empty list, a list in which no entry has a key and a reply without any list all count as
    // no timecodes. Here show-mismatch and show-copy come back as the bare code and without asking
    // for a show link, whereas the import turns the same codes into sentences and sets the flags.
    const Case cases[] = {
        {"none", [this] { answer("reaper.timecodeImportList", R"({"timecodes": []})"); },
         "the console reports no timecodes", false},
        {"only entries without a key",
         [this] { answer("reaper.timecodeImportList", R"({"timecodes": [{"key": ""}, 3]})"); },
         "the console reports no timecodes", false},
        {"no list", [this] { answer("reaper.timecodeImportList", "{}"); }, "the console reports no timecodes",
         false},
        {"show mismatch", [this] { answer("reaper.timecodeImportList", R"({"error": "show-mismatch"})"); },
         "show-mismatch", false},
        {"show copy", [this] { answer("reaper.timecodeImportList", R"({"error": "show-copy"})"); },
         "show-copy", false},
        {"editor owns the show",
         [this]
         { answer("reaper.timecodeImportList", R"({"error": "editor-owns-show", "ownerName": "Desk"})"); },
         editorOwnsShowMessage(parsed(R"({"ownerName": "Desk"})")), false},
        {"refresh refused",
         [this] { console.script("REFRESH", fakes::Reply::line(R"({"status":"error","error":"busy"})")); },
         "grandMA3 listener refused REFRESH: busy", false},
        {"garbage", [this] { app.script("reaper.timecodeImportList", fakes::Reply::garbage()); },
         "the main app replied with something that is not a JSON object", false},
    };
    const auto before = image();
    for (const auto& c : cases)
    {
        // Scripts left from the case before would otherwise answer this one as well.
        app.clearScripts();
        console.clearScripts();
        c.arrange();
        const auto outcome = listed();
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(outcome.needsShowLink, c.needsShowLink) << c.name;
        // This must hold for the show-copy row too, so the flag is checked in each case and has no
        // column in the table.
        EXPECT_FALSE(outcome.showCopy) << c.name;
        EXPECT_TRUE(timecodes.empty()) << c.name;
        EXPECT_EQ(image(), before) << c.name;
    }
}

TEST_F(Gma3TimecodeImportTest, AnImportedTimecodeLandsAsAFolderWithItsCueListsAndOneUndoRemovesIt)
{
    const auto before = image();
    // Both cue lists name the timecode {TC7}, so they must share a single new folder.
    plan(actSource("Act", 4) + "," + actSource("Encore", 5));
    const auto outcome = imported({"guid:{TC7}", "address:TC 8"});
    EXPECT_TRUE(outcome.ok);
    // The folder is counted as a new timecode and not as a track: two cue lists with two cues each
    // give 2 tracks and 4 items.
    EXPECT_EQ(outcome.message, "imported: added 2 tracks with 4 items, 1 new timecodes");
    EXPECT_EQ(testing::trackNesting(build.project()), "Show { Main } Act 7 { Act Encore }");
    EXPECT_EQ(showLink(), "SHOW-1");
    EXPECT_EQ(testing::undoLabels(sim).back(), "Import grandMA3 timecodes");

    EXPECT_EQ(consoleCommands(), Texts{"REFRESH"});
    // The synced snapshot follows only after the plan was applied, as its track count below shows.
    EXPECT_EQ(requestTypes(), (Texts{"reaper.timecodeImportPlan", "reaper.syncedSnapshot"}));
    const auto sent = requestsOf("reaper.timecodeImportPlan").front();
    // Both chosen keys are sent as given, including the one for which the plan brings nothing.
    EXPECT_EQ(stringArray(sent.getProperty("timecodeKeys", {})), (Texts{"guid:{TC7}", "address:TC 8"}));
    EXPECT_EQ(sent.getProperty("tracks", {}).size(), 1);
    // Main, Act and Encore make three; the two timecode folders are not listed as tracks.
    EXPECT_EQ(requestsOf("reaper.syncedSnapshot").front().getProperty("tracks", {}).size(), 3)
        << "the app records the project as the import left it";

    const auto after = image();
    // A single undo has to take back the folder, the cue lists, the cues and the show link
    // together; anything stored outside the undo step would show up as a difference in the image.
    ASSERT_TRUE(sim.undo().undo(build.project()));
    EXPECT_EQ(image(), before) << "the show link came with the import and goes with it";
    ASSERT_TRUE(sim.undo().redo(build.project()));
    EXPECT_EQ(image(), after) << "the link is in the import's undo state";
    testing::UserEdits edits(sim);
    // A later edit by the user, here the removal of the last track, gets its own undo step.
    // Undoing it must return to the state right after the import and not to one without the link.
    edits.removeTracks({build.project().track(build.project().trackCount() - 1)});
    ASSERT_TRUE(edits.undo());
    EXPECT_EQ(image(), after) << "undoing a later edit keeps the link";
}

TEST_F(Gma3TimecodeImportTest, RestoredTombstonesAndSkippedTracksAreNamedAfterWhatWasImported)
{
    // The tombstone spells the console's GUID with a leading space and in lower case, yet
    // importing {TC7} must still clear it.
    build.timecodeTombstone({"{TC-GONE}", 7, "Act 7", " {tc7}", ""});
    // This tombstone is cleared because the plan names its key in clearedTombstones. The other key
    // named there, {NOT-THERE}, matches nothing and is not counted, so the track and the timecode
    // make 2 restored objects.
    build.trackTombstone({"{ACT-GONE}", TrackType::CueList, "Act", "G-T", "", "G-Act", "", "{TC7}", ""});
    build.linkShow("SHOW-LINKED");
    // Of the three sources only "Act" can be imported. "Typeless" has no type, and "Clash" asks
    // for sequence 1, which "Main" already uses. The others being skipped does not fail the
    // import.
    plan(actSource("Act", 4, R"(, "clearedTombstones": ["{ACT-GONE}", "{NOT-THERE}"])") +
             R"(, {"name": "Typeless"}, )" + actSource("Clash", 1),
         R"(, "skippedTracks": [{"name": "Lights", "address": "TC 8.1", "reason": "no sequence"},
              {"address": "TC 8.2", "reason": "shared"}, {"name": "Bare"}])");
    const auto outcome = imported({"guid:{TC7}"}, false);
    EXPECT_TRUE(outcome.ok);
    // The tracks skipped by the app come first, then those refused while the plan is applied. The
    // address stands in for a missing name, and a missing reason leaves empty brackets.
    EXPECT_EQ(
        outcome.message,
        "imported: added 1 tracks with 2 items, 1 new timecodes; restored 2 deleted objects; skipped: "
        "Lights (no sequence), TC 8.2 (shared), Bare (); Typeless: no usable type; Clash: sequence number "
        "already used in REAPER");
    EXPECT_TRUE(build.project().extState().keys(legacy::deletedTracksSection).empty());
    EXPECT_TRUE(build.project().extState().keys(legacy::deletedTimecodesSection).empty());
    // The plan names SHOW-1, but the project was linked before, and the earlier link stays.
    EXPECT_EQ(showLink(), "SHOW-LINKED") << "an import never replaces the show link";
    EXPECT_TRUE(console.lines().empty()) << "no REFRESH right after the caller's own pull";
    EXPECT_EQ(requestTypes(), (Texts{"reaper.timecodeImportPlan", "reaper.syncedSnapshot"}));
}

TEST_F(Gma3TimecodeImportTest, EveryFailureHasItsMessageAndLeavesTheProjectAsItWas)
{
    // As in the table for the list, arrange sets up the failure just before the run; here the two
    // flags about the show differ between the cases.
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::string message;
        bool needsShowLink;
        bool showCopy;
    };
    // The cases follow the import from its first step to its last: the console's REFRESH, the
    // app's error codes, a plan that is missing or is no object, a reply that is broken or cut
    // short, and finally REAPER itself.
    const Case cases[] = {
        {"refresh refused",
         [this] { console.script("REFRESH", fakes::Reply::line(R"({"status":"error","error":"busy"})")); },
         "grandMA3 listener refused REFRESH: busy", false, false},
        {"show copy", [this] { answer("reaper.timecodeImportPlan", R"({"error": "show-copy"})"); },
         "the console has a copy of this project's show loaded, saved under another name", true, true},
        {"show mismatch", [this] { answer("reaper.timecodeImportPlan", R"({"error": "show-mismatch"})"); },
         "the console has a different show loaded than the one this project is linked to", true, false},
        {"editor owns the show",
         [this] { answer("reaper.timecodeImportPlan", R"({"error": "editor-owns-show"})"); },
         editorOwnsShowMessage({}), false, false},
        {"no plan", [this] { answer("reaper.timecodeImportPlan", R"({"gma3ShowGUID": "SHOW-1"})"); },
         "the main app returned no import plan", false, false},
        {"plan that is no object",
         [this] { answer("reaper.timecodeImportPlan", R"({"gma3ShowGUID": "SHOW-1", "reaperImport": []})"); },
         "the main app returned no import plan", false, false},
        {"garbage", [this] { app.script("reaper.timecodeImportPlan", fakes::Reply::garbage()); },
         "the main app replied with something that is not a JSON object", false, false},
        {"app hangs up",
         [this] { app.script("reaper.timecodeImportPlan", fakes::Reply::closeEarly("{\"pay")); },
         "127.0.0.1:" + std::to_string(app.port()) + " closed the connection before replying", false, false},
        {"REAPER refuses the track",
         [this]
         {
             // The plan is good here, so the failure comes while it is being applied, when REAPER
             // will not insert a track. What was already done has to be rolled back for the image
             // to match.
             plan(actSource("Act", 4));
             sim.refuse("InsertTrackAtIndex");
         },
         "import failed and was rolled back: REAPER refused a new track", false, false},
    };
    const auto before = image();
    for (const auto& c : cases)
    {
        app.clearScripts();
        console.clearScripts();
        // Refusals set on the simulated REAPER outlast the run and are cleared along with the
        // scripts, so that each case meets only the failure it arranges.
        sim.faults().clear();
        c.arrange();
        const auto outcome = imported({"guid:{TC7}"});
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(outcome.needsShowLink, c.needsShowLink) << c.name;
        EXPECT_EQ(outcome.showCopy, c.showCopy) << c.name;
        // The image from before the loop serves for all cases, so a trace left by one would also
        // fail those after it.
        EXPECT_EQ(image(), before) << c.name;
    }
    // The app records the project as synced only after an import that worked, so no failure may
    // send this request.
    EXPECT_TRUE(requestsOf("reaper.syncedSnapshot").empty());
    // Two of the replies did name a show, but without a plan to apply that must not link the
    // project.
    EXPECT_TRUE(showLink().empty());
}

TEST_F(Gma3TimecodeImportTest, NoKeysOrACancelBeforehandSendNothing)
{
    const auto before = image();
    // A good plan is ready, so an import that did ask would succeed. The checks for silence below
    // therefore mean that nothing was asked.
    plan(actSource("Act", 4));
    const auto none = imported({});
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "no timecode selected");
    const auto cancelled = run(
        [](const Gma3Operations& ops, const std::atomic<bool>&)
        {
            // The flag is set before the call, which puts the cancel ahead of the first step
            // without depending on timing.
            const std::atomic<bool> set{true};
            return ops.importTimecodes({"guid:{TC7}"}, set, true);
        });
    EXPECT_EQ(cancelled.message, "cancelled");
    // The list obeys the same rule: a cancel beforehand keeps it from reaching the console and the
    // app.
    const auto listCancelled = run(
        [this](const Gma3Operations& ops, const std::atomic<bool>&)
        {
            const std::atomic<bool> set{true};
            return ops.listTimecodes(set, timecodes);
        });
    EXPECT_EQ(listCancelled.message, "cancelled");
    EXPECT_TRUE(console.lines().empty());
    EXPECT_TRUE(app.requests().empty());
    EXPECT_EQ(image(), before);
}

TEST_F(Gma3TimecodeImportTest, APlanThatArrivesAfterACancelIsNotApplied)
{
    const auto before = image();
    // The cancel comes after the request went out and before the reply, and the plan that then
    // arrives is complete and usable. The flag therefore has to be looked at again before the plan
    // is applied.
    const auto outcome = heldImport([this] { sequencer.cancelCurrent(); });
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "cancelled");
    EXPECT_EQ(image(), before);
    EXPECT_TRUE(requestsOf("reaper.syncedSnapshot").empty());
}

TEST_F(Gma3TimecodeImportTest, APlanForAProjectNoLongerCurrentIsNotApplied)
{
    // The first project is held by reference, so that its image can still be taken once another
    // project has become the current one.
    auto& first = build.project();
    const auto before = testing::projectImage(first);
    sim::SimProject* other = nullptr;
    std::string otherBefore;
    // The lambda runs inside heldImport, while the locals it refers to still exist.
    const auto outcome = heldImport(
        [&]
        {
            // The new project becomes the current one while the plan is on its way. Applying the
            // plan now would put the tracks into a project they were not planned for.
            other = &sim.projects().add("/shows/other.rpp", true);
            otherBefore = testing::projectImage(*other);
        });
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "the REAPER project changed while planning; nothing was applied");
    ASSERT_NE(other, nullptr);
    // Both projects are checked, since the plan must land neither in the new one nor in the one it
    // was asked for.
    EXPECT_EQ(testing::projectImage(*other), otherBefore);
    EXPECT_EQ(testing::projectImage(first), before);
    EXPECT_TRUE(requestsOf("reaper.syncedSnapshot").empty());
}

TEST_F(Gma3TimecodeImportTest, AShutdownWhileThePlanWaitsForTheMessageThreadImportsNothing)
{
    // heldImport is of no use here: it runs the message loop after the release, and this test
    // needs the loop to stand still.
    app.script("reaper.timecodeImportPlan",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed(R"({"reaperImport": {"tracks": [)" +
                                                                        actSource("Act", 4) + "]}}")}}))
                   .heldUntilRelease());
    const auto before = image();
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.importTimecodes({"guid:{TC7}"}, cancel, true); });
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return app.requests().size() == 1; }));
    // From here the message thread is not served: the import waits for it.
    app.release();
    // Gives the worker time to receive the plan and reach the point where it waits for the message
    // thread, which is this one and is asleep.
    juce::Thread::sleep(200);
    const auto started = std::chrono::steady_clock::now();
    // The shutdown is called on the very thread the worker is waiting for, so it can end only if
    // it makes the worker give up that wait. The limit of five seconds below tells a wait given up
    // from one that merely ran out.
    EXPECT_TRUE(sequencer.shutdown());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // Whatever was queued for the message thread runs now, after the shutdown. The image is taken
    // after this, so a late import would be noticed.
    testing::drainMessageLoop();
    ASSERT_TRUE(finished().has_value());
    EXPECT_FALSE(finished()->ok);
    EXPECT_EQ(finished()->message, "the sync stopped: the extension is shutting down");
    EXPECT_EQ(image(), before);
}
} // namespace tvrn::sync
