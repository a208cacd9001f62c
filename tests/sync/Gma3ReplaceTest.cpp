// The two full replaces end to end on the sync worker against the fake Tavrin app and the fake console
// plug-in: the console replaced from the project, the project replaced from the console, and every
// refusal and failure of each.

#include "SyncOperationsFixture.h"
#include "model/LegacySchema.h"
#include "shared/JsonLine.h"
#include "support/MessageLoop.h"
#include "support/ProjectImage.h"
#include "support/UserEdits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

namespace tvrn::sync
{
namespace
{
using Texts = std::vector<std::string>;

// Fixture for both directions of the replace. SetUp builds a project with one cue list track tied
// to console sequence G-SEQ, the two replace helpers run an operation to its outcome, and the
// tests then compare the messages, the requests logged by the two fakes and the state of the
// project.
class Gma3ReplaceTest : public SyncOperationsFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: the lines after it already use build and answer from the base
        // fixture.
        SyncOperationsFixture::SetUp();
        const auto timecode = build.timecode("Show", 1, "{TC1}");
        // G-SEQ is the marker for the old binding. Tests search for this text in the track's
        // record and in outgoing requests to tell whether the binding is still there.
        main = build.cueListIn(timecode, "Main", 1, "G-SEQ");
        build.cue(main, 1.0, 1, "One");
        answer("reaper.autoSyncBind", R"({"status": "baseline", "gma3ShowGUID": "SHOW-1"})");
    }

    // Runs the console replace on the worker and hands back its outcome. With cancelled set, the
    // operation gets a flag that is already true instead of the worker's own, so the cancellation
    // does not depend on timing.
    SyncOutcome replaceConsole(bool cancelled = false)
    {
        return run(
            [cancelled](const Gma3Operations& ops, const std::atomic<bool>& cancel)
            {
                // Atomics cannot be copied. Both operands of the conditional below are const
                // lvalues of the same type, so it yields a reference, and this local flag lives
                // until the operation has returned.
                const std::atomic<bool> set{true};
                return ops.overwriteGma3FromReaper(cancelled ? set : cancel);
            });
    }

    SyncOutcome replaceReaper(bool cancelled = false)
    {
        return run(
            [cancelled](const Gma3Operations& ops, const std::atomic<bool>& cancel)
            {
                const std::atomic<bool> set{true};
                return ops.overwriteReaperFromGma3(cancelled ? set : cancel);
            });
    }

    // True while the track's stored record still mentions the old sequence. An empty record also
    // gives false, so this does not tell a dropped binding from a removed track.
    bool trackNamesConsoleSequence()
    {
        return record(legacy::tracksSection, main->guid()).find("G-SEQ") != std::string::npos;
    }

    // Connection failures name the app by address and port, so expected messages are put together
    // from the port the fake is using.
    std::string app127() const { return "127.0.0.1:" + std::to_string(app.port()); }

    // Null until SetUp has run. Its GUID is still used as the lookup key after a project replace,
    // to show that the old record is empty.
    sim::SimTrack* main = nullptr;
};

// One row of a failure table: arrange scripts the fakes, the replace runs, and message is called
// only afterwards.
struct Failure
{
    // Labels the row in test output. The name "cancelled" also has an effect: the loops compare
    // against it to decide whether to pass the flag that is already set.
    const char* name;
    std::function<void()> arrange;
    // A function rather than a string because some texts contain values known only after the run,
    // such as the batch id.
    std::function<std::string()> message;
};

// Captures the text by value, so the returned function does not depend on the caller's string.
std::function<std::string()> exactly(std::string text)
{
    return [text] { return text; };
}
} // namespace

TEST_F(Gma3ReplaceTest, TheConsoleIsReplacedFromTheProjectAndItsNewObjectsBoundBack)
{
    // Ties the existing track to G-NEW. This single binding is what gives "bound 1 tracks, 0
    // events" in the message and G-NEW in the track's record further down.
    answer("reaper.snapshot", R"({"gma3TrackBindings": [{"reaperTrackGUID": ")" + main->guid() +
                                  R"(", "gma3SequenceGUID": "G-NEW"}]})");
    const auto outcome = replaceConsole();

    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(outcome.message, "replaced grandMA3 from REAPER (reset 1 tracks); rebound: bound 1 tracks, 0 "
                               "events; created 0, deleted 0, updated 0 cues, retimed 0 items; linked to "
                               "grandMA3 show SHOW-1");
    // The order matters: the show is checked before anything is pushed, the batch is completed
    // before the bindings are read, and the show link comes last.
    EXPECT_EQ(requestTypes(), (Texts{"reaper.showCheck", "reaper.pushSnapshot", "reaper.batchResult",
                                     "reaper.snapshot", "reaper.autoSyncBind"}));
    // The batch id differs from run to run, so the expected text has a placeholder for it. Console
    // and app keep separate logs, so these two checks fix the order within each log but not
    // between them.
    EXPECT_EQ(consoleCommands(), (Texts{"REFRESH", "SYNC <batch>", "REFRESH", "REFRESH"}));

    const auto pushedSnapshot = requestsOf("reaper.pushSnapshot").front();
    EXPECT_TRUE(static_cast<bool>(pushedSnapshot.getProperty("replaceConsole", {})));
    // Searches the whole message as one line, so the old sequence would be found in whichever
    // field it sat.
    EXPECT_EQ(json::toLine(pushedSnapshot).find("G-SEQ"), std::string::npos)
        << "sent without the old bindings";
    const auto batch = pushedSnapshot.getProperty("syncBatchId", {}).toString().toStdString();
    // Parsing the id and printing it again gives the same text only if it was already in dashed
    // form. An id without dashes would come back different.
    EXPECT_EQ(juce::Uuid(batch).toDashedString().toStdString(), batch);
    // Compared as exact text, so an extra field or another batch id fails the test.
    EXPECT_EQ(json::toLine(requestsOf("reaper.batchResult").front()),
              R"({"batchId":")" + batch + R"(","status":"success"})");
    EXPECT_FALSE(requestsOf("reaper.snapshot").front().hasProperty("syncBatchId"));

    EXPECT_NE(record(legacy::tracksSection, main->guid()).find("G-NEW"), std::string::npos);
    EXPECT_FALSE(trackNamesConsoleSequence());
    EXPECT_EQ(showLink(), "SHOW-1");
    const auto labels = testing::undoLabels(sim);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Rebind current grandMA3 show from REAPER"),
              labels.end());
}

TEST_F(Gma3ReplaceTest, AReplaceOfTheConsoleStoppedBeforeSyncLeavesTheProjectAsItWas)
{
    const Failure cases[] = {
        {"refresh refused",
         [this] { console.script("REFRESH", fakes::Reply::line(R"({"status":"error","error":"busy"})")); },
         exactly("grandMA3 listener refused REFRESH: busy")},
        {"cancelled", [] {}, exactly("cancelled")},
        {"show check gone", [this] { app.script("reaper.showCheck", fakes::Reply::closeEarly()); },
         [this] { return app127() + " closed the connection before replying"; }},
        {"another show", [this] { answer("reaper.showCheck", R"({"error": "show-mismatch"})"); },
         exactly("the console has a different show loaded than the one this project is linked to")},
        {"push refused", [this] { answer("reaper.pushSnapshot", R"({"error": "show-mismatch"})"); },
         exactly("the console has a different show loaded than the one this project is linked to")},
        {"push garbage", [this] { app.script("reaper.pushSnapshot", fakes::Reply::garbage()); },
         exactly("the main app replied with something that is not a JSON object")},
        {"app gone at the push", [this] { app.script("reaper.pushSnapshot", fakes::Reply::closeEarly()); },
         [this] { return app127() + " closed the connection before replying"; }},
    };
    // Taken once for the whole table. Each row must leave the project untouched, or the rows after
    // it fail as well.
    const auto before = image();
    for (const auto& c : cases)
    {
        // Replies scripted for one row must not answer the requests of the next.
        app.clearScripts();
        console.clearScripts();
        c.arrange();
        const auto outcome = replaceConsole(std::string(c.name) == "cancelled");
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.message, c.message()) << c.name;
        // The push goes out without the old bindings, so for the rows that fail at the push, an
        // equal image means the bindings were dropped and then restored.
        EXPECT_EQ(image(), before) << c.name << ": the bindings are back";
        EXPECT_TRUE(trackNamesConsoleSequence()) << c.name;
    }
    // A cancelled run leaves without its REFRESH's reply, so the console may still be reading it.
    EXPECT_TRUE(console.waitForLines(std::size(cases)));
    // One REFRESH for each row: seven rows give seven entries, and a single SYNC would make the
    // lists differ.
    EXPECT_EQ(consoleCommands(), Texts(std::size(cases), "REFRESH")) << "no SYNC was sent";
    EXPECT_TRUE(requestsOf("reaper.batchResult").empty());
}

TEST_F(Gma3ReplaceTest, AnotherShowOnTheConsoleAsksForTheLinkBeforeAnyBindingIsDropped)
{
    answer("reaper.showCheck", R"({"error": "show-mismatch"})");
    // Comparing images would miss bindings that were dropped and then put back, so the number of
    // undo states is compared instead.
    const auto undoStates = testing::undoLabels(sim).size();
    const auto outcome = replaceConsole();
    EXPECT_TRUE(outcome.needsShowLink);
    EXPECT_EQ(testing::undoLabels(sim).size(), undoStates);
    EXPECT_TRUE(requestsOf("reaper.pushSnapshot").empty());
}

TEST_F(Gma3ReplaceTest, OnceSyncWasSentAFailureNamesItsStepAndTheOldBindingsStayDropped)
{
    const Failure cases[] = {
        {"sync refused",
         [this]
         { console.script("SYNC", fakes::Reply::line(R"({"status":"error","error":"batch unknown"})")); },
         [this]
         {
             // The id is created during the run, so it is read from the request log afterwards.
             // back() picks the newest push, which belongs to this row.
             const auto batch = requestsOf("reaper.pushSnapshot")
                                    .back()
                                    .getProperty("syncBatchId", {})
                                    .toString()
                                    .toStdString();
             return "grandMA3 listener refused SYNC " + batch + ": batch unknown";
         }},
        {"completion refused", [this] { answer("reaper.batchResult", R"({"error": "unknown batch"})"); },
         exactly("batch completion failed: unknown batch")},
        {"completion gone", [this] { app.script("reaper.batchResult", fakes::Reply::closeEarly()); },
         [this]
         { return "batch completion failed: " + app127() + " closed the connection before replying"; }},
        {"bindings refused", [this] { answer("reaper.snapshot", R"({"error": "busy"})"); },
         exactly("grandMA3 was replaced but the bindings could not be read: busy")},
        {"bindings gone", [this] { app.script("reaper.snapshot", fakes::Reply::closeEarly()); },
         [this]
         {
             return "grandMA3 was replaced but the bindings could not be read: " + app127() +
                    " closed the connection before replying";
         }},
        {"no show identity", [this] { answer("reaper.autoSyncBind", R"({"status": "unbound"})"); },
         exactly("grandMA3 was replaced but the show binding failed: the main app returned no valid grandMA3 "
                 "show identity")},
    };
    // The rows share one project and SetUp does not run between them, so a new row that needs
    // G-SEQ in place at the start has to bind it again itself.
    for (const auto& c : cases)
    {
        app.clearScripts();
        console.clearScripts();
        c.arrange();
        const auto outcome = replaceConsole();
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.message, c.message()) << c.name;
        EXPECT_FALSE(trackNamesConsoleSequence()) << c.name << ": the console may hold the new show";
    }
}

TEST_F(Gma3ReplaceTest, AnAppGoneWhileTheConsoleWorksFailsTheCompletion)
{
    // The console gives its normal answer but holds it until release(), which keeps the worker
    // waiting inside SYNC.
    console.script("SYNC", fakes::Reply::ownAnswer().heldUntilRelease());
    // Uses start instead of run because the test has to act while the operation is still under
    // way.
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.overwriteGma3FromReaper(cancel); });
    // Stopping the app before SYNC has arrived could break the show check or the push instead, and
    // the failure would be a different one.
    ASSERT_TRUE(testing::runMessageLoopUntil(
        [this]
        {
            const auto commands = consoleCommands();
            return std::find(commands.begin(), commands.end(), "SYNC <batch>") != commands.end();
        },
        20000));
    // The app goes down before the console is released, so the completion finds nobody listening.
    // That is why the message says "connect ... failed" and not "closed the connection before
    // replying".
    app.stop();
    console.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_FALSE(finished()->ok);
    EXPECT_EQ(finished()->message, "batch completion failed: connect " + app127() + " failed");
    EXPECT_FALSE(trackNamesConsoleSequence());
}

namespace
{
// Builds a plan with one track, one item and timecode 9. The extra text lands inside
// reaperOverwrite, right after the tracks array, so it must be empty or start with a comma, as in
// `, "defaultedTracks": [{}]`.
std::string overwritePlan(const std::string& extra = {})
{
    return R"({"reaperOverwrite": {"tracks": [{"type": 1, "name": "Console", "gma3TimecodeGUID": "{TC9}",
        "gma3TimecodeNumber": 9, "gma3TimecodeName": "Act 9", "gma3SequenceGUID": "G-CON",
        "sequenceNumber": 3, "items": [{"position": 2, "duration": 1, "cueNumber": 1, "name": "Go"}]}])" +
           extra + "}}";
}
} // namespace

TEST_F(Gma3ReplaceTest, TheProjectIsReplacedFromTheConsoleInOneUndoStep)
{
    const auto before = image();
    answer("reaper.overwritePullPlan", overwritePlan());
    const auto outcome = replaceReaper();

    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(
        outcome.message,
        "replaced REAPER from grandMA3: 1 tracks, 1 items, 1 timecodes; linked to grandMA3 show SHOW-1");
    // The synced state is reported last, after the show has been bound.
    EXPECT_EQ(requestTypes(),
              (Texts{"reaper.overwritePullPlan", "reaper.autoSyncBind", "reaper.syncedSnapshot"}));
    EXPECT_EQ(consoleCommands(), (Texts{"REFRESH", "REFRESH"}));
    EXPECT_TRUE(record(legacy::tracksSection, main->guid()).empty()) << "the old structure is gone";
    EXPECT_EQ(showLink(), "SHOW-1");

    // A single undo has to restore the full image. If the replace were spread over two undo steps,
    // the project would stop halfway and the comparison would fail.
    testing::UserEdits user(sim);
    ASSERT_TRUE(user.undo());
    EXPECT_EQ(image(), before);
}

TEST_F(Gma3ReplaceTest, AReplaceOfTheProjectLeavesNoTombstones)
{
    // Both tombstones are planted first, so the empty records below are the work of the replace
    // and not of a project that had none.
    build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    build.timecodeTombstone({"{TC-GONE}", 9, "Gone", "G-TC", ""});
    answer("reaper.overwritePullPlan", overwritePlan());
    ASSERT_TRUE(replaceReaper().ok);
    EXPECT_TRUE(record(legacy::deletedTracksSection, "{GONE}").empty());
    EXPECT_TRUE(record(legacy::deletedTimecodesSection, "{TC-GONE}").empty());
    const auto reported = requestsOf("reaper.syncedSnapshot").front();
    EXPECT_EQ(json::toLine(reported.getProperty("deletedTracks", {})), "[]") << "the synced state names none";
}

TEST_F(Gma3ReplaceTest, EmptyConsoleTracksMadeCueListsAreCounted)
{
    // Only the number of entries shows up in the message: three empty objects give "3 empty
    // tracks".
    answer("reaper.overwritePullPlan", overwritePlan(R"(, "defaultedTracks": [{}, {}, {}])"));
    EXPECT_EQ(replaceReaper().message,
              "replaced REAPER from grandMA3: 1 tracks, 1 items, 1 timecodes (3 empty "
              "tracks created as cue lists); linked to grandMA3 show SHOW-1");
}

TEST_F(Gma3ReplaceTest, AReplaceOfTheProjectThatStopsChangesNothing)
{
    // The rows stop the replace at the refresh, at the plan reply or during the rebuild. A plan
    // that is an array, an empty object or missing ends in the same message.
    const Failure cases[] = {
        {"cancelled", [] {}, exactly("cancelled")},
        {"refresh refused",
         [this] { console.script("REFRESH", fakes::Reply::line(R"({"status":"error","error":"busy"})")); },
         exactly("grandMA3 listener refused REFRESH: busy")},
        {"app gone", [this] { app.script("reaper.overwritePullPlan", fakes::Reply::closeEarly()); },
         [this] { return app127() + " closed the connection before replying"; }},
        {"another show", [this] { answer("reaper.overwritePullPlan", R"({"error": "show-mismatch"})"); },
         exactly("the console has a different show loaded than the one this project is linked to")},
        {"no plan", [this] { answer("reaper.overwritePullPlan", R"({"reaperOverwrite": []})"); },
         exactly("the main app returned no overwrite plan")},
        {"empty plan", [this] { answer("reaper.overwritePullPlan", R"({"reaperOverwrite": {}})"); },
         exactly("the main app returned no overwrite plan")},
        {"missing plan", [this] { answer("reaper.overwritePullPlan", R"({})"); },
         exactly("the main app returned no overwrite plan")},
        {"ambiguous",
         [this]
         {
             // Shows how skipped tracks are named: Left goes by its name although it has an
             // address, the nameless one falls back to "Seq 5", and Odd keeps its brackets
             // although the reason is empty.
             answer(
                 "reaper.overwritePullPlan",
                 overwritePlan(R"(, "skippedTracks": [{"name": "Left", "address": "Seq 4", "reason": "twice"},
                          {"name": "", "address": "Seq 5", "reason": "no page"}, {"name": "Odd", "reason": ""}])"));
         },
         exactly(
             "grandMA3 overwrite is ambiguous, nothing was applied: Left (twice), Seq 5 (no page), Odd ()")},
        {"rebuild fails",
         [this] { answer("reaper.overwritePullPlan", R"({"reaperOverwrite": {"tracks": [{"type": 9}]}})"); },
         exactly("overwrite failed and was rolled back: a source track carries no usable type")},
    };
    const auto before = image();
    for (const auto& c : cases)
    {
        app.clearScripts();
        console.clearScripts();
        c.arrange();
        const auto outcome = replaceReaper(std::string(c.name) == "cancelled");
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.message, c.message()) << c.name;
        // For the last row, whose track type 9 is rejected by the rebuild, this equality is the
        // evidence of the rollback. The other rows stop before a rebuild.
        EXPECT_EQ(image(), before) << c.name;
    }
    // The show is bound only after a successful rebuild, so none of these runs may ask for it.
    EXPECT_TRUE(requestsOf("reaper.autoSyncBind").empty());
}

TEST_F(Gma3ReplaceTest, AFailedShowLinkAfterTheRebuildIsNamed)
{
    answer("reaper.overwritePullPlan", overwritePlan());
    answer("reaper.autoSyncBind", R"({"status": "editor-owns-show"})");
    const auto outcome = replaceReaper();
    EXPECT_FALSE(outcome.ok);
    // rfind with position 0 can only match at the start, so this is a prefix test. The reason
    // after the colon is left open.
    EXPECT_EQ(outcome.message.rfind("REAPER was replaced but the show binding failed: ", 0), 0u)
        << outcome.message;
    // The rebuild stays in place although the outcome is not ok: a failed link does not roll it
    // back.
    EXPECT_TRUE(record(legacy::tracksSection, main->guid()).empty());
}
} // namespace tvrn::sync

namespace tvrn::sync
{
TEST_F(Gma3ReplaceTest, AProjectSwitchedWhileTheConsolePlansChangesNeitherProject)
{
    // The plan itself is valid and merely held back, so the switch of project is the only thing
    // that can stop this run.
    app.script(
        "reaper.overwritePullPlan",
        fakes::Reply::json(fakes::jsonObject({{"payload", parsed(overwritePlan())}})).heldUntilRelease());
    const auto before = image();
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.overwriteReaperFromGma3(cancel); });
    // One line in the app's log means the plan request has arrived and the worker is waiting for
    // the reply. Only then is the second project added.
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return app.lines().size() == 1; }));
    auto& other = sim.projects().add("/shows/other.rpp", true);
    const auto otherBefore = testing::projectImage(other);
    app.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_FALSE(finished()->ok);
    EXPECT_EQ(finished()->message, "the REAPER project changed while planning; nothing was applied");
    EXPECT_EQ(testing::projectImage(other), otherBefore);
    // Asks for the first project explicitly, since another one has been opened since the image was
    // taken.
    EXPECT_EQ(testing::projectImage(build.project()), before);
}

TEST_F(Gma3ReplaceTest, DroppedBindingsAreNeverPutIntoAnotherProject)
{
    // A refused push normally makes the operation put the dropped bindings back. Holding the
    // refusal leaves time to bring in another project before that happens.
    app.script("reaper.pushSnapshot",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed(R"({"error": "busy"})")}}))
                   .heldUntilRelease());
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
          { return ops.overwriteGma3FromReaper(cancel); });
    // The two lines are the show check and the push. The push is sent without the old bindings, so
    // by now they have been dropped.
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return app.lines().size() == 2; }));
    auto& other = sim.projects().add("/shows/other.rpp", true);
    const auto otherBefore = testing::projectImage(other);
    app.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_FALSE(finished()->ok);
    // An error such as "busy" reaches the user unchanged, whereas "show-mismatch" is turned into a
    // full sentence.
    EXPECT_EQ(finished()->message, "busy");
    EXPECT_EQ(testing::projectImage(other), otherBefore);
}
} // namespace tvrn::sync
