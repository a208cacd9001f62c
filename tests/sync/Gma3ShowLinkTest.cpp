// Linking a project to the console's show, removing the link, and the baseline of automatic sync,
// end to end against the fake Tavrin app and the fake console plug-in.

#include "SyncOperationsFixture.h"
#include "shared/JsonLine.h"
#include "support/MessageLoop.h"
#include "support/ProjectImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace tvrn::sync
{
namespace
{
using Texts = std::vector<std::string>;

// Expected both from a direct binding and from a baseline that fails while linking, so the two
// paths must report the same text.
constexpr const char* noIdentity = "the main app returned no valid grandMA3 show identity";

// Runs bindShow, unbindShow and resetBaseline against scripted replies, then checks the result,
// the stored preference and what was sent. GoogleTest builds a new object for each test, so
// members such as the scripted replies start afresh.
class Gma3ShowLinkTest : public SyncOperationsFixture
{
protected:
    // Gives the project one timecode with one cue list.
    void SetUp() override
    {
        SyncOperationsFixture::SetUp();
        build.cueListIn(build.timecode("Show", 1, "{TC1}"), "Main", 1, "G-SEQ");
    }

    // For tests that need only the final outcome. Those that must act while the binding is under
    // way call start and wait for finished instead.
    SyncOutcome bindShow()
    {
        return run([](const Gma3Operations& ops, const std::atomic<bool>& cancel)
                   { return ops.bindShow(cancel); });
    }

    // run hands back only a SyncOutcome, so the full CycleResult travels through a shared pointer
    // captured by the lambda. The shared ownership keeps the target alive for as long as the
    // lambda exists.
    CycleResult resetBaseline(bool acceptDifferences)
    {
        auto result = std::make_shared<CycleResult>();
        run(
            [result, acceptDifferences](const Gma3Operations& ops, const std::atomic<bool>& cancel)
            {
                *result = ops.resetBaseline(cancel, acceptDifferences);
                // Only ok and message fit in here; the state, transportFailure and the unlinked
                // timecodes are read from the shared result.
                return SyncOutcome{result->ok, result->message};
            });
        // Relies on run returning after the lambda has filled in the result.
        return *result;
    }

    // Returns the raw stored text rather than just the link, so tests can check that the
    // neighbouring fields survive.
    std::string storedSyncPreferences()
    {
        // In REAPER's API a null project means the active one, so the answer depends on which
        // project is current.
        return api.projectExtState(nullptr, PreferencesStore::section, "GMA3Sync");
    }

    // Writes the preference directly instead of binding, so the setup adds no request or console
    // command to the logs checked later.
    void link(const std::string& json) { preferences.setProjectPreferenceValues("GMA3Sync", parsed(json)); }
};

TEST_F(Gma3ShowLinkTest, BindingStoresTheLoadedShowAndReplacesAnOlderLink)
{
    // knownTimecodes is there to prove that replacing the link leaves the other fields alone.
    link(R"({"gma3ShowGUID": "OLD", "knownTimecodes": ["a"]})");
    answer("reaper.autoSyncBind", R"({"status": "baseline", "gma3ShowGUID": "SHOW-NEW"})");
    const auto outcome = bindShow();
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, "linked to grandMA3 show SHOW-NEW");
    // None of the flags that mark a special outcome may be set on a plain success.
    EXPECT_FALSE(outcome.needsShowLink || outcome.showCopy || outcome.held);
    EXPECT_EQ(showLink(), "SHOW-NEW");
    EXPECT_EQ(json::toLine(parsed(storedSyncPreferences()).getProperty("knownTimecodes", {})), R"(["a"])");
    EXPECT_EQ(consoleCommands(), Texts{"REFRESH"});
    EXPECT_EQ(requestTypes(), Texts{"reaper.autoSyncBind"});
    // The request carries the link as it was before binding, although SHOW-NEW has been stored by
    // the time this is checked.
    EXPECT_EQ(requestsOf("reaper.autoSyncBind").front().getProperty("expectedGMA3ShowGUID", {}).toString(),
              "OLD")
        << "the payload is the session's snapshot";
}

// A link needs both the exact status "baseline" and a GUID that is not empty. "Baseline" fails on
// its case, and "differs" fails although it names a show.
TEST_F(Gma3ShowLinkTest, WithoutANamedShowNothingIsStored)
{
    struct Case
    {
        const char* reply;
        // A std::string because one expected text is built at run time by editorOwnsShowMessage.
        std::string message;
    };
    const std::vector<Case> cases{
        {R"({"status": "baseline", "gma3ShowGUID": ""})", noIdentity},
        {R"({"status": "baseline"})", noIdentity},
        {R"({"status": "Baseline", "gma3ShowGUID": "S"})", noIdentity},
        {R"({"status": "differs", "gma3ShowGUID": "S"})", noIdentity},
        {R"({"error": "no-console", "gma3ShowGUID": "S"})", noIdentity},
        {R"({"status": "editor-owns-show", "ownerName": "Ana", "gma3ShowGUID": "S"})",
         editorOwnsShowMessage(parsed(R"({"ownerName": "Ana"})"))},
    };
    for (const auto& c : cases)
    {
        answer("reaper.autoSyncBind", c.reply);
        const auto outcome = bindShow();
        EXPECT_FALSE(outcome.ok) << c.reply;
        EXPECT_EQ(outcome.message, c.message) << c.reply;
        // Checked in each pass, so a link stored by mistake is reported with the reply that caused
        // it.
        EXPECT_EQ(showLink(), "") << c.reply;
    }
    // With the console stopped the REFRESH fails first, and the app is not asked: the count stays
    // at six, one request for each row above.
    console.stop();
    const auto unreachable = bindShow();
    EXPECT_FALSE(unreachable.ok);
    EXPECT_TRUE(isTransportFailure(unreachable.message)) << unreachable.message;
    EXPECT_EQ(requestTypes().size(), cases.size()) << "no request after a failed REFRESH";
}

// The reply is held back to open a window in which the project can be switched. Neither the
// project the binding started in nor the one now in front may be changed.
TEST_F(Gma3ShowLinkTest, AProjectSwitchedDuringBindingKeepsBothProjectsUnlinked)
{
    app.script("reaper.autoSyncBind",
               fakes::Reply::json(
                   fakes::jsonObject({{"payload", parsed(R"({"status": "baseline", "gma3ShowGUID": "S"})")}}))
                   .heldUntilRelease());
    // Taken before the start, so a write at any point of the binding would show up.
    const auto before = image();
    start([](const Gma3Operations& ops, const std::atomic<bool>& cancel) { return ops.bindShow(cancel); });
    // One line at the app means the request has arrived and the binding is waiting for its reply.
    // Switching earlier would test a different moment.
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return app.lines().size() == 1; }));
    auto& other = sim.projects().add("/shows/other.rpp", true);
    // The image has to be taken before the release, because a wrong write could only follow the
    // reply.
    const auto otherBefore = testing::projectImage(other);
    app.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));
    EXPECT_FALSE(finished()->ok);
    EXPECT_EQ(finished()->message, "the REAPER project changed while binding; nothing was stored");
    // Reads the project that is current now, the other one; the original is covered by the image
    // comparison at the end.
    EXPECT_EQ(showLink(), "") << "the project now current";
    EXPECT_EQ(testing::projectImage(other), otherBefore);
    EXPECT_EQ(testing::projectImage(build.project()), before);
}

TEST_F(Gma3ShowLinkTest, ACancelledBindingAsksNothing)
{
    const auto outcome = run(
        [](const Gma3Operations& ops, const std::atomic<bool>&)
        {
            // Replaces the flag passed in by run, so the binding finds itself cancelled from its
            // very first check. The local is safe to pass by reference because bindShow returns
            // before it goes out of scope.
            const std::atomic<bool> set{true};
            return ops.bindShow(set);
        });
    EXPECT_EQ(outcome.message, "cancelled");
    // Not even the REFRESH goes out.
    EXPECT_TRUE(console.lines().empty());
    EXPECT_TRUE(app.requests().empty());
}

TEST_F(Gma3ShowLinkTest, UnbindingRemovesOnlyTheLink)
{
    link(R"({"gma3ShowGUID": "SHOW-1", "knownTimecodes": ["a", "b"]})");
    // Called directly rather than through run: it takes no cancel flag and gives no outcome to
    // wait for.
    operations().unbindShow();
    EXPECT_EQ(json::toLine(parsed(storedSyncPreferences())), R"({"knownTimecodes":["a","b"]})");
    EXPECT_TRUE(app.requests().empty() && console.lines().empty()) << "nothing is sent";

    // Stored text that cannot be parsed is not kept: unbinding leaves an empty object in its
    // place.
    api.setProjectExtState(nullptr, PreferencesStore::section, "GMA3Sync", "not json");
    operations().unbindShow();
    EXPECT_EQ(json::toLine(parsed(storedSyncPreferences())), "{}");
}

// Without the wish to accept differences the field is left out altogether instead of being sent as
// false.
TEST_F(Gma3ShowLinkTest, TheBaselineSendsAcceptDifferencesOnlyWhenAsked)
{
    link(R"({"gma3ShowGUID": "SHOW-1"})");
    // Scripted once but used for both calls below.
    answer("reaper.autoSyncReset", R"({"status": "baseline"})");
    const auto accepted = resetBaseline(true);
    EXPECT_TRUE(accepted.ok);
    EXPECT_EQ(accepted.state, "baseline");
    EXPECT_EQ(accepted.message, "automatic sync baseline established");
    resetBaseline(false);
    const auto sent = requestsOf("reaper.autoSyncReset");
    // ASSERT, because the lines below index both requests and must not run with fewer.
    ASSERT_EQ(sent.size(), 2u);
    // Checks the type as well, since a number or a string could also convert to true.
    EXPECT_TRUE(sent[0].getProperty("acceptDifferences", {}).isBool());
    EXPECT_TRUE(static_cast<bool>(sent[0].getProperty("acceptDifferences", {})));
    EXPECT_FALSE(sent[1].hasProperty("acceptDifferences"));
    EXPECT_EQ(sent[1].getProperty("expectedGMA3ShowGUID", {}).toString(), "SHOW-1");
    EXPECT_EQ(consoleCommands(), (Texts{"REFRESH", "REFRESH"}));
}

// "differs" counts as a success, because the comparison itself worked. Another status that is not
// empty is kept as the state, even an unknown one like "weird", whereas an empty or missing status
// becomes "failed".
TEST_F(Gma3ShowLinkTest, EachBaselineStatusHasItsResult)
{
    link(R"({"gma3ShowGUID": "SHOW-1"})");
    struct Case
    {
        const char* reply;
        bool ok;
        const char* state;
        std::string message;
    };
    // Each difference gets its own line after a dash; without a list only the headline remains.
    const std::vector<Case> cases{
        {R"({"status": "differs", "differences": ["cue 1 moved", "seq 2 renamed"]})", true, "differs",
         "REAPER and grandMA3 differ\n- cue 1 moved\n- seq 2 renamed"},
        {R"({"status": "differs"})", true, "differs", "REAPER and grandMA3 differ"},
        {R"({"status": "editor-owns-show"})", false, "editor-owns-show", editorOwnsShowMessage({})},
        {R"({"status": "identity-changed"})", false, "identity-changed",
         "the loaded grandMA3 show is not the one this project is bound to"},
        {R"({"status": "weird"})", false, "weird", "unexpected baseline status weird"},
        {R"({"status": ""})", false, "failed", "the main app returned no auto-sync status"},
        {R"({"error": "show-mismatch"})", false, "failed", "the main app returned no auto-sync status"},
    };
    for (const auto& c : cases)
    {
        answer("reaper.autoSyncReset", c.reply);
        const auto result = resetBaseline(false);
        EXPECT_EQ(result.ok, c.ok) << c.reply;
        EXPECT_EQ(result.state, c.state) << c.reply;
        EXPECT_EQ(result.message, c.message) << c.reply;
        EXPECT_FALSE(result.transportFailure);
    }
    // The message is recognised as a transport failure while the flag of that name stays false, so
    // the two must not be treated as the same thing.
    app.stop();
    const auto unreachable = resetBaseline(false);
    EXPECT_EQ(unreachable.state, "failed");
    EXPECT_TRUE(isTransportFailure(unreachable.message)) << unreachable.message;
    EXPECT_FALSE(unreachable.transportFailure) << "a failed start is never retried";
}

TEST_F(Gma3ShowLinkTest, OnlyTheBaselineCarriesTheConsolesUnlinkedTimecodes)
{
    link(R"({"gma3ShowGUID": "SHOW-1"})");
    // A fragment with no outer braces, to be spliced into replies that differ only in their
    // status.
    const std::string list = R"("unlinkedTimecodes": [{"key": "tc-1"}, {"key": "tc-2"}])";
    answer("reaper.autoSyncReset", R"({"status": "baseline", )" + list + "}");
    const auto baseline = resetBaseline(false);
    EXPECT_EQ(baseline.state, "baseline");
    EXPECT_TRUE(baseline.hasUnlinkedTimecodes);
    ASSERT_EQ(baseline.unlinkedTimecodes.size(), 2u);
    EXPECT_EQ(baseline.unlinkedTimecodes[1].key, "tc-2");

    // The same list again, now ignored because of the status: the flag stays false and the vector
    // empty.
    answer("reaper.autoSyncReset", R"({"status": "differs", )" + list + "}");
    const auto differs = resetBaseline(false);
    EXPECT_EQ(differs.state, "differs");
    EXPECT_FALSE(differs.hasUnlinkedTimecodes);
    EXPECT_TRUE(differs.unlinkedTimecodes.empty());

    // A baseline without the list also leaves the flag false, so the flag tells whether a list
    // came and not just that the baseline succeeded.
    answer("reaper.autoSyncReset", R"({"status": "baseline"})");
    EXPECT_FALSE(resetBaseline(false).hasUnlinkedTimecodes);
}

TEST_F(Gma3ShowLinkTest, AnUnlinkedProjectIsLinkedAndTheBaselineAskedAgain)
{
    // The same request type must be answered "unbound" first and "baseline" later. Holding the
    // first reply gives the test time to change the script in between.
    app.script("reaper.autoSyncReset",
               fakes::Reply::json(fakes::jsonObject({{"payload", parsed(R"({"status": "unbound"})")}}))
                   .heldUntilRelease());
    answer("reaper.autoSyncBind", R"({"status": "baseline", "gma3ShowGUID": "SHOW-9"})");
    auto result = std::make_shared<CycleResult>();
    start(
        [result](const Gma3Operations& ops, const std::atomic<bool>& cancel)
        {
            *result = ops.resetBaseline(cancel, true);
            return SyncOutcome{result->ok, result->message};
        });
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return app.lines().size() == 1; }));
    // Must come after the first request has arrived and before the release; otherwise the first
    // request could get this answer, or the repeat could still meet "unbound".
    answer("reaper.autoSyncReset", R"({"status": "baseline"})");
    app.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([this] { return finished().has_value(); }, 20000));

    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->state, "baseline");
    EXPECT_EQ(showLink(), "SHOW-9");
    EXPECT_EQ(requestTypes(), (Texts{"reaper.autoSyncReset", "reaper.autoSyncBind", "reaper.autoSyncReset"}));
    // Two refreshes for three requests, so one of the requests goes out without a REFRESH of its
    // own.
    EXPECT_EQ(consoleCommands(), (Texts{"REFRESH", "REFRESH"}));
    const auto resets = requestsOf("reaper.autoSyncReset");
    // The first request had no link to name; the repeat carries the one just stored and still has
    // acceptDifferences from the original call.
    EXPECT_FALSE(resets[0].hasProperty("expectedGMA3ShowGUID"));
    EXPECT_EQ(resets[1].getProperty("expectedGMA3ShowGUID", {}).toString(), "SHOW-9");
    EXPECT_TRUE(static_cast<bool>(resets[1].getProperty("acceptDifferences", {})));
}

TEST_F(Gma3ShowLinkTest, AFailedLinkOrASecondUnboundEndsTheBaseline)
{
    answer("reaper.autoSyncReset", R"({"status": "unbound"})");
    // No GUID in the reply, so the linking fails and the baseline ends with the binding's message.
    // The reset is not repeated, which leaves two requests.
    answer("reaper.autoSyncBind", R"({"status": "baseline"})");
    const auto unlinked = resetBaseline(false);
    EXPECT_FALSE(unlinked.ok);
    EXPECT_EQ(unlinked.state, "failed");
    EXPECT_EQ(unlinked.message, noIdentity);
    EXPECT_EQ(requestTypes(), (Texts{"reaper.autoSyncReset", "reaper.autoSyncBind"}));

    // Now the linking works, but the reset is still answered "unbound". Reset, bind and reset add
    // three requests to the earlier two, which makes the five checked below; another attempt at
    // linking would raise that number.
    answer("reaper.autoSyncBind", R"({"status": "baseline", "gma3ShowGUID": "SHOW-2"})");
    const auto twice = resetBaseline(false);
    EXPECT_FALSE(twice.ok);
    EXPECT_EQ(twice.state, "unbound");
    EXPECT_EQ(twice.message, "unexpected baseline status unbound");
    EXPECT_EQ(requestTypes().size(), 5u) << "a second unbound is not linked again";
}
} // namespace
} // namespace tvrn::sync
