/*
 * Tests how Gma3ControlClient turns a command into one line for the console, decides whether to
 * try again and turns the outcome into an ok flag, a payload and an English error. A command
 * passes the local checks first, then gets its key, goes through the transport and has its reply
 * judged. Some tests run against fake peers on loopback addresses, which answer real exchanges.
 * The Retries tests replace the transport with scripted answers and a clock moved by hand, so time
 * limits are checked without waiting.
 */
#include "sync/Gma3ControlClient.h"

#include "fakes/FakeConsolePlugin.h"
#include "fakes/LineServer.h"
#include "fakes/Reply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tvrn::sync
{
namespace
{
using fakes::FakeConsolePlugin;
using fakes::jsonObject;
using fakes::Reply;

// Starts with the closing bracket because the expected texts open one themselves, with "no key
// entered" or "wrong key".
constexpr const char* keyHint = ") - enter the key shown in the plug-in's start window at the console";

FakeConsolePlugin::Options consoleWithKey(const std::string& key)
{
    FakeConsolePlugin::Options options;
    options.address = "127.0.0.10";
    options.key = key;
    return options;
}

Gma3ControlClient clientOf(const FakeConsolePlugin& console, const std::string& key,
                           std::vector<int> retries = {})
{
    return Gma3ControlClient(console.address(), console.port(), std::move(retries), key);
}

std::string endpointOf(const FakeConsolePlugin& console)
{
    return console.address() + ":" + std::to_string(console.port());
}

// Blanks and tabs around the key are dropped when the client is built, so keyed.key is already
// "abc123". STATUS goes out bare even when a key is set, and a client without a key leaves out
// KEY= altogether, which this console refuses. The expected lines follow the order of the calls.
TEST(Gma3ControlClient, EveryCommandButStatusCarriesTheTrimmedKey)
{
    FakeConsolePlugin console(consoleWithKey("abc123"));
    const auto keyed = clientOf(console, "  abc123 \t");
    const auto keyless = clientOf(console, "");

    EXPECT_EQ(keyed.key, "abc123");
    EXPECT_TRUE(keyed.refresh().ok);
    EXPECT_TRUE(keyed.listener("STATUS").ok);
    EXPECT_TRUE(keyed.sync("b1", nullptr, {}).ok);
    EXPECT_TRUE(keyed.listener("RESTART").ok);
    EXPECT_FALSE(keyless.refresh().ok);
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"REFRESH KEY=abc123", "STATUS", "SYNC b1 KEY=abc123",
                                                         "RESTART KEY=abc123", "REFRESH"}));
}

TEST(Gma3ControlClient, RepliesBecomeAcceptanceOrAnEnglishRefusal)
{
    struct Case
    {
        const char* reply;
        bool hasKey;
        bool ok;
        std::string error;
    };
    // Only a status of exactly "success" is accepted; "Success" and an empty object are refusals.
    // "unauthorized" is worded by whether a key was set, an error about a failed connect is taken
    // as the console not reaching the app, and other errors are quoted behind the command. A
    // missing error text leaves the end of the message empty.
    const std::vector<Case> cases{
        {"{\"status\":\"success\",\"x\":1}", true, true, ""},
        {"{\"status\":\"error\",\"error\":\"unauthorized\"}", false, false,
         std::string("the console refused the pairing key (no key entered") + keyHint},
        {"{\"status\":\"error\",\"error\":\"unauthorized\"}", true, false,
         std::string("the console refused the pairing key (wrong key") + keyHint},
        {"{\"error\":\"connect 127.0.0.1:9765 failed\"}", true, false,
         "the console could not reach the Tavrin app - is it running? (connect 127.0.0.1:9765 failed)"},
        {"{\"error\":\"failed to connect \"}", true, false,
         "the console could not reach the Tavrin app - is it running? (failed to connect )"},
        {"{\"status\":\"busy\",\"error\":\"show is loading\"}", true, false,
         "grandMA3 listener refused REFRESH: show is loading"},
        {"{}", true, false, "grandMA3 listener refused REFRESH: "},
        {"{\"status\":\"Success\"}", true, false, "grandMA3 listener refused REFRESH: "},
        {"[\"success\"]", true, false,
         "grandMA3 listener replied with something that is not a JSON object: [\"success\"]"},
        {"OK", true, false, "grandMA3 listener replied with something that is not a JSON object: OK"},
    };
    for (const auto& test : cases)
    {
        const auto response = controlResponseFromReply("REFRESH", test.reply, test.hasKey, {"abc"});
        EXPECT_EQ(response.ok, test.ok) << test.reply;
        EXPECT_EQ(response.error, test.error) << test.reply;
        // The payload is kept for refusals as well; what matters is whether the reply was a JSON
        // object, which in this table is the same as starting with a brace.
        EXPECT_EQ(response.payload.isObject(), test.reply[0] == '{') << test.reply;
    }

    // No key because the store could not be read is not a key nobody entered.
    const std::string unreadable = "the pairing key could not be read from the Secret Service (it is locked)";
    EXPECT_EQ(controlResponseFromReply("REFRESH", "{\"status\":\"error\",\"error\":\"unauthorized\"}", false,
                                       {}, unreadable)
                  .error,
              "the console needs the pairing key, and " + unreadable);
}

TEST(Gma3ControlClient, TransportFailuresArePrefixedAndStillRecognised)
{
    FakeConsolePlugin console(consoleWithKey(""));
    console.script("RESTART", Reply::closeEarly());
    const auto client = clientOf(console, "");

    const auto closed = client.listener("RESTART");
    // The console has to run for the first exchange and be gone for the second, which yields two
    // kinds of failure: a connection closed without a reply and one never made.
    console.stop();
    const auto refused = client.listener("STOP");

    EXPECT_EQ(closed.error,
              "grandMA3 listener: " + endpointOf(console) + " closed the connection before replying");
    EXPECT_EQ(refused.error, "grandMA3 listener: connect " + endpointOf(console) + " failed");
    EXPECT_TRUE(refused.payload.isVoid());
    EXPECT_TRUE(isTransportFailure(closed.error));
    EXPECT_TRUE(isTransportFailure(refused.error));
}

TEST(Gma3ControlClient, AStoredKeyThatIsNoValidKeyIsNeverSent)
{
    FakeConsolePlugin console(consoleWithKey(""));
    const std::string refusal =
        "the stored pairing key is not 1-32 letters or digits - enter the key shown in the plug-in's start "
        "window at the console";

    // A line break inside a key would split the command, so "ab\ncd" would send cd as a line of
    // its own. The last key has 33 characters, one over the limit.
    for (const std::string& key :
         std::vector<std::string>{"ab\ncd", "ab\rSTOP", "a b", "key-1", std::string(33, 'k')})
    {
        const auto client = clientOf(console, key, connectRetryDelaysMs);
        for (const auto& response : {client.refresh(), client.sync("b1", nullptr, {}), client.setKey("new1"),
                                     client.listener("STOP")})
        {
            EXPECT_FALSE(response.ok) << key;
            EXPECT_EQ(response.error, refusal) << key;
            EXPECT_EQ(response.error.find(key), std::string::npos) << key;
        }
    }
    EXPECT_EQ(console.connections(), 0);
    // STATUS carries no key, so it works even with a stored key that cannot be used.
    EXPECT_TRUE(clientOf(console, "ab\ncd").listener("STATUS").ok);
    EXPECT_EQ(console.lines(), std::vector<std::string>{"STATUS"});
}

TEST(Gma3ControlClient, SetKeySendsTheNewKeyWithTheOldOneAndNamesNeitherInARefusal)
{
    FakeConsolePlugin console(consoleWithKey("old1"));

    EXPECT_TRUE(clientOf(console, "old1").setKey("New2").ok);
    EXPECT_EQ(console.key(), "New2");
    EXPECT_EQ(console.lines().back(), "SETKEY New2 KEY=old1");

    console.script("SETKEY",
                   Reply::json(jsonObject({{"status", "error"}, {"error", "key New3 is not allowed"}})));
    // The console now holds New2, so a new client is built with it. The scripted reply quotes
    // New3, and the client puts *** in its place before the text reaches the error.
    const auto refused = clientOf(console, "New2").setKey("New3");
    EXPECT_EQ(refused.error, "grandMA3 listener refused SETKEY: key *** is not allowed");
}

TEST(Gma3ControlClient, SetKeyRefusesABadKeyWithoutContact)
{
    FakeConsolePlugin console(consoleWithKey(""));
    const auto client = clientOf(console, "");

    for (const std::string& key :
         std::vector<std::string>{"", std::string(33, 'a'), "with-hyphen", "space d", "umlaut\xc3\xa4"})
        EXPECT_EQ(client.setKey(key).error, "invalid pairing key (1-32 letters or digits)") << key;
    EXPECT_TRUE(client.setKey(std::string(32, 'a')).ok);
    // The call before set the key to 32 letters, so this change has to present it. These two
    // accepted calls make the two connections counted below; the refused ones made none.
    EXPECT_TRUE(clientOf(console, std::string(32, 'a')).setKey("Z").ok);
    EXPECT_EQ(console.connections(), 2);
}

TEST(Gma3ControlClient, APeerThatEchoesTheLineNeverShowsTheKey)
{
    fakes::LineServer echo("127.0.0.11", 0,
                           [](fakes::PeerConnection& connection)
                           {
                               if (const auto line = connection.readLine())
                                   connection.write(*line + "\n");
                           });
    const Gma3ControlClient client(echo.address(), echo.port(), {}, "Secret9");

    // A reply that is no JSON object is quoted in the error, so an echoed command would show its
    // key. Both the stored and the new key are masked.
    EXPECT_EQ(client.refresh().error,
              "grandMA3 listener replied with something that is not a JSON object: REFRESH KEY=***");
    EXPECT_EQ(client.setKey("Fresh8").error,
              "grandMA3 listener replied with something that is not a JSON object: SETKEY *** KEY=***");
}

TEST(Gma3ControlClient, SyncChecksTheBatchIdBeforeAndAfter)
{
    FakeConsolePlugin console(consoleWithKey(""));
    const auto client = clientOf(console, "");

    EXPECT_EQ(client.sync("", nullptr, {}).error, "SYNC requires a batch id");
    for (const std::string bad : {"b 1", "b\n1", "b1\r", "b\t1"})
        EXPECT_EQ(client.sync(bad, nullptr, {}).error,
                  "SYNC requires a batch id without blanks or control characters");
    EXPECT_EQ(console.connections(), 0);

    const auto accepted = client.sync("b-42", nullptr, {});
    EXPECT_TRUE(accepted.ok);
    EXPECT_EQ(accepted.payload.getProperty("batchId", {}).toString(), "b-42");

    console.script("SYNC", Reply::json(jsonObject({{"status", "success"}})));
    const auto missing = client.sync("b-42", nullptr, {});
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.payload.isObject());
    // A missing batchId is treated as an empty id, hence the two blanks in the text. The client
    // reports failure although the status was success, and still hands over the payload.
    EXPECT_EQ(missing.error, "grandMA3 returned mismatched batchId  for b-42");

    console.script("SYNC", Reply::json(jsonObject({{"status", "success"}, {"batchId", "b-41"}})));
    EXPECT_EQ(client.sync("b-42", nullptr, {}).error, "grandMA3 returned mismatched batchId b-41 for b-42");
}

TEST(Gma3ControlClient, ListenerTakesOnlyItsThreeCommands)
{
    FakeConsolePlugin console(consoleWithKey(""));
    const auto client = clientOf(console, "");

    // The match is exact: lower case and a trailing blank are refused, and so are commands that
    // have methods of their own.
    for (const std::string command : {"REFRESH", "status", "STATUS ", "SYNC b1", ""})
        EXPECT_EQ(client.listener(command).error, "invalid listener command " + command);
    EXPECT_EQ(console.connections(), 0);
}

// Scripted exchanges and a hand-moved clock: what the client tries, in what order, and how long it pauses.
class Retries : public ::testing::Test
{
protected:
    struct Attempt
    {
        std::string line;
        int timeoutMs;
    };

    std::vector<Attempt> attempts;
    std::vector<int> pauses;
    // Milliseconds, moved on only by scripted exchanges and pauses, so a test of several seconds
    // takes no real time.
    std::uint32_t clock = 1000;
    // How long each scripted exchange takes, and what it answers; the last entry repeats.
    std::vector<std::pair<std::uint32_t, LineExchange>> script;
    std::atomic<bool> cancel{false};
    // Set during the pause that brings the total to this, when not zero.
    int cancelAfterPausedMs = 0;

    // Supplies the exchange, the clock and the pause, in that order. The functions keep a pointer
    // to the fixture, which therefore has to outlive the client.
    ControlTransport transport()
    {
        return {[this](const std::string&, int, const std::string& line, int timeoutMs,
                       const std::atomic<bool>*, const std::function<void()>&, int)
                {
                    // The number of attempts made so far picks the step, so it is read before this
                    // attempt is added. With three entries a fourth attempt would get index 2
                    // again. The script must hold at least one entry, because size() - 1 wraps
                    // around on an empty one.
                    const auto& step = script[std::min(attempts.size(), script.size() - 1)];
                    attempts.push_back({line, timeoutMs});
                    clock += step.first;
                    return step.second;
                },
                [this] { return clock; },
                [this](int ms)
                {
                    pauses.push_back(ms);
                    clock += static_cast<std::uint32_t>(ms);
                    // With 700 the flag is set inside the pause that lifts the sum to 700 or more,
                    // like a cancel that arrives while the client is waiting.
                    if (cancelAfterPausedMs > 0 && total(pauses) >= cancelAfterPausedMs)
                        cancel = true;
                }};
    }

    Gma3ControlClient client()
    {
        return Gma3ControlClient("127.0.0.1", 9766, connectRetryDelaysMs, "", transport());
    }

    static int total(const std::vector<int>& values)
    {
        int sum = 0;
        for (const int value : values)
            sum += value;
        return sum;
    }

    static LineExchange connectFailed() { return {false, {}, "connect 127.0.0.1:9766 failed"}; }
    static LineExchange replied(std::string line) { return {true, std::move(line), {}}; }
};

TEST_F(Retries, AFastConnectFailureOfRefreshIsTriedFourTimesWithGrowingPauses)
{
    script = {{3, connectFailed()}};

    const auto response = client().refresh();

    EXPECT_EQ(attempts.size(), 4u);
    EXPECT_EQ(attempts.front().line, "REFRESH");
    EXPECT_EQ(attempts.front().timeoutMs, 30000);
    // Four attempts have three pauses between them, 3500 ms together. No single call exceeds 50
    // ms, so the long pauses are cut into slices and a cancel can be noticed in between.
    EXPECT_EQ(total(pauses), 3500);
    EXPECT_EQ(*std::max_element(pauses.begin(), pauses.end()), 50);
    EXPECT_EQ(response.error, "grandMA3 listener: connect 127.0.0.1:9766 failed");
}

TEST_F(Retries, StopAtTheFirstAnswerOrAtAFailureThatIsNoFastConnectFailure)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::uint32_t, LineExchange>> script;
        std::size_t attempts;
        std::string error;
    };
    // A retry needs a connect failure that took less than 2000 ms: 1999 leads to a second attempt,
    // 2000 does not. A missing reply ends the attempts even after 1 ms, and a refusal counts as an
    // answer.
    const std::vector<Case> cases{
        {"answer on the third try",
         {{1, connectFailed()}, {1, connectFailed()}, {1, replied("{\"status\":\"success\"}")}},
         3,
         ""},
        {"connect timed out after 2000 ms",
         {{2000, connectFailed()}},
         1,
         "grandMA3 listener: connect 127.0.0.1:9766 failed"},
        {"connect failed after 1999 ms",
         {{1999, connectFailed()}, {1, replied("{\"status\":\"success\"}")}},
         2,
         ""},
        {"no reply",
         {{1, {false, {}, "no reply from 127.0.0.1:9766 within 30000 ms"}}},
         1,
         "grandMA3 listener: no reply from 127.0.0.1:9766 within 30000 ms"},
        {"refusal", {{1, replied("{\"error\":\"nope\"}")}}, 1, "grandMA3 listener refused REFRESH: nope"},
    };
    for (const auto& test : cases)
    {
        // Also restarts the script, since the step is chosen by the size of attempts.
        attempts.clear();
        script = test.script;
        EXPECT_EQ(client().refresh().error, test.error) << test.name;
        EXPECT_EQ(attempts.size(), test.attempts) << test.name;
    }
}

TEST_F(Retries, OnlyRefreshAndSyncAreRetried)
{
    script = {{1, connectFailed()}};
    const auto retrying = client();

    // SYNCb1 and REFRESH2 only begin like the retried commands, so a bare prefix check would fail
    // here.
    for (const std::string command : {"STATUS", "SETKEY abc", "RESTART", "STOP", "SYNCb1", "REFRESH2"})
    {
        attempts.clear();
        retrying.send(command, 3000, nullptr, {}, 0);
        EXPECT_EQ(attempts.size(), 1u) << command;
    }
    attempts.clear();
    retrying.send("SYNC b1", 3000, nullptr, {}, 0);
    EXPECT_EQ(attempts.size(), 4u);
}

TEST_F(Retries, ACancelDuringAPauseEndsTheRetriesWithTheCancelText)
{
    script = {{1, connectFailed()}};
    cancelAfterPausedMs = 700;

    const auto response = client().sync("b1", &cancel, {});

    // The first pause ended before the sum reached 700 and the cancel fell into the second, so
    // there is no third attempt. The cancel text replaces the connect failure and does not count
    // as a transport failure.
    EXPECT_EQ(attempts.size(), 2u);
    EXPECT_EQ(total(pauses), 700);
    EXPECT_EQ(response.error, "grandMA3 listener: cancelled while waiting for 127.0.0.1:9766");
    EXPECT_FALSE(isTransportFailure(response.error));
}

TEST_F(Retries, ACancelSetBeforehandStillMakesTheFirstAttempt)
{
    script = {{1, connectFailed()}};
    cancel = true;

    const auto response = client().sync("b1", &cancel, {});

    // The client acts on the flag only after the first attempt has failed, and then without
    // pausing; the scripted exchange ignores the flag passed to it.
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(response.error, "grandMA3 listener: cancelled while waiting for 127.0.0.1:9766");
}

TEST(Gma3ControlClient, ARetryReachesAConsoleThatCameBackMeanwhile)
{
    auto console = std::make_unique<FakeConsolePlugin>(consoleWithKey(""));
    const std::string address = console->address();
    const int port = console->port();
    console->stop();
    int attempts = 0;
    ControlTransport transport = systemControlTransport();
    transport.exchange = [&attempts](const std::string& host, int toPort, const std::string& line,
                                     int timeoutMs, const std::atomic<bool>* cancel,
                                     const std::function<void()>& onWait, int waitAfterMs)
    {
        ++attempts;
        return exchangeLine(host, toPort, line, timeoutMs, cancel, onWait, waitAfterMs);
    };
    bool restarted = false;
    transport.pause = [&](int)
    {
        // One pause arrives as many short calls. Those after the first attempt do nothing, the
        // first one after the second attempt starts the console, and restarted keeps later calls
        // from starting another on the same port. The third attempt then succeeds.
        if (attempts < 2 || restarted)
            return;
        console = std::make_unique<FakeConsolePlugin>(FakeConsolePlugin::Options{address, port});
        restarted = true;
    };

    const auto response = Gma3ControlClient(address, port, connectRetryDelaysMs, "", transport).refresh();

    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(console->lines(), std::vector<std::string>{"REFRESH"});
}
} // namespace
} // namespace tvrn::sync
