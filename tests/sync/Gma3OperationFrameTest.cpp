// The frame every sync operation shares: refusals, the note after a lost console answer, the row
// filter, the show link, and the calls onto the message thread that give up at shutdown.

#include "sync/Gma3OperationFrame.h"

#include "SyncOperationsFixture.h"
#include "shared/JsonLine.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tvrn::sync
{
TEST(Gma3OperationFrame, TheAppsRefusalCodesBecomeTheirTextsAndFlags)
{
    struct Case
    {
        const char* error;
        const char* message;
        bool needsShowLink;
        bool showCopy;
    };
    // Codes match by exact spelling. "show-copy" becomes its sentence with both flags set, while
    // "Show-Copy" counts as ordinary error text and comes through unchanged with no flag, just
    // like a connection error.
    const Case cases[] = {
        {"show-mismatch", "the console has a different show loaded than the one this project is linked to",
         true, false},
        {"show-copy", "the console has a copy of this project's show loaded, saved under another name", true,
         true},
        {"Show-Copy", "Show-Copy", false, false},
        {"connect 127.0.0.1:9765 failed", "connect 127.0.0.1:9765 failed", false, false},
    };
    for (const auto& c : cases)
    {
        const auto outcome = refused(c.error, {});
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.needsShowLink, c.needsShowLink) << c.error;
        EXPECT_EQ(outcome.showCopy, c.showCopy) << c.error;
        EXPECT_FALSE(outcome.held);
    }
    // This refusal is worded from the reply's payload as well as its code: an ownerName of "Stage
    // left" shows up as "(Stage left)" in the text.
    const auto owned = refused("editor-owns-show", parsed(R"({"ownerName": "Stage left"})"));
    EXPECT_EQ(owned.message, editorOwnsShowMessage(parsed(R"({"ownerName": "Stage left"})")));
    EXPECT_NE(owned.message.find("(Stage left)"), std::string::npos) << owned.message;
    EXPECT_FALSE(owned.needsShowLink);
}

TEST(Gma3OperationFrame, OnlyALostOrMissingConsoleAnswerGetsTheNote)
{
    const std::string note =
        " - the console may have applied some or all of the changes anyway. Sync again: it "
        "compares both sides and only sends what is still missing.";
    // In these three texts a connection existed and only the answer is missing, so the console may
    // have acted on the request.
    for (const std::string lost :
         {"no reply from 127.0.0.1:9766 within 600000 ms", "connection to 127.0.0.1:9766 was lost",
          "127.0.0.1:9766 closed the connection before replying"})
        EXPECT_EQ(syncFailed(lost), lost + note);
    // No note here: the request did not go out, the wait was given up on purpose, or the console
    // did answer and refused.
    for (const std::string other :
         {"connect 127.0.0.1:9766 failed", "send to 127.0.0.1:9766 failed",
          "cancelled while waiting for 127.0.0.1:9766", "SYNC failed: batch unknown"})
        EXPECT_EQ(syncFailed(other), other);
}

TEST(Gma3OperationFrame, TheRowFilterGoesAsSevenArraysInItsOrderAndOnlyWhenGiven)
{
    auto snapshot = parsed(R"({"tracks": []})");
    attachRowFilter(snapshot, nullptr);
    EXPECT_EQ(json::toLine(snapshot), R"({"tracks":[]})");

    // An empty filter is not the same as none. A null pointer adds no property, while an empty
    // filter is sent as seven empty arrays.
    RowFilter empty;
    attachRowFilter(snapshot, &empty);
    EXPECT_EQ(json::toLine(snapshot),
              R"({"tracks":[],"rowFilter":{"pushItems":[],"pushEvents":[],"pushTracks":[],"deleteEvents":[],)"
              R"("pullItems":[],"pullEvents":[],"removeItems":[]}})");

    // The initializer fills the fields by position, so every list gets its own value. Two swapped
    // arrays would then show up in the JSON text.
    RowFilter rows{{"{I1}", "{I2}"}, {"E1"}, {"{T1}"}, {"D1"}, {"{I3}"}, {"E2"}, {"{I4}"}};
    auto copy = copiedObject(snapshot);
    attachRowFilter(copy, &rows);
    EXPECT_EQ(
        json::toLine(copy),
        R"({"tracks":[],"rowFilter":{"pushItems":["{I1}","{I2}"],"pushEvents":["E1"],"pushTracks":["{T1}"],)"
        R"("deleteEvents":["D1"],"pullItems":["{I3}"],"pullEvents":["E2"],"removeItems":["{I4}"]}})");
    // A juce::var shares its object by reference, so a plain copy would have carried the new
    // filter back into snapshot, which still holds the empty one from the step above.
    EXPECT_NE(json::toLine(snapshot), json::toLine(copy)) << "the copy's filter leaves the original alone";

    // A var that is no object cannot take a property and stays as it is.
    auto array = parsed("[1]");
    attachRowFilter(array, &rows);
    EXPECT_EQ(json::toLine(array), "[1]");
}

TEST(Gma3OperationFrame, ArraysAndPropertiesAreReadWithoutFailing)
{
    // Elements go through their text form, which for a true var is "1"; nothing is dropped for
    // having another type.
    EXPECT_EQ(stringArray(parsed(R"(["a", 2, true])")), (std::vector<std::string>{"a", "2", "1"}));
    EXPECT_TRUE(stringArray(parsed(R"({"a": 1})")).empty());
    EXPECT_TRUE(stringArray({}).empty());
    EXPECT_EQ(property(parsed(R"({"a": 1})"), "a").toString(), "1");
    EXPECT_TRUE(property(parsed(R"({"a": 1})"), "b").isVoid());
    EXPECT_TRUE(property(parsed("[1]"), "a").isVoid());
}

class Gma3OperationFrameShowTest : public SyncOperationsFixture
{
};

TEST_F(Gma3OperationFrameShowTest, TheConsolesShowIsAdoptedOnlyByAnUnlinkedProject)
{
    adoptShow(api, parsed(R"({"other": 1})"));
    EXPECT_FALSE(preferences.getProjectPreferenceValues("GMA3Sync").has_value()) << "no GUID, nothing stored";
    adoptShow(api, parsed(R"({"gma3ShowGUID": "SHOW-1"})"));
    EXPECT_EQ(showLink(), "SHOW-1");
    adoptShow(api, parsed(R"({"gma3ShowGUID": "SHOW-2"})"));
    EXPECT_EQ(showLink(), "SHOW-1") << "an existing link is never replaced";

    sim.projects().add("/shows/other.rpp", true);
    // An empty GUID counts as unlinked, so SHOW-3 is taken. The other key stored under the same
    // preference has to survive the write.
    preferences.setProjectPreferenceValues("GMA3Sync",
                                           parsed(R"({"knownTimecodes": [1], "gma3ShowGUID": ""})"));
    adoptShow(api, parsed(R"({"gma3ShowGUID": "SHOW-3"})"));
    EXPECT_EQ(json::toLine(*preferences.getProjectPreferenceValues("GMA3Sync")),
              R"({"knownTimecodes":[1],"gma3ShowGUID":"SHOW-3"})");
}

TEST_F(Gma3OperationFrameShowTest, ABusyConsoleIsReportedToTheJobsListener)
{
    std::vector<SyncProgress> reported;
    sequencer.setProgressListener([&reported](SyncProgress progress) { reported.push_back(progress); });
    const auto outcome = run(
        [](const Gma3Operations&, const std::atomic<bool>&)
        {
            waitingForConsole();
            return SyncOutcome{true, "done"};
        });
    EXPECT_TRUE(outcome.ok);
    // Progress arrives through the message loop, so the list is complete only once the loop has
    // been drained.
    testing::drainMessageLoop();
    EXPECT_EQ(reported, std::vector<SyncProgress>{SyncProgress::waitingForConsole});
}

TEST_F(Gma3OperationFrameShowTest, AShutdownEndsAJobWaitingOnTheMessageThreadWithinItsBound)
{
    // The message thread is busy elsewhere (this test does not serve it): the job's session read waits.
    std::atomic<bool> reached{false};
    ASSERT_TRUE(sequencer.start("pull",
                                [this, &reached](const std::atomic<bool>& cancel)
                                {
                                    reached = true;
                                    return operations().pull(cancel, nullptr);
                                },
                                {}));
    // The flag is set just before the pull begins, so the shutdown may come shortly before or
    // during the job's wait. Both have to end within the bound.
    while (!reached)
        std::this_thread::yield();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(sequencer.shutdown());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // A call the job left queued gets its chance to run here, before the checks that nothing was
    // sent.
    testing::drainMessageLoop();
    EXPECT_TRUE(console.lines().empty()) << "nothing reached the console";
    EXPECT_TRUE(app.requests().empty());

    // Once the gate is closed, a call from the job gives up with a failed outcome instead of a value.
    auto closed = std::make_shared<MessageThreadGate>();
    closed->close();
    // The gate is installed as a raw pointer, so it is taken out again below before the shared
    // pointer goes out of scope.
    setCurrentMessageThreadGate(closed.get());
    EXPECT_THROW(onMainThread<int>([] { return 1; }), MessageThreadClosed);
    // The same exception that escaped above is caught by guarded and turned into a failed outcome,
    // so the job still ends with a message.
    const auto outcome = guarded(
        [] {
            return SyncOutcome{true, std::to_string(onMainThread<int>([] { return 1; }))};
        });
    setCurrentMessageThreadGate(nullptr);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "the sync stopped: the extension is shutting down");
}
} // namespace tvrn::sync
