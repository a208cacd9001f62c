/*
 * Runs exchangeLine over real loopback connections against scripted peers and checks the reply,
 * the exact error text and how isTransportFailure sorts that text. A typical test starts a peer,
 * tells it how to answer, makes one blocking exchange and compares the result. Error texts contain
 * the peer's port, so expected strings are built from the running peer. Where a test needs control
 * below whole scripted replies, it hands LineServer a handler of its own. Time limits decide
 * several outcomes, so a changed constant can change which error a test sees.
 */
#include "sync/LineClient.h"

#include "fakes/FakeConsolePlugin.h"
#include "fakes/LineServer.h"
#include "fakes/UnacceptedListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tvrn::sync
{
namespace
{
using fakes::FakeConsolePlugin;
using fakes::LineServer;
using fakes::PeerConnection;
using fakes::Reply;

// For exchanges that may run into their limit. The expected texts spell it out as "within 300 ms",
// so the two have to change together.
constexpr int shortLimitMs = 300;
// For exchanges that should end for a reason other than time; reaching this limit means the
// expected event did not happen.
constexpr int generousLimitMs = 10000;

FakeConsolePlugin::Options on(const char* address)
{
    FakeConsolePlugin::Options options;
    options.address = address;
    return options;
}

// Gives the address:port form that the error texts use. The refused-connect test calls it after
// stop(), so the fake has to keep reporting its port then.
std::string endpointOf(const FakeConsolePlugin& peer)
{
    return peer.address() + ":" + std::to_string(peer.port());
}

// Passes no cancel flag and no slow callback, so only a reply, a failure or the limit can end the
// exchange.
LineExchange exchangeWith(const FakeConsolePlugin& peer, const std::string& line,
                          int limitMs = generousLimitMs)
{
    return exchangeLine(peer.address(), peer.port(), line, limitMs, nullptr, {}, 0);
}

struct ReplyCase
{
    // Becomes the suffix of the generated test name, so it has to be unique and free of spaces and
    // punctuation.
    const char* name;
    Reply reply;
    std::string expected;
};

class ReplyLines : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(ReplyLines, GiveTheFirstLineWithoutItsEnd)
{
    FakeConsolePlugin peer(on("127.0.0.2"));
    peer.script("PING", GetParam().reply);

    const auto result = exchangeWith(peer, "PING");

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.reply, GetParam().expected);
    EXPECT_TRUE(result.error.empty());
}

// Well below the reply limit but long enough to need collecting over several reads, so a client
// that kept only its last read would fail.
const std::string longLine(200'000, 'y');

// Only one CR directly before the LF belongs to the line end: "abc\r\r\n" gives "abc\r". A lone LF
// is a valid empty reply. In the pieces case the CR and LF arrive separately, so the end must be
// stripped from the joined bytes, and "second" is dropped.
INSTANTIATE_TEST_SUITE_P(LineClient, ReplyLines,
                         ::testing::Values(ReplyCase{"lf", Reply::line("abc"), "abc"},
                                           ReplyCase{"crlf", Reply::crlfLine("abc"), "abc"},
                                           ReplyCase{"crcrlf", Reply::inPieces({"abc\r\r\n"}), "abc\r"},
                                           ReplyCase{"loneLf", Reply::inPieces({"\n"}), ""},
                                           ReplyCase{"piecesAndASecondLine",
                                                     Reply::inPieces({"ab", "c\r", "\nsecond\n"}, 20), "abc"},
                                           ReplyCase{"manyReads", Reply::line(longLine), longLine}),
                         [](const auto& replyCase) { return std::string(replyCase.param.name); });

// What the client wrote, as the peer saw it: the first line and whether another line followed.
struct Received
{
    std::mutex mutex;
    std::vector<std::string> lines;
};

// The handler keeps a reference to received, so that object has to outlive the server.
LineServer recordingServer(Received& received)
{
    return LineServer("127.0.0.3", 0,
                      [&received](PeerConnection& connection)
                      {
                          const auto first = connection.readLine();
                          if (!first)
                              return;
                          // The reply goes out before the second read because the client waits for
                          // it before it closes. In the other order both sides would wait until
                          // the client's limit.
                          connection.write("ok\n");
                          const std::lock_guard lock(received.mutex);
                          received.lines.push_back(*first);
                          // Comes back empty once the client closes without sending more. A
                          // doubled line end would show up here as an extra, empty second line.
                          if (const auto second = connection.readLine())
                              received.lines.push_back("second line: " + *second);
                      });
}

TEST(LineClient, AddsOneLineEndUnlessTheLineHasOne)
{
    // "PING\n" must not go out as "PING\n\n", which would record a second line. "A\r" has no LF,
    // so one is added and the peer still sees the CR.
    for (const auto& [line, seen] : std::vector<std::pair<std::string, std::string>>{
             {"PING", "PING"}, {"PING\n", "PING"}, {"", ""}, {"A\r", "A\r"}})
    {
        Received received;
        {
            auto server = recordingServer(received);
            ASSERT_TRUE(
                exchangeLine(server.address(), server.port(), line, generousLimitMs, nullptr, {}, 0).ok);
        }
        // Read without the mutex, which relies on the server's destruction at the end of the block
        // above having finished the handler.
        EXPECT_EQ(received.lines, std::vector<std::string>{seen}) << line;
    }
}

TEST(LineClient, EveryFailureNamesThePeerAndSaysWhetherItIsATransportFailure)
{
    struct Case
    {
        const char* name;
        Reply reply;
        std::string error;
        bool transport;
    };
    // Part of a line is never handed out as a reply: "par" followed by a close reads like a plain
    // close. Exactly maximumReplyBytes without a line end is still allowed and runs into the time
    // limit; one byte more fails at once, and that is not a transport failure.
    const std::vector<Case> cases{
        {"partial line then close", Reply::closeEarly("par"), "{peer} closed the connection before replying",
         true},
        {"close at once", Reply::closeEarly(), "{peer} closed the connection before replying", true},
        {"reset", Reply::resetConnection(), "connection to {peer} was lost", true},
        {"never", Reply::never(), "no reply from {peer} within 300 ms", true},
        {"1 MiB without a line end keeps waiting", Reply::oversized(maximumReplyBytes),
         "no reply from {peer} within 300 ms", true},
        {"one byte more", Reply::oversized(maximumReplyBytes + 1), "reply from {peer} exceeds 1 MiB", false},
    };
    for (const auto& test : cases)
    {
        FakeConsolePlugin peer(on("127.0.0.4"));
        peer.script("PING", test.reply);
        const auto result = exchangeWith(peer, "PING", shortLimitMs);
        const auto error = juce::String(test.error).replace("{peer}", endpointOf(peer)).toStdString();
        EXPECT_FALSE(result.ok) << test.name;
        EXPECT_TRUE(result.reply.empty()) << test.name;
        EXPECT_EQ(result.error, error) << test.name;
        EXPECT_EQ(isTransportFailure(result.error), test.transport) << test.name;
    }
}

TEST(LineClient, ALineEndInTheReadThatPassesTheLimitIsAccepted)
{
    FakeConsolePlugin peer(on("127.0.0.4"));
    // The line end is looked for before the size is judged: "z" makes the reply one byte too long,
    // yet the LF in the same read completes it. This relies on "z" and the LF arriving together.
    peer.script("PING", Reply::inPieces({std::string(maximumReplyBytes, 'x'), "z\n"}));

    const auto result = exchangeWith(peer, "PING");

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.reply.size(), maximumReplyBytes + 1);
}

TEST(LineClient, ARefusedConnectIsAConnectFailure)
{
    FakeConsolePlugin peer(on("127.0.0.5"));
    // Starting and then stopping the peer yields a port that was just in use and now has no
    // listener.
    peer.stop();

    const auto result = exchangeWith(peer, "PING");

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "connect " + endpointOf(peer) + " failed");
    EXPECT_TRUE(isTransportFailure(result.error));
}

TEST(LineClient, APeerThatResetsWhileTheLineIsWrittenIsASendFailureNotASignal)
{
    // The reset waits for the first bytes: before them the client may still be inside its connect.
    LineServer server("127.0.0.6", 0,
                      [](PeerConnection& connection)
                      {
                          connection.waitForBytes();
                          connection.reset();
                      });
    // 32 MiB is meant to exceed what the socket buffers hold, so the client is still writing when
    // the reset arrives. On POSIX systems such a write can raise SIGPIPE, which would end the
    // whole test process.
    const std::string line(32u << 20, 'q');

    const auto result = exchangeLine(server.address(), server.port(), line, generousLimitMs, nullptr, {}, 0);

    EXPECT_FALSE(result.ok);
    const std::string peer = server.address() + ":" + std::to_string(server.port());
    EXPECT_EQ(result.error, "send to " + peer + " failed");
    EXPECT_TRUE(isTransportFailure(result.error));
}

TEST(LineClient, WritingToAPeerThatNeverReadsEndsAtTheDeadline)
{
    // The peer never reads, so the write stalls once the buffers are full. The limit therefore has
    // to cover sending too, and running out of it is reported as a missing reply, not as a failed
    // send.
    LineServer server("127.0.0.6", 0, [](PeerConnection& connection) { connection.waitForRelease(); });
    const std::string line(32u << 20, 'q');

    const auto result = exchangeLine(server.address(), server.port(), line, shortLimitMs, nullptr, {}, 0);

    const std::string peer = server.address() + ":" + std::to_string(server.port());
    EXPECT_EQ(result.error, "no reply from " + peer + " within 300 ms");
}

TEST(LineClient, ACancelSetBeforeTheCallStillConnectsAndSends)
{
    FakeConsolePlugin peer(on("127.0.0.7"));
    peer.script("PING", Reply::never());
    const std::atomic<bool> cancel{true};

    const auto result = exchangeLine(peer.address(), peer.port(), "PING", generousLimitMs, &cancel, {}, 0);

    EXPECT_EQ(result.error, "cancelled while waiting for " + endpointOf(peer));
    EXPECT_FALSE(isTransportFailure(result.error));
    // The cancelled client may return before the peer's thread has read the line, so wait for it
    // before comparing.
    ASSERT_TRUE(peer.waitForLines(1));
    EXPECT_EQ(peer.lines(), std::vector<std::string>{"PING"});
}

TEST(LineClient, ACancelDuringASlowReplyEndsTheWait)
{
    FakeConsolePlugin peer(on("127.0.0.7"));
    peer.script("PING", Reply::never());
    std::atomic<bool> cancel{false};

    // The slow callback fires after 1 ms and sets the flag itself, so no second thread is needed.
    // If the flag went unnoticed, the call would last its full ten minutes.
    const auto result = exchangeLine(
        peer.address(), peer.port(), "PING", 600000, &cancel, [&cancel] { cancel = true; }, 1);

    EXPECT_EQ(result.error, "cancelled while waiting for " + endpointOf(peer));
}

// A peer whose machine hangs: the connect neither stands nor fails. Without a cancel flag it is a
// connect failure at the limit; a cancel ends the wait within a slice.
TEST(LineClient, AConnectThatNeverCompletesEndsAtItsLimitOrWithTheCancel)
{
    const fakes::UnacceptedListener hung;
    const std::string peer = hung.address() + ":" + std::to_string(hung.port());
    using Clock = std::chrono::steady_clock;

    auto started = Clock::now();
    const auto timedOut = exchangeLine(hung.address(), hung.port(), "PING", shortLimitMs, nullptr, {}, 0);
    EXPECT_EQ(timedOut.error, "connect " + peer + " failed");
    // Shows that the connect waited out its limit and was not refused at once.
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(shortLimitMs));

    std::atomic<bool> cancel{false};
    std::thread canceller(
        [&cancel]
        {
            // Leaves the connect time to begin, so that the cancel arrives while it is pending.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            cancel = true;
        });
    started = Clock::now();
    const auto cancelled = exchangeLine(hung.address(), hung.port(), "PING", 30000, &cancel, {}, 0);
    canceller.join();
    EXPECT_EQ(cancelled.error, "cancelled while waiting for " + peer);
    EXPECT_FALSE(isTransportFailure(cancelled.error));
    // Far below the 30 s limit, so only the cancel can explain the return, with room for a slow
    // machine.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
}

TEST(LineClient, TheSlowCallbackFiresOnceAndOnlyForASlowReply)
{
    FakeConsolePlugin peer(on("127.0.0.8"));
    int calls = 0;
    // The reply is held until this callback releases it, so "late" can arrive only if the callback
    // fired. The count is a plain int, so the callback must not run concurrently with the checks.
    const auto countAndRelease = [&]
    {
        ++calls;
        peer.release();
    };

    peer.script("PING", Reply::line("late").heldUntilRelease());
    auto slow =
        exchangeLine(peer.address(), peer.port(), "PING", generousLimitMs, nullptr, countAndRelease, 1);
    EXPECT_EQ(slow.reply, "late");
    EXPECT_EQ(calls, 1);

    peer.script("PING", Reply::line("fast"));
    // Zero and negative values switch the callback off, and a threshold equal to the limit is not
    // reached by a fast reply.
    for (const int slowAfterMs : {0, -5, generousLimitMs})
        EXPECT_TRUE(exchangeLine(peer.address(), peer.port(), "PING", generousLimitMs, nullptr,
                                 countAndRelease, slowAfterMs)
                        .ok);
    // A threshold without a callback must not lead to a call of the empty one.
    EXPECT_TRUE(exchangeLine(peer.address(), peer.port(), "PING", generousLimitMs, nullptr, {}, 1).ok);
    EXPECT_EQ(calls, 1);
}

TEST(LineClient, TransportFailuresAreToldApartByTheirWords)
{
    // A prefix before the message does not hide a match, but single words are not enough: "connect
    // ... refused" and a cancel text that contains "connect failed" both stay false.
    const std::vector<std::pair<std::string, bool>> cases{
        {"connect 127.0.0.1:9766 failed", true},
        {"grandMA3 listener: connect 127.0.0.1:9766 failed", true},
        {"send to 127.0.0.1:9765 failed", true},
        {"no reply from 127.0.0.1:9765 within 2000 ms", true},
        {"connection to 127.0.0.1:9765 was lost", true},
        {"127.0.0.1:9765 closed the connection before replying", true},
        {"cancelled while waiting for 127.0.0.1:9766", false},
        {"grandMA3 listener: cancelled while waiting for 127.0.0.1:9766 (connect failed)", false},
        {"reply from 127.0.0.1:9765 exceeds 1 MiB", false},
        {"connect 127.0.0.1:9766 refused", false},
        {"the main app replied with something that is not a JSON object", false},
        {"", false},
    };
    for (const auto& [text, transport] : cases)
        EXPECT_EQ(isTransportFailure(text), transport) << text;
}
} // namespace
} // namespace tvrn::sync
