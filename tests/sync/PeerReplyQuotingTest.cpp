// Replies no peer should send, over the wire: each failure message, and the log line of a job that
// fails with it, quotes at most 200 characters of what the peer sent, with its length in bytes.

#include "fakes/FakeConsolePlugin.h"
#include "fakes/FakeTavrinApp.h"
#include "fakes/Reply.h"
#include "host/Log.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "sync/Gma3ControlClient.h"
#include "sync/Gma3SyncClient.h"
#include "sync/SyncSequencer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn::sync
{
namespace
{
using fakes::Reply;

// The UTF-8 bytes of U+FFFD, the replacement character. The cases below expect one for each byte
// that cannot be decoded, so two bad bytes give two of these.
const std::string fffd = "\xEF\xBF\xBD";
const std::string notAnObject = "grandMA3 listener replied with something that is not a JSON object: ";

struct Case
{
    const char* name;
    std::string replyLine;
    // The console's answer as its failure message words it.
    std::string message;
};

// A reply longer than the bound is expected as its first 200 characters, then "..." and its full
// size in bytes; a shorter one is quoted whole, with no size. A reply that holds invalid UTF-8
// does not count as a JSON object, so the whole line is quoted there and not just its error text.
std::vector<Case> cases()
{
    const std::string mib(1 << 20, 'x');
    // Brackets that are opened and never closed, nested deep enough to exhaust the stack of a
    // recursive parser that has no depth limit.
    const std::string nested(100000, '[');
    return {
        {"1 MiB of text", mib, notAnObject + mib.substr(0, 200) + "... (1048576 bytes)"},
        {"1 MiB reason", "{\"status\":\"error\",\"error\":\"" + mib + "\"}",
         "grandMA3 listener refused REFRESH: " + mib.substr(0, 200) + "... (1048576 bytes)"},
        {"100,000 levels of nesting", nested, notAnObject + nested.substr(0, 200) + "... (100000 bytes)"},
        {"invalid UTF-8", "ok\xFF\xC3", notAnObject + "ok" + fffd + fffd},
        {"invalid UTF-8 reason", "{\"error\":\"bad \xC0\xAF\"}",
         notAnObject + "{\"error\":\"bad " + fffd + fffd + "\"}"},
        {"a CR inside the line", "done\rnot done", notAnObject + "done\rnot done"},
    };
}

TEST(PeerReplyQuoting, ConsoleRepliesAreQuotedWithinTheBoundInMessagesAndLogLines)
{
    fakes::FakeConsolePlugin console;
    const Gma3ControlClient client(console.address(), console.port(), {}, "");
    SyncSequencer sequencer;
    for (const auto& test : cases())
    {
        console.script("REFRESH", Reply::line(test.replyLine));
        std::string message;
        {
            // Captured per case, inside this block, so that the comparison below sees the lines of
            // one job only.
            testing::LogCapture log;
            bool done = false;
            ASSERT_TRUE(sequencer.start(
                "pull",
                [&](const std::atomic<bool>&)
                {
                    SyncOutcome outcome;
                    // The ok flag keeps its default, so the sequencer treats the job as failed and
                    // logs its message.
                    outcome.message = client.refresh().error;
                    return outcome;
                },
                [&](const std::string&, SyncOutcome outcome)
                {
                    message = outcome.message;
                    done = true;
                }));
            ASSERT_TRUE(testing::runMessageLoopUntil([&] { return done; }, 20000)) << test.name;
            testing::drainMessageLoop();
            EXPECT_EQ(log.lines(), std::vector<std::string>{"pull failed: " + message}) << test.name;
        }
        EXPECT_EQ(message, test.message) << test.name;
        // The longest case has a prefix of 68 characters, 200 quoted ones and a size note of 19,
        // which makes 287.
        EXPECT_LT(message.size(), 300u) << test.name;
    }
    sequencer.shutdown();
}

TEST(PeerReplyQuoting, TheAppsRefusalTextIsQuotedWithinTheBound)
{
    fakes::FakeTavrinApp app;
    // Both fields get this text, so each one must be shortened on its own and not just the reply
    // as a whole.
    const std::string half(500000, 'r');
    app.script("reaper.snapshot",
               Reply::line("{\"payload\":{\"error\":\"" + half + "\",\"ownerName\":\"" + half + "\"}}"));
    const auto response = Gma3SyncClient{"127.0.0.1", app.port()}.request(
        "reaper.snapshot", juce::var(new juce::DynamicObject), 2000);
    // The exchange itself succeeded: a refusal inside the payload shows up in the error text while
    // ok stays true.
    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.error, half.substr(0, 200) + "... (500000 bytes)");
    const auto owner = editorOwnsShowMessage(response.payload);
    // A run of 201 would mean that more than the bound got through. The size is printed on failure
    // in place of the text, which could be huge.
    EXPECT_EQ(owner.find(half.substr(0, 201)), std::string::npos) << owner.size();
    EXPECT_NE(owner.find(half.substr(0, 200) + "... (500000 bytes)"), std::string::npos) << owner.size();
}
} // namespace
} // namespace tvrn::sync
