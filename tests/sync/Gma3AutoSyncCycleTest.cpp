// One automatic sync cycle end to end against the fake Tavrin app and the fake console plug-in: the
// probe's statuses in turn, the app's decisions carried out and answered, and answers that could not
// be delivered kept for the next cycle.

#include "SyncOperationsFixture.h"
#include "shared/JsonLine.h"
#include "support/MessageLoop.h"
#include "sync/AutoSyncPolicy.h"

#include <gtest/gtest.h>

#include <memory>

namespace tvrn::sync
{
namespace
{
using Texts = std::vector<std::string>;
using Completion = Gma3Operations::AutoSyncCompletion;

// Starts with a space because it is appended to the action's own message. The tests compare it as
// a suffix, so it must match the text of the operation exactly.
constexpr const char* restartedNote = " (the main app restarted meanwhile and will check both sides again)";

// The tests script what the fake app replies, run one cycle, and then check its result together
// with the requests and console commands that were really sent.
class Gma3AutoSyncCycleTest : public SyncOperationsFixture
{
protected:
    void SetUp() override
    {
        SyncOperationsFixture::SetUp();
        main = build.cueListIn(build.timecode("Show", 1, "{TC1}"), "Main", 1, "G-SEQ");
        build.cue(main, 1.0, 1, "One");
        // The stored show GUID is what the first probe test expects to find in the request as
        // expectedGMA3ShowGUID.
        preferences.setProjectPreferenceValues("GMA3Sync", parsed(R"({"gma3ShowGUID": "SHOW-1"})"));
    }

    // Runs one cycle and waits for it. The operation itself can return just a SyncOutcome, so the
    // full result is passed out through a shared pointer, which stays valid for as long as the
    // operation holds its copy. The pending answer stands for one that an earlier cycle could not
    // deliver.
    CycleResult cycle(const std::optional<Completion>& pending = std::nullopt)
    {
        auto result = std::make_shared<CycleResult>();
        run(
            [result, pending](const Gma3Operations& ops, const std::atomic<bool>& cancel)
            {
                *result = ops.autoSyncCycle(cancel, pending);
                return SyncOutcome{result->ok, result->message};
            });
        return *result;
    }

    // The reply stays in force until another one replaces it or the scripts are cleared, so a
    // second cycle() without a new probe() gets the same status again.
    void probe(const std::string& payloadJson) { answer("reaper.autoSyncProbe", payloadJson); }

    void decide(const std::string& action)
    {
        probe(R"({"status": "action", "decisionId": "d1", "action": ")" + action + "\"}");
    }

    // The answers the app received, each as its JSON line.
    Texts answers() const
    {
        Texts lines;
        for (const auto& payload : requestsOf("reaper.autoSyncResult"))
            lines.push_back(json::toLine(payload));
        return lines;
    }

    // The batch id is made during the push, so a test cannot know it beforehand and reads it from
    // the first push request. Call this only after a push was sent.
    std::string batchOfPush() const
    {
        return requestsOf("reaper.pushSnapshot")
            .front()
            .getProperty("syncBatchId", {})
            .toString()
            .toStdString();
    }

    sim::SimTrack* main = nullptr;
};

TEST_F(Gma3AutoSyncCycleTest, EachProbeStatusBecomesTheCyclesState)
{
    struct Case
    {
        std::string reply;
        bool ok;
        std::string state;
        std::string message;
        bool consoleRestarted = false;
        bool looksLikeCopy = false;
        std::string show;
    };
    // The rows hold some rules that are easy to break. Flags count only as a real true, so "yes"
    // does not mark a restart. Statuses are compared with their case, and an unknown one is passed
    // on as the state, without a message and without its differences. An empty or absent status is
    // a failure, even if the reply carries an error text.
    const std::vector<Case> cases{
        {R"({"status": "conflict", "differences": ["cue 1 moved"]})", true, "conflict",
         "REAPER and grandMA3 were both changed since the last sync\n- cue 1 moved"},
        {R"({"status": "conflict", "consoleRestarted": true, "differences": ["a", "b"]})", true, "conflict",
         "the console was restarted or its show loaded again, and its content changed\n- a\n- b", true},
        {R"({"status": "conflict", "consoleRestarted": "yes"})", true, "conflict",
         "REAPER and grandMA3 were both changed since the last sync"},
        {R"({"status": "unbound"})", true, "waiting",
         "this project is not linked to the console show; switch to a linked project or sync it once by "
         "hand"},
        {R"({"status": "editor-owns-show", "ownerName": "Ana"})", true, "waiting",
         editorOwnsShowMessage(parsed(R"({"ownerName": "Ana"})"))},
        {R"({"status": "identity-changed", "looksLikeCopy": true, "gma3ShowGUID": "SHOW-COPY"})", true,
         "waiting", "this project belongs to another grandMA3 show than the one loaded", false, true,
         "SHOW-COPY"},
        {R"({"status": "identity-changed"})", true, "waiting",
         "this project belongs to another grandMA3 show than the one loaded"},
        {R"({"status": "console-playing"})", true, "paused",
         "waiting until the timecode on the console stops"},
        {R"({"status": "idle"})", true, "idle", ""},
        {R"({"status": "Conflict"})", true, "Conflict", ""},
        {R"({"status": "something-new", "differences": ["x"]})", true, "something-new", ""},
        {R"({"status": ""})", false, "failed", "the main app returned no auto-sync status"},
        {R"({"error": "no-console"})", false, "failed", "the main app returned no auto-sync status"},
    };
    for (const auto& c : cases)
    {
        probe(c.reply);
        const auto result = cycle();
        EXPECT_EQ(result.ok, c.ok) << c.reply;
        EXPECT_EQ(result.state, c.state) << c.reply;
        EXPECT_EQ(result.message, c.message) << c.reply;
        EXPECT_EQ(result.consoleRestarted, c.consoleRestarted) << c.reply;
        EXPECT_EQ(result.looksLikeCopy, c.looksLikeCopy) << c.reply;
        EXPECT_EQ(result.gma3ShowGUID, c.show) << c.reply;
        // The failing rows are no transport failures either, because the app did reply. The flag
        // is kept for a connection that broke.
        EXPECT_FALSE(result.transportFailure) << c.reply;
        EXPECT_FALSE(result.completion.has_value()) << c.reply;
    }
    EXPECT_EQ(requestTypes(), Texts(cases.size(), "reaper.autoSyncProbe"))
        << "a status alone asks nothing more";
    // One REFRESH per cycle, sent before the probe: with the console stopped,
    // APeerThatIsGoneIsATransportFailure sees no request at the app.
    EXPECT_EQ(consoleCommands(), Texts(cases.size(), "REFRESH"));
    EXPECT_EQ(requestsOf("reaper.autoSyncProbe").front().getProperty("expectedGMA3ShowGUID", {}).toString(),
              "SHOW-1")
        << "the probe carries the session's snapshot";
}

TEST_F(Gma3AutoSyncCycleTest, APushDecisionPushesAutomaticallyAndAnswersWithItsBatch)
{
    decide("push");
    // Without this reply the fake app does not accept the answer, and the message would end with
    // the note about a restart.
    answer("reaper.autoSyncResult", R"({"accepted": true})");
    const auto result = cycle();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.state, "applied");
    EXPECT_EQ(result.message, "push: pushed to grandMA3");
    // The batch's own result is reported before the decision is answered, so the app already knows
    // the batch that the answer names.
    EXPECT_EQ(requestTypes(), (Texts{"reaper.autoSyncProbe", "reaper.pushSnapshot", "reaper.batchResult",
                                     "reaper.autoSyncResult"}));
    EXPECT_TRUE(static_cast<bool>(requestsOf("reaper.pushSnapshot").front().getProperty("automatic", {})));
    EXPECT_EQ(answers(),
              Texts{R"({"decisionId":"d1","success":true,"appliedBatchId":")" + batchOfPush() + "\"}"});
    // The push sends its own REFRESH in addition to the one before the probe, and only then SYNC.
    EXPECT_EQ(consoleCommands(), (Texts{"REFRESH", "REFRESH", "SYNC <batch>"}));
}

// The reply to the answer is not scripted at first, which counts as not accepted. The pull has
// been done by then, so the cycle stays ok and applied and just adds the note.
TEST_F(Gma3AutoSyncCycleTest, APullDecisionPullsAndAnAnswerNotAcceptedSaysTheAppRestarted)
{
    decide("pull");
    const auto result = cycle();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.state, "applied");
    EXPECT_TRUE(juce::String(result.message).startsWith("pull: pulled: ")) << result.message;
    EXPECT_TRUE(juce::String(result.message).endsWith(restartedNote)) << result.message;
    EXPECT_EQ(requestTypes(), (Texts{"reaper.autoSyncProbe", "reaper.snapshot", "reaper.syncedSnapshot",
                                     "reaper.autoSyncResult"}));
    EXPECT_EQ(answers(), Texts{R"({"decisionId":"d1","success":true})"}) << "a pull has no batch";

    // The text "true" is not the boolean true. This second cycle gets the same pull decision
    // again, as the probe's reply is still in force.
    answer("reaper.autoSyncResult", R"({"accepted": "true"})");
    EXPECT_TRUE(juce::String(cycle().message).endsWith(restartedNote)) << "only the value true accepts";
}

TEST_F(Gma3AutoSyncCycleTest, TheStatusesThatKeepSyncGoingCarryTheConsolesUnlinkedTimecodes)
{
    answer("reaper.autoSyncResult", R"({"accepted": true})");
    // Three entries, of which the one without a key is dropped, so two are expected. The last has
    // nothing but a key, which is enough.
    const std::string list = R"("unlinkedTimecodes": [{"key": "tc-1", "name": "Intro", "number": 3,
        "trackCount": 2, "importableCount": 2}, {"name": "keyless"}, {"key": "tc-2"}])";
    struct Case
    {
        std::string reply;
        std::string state;
        bool carried;
    };
    // The list is carried when the console is playing, when there is nothing to do and when an
    // action was applied. Statuses that wait for the user drop it, as does a failed action, and an
    // object in place of the array counts as no list.
    const std::vector<Case> cases{
        {R"({"status": "console-playing", )" + list + "}", "paused", true},
        {R"({"status": "idle", )" + list + "}", "idle", true},
        {R"({"status": "action", "decisionId": "d1", "action": "pull", )" + list + "}", "applied", true},
        {R"({"status": "idle", "unlinkedTimecodes": {"key": "tc-1"}})", "idle", false},
        {R"({"status": "idle"})", "idle", false},
        {R"({"status": "conflict", )" + list + "}", "conflict", false},
        {R"({"status": "unbound", )" + list + "}", "waiting", false},
        {R"({"status": "editor-owns-show", )" + list + "}", "waiting", false},
        {R"({"status": "identity-changed", )" + list + "}", "waiting", false},
        {R"({"status": "action", "decisionId": "d2", "action": "sideways", )" + list + "}", "failed", false},
    };
    for (const auto& c : cases)
    {
        probe(c.reply);
        const auto result = cycle();
        EXPECT_EQ(result.state, c.state) << c.reply;
        EXPECT_EQ(result.hasUnlinkedTimecodes, c.carried) << c.reply;
        if (!c.carried)
        {
            EXPECT_TRUE(result.unlinkedTimecodes.empty()) << c.reply;
            continue;
        }
        // Stops the test on a wrong size, since the lines below index into the list.
        ASSERT_EQ(result.unlinkedTimecodes.size(), 2u) << "a timecode without a key is not offered";
        EXPECT_EQ(result.unlinkedTimecodes[0].key, "tc-1");
        EXPECT_EQ(result.unlinkedTimecodes[0].name, "Intro");
        EXPECT_EQ(result.unlinkedTimecodes[0].number, 3.0);
        EXPECT_EQ(result.unlinkedTimecodes[0].importableCount, 2);
        EXPECT_EQ(result.unlinkedTimecodes[1].key, "tc-2");
    }
    // The flag and the list are separate so that a caller can tell "the app sent no list" from
    // "there are no unlinked timecodes any more". With the vector alone both would look the same.
    probe(R"({"status": "idle", "unlinkedTimecodes": []})");
    const auto empty = cycle();
    EXPECT_TRUE(empty.hasUnlinkedTimecodes) << "an empty list is still a list";
    EXPECT_TRUE(empty.unlinkedTimecodes.empty());
}

// The app holds the whole push back, so the action did not succeed: the cycle is not ok and the
// decision is answered with false and without a batch.
TEST_F(Gma3AutoSyncCycleTest, APushHeldForAnswersSendsNothingAndWaitsForTheUser)
{
    decide("push");
    answer("reaper.pushSnapshot", R"({"heldForConfirmation": true, "pendingConfirmations": [
        {"kind": "delete-cue", "key": "k1", "text": "Cue 3. "}, {"kind": "mass-move", "key": "k2", "text": "x"}]})");
    const auto result = cycle();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.state, "needs-answer");
    // The text "Cue 3. " loses its full stop and space before it becomes a question, while the
    // kind mass-move has no question of its own and keeps its text x. One question is shown and
    // the rest are counted, so two make "1 more question waits." The comparison is exact, so no
    // restart note may follow, although the answer was not accepted.
    EXPECT_EQ(result.message, *autoSyncPauseReason(true, {autoSyncQuestion("delete-cue", "Cue 3"), "x"}));
    EXPECT_NE(result.message.find("Nothing was sent to the console."), std::string::npos);
    EXPECT_NE(result.message.find("1 more question waits."), std::string::npos);
    EXPECT_EQ(answers(), Texts{R"({"decisionId":"d1","success":false})"});
    EXPECT_FALSE(result.transportFailure);
}

// Here the reply lacks heldForConfirmation, so the rest of the push went out. The app gets success
// with the batch id, yet the state still asks for the user because a question is open.
TEST_F(Gma3AutoSyncCycleTest, APushThatLeftQuestionsBehindAnswersSuccessAndStillWaits)
{
    decide("push");
    answer("reaper.pushSnapshot",
           R"({"pendingConfirmations": [{"kind": "new-objects", "key": "k1", "text": "2 new cues"}]})");
    answer("reaper.autoSyncResult", R"({"accepted": true})");
    const auto result = cycle();
    EXPECT_EQ(result.state, "needs-answer");
    EXPECT_EQ(result.message, *autoSyncPauseReason(false, {"2 new cues. Should it create them?"}));
    EXPECT_NE(result.message.find("Everything else was sent to the console."), std::string::npos);
    EXPECT_EQ(answers(),
              Texts{R"({"decisionId":"d1","success":true,"appliedBatchId":")" + batchOfPush() + "\"}"});
}

TEST_F(Gma3AutoSyncCycleTest, AFailedActionIsAnsweredAndAnUnknownOneIsNot)
{
    decide("push");
    // The app's error text becomes the cycle's message unchanged. As the app replied, this is a
    // failed action and not a transport failure, and the decision is still answered.
    answer("reaper.pushSnapshot", R"({"error": "no-console"})");
    const auto failed = cycle();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.state, "failed");
    EXPECT_EQ(failed.message, "no-console");
    EXPECT_FALSE(failed.transportFailure);
    EXPECT_EQ(answers(), Texts{R"({"decisionId":"d1","success":false})"});

    decide("sideways");
    const auto unknown = cycle();
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.state, "failed");
    EXPECT_EQ(unknown.message, "invalid auto-sync direction sideways");
    // The single answer is the one from the failed push above; the second cycle added none.
    EXPECT_EQ(answers().size(), 1u) << "a decision with an unknown action is not answered";
}

TEST_F(Gma3AutoSyncCycleTest, AnUndeliveredAnswerIsKeptAndSentFirstByTheNextCycle)
{
    decide("pull");
    // The connection breaks at the last step, after the pull was carried out. The kept answer
    // therefore says success, with an empty batch id because a pull has none.
    app.script("reaper.autoSyncResult", fakes::Reply::resetConnection());
    const auto lost = cycle();
    EXPECT_FALSE(lost.ok);
    EXPECT_EQ(lost.state, "failed");
    EXPECT_TRUE(juce::String(lost.message).startsWith("auto-sync completion failed: ")) << lost.message;
    EXPECT_TRUE(lost.transportFailure) << lost.message;
    ASSERT_TRUE(lost.completion.has_value());
    EXPECT_EQ(lost.completion->decisionId, "d1");
    EXPECT_TRUE(lost.completion->success);
    EXPECT_EQ(lost.completion->appliedBatchId, "");

    // Clearing removes the broken reply as well as the pull decision, so the probe has to be
    // scripted again afterwards.
    app.clearScripts();
    probe(R"({"status": "idle"})");
    const auto before = requestTypes().size();
    console.clearScripts();
    // Breaking REFRESH ends the cycle right after the old answer was sent. That shows the order,
    // and also that a failed cycle does not bring back an answer that got through.
    console.script("REFRESH", fakes::Reply::resetConnection());
    const auto refreshFailed = cycle(lost.completion);
    auto types = requestTypes();
    EXPECT_EQ(Texts(types.begin() + static_cast<long>(before), types.end()), Texts{"reaper.autoSyncResult"})
        << "the old answer goes first, before REFRESH";
    EXPECT_EQ(refreshFailed.state, "failed");
    EXPECT_TRUE(refreshFailed.transportFailure);
    EXPECT_FALSE(refreshFailed.completion.has_value()) << "a delivered answer is not kept";

    console.clearScripts();
    const auto next = cycle(refreshFailed.completion);
    EXPECT_TRUE(next.ok);
    EXPECT_EQ(next.state, "idle");
    // The app received the answer twice: once when the connection broke before its reply, and once
    // from the next cycle. The last cycle was given no completion and sent nothing.
    EXPECT_EQ(answers().size(), 2u) << "the answer is not sent a third time";
}

// The reply is valid JSON but an array, so it does not confirm the answer. The connection worked,
// hence no transport failure, but the answer is kept and the cycle stops before REFRESH and the
// probe.
TEST_F(Gma3AutoSyncCycleTest, AnAnswerThatIsNoJsonObjectStaysUndelivered)
{
    app.script("reaper.autoSyncResult", fakes::Reply::line("[1]"));
    const Completion pending{"d7", false, {}};
    const auto result = cycle(pending);
    EXPECT_EQ(result.state, "failed");
    EXPECT_FALSE(result.transportFailure) << result.message;
    ASSERT_TRUE(result.completion.has_value());
    EXPECT_EQ(result.completion->decisionId, "d7");
    EXPECT_EQ(requestTypes(), Texts{"reaper.autoSyncResult"});
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(Gma3AutoSyncCycleTest, APeerThatIsGoneIsATransportFailure)
{
    console.stop();
    const auto noConsole = cycle();
    EXPECT_EQ(noConsole.state, "failed");
    EXPECT_TRUE(noConsole.transportFailure) << noConsole.message;
    EXPECT_TRUE(app.requests().empty());

    app.stop();
    // Both peers are stopped now. The pending answer goes out before anything else, so it is the
    // app that fails here, and the completion must come back whole, with its batch id b2.
    const auto noApp = cycle(Completion{"d2", true, "b2"});
    EXPECT_TRUE(noApp.transportFailure) << noApp.message;
    ASSERT_TRUE(noApp.completion.has_value());
    EXPECT_EQ(noApp.completion->appliedBatchId, "b2");
}

TEST_F(Gma3AutoSyncCycleTest, ADecisionForAProjectNoLongerShownIsDeclined)
{
    // The reply is held so that the project can change while the cycle waits for it. The payload
    // is wrapped by hand because probe() cannot hold a reply back.
    app.script(
        "reaper.autoSyncProbe",
        fakes::Reply::json(fakes::jsonObject({{"payload", parsed(R"({"status": "action", "decisionId": "d3",
                                                                            "action": "push"})")}}))
            .heldUntilRelease());
    auto result = std::make_shared<CycleResult>();
    // Uses start and not run, as the test has to act while the operation is still under way.
    start(
        [result](const Gma3Operations& ops, const std::atomic<bool>& cancel)
        {
            *result = ops.autoSyncCycle(cancel, std::nullopt);
            return SyncOutcome{result->ok, result->message};
        });
    // One line at the app means the probe was sent from the old project. Switching earlier would
    // let the whole cycle run on the new one.
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return app.lines().size() == 1; }));
    sim.projects().add("/shows/other.rpp", true);
    app.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    // A changed tab is no error: the cycle ends as idle, and the next one can look at the new
    // project. The app still gets a refusal, so its decision does not stay open.
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->state, "idle");
    EXPECT_EQ(result->message, "the REAPER tab changed; checking the new project");
    EXPECT_FALSE(result->completion.has_value());
    EXPECT_EQ(requestTypes(), (Texts{"reaper.autoSyncProbe", "reaper.autoSyncResult"}))
        << "nothing is pushed";
    EXPECT_EQ(answers(), Texts{R"({"decisionId":"d3","success":false})"});
}

TEST_F(Gma3AutoSyncCycleTest, ACancelledCycleSendsNothingAndKeepsTheAnswerItOwes)
{
    auto result = std::make_shared<CycleResult>();
    run(
        [result](const Gma3Operations& ops, const std::atomic<bool>&)
        {
            // The cycle is given a flag of its own that is already set, in place of the one from
            // run, so it is cancelled from the start and not at some later moment that depends on
            // timing.
            const std::atomic<bool> set{true};
            *result = ops.autoSyncCycle(set, Completion{"d1", true, {}});
            return SyncOutcome{};
        });
    EXPECT_EQ(result->state, "failed");
    EXPECT_EQ(result->message, "cancelled");
    ASSERT_TRUE(result->completion.has_value()) << "the answer was not delivered, so the next cycle sends it";
    EXPECT_EQ(result->completion->decisionId, "d1");
    EXPECT_TRUE(app.requests().empty());
    EXPECT_TRUE(console.lines().empty());
}
} // namespace
} // namespace tvrn::sync
