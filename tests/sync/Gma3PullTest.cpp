// The pull end to end on the sync worker against the fake Tavrin app and the fake console plug-in.

#include "SyncOperationsFixture.h"
#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "shared/JsonLine.h"
#include "support/MessageLoop.h"
#include "support/ProjectImage.h"
#include "support/UserEdits.h"
#include "sync/Gma3Apply.h"

#include <gtest/gtest.h>

namespace tvrn::sync
{
namespace
{
using Texts = std::vector<std::string>;

// Starts each test with one timecode and one cue list already bound to G-SEQ, holding two cues.
// Because the bindings exist, the plans below only have to name items by GUID.
class Gma3PullTest : public SyncOperationsFixture
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the base has to be called, and it comes
        // before anything is built.
        SyncOperationsFixture::SetUp();
        timecode = build.timecode("Show", 1, "{TC1}");
        main = build.cueListIn(timecode, "Main", 1, "G-SEQ");
        one = build.cue(main, 1.0, 1, "One");
        two = build.cue(main, 3.0, 2, "Two");
    }

    // One track and one timecode, hence the count of 2 in the tests. The GUIDs are fixed, so a
    // second call writes the same two records again and the count stays 2.
    void tombstones()
    {
        build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
        build.timecodeTombstone({"{TC-GONE}", 9, "Gone", "{C9}", ""});
    }

    // Counts the stored keys of both sections in the project's extended state, so a record left
    // behind in either one is noticed.
    std::size_t tombstoneCount()
    {
        return build.project().extState().keys(legacy::deletedTracksSection).size() +
               build.project().extState().keys(legacy::deletedTimecodesSection).size();
    }

    // A cue update of one, one new cue on main and a binding of one's cue event.
    std::string plan(const std::string& extra = {})
    {
        // The extra text lands inside reaperMutations right after createItems, so it has to start
        // with a comma. The cueEvents list sits outside the mutations. Applied in full, the plan
        // gives "bound 1 events; created 1, updated 1".
        return R"({"reaperMutations": {"updateCues": [{"reaperItemGUID": ")" + one->guid() +
               R"(", "position": 1.5, "duration": 1, "cueNumber": 1, "fadeTime": 0, "name": "One*",
               "cueEventAddress": "E1", "cueAddress": "C1"}], "createItems": [{"reaperTrackGUID": ")" +
               main->guid() + R"(", "position": 6, "duration": 1, "cueNumber": 3, "name": "Three"}])" +
               extra + R"(}, "cueEvents": [{"reaperItemGUID": ")" + two->guid() +
               R"(", "gma3CueGUID": "C2"}]})";
    }

    // Pulls the reply into the unlinked project; then one undo takes the link with the changes it came
    // with, a redo brings both back, and undoing a later edit keeps them.
    void expectTheLinkInThePullsUndoState(const std::string& reply, const std::string& lastLabel)
    {
        // The project has to start unlinked, otherwise the pull would keep the old link and the
        // undo checks would prove nothing.
        ASSERT_EQ(showLink(), "");
        const auto before = image();
        answer("reaper.snapshot", reply);
        const auto outcome = pull();
        ASSERT_TRUE(outcome.ok) << outcome.message;
        EXPECT_EQ(showLink(), "SHOW-1");
        EXPECT_EQ(testing::undoLabels(sim).back(), lastLabel);
        const auto after = image();

        // A single undo has to be enough. If the link were stored in a step apart from the
        // changes, this would return to a state between the two and the image would differ.
        ASSERT_TRUE(sim.undo().undo(build.project()));
        EXPECT_EQ(image(), before) << "the link goes with the changes it came with";
        EXPECT_EQ(showLink(), "");
        ASSERT_TRUE(sim.undo().redo(build.project()));
        EXPECT_EQ(image(), after) << "a redo brings the link back";
        testing::UserEdits edits(sim);
        // A link written after the last undo point would be missing from the state this undo goes
        // back to, so an unrelated edit shows whether the link was stored inside the pull's block.
        edits.removeItems({two});
        ASSERT_TRUE(edits.undo());
        EXPECT_EQ(image(), after) << "undoing a later edit keeps the link";
        EXPECT_EQ(showLink(), "SHOW-1");
    }

    std::string timecode;
    // These pointers refer to objects in the simulated project, so they are of no use once their
    // track or item has been removed.
    sim::SimTrack* main = nullptr;
    sim::SimItem* one = nullptr;
    sim::SimItem* two = nullptr;
};

// Builds one track of an import reply. The name also forms the sequence GUID, so "Act" gives
// G-Act, and items is raw JSON that may be empty. Every source names timecode {TC7}, which the
// fixture's project does not have.
std::string importSource(const std::string& name, const std::string& items)
{
    return R"({"type": 1, "name": ")" + name +
           R"(", "gma3TimecodeGUID": "{TC7}", "gma3TimecodeNumber": 7, "gma3TimecodeName": "Act 7",
              "gma3SequenceGUID": "G-)" +
           name + R"(", "sequenceNumber": 4, "items": [)" + items + "]}";
}
} // namespace

class Gma3PullEmptyTest : public SyncOperationsFixture
{
};

TEST_F(Gma3PullEmptyTest, AnEmptyProjectTakesTheConsolesTimecodesAndTracks)
{
    answer("reaper.snapshot", R"({"gma3ShowGUID": "SHOW-1", "reaperImport": {"tracks": [)" +
                                  importSource("Act", R"({"position": 1, "cueNumber": 1, "name": "Go"},
                                                         {"position": 4, "cueNumber": 2, "name": "Out"})") +
                                  "]}}");
    const auto outcome = pull();
    EXPECT_TRUE(outcome.ok);
    // The reply has no reaperMutations, so all plan counts are 0. What the import created is
    // counted in its own part of the message: 1 track, 2 items and 1 timecode.
    EXPECT_EQ(outcome.message,
              "pulled: bound 0 tracks, 0 events; created 0, deleted 0, updated 0 cues, retimed 0 "
              "items; added 1 tracks with 2 items, 1 new timecodes");
    EXPECT_EQ(testing::trackNesting(build.project()), "Act 7 { Act }");
    EXPECT_EQ(showLink(), "SHOW-1");
    EXPECT_EQ(consoleCommands(), Texts{"REFRESH"});
    EXPECT_EQ(requestTypes(), (Texts{"reaper.snapshot", "reaper.syncedSnapshot"}));
    // The first snapshot goes out before anything is applied, so it shows the empty project. The
    // syncedSnapshot below goes out afterwards and already holds the imported track with its 2
    // items.
    const auto sent = requestsOf("reaper.snapshot").front();
    EXPECT_FALSE(sent.hasProperty("rowFilter"));
    EXPECT_EQ(sent.getProperty("tracks", {}).size(), 0);
    const auto synced = requestsOf("reaper.syncedSnapshot").front();
    ASSERT_EQ(synced.getProperty("tracks", {}).size(), 1)
        << "the app records the project as the pull left it";
    EXPECT_EQ(synced.getProperty("tracks", {})[0].getProperty("items", {}).size(), 2);
}

TEST_F(Gma3PullTest, ThePlanIsAppliedWordedAndTheTombstonesCleared)
{
    tombstones();
    preferences.setProjectPreferenceValues("GMA3Sync", parsed(R"({"gma3ShowGUID": "SHOW-LINKED"})"));
    // Replacing the single character at index 0 swaps the plan's opening brace for one that is
    // followed by more properties. The deletion names an item the project does not have, which
    // gives "skipped 1".
    answer("reaper.snapshot",
           plan(R"(, "deleteItems": [{"reaperItemGUID": "{NOT-THERE}"}])")
               .replace(0, 1, R"({"gma3ShowGUID": "SHOW-OTHER", "consoleWarnings": ["w1", "w2"], )"));
    const auto outcome = pull();
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message,
              "pulled: bound 0 tracks, 1 events; created 1, deleted 0, updated 1 cues, retimed 0 "
              "items; skipped 1; w1; w2");
    EXPECT_EQ(tombstoneCount(), 2u) << "a pull that skipped an entry did not act on everything";
    EXPECT_EQ(showLink(), "SHOW-LINKED") << "a pull never replaces the show link";

    // The same plan without the unknown deletion skips nothing, and that is what allows the
    // tombstones to be cleared.
    answer("reaper.snapshot", plan());
    const auto complete = pull();
    EXPECT_EQ(complete.message,
              "pulled: bound 0 tracks, 1 events; created 1, deleted 0, updated 1 cues, retimed 0 "
              "items; cleared 2 tombstones");
    EXPECT_EQ(tombstoneCount(), 0u);
    EXPECT_EQ(pull().message.find("cleared"), std::string::npos) << "with no tombstones nothing is said";
    // Three successful pulls with two requests each, a snapshot and a synced snapshot.
    EXPECT_EQ(requestTypes().size(), 6u);
}

TEST_F(Gma3PullTest, APullLimitedToSomeRowsOrSkippingTracksKeepsTheTombstones)
{
    struct Case
    {
        const char* name;
        std::string reply;
        bool filtered;
        const char* ending;
    };
    // Two separate reasons to keep the tombstones: the pull was limited by the caller, or the app
    // named a track it left out. In both, the deletions may not have been dealt with completely.
    const Case cases[] = {
        {"row filter", plan(), true, "retimed 0 items"},
        {"skipped track", plan(R"(, "skippedTracks": ["sequence 9 has no track"])"), false,
         "retimed 0 items; sequence 9 has no track"},
    };
    for (const auto& c : cases)
    {
        // Written afresh for each case, so that a case which wrongly cleared them could not affect
        // the next one.
        tombstones();
        answer("reaper.snapshot", c.reply);
        // The fifth list is pullItems, as the JSON below shows, so only the first cue is selected.
        RowFilter rows{{}, {}, {}, {}, {one->guid()}, {}, {}};
        const auto outcome = pull(c.filtered ? &rows : nullptr);
        EXPECT_TRUE(outcome.ok) << c.name;
        EXPECT_TRUE(juce::String(outcome.message).endsWith(c.ending)) << c.name << ": " << outcome.message;
        EXPECT_EQ(tombstoneCount(), 2u) << c.name;
        const auto sent = requestsOf("reaper.snapshot").back();
        EXPECT_EQ(sent.hasProperty("rowFilter"), c.filtered) << c.name;
        // The filter belongs to the planning request only. The synced snapshot describes the whole
        // project, even after a limited pull.
        EXPECT_FALSE(requestsOf("reaper.syncedSnapshot").back().hasProperty("rowFilter")) << c.name;
    }
    // The front request is the one from the first case, the only one here that was sent with a
    // filter.
    EXPECT_EQ(json::toLine(requestsOf("reaper.snapshot").front().getProperty("rowFilter", {})),
              R"({"pushItems":[],"pushEvents":[],"pushTracks":[],"deleteEvents":[],"pullItems":[")" +
                  one->guid() + R"("],"pullEvents":[],"removeItems":[]})");
}

TEST_F(Gma3PullTest, EveryFailureBeforeTheApplyLeavesTheProjectAsItWas)
{
    tombstones();
    // The setup is kept as a function because the scripts are cleared before each case. It has to
    // run inside the loop, not while the table is being built.
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::string message;
        bool needsShowLink;
    };
    const Case cases[] = {
        {"refresh refused",
         [this] { console.script("REFRESH", fakes::Reply::line(R"({"status":"error","error":"no show"})")); },
         "grandMA3 listener refused REFRESH: no show", false},
        {"show copy", [this] { answer("reaper.snapshot", R"({"error": "show-copy"})"); },
         "the console has a copy of this project's show loaded, saved under another name", true},
        {"garbage", [this] { app.script("reaper.snapshot", fakes::Reply::garbage()); },
         "the main app replied with something that is not a JSON object", false},
        {"app hangs up", [this] { app.script("reaper.snapshot", fakes::Reply::closeEarly("{\"pay")); },
         "127.0.0.1:" + std::to_string(app.port()) + " closed the connection before replying", false},
    };
    const auto before = image();
    for (const auto& c : cases)
    {
        // Without clearing, the refused REFRESH of the first case could answer the later ones, and
        // they would fail for the wrong reason.
        app.clearScripts();
        console.clearScripts();
        c.arrange();
        const auto outcome = pull();
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(outcome.needsShowLink, c.needsShowLink) << c.name;
        EXPECT_EQ(image(), before) << c.name;
    }
    // The app may only record a project state that a pull has really produced, so none of the
    // failures may send a synced snapshot.
    EXPECT_TRUE(requestsOf("reaper.syncedSnapshot").empty());
    EXPECT_EQ(tombstoneCount(), 2u);
}

TEST_F(Gma3PullTest, AnAppThatIsGoneOrACancelStopsThePullBeforeAnythingChanges)
{
    const auto before = image();
    app.stop();
    const auto gone = pull();
    EXPECT_EQ(gone.message, "connect 127.0.0.1:" + std::to_string(app.port()) + " failed");
    const auto cancelled = run(
        [](const Gma3Operations& ops, const std::atomic<bool>&)
        {
            // The operation gets its own flag, already set, in place of the sequencer's, so the
            // cancel is in force before the first step and does not depend on timing.
            const std::atomic<bool> set{true};
            return ops.pull(set, nullptr);
        });
    EXPECT_EQ(cancelled.message, "cancelled");
    // The one REFRESH belongs to the pull before, which reached the console and then failed to
    // connect to the app.
    EXPECT_EQ(consoleCommands(), Texts{"REFRESH"}) << "a cancelled pull asks the console nothing";
    EXPECT_EQ(image(), before);
}

TEST_F(Gma3PullTest, AProjectSwitchedWhileTheAppPlansIsNotTouched)
{
    // The reply is held so that the switch falls exactly between sending the snapshot and applying
    // the plan.
    app.script("reaper.snapshot",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed(plan())}})).heldUntilRelease());
    const auto before = image();
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.pull(cancel, nullptr); });
    // The message loop has to run during the wait, because the worker reads the project through
    // the message thread. Once the request has arrived, the pull has fixed the project it works
    // for.
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return app.lines().size() == 1; }));
    // The new project becomes the current one. Applying the plan to whatever is current would
    // write into it.
    auto& other = sim.projects().add("/shows/other.rpp", true);
    const auto otherBefore = testing::projectImage(other);
    app.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_FALSE(finished()->ok);
    EXPECT_EQ(finished()->message, "the REAPER project changed while syncing; nothing was applied");
    EXPECT_EQ(testing::projectImage(other), otherBefore);
    EXPECT_EQ(testing::projectImage(build.project()), before);
}

TEST_F(Gma3PullTest, AFailedImportEndsThePullWithWhatWasPulledAndKeepsTheTombstones)
{
    tombstones();
    // The end is replaced before the front, because the index of the closing brace is taken from
    // the unchanged plan; text added at the front first would shift it. The result is one object
    // with the show GUID, the plan and an import.
    answer("reaper.snapshot",
           plan()
               .replace(plan().size() - 1, 1,
                        R"(, "reaperImport": {"tracks": [)" + importSource("New", "") + "]}}")
               .replace(0, 1, R"({"gma3ShowGUID": "SHOW-1", )"));
    // The plan only changes and creates items, so it still goes through. The import needs a new
    // track and is the first step to meet the refusal.
    sim.refuse("InsertTrackAtIndex");
    const auto outcome = pull();
    EXPECT_FALSE(outcome.ok);
    // Only the beginning is compared. The counts of the applied plan have to be kept in a failed
    // outcome, while the wording of the cause is left open.
    EXPECT_TRUE(
        juce::String(outcome.message)
            .startsWith("pulled: bound 0 tracks, 1 events; created 1, deleted 0, updated 1 cues, retimed 0 "
                        "items; import failed"))
        << outcome.message;
    EXPECT_EQ(tombstoneCount(), 2u);
    // The project now holds half of the pull, so it must not be recorded with the app as synced.
    EXPECT_TRUE(requestsOf("reaper.syncedSnapshot").empty());
    EXPECT_NE(record(legacy::cuesSection, one->guid()).find("One*"), std::string::npos)
        << "the plan part stays applied";
    EXPECT_EQ(showLink(), "") << "the link goes with the import's rollback";
}

TEST_F(Gma3PullTest, OneUndoAndRedoAfterAPullKeepTheBindingsWithTheChangesTheyCameWith)
{
    const auto before = image();
    answer("reaper.snapshot", plan());
    ASSERT_TRUE(pull().ok);
    const auto after = image();
    // The second cue is touched by the binding alone, so its record shows whether the event
    // binding was stored and not just the cue update.
    const auto bound = record(legacy::cuesSection, two->guid());
    ASSERT_NE(bound.find("C2"), std::string::npos) << bound;
    EXPECT_EQ(testing::undoLabels(sim).back(), "Sync grandMA3 event structure to REAPER");

    ASSERT_TRUE(sim.undo().undo(build.project()));
    EXPECT_EQ(image(), before);
    ASSERT_TRUE(sim.undo().redo(build.project()));
    EXPECT_EQ(image(), after) << "the event binding came back with the block it was written in";

    // Bindings alone are a block of their own, so that a later undo does not take them away.
    answer("reaper.snapshot",
           R"({"cueEvents": [{"reaperItemGUID": ")" + one->guid() + R"(", "gma3CueGUID": "C9"}]})");
    ASSERT_TRUE(pull().ok);
    const auto rebound = image();
    ASSERT_TRUE(sim.undo().undo(build.project()));
    // The undo goes back to the state after the first pull, not to the one before it, so the two
    // pulls are separate steps.
    EXPECT_EQ(image(), after);
    ASSERT_TRUE(sim.undo().redo(build.project()));
    EXPECT_EQ(image(), rebound);
}
} // namespace tvrn::sync

namespace tvrn::sync
{
TEST_F(Gma3PullTest, AnAppGoneOrTooSlowWhileThePullRunsLeavesTheProjectAsItWas)
{
    tombstones();
    const auto before = image();
    const std::string app127 = "127.0.0.1:" + std::to_string(app.port());

    app.script("reaper.snapshot", fakes::Reply::never());
    // Here the app accepts the request and stays silent, so the pull runs into its 10000 ms limit
    // for the answer.
    const auto slow = pull();
    EXPECT_FALSE(slow.ok);
    EXPECT_EQ(slow.message, "no reply from " + app127 + " within 10000 ms");
    EXPECT_EQ(image(), before);

    // The app goes away while the console refreshes.
    console.script("REFRESH", fakes::Reply::ownAnswer().heldUntilRelease());
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.pull(cancel, nullptr); });
    // The first line is the REFRESH of the pull that timed out, the second is the one now held at
    // the console.
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return console.lines().size() == 2; }, 20000));
    // The app is stopped before the console may answer, so the pull finds nobody to connect to
    // when it wants to send the snapshot.
    app.stop();
    console.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_FALSE(finished()->ok);
    EXPECT_EQ(finished()->message, "connect " + app127 + " failed");
    EXPECT_EQ(image(), before);
}

TEST_F(Gma3PullTest, AnImportWithoutTracksIsNeitherAppliedNorWorded)
{
    const std::string applied =
        "pulled: bound 0 tracks, 0 events; created 0, deleted 0, updated 0 cues, retimed 0 items";
    // An empty list, an object where the list belongs, an array and a plain text as the import.
    // Each counts as no import, neither as an error nor as "added 0 tracks".
    for (const std::string import : {R"({"tracks": []})", R"({"tracks": {}})", R"([1])", R"("tracks")"})
    {
        answer("reaper.snapshot", R"({"reaperImport": )" + import + "}");
        const auto before = testing::trackNesting(build.project());
        const auto outcome = pull();
        EXPECT_TRUE(outcome.ok) << import;
        EXPECT_EQ(outcome.message, applied) << import;
        EXPECT_EQ(testing::trackNesting(build.project()), before) << import;
    }
}

TEST_F(Gma3PullTest, BindingsAloneAreStoredOnlyInTheProjectTheyWerePlannedFor)
{
    const auto reply = parsed(plan());
    // The identity is taken while the planned project is current. Later it is compared with
    // whatever project is current at the time of applying.
    const auto identity = projectIdentity(api);
    const auto before = image();
    auto& other = sim.projects().add("/shows/other.rpp", true);
    const auto switched = run([this, identity, reply](const Gma3Operations&, const std::atomic<bool>&)
                              { return applyBindingsOnly(api, identity, reply); });
    // Both calls get the same identity and reply, so only the current project decides between
    // refusal and success.
    EXPECT_FALSE(switched.ok);
    EXPECT_EQ(switched.message, "the REAPER project changed while syncing; nothing was applied");
    EXPECT_EQ(testing::projectImage(build.project()), before);
    EXPECT_TRUE(testing::projectImage(other).find("C2") == std::string::npos);

    sim.projects().select(&build.project());
    const auto rebound = run([this, identity, reply](const Gma3Operations&, const std::atomic<bool>&)
                             { return applyBindingsOnly(api, identity, reply); });
    EXPECT_TRUE(rebound.ok);
    // The plan also holds a cue update and a new cue, yet both counts are 0 because only the
    // binding is taken from it.
    EXPECT_EQ(rebound.message,
              "rebound: bound 0 tracks, 1 events; created 0, deleted 0, updated 0 cues, retimed 0 items");
    EXPECT_NE(record(legacy::cuesSection, two->guid()).find("C2"), std::string::npos);
    EXPECT_EQ(record(legacy::cuesSection, one->guid()).find("One*"), std::string::npos)
        << "the cue update is no binding";
}
} // namespace tvrn::sync

namespace tvrn::sync
{
TEST_F(Gma3PullTest, TheShowLinkIsInTheUndoStateOfThePlanItCameWith)
{
    expectTheLinkInThePullsUndoState(plan().replace(0, 1, R"({"gma3ShowGUID": "SHOW-1", )"),
                                     "Sync grandMA3 event structure to REAPER");
}

TEST_F(Gma3PullTest, TheShowLinkIsInTheUndoStateOfTheImportItCameWith)
{
    expectTheLinkInThePullsUndoState(R"({"gma3ShowGUID": "SHOW-1", "reaperImport": {"tracks": [)" +
                                         importSource("Act", R"({"position": 1, "cueNumber": 1})") + "]}}",
                                     Gma3Apply::importLabel);
}

TEST_F(Gma3PullTest, AShowLinkAloneIsAnUndoStateOfItsOwn)
{
    expectTheLinkInThePullsUndoState(R"({"gma3ShowGUID": "SHOW-1"})", Gma3Apply::structureLabel);
    // The same GUID arrives again at a project that is already linked. There is nothing to store,
    // so the number of undo labels has to stay the same.
    answer("reaper.snapshot", R"({"gma3ShowGUID": "SHOW-1"})");
    const auto labels = testing::undoLabels(sim).size();
    ASSERT_TRUE(pull().ok);
    EXPECT_EQ(testing::undoLabels(sim).size(), labels) << "a linked project gets no empty undo state";
}
} // namespace tvrn::sync
