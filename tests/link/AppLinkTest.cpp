/*
 * Runs an AppLink against a fake app over a local connection and checks the lines on both sides,
 * the order of the handler calls and how connections end. The link works on its own thread and
 * posts its callbacks. They take effect only when a test runs the posted calls, so a test first
 * waits for the fake's side and then runs those calls before it looks at what was heard. The
 * fake's opening decides how its next connection behaves: with or without a hello, ending at once,
 * or no longer reading.
 */
#include "link/AppLink.h"

#include "fakes/FakeTavrinApp.h"
#include "fakes/Reply.h"
#include "host/Log.h"
#include "shared/JsonLine.h"
#include "support/MessageLoop.h"
#include "support/PostedCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tvrn::link
{
namespace
{
using fakes::FakeAppLink;
using fakes::FakeTavrinApp;
using fakes::jsonObject;

// Compared character for character with what the fake received, so key order and spacing count.
// The fake's received lines carry no line feed.
constexpr const char* helloFromReaper =
    "{\"protocol\":\"tvrn-reaper\",\"version\":1,\"type\":\"reaper.hello\","
    "\"payload\":{\"extensionVersion\":\"2.0.0\",\"reaperVersion\":\"\"}}";
constexpr const char* goodbyeFromReaper = "{\"protocol\":\"tvrn-reaper\",\"version\":1,\"type\":\"reaper."
                                          "goodbye\",\"payload\":{\"reason\":\"reaper-exit\"}}";

// One call of the message handler. The payload is kept as JSON text, so that a comparison also
// covers key order and how numbers are written.
struct Handled
{
    std::string type;
    std::string payload;
    // -1 when the message brought no usable number as its id.
    int id;

    bool operator==(const Handled&) const = default;
};

// Lets GoogleTest print readable values when a comparison of handled messages fails.
std::ostream& operator<<(std::ostream& out, const Handled& handled)
{
    return out << handled.type << " " << handled.payload << " " << handled.id;
}

// A line the app sends, with the envelope written out by hand.
std::string raw(const std::string& fields)
{
    return "{\"protocol\":\"tvrn-reaper\"," + fields + "}\n";
}

// The text log's console lines while it lives, verbose ones included.
class LogLines
{
public:
    LogLines()
    {
        // The sink holds this object's address, so the object must not move or be copied while it
        // is installed.
        host::setLogSink([this](const char* line) { received.emplace_back(line); });
        host::setVerboseLogging(true);
    }
    // The sink is taken out while the vector it appends to still exists. Members are destroyed
    // only after this body, so a later log line cannot reach a dead vector.
    ~LogLines()
    {
        host::setVerboseLogging(false);
        host::setLogSink({});
    }

    // Lines from other threads reach the console through the message loop.
    std::vector<std::string> lines()
    {
        testing::drainMessageLoop();
        return received;
    }

private:
    std::vector<std::string> received;
};

// The fake app on any free port, a link to it that reconnects after 20 ms, and the test thread as
// the message thread that runs what the link posts.
class AppLinkTest : public ::testing::Test
{
protected:
    // Also runs as part of the fixture's construction, from the initializer of link, so it may use
    // only members declared before link.
    AppLink::Options linkOptions(int writeLimitMs = 2000)
    {
        AppLink::Options options;
        options.port = app.port();
        options.reconnectDelayMs = 20;
        options.writeLimitMs = writeLimitMs;
        options.post = posted.poster();
        return options;
    }

    // The handlers run from the posted calls on the test thread, which is why the vectors they
    // fill need no lock. A connection change goes into both changes and sequence; the end of a
    // connection only into sequence.
    void start(AppLink& target)
    {
        target.start(
            [this](const std::string& type, const juce::var& payload, int id)
            {
                handled.push_back({type, json::toLine(payload), id});
                sequence.push_back(type);
            },
            [this](bool connected)
            {
                changes.push_back(connected);
                sequence.push_back(connected ? "connected" : "disconnected");
            },
            [this] { sequence.emplace_back("ended"); });
    }

    // Starts the link and waits for its first connection and "reaper.hello".
    void connect()
    {
        // The connection's callbacks may still wait in posted when this returns, so a test that
        // needs the confirmation follows with runUntilChanges(1). A failed ASSERT here leaves only
        // this function, not the test that called it.
        start(link);
        ASSERT_TRUE(app.link().waitForSessions(1));
        ASSERT_TRUE(app.link().waitForReceived(1));
    }

    // The count is the total since the test began, not the number of further messages. More than
    // that many may have been handled on return.
    bool runUntilHandled(std::size_t count)
    {
        return posted.runUntil([&] { return handled.size() >= count; });
    }

    // Counts from the start of the test too: connected, lost and connected again is 3.
    bool runUntilChanges(std::size_t count)
    {
        return posted.runUntil([&] { return changes.size() >= count; });
    }

    // A last message the app sends, so that everything before it was surely dispatched once it is
    // handled (lines are dispatched in order).
    void sendEndMarker() { ASSERT_TRUE(app.link().send(FakeAppLink::line("test.end"))); }

    std::vector<Handled> handledBeforeEndMarker()
    {
        // Needs sendEndMarker first; otherwise this waits in vain. The wait is an EXPECT, so the
        // code goes on after a failure and the copy may be empty, where pop_back would be
        // undefined. The marker stays in handled itself.
        EXPECT_TRUE(posted.runUntil([&] { return !handled.empty() && handled.back().type == "test.end"; }));
        auto before = handled;
        if (!before.empty())
            before.pop_back();
        return before;
    }

    // link's initializer reads the app's port and takes posted's poster, so both must be declared
    // before it. Being declared later, link is also destroyed before them.
    FakeTavrinApp app;
    testing::PostedCalls posted;
    AppLink link{linkOptions()};
    std::vector<Handled> handled;
    std::vector<bool> changes;
    // Everything the handlers heard, in order.
    std::vector<std::string> sequence;
};

TEST_F(AppLinkTest, GreetsTheAppAndIsConfirmedOnceByItsHello)
{
    connect();
    EXPECT_EQ(app.link().received(), std::vector<std::string>{helloFromReaper});

    ASSERT_TRUE(runUntilChanges(1));
    EXPECT_EQ(changes, std::vector<bool>{true});

    // A second hello changes nothing and, like the first, never reaches the message handler.
    ASSERT_TRUE(app.link().greet());
    sendEndMarker();
    EXPECT_TRUE(handledBeforeEndMarker().empty());
    EXPECT_EQ(changes, std::vector<bool>{true});

    // Only a connection that was confirmed reports its loss, so this gives exactly one false after
    // the one true.
    app.link().hangUp();
    ASSERT_TRUE(runUntilChanges(2));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(AppLinkTest, MessagesBeforeTheAppsHelloArePassedOnWithoutConfirming)
{
    // The first field leaves out the fake's hello; the lines that follow are sent as soon as the
    // link connects.
    app.link().setOpening({false, {FakeAppLink::line("project.list", {}, 1)}});
    connect();

    ASSERT_TRUE(runUntilHandled(1));
    EXPECT_EQ(handled[0], (Handled{"project.list", "null", 1}));
    EXPECT_TRUE(changes.empty());

    ASSERT_TRUE(app.link().greet());
    ASSERT_TRUE(app.link().send(FakeAppLink::line("transport.play")));
    // The hello was sent before this message and lines are dispatched in order, so the
    // confirmation has been heard once the second message is handled. The check of changes needs
    // no wait of its own.
    ASSERT_TRUE(runUntilHandled(2));
    EXPECT_EQ(handled[1], (Handled{"transport.play", "null", -1}));
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(AppLinkTest, AConnectionThatEndsUnconfirmedReportsNothing)
{
    // The last field makes the fake end the connection after its opening lines, before any hello.
    app.link().setOpening({false, {FakeAppLink::line("a.first")}, 0, true});
    connect();
    ASSERT_TRUE(runUntilHandled(1));
    // The link comes back and is confirmed on its next connection.
    app.link().setOpening({});
    ASSERT_TRUE(app.link().waitForSessions(2));

    ASSERT_TRUE(runUntilChanges(1));
    // Had the unconfirmed first connection reported its end, a false would stand before this true.
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_EQ(handled, (std::vector<Handled>{{"a.first", "null", -1}}));
}

// The counts waited for build up per connection: "a.first" and "ended" make 2, "connected" and
// "b.second" make 4, "disconnected" and "ended" make 6. The first connection was never confirmed,
// so it has an "ended" but no "disconnected".
TEST_F(AppLinkTest, EveryConnectionsEndIsHeardAfterWhatItBrought)
{
    app.link().setOpening({false, {FakeAppLink::line("a.first")}, 0, true});
    connect();
    ASSERT_TRUE(posted.runUntil([&] { return sequence.size() >= 2; }));
    app.link().setOpening({true, {FakeAppLink::line("b.second")}});
    ASSERT_TRUE(app.link().waitForSessions(2));
    ASSERT_TRUE(posted.runUntil([&] { return sequence.size() >= 4; }));
    app.link().hangUp();
    ASSERT_TRUE(posted.runUntil([&] { return sequence.size() >= 6; }));

    EXPECT_EQ(sequence, (std::vector<std::string>{"a.first", "ended", "connected", "b.second", "disconnected",
                                                  "ended"}));
}

TEST_F(AppLinkTest, OnlyLinesInTheLinksEnvelopeAreAccepted)
{
    struct Case
    {
        std::string line;
        bool accepted;
    };
    // The version must equal 1 as a number or be the text "1": 1.0 passes, 1.5 and true do not.
    // Most types name their case, so a line wrongly let through shows up by name in the failure.
    // The accepted line at the end proves that the bad ones before it did no lasting harm.
    const std::vector<Case> cases{
        {raw("\"version\":1,\"type\":\"v.int\""), true},
        {raw("\"version\":1.0,\"type\":\"v.float\""), true},
        {raw("\"version\":\"1\",\"type\":\"v.text\""), true},
        {raw("\"version\":2,\"type\":\"v.two\""), false},
        {raw("\"version\":\"2\",\"type\":\"v.text.two\""), false},
        {raw("\"version\":1.5,\"type\":\"v.fraction\""), false},
        {raw("\"version\":true,\"type\":\"v.bool\""), false},
        {raw("\"type\":\"v.missing\""), false},
        {"{\"protocol\":\"tvrn-gma3-sync\",\"version\":1,\"type\":\"p.other\"}\n", false},
        {"{\"protocol\":1,\"version\":1,\"type\":\"p.number\"}\n", false},
        {"{\"version\":1,\"type\":\"p.missing\"}\n", false},
        {raw("\"version\":1,\"type\":\"\""), false},
        {raw("\"version\":1,\"type\":7"), false},
        {raw("\"version\":1"), false},
        {"not json at all\n", false},
        {"[\"tvrn-reaper\",1,\"t.array\"]\n", false},
        {"{\"protocol\":\"tvrn-reaper\",\"version\":1,\"type\":\"t.trailing\"}}\n", false},
        {std::string(300, '[') + std::string(300, ']') + "\n", false},
        {raw("\"version\":1,\"type\":\"t.last\""), true},
    };
    std::string joined;
    for (const auto& test : cases)
        joined += test.line;
    connect();

    // Everything goes over one connection in one send, so a refused line must neither end the
    // connection nor take its neighbours with it.
    ASSERT_TRUE(app.link().send(joined));
    sendEndMarker();

    std::vector<std::string> types;
    for (const auto& message : handledBeforeEndMarker())
        types.push_back(message.type);
    EXPECT_EQ(types, (std::vector<std::string>{"v.int", "v.float", "v.text", "t.last"}));
}

// 7.9 becomes 7. 2147483647 is the largest int and is kept, while 2147483648 and 1e300 do not fit
// and give -1, as do text, null and a missing id. Other negative numbers pass, so -3 stays -3.
TEST_F(AppLinkTest, AnIdIsTheWholePartOfANumberAndMinusOneOtherwise)
{
    connect();
    ASSERT_TRUE(app.link().send(
        raw("\"version\":1,\"type\":\"a\",\"id\":7") + raw("\"version\":1,\"type\":\"b\",\"id\":7.9") +
        raw("\"version\":1,\"type\":\"c\",\"id\":\"7\"") + raw("\"version\":1,\"type\":\"d\"") +
        raw("\"version\":1,\"type\":\"e\",\"id\":null") +
        raw("\"version\":1,\"type\":\"f\",\"id\":2147483647") +
        raw("\"version\":1,\"type\":\"g\",\"id\":2147483648") +
        raw("\"version\":1,\"type\":\"h\",\"id\":1e300") + raw("\"version\":1,\"type\":\"i\",\"id\":-3")));
    ASSERT_TRUE(runUntilHandled(9));

    std::vector<int> ids;
    for (const auto& message : handled)
        ids.push_back(message.id);
    EXPECT_EQ(ids, (std::vector<int>{7, 7, -1, -1, -1, 2147483647, -1, -1, -3}));
}

TEST_F(AppLinkTest, PayloadsArePassedOnAsTheyCame)
{
    connect();
    ASSERT_TRUE(
        app.link().send(raw("\"version\":1,\"type\":\"p\",\"payload\":{\"b\":[1,2.5,\"x\"],\"a\":null}") +
                        raw("\"version\":1,\"type\":\"q\",\"payload\":null") +
                        raw("\"version\":1,\"type\":\"r\",\"payload\":\"text\"")));
    ASSERT_TRUE(runUntilHandled(3));

    // "b" still comes before "a": the keys keep the order they were sent in and are not sorted.
    EXPECT_EQ(handled[0].payload, "{\"b\":[1,2.5,\"x\"],\"a\":null}");
    // A null payload reads the same as a missing one, which the other tests also see as "null".
    EXPECT_EQ(handled[1].payload, "null");
    EXPECT_EQ(handled[2].payload, "\"text\"");
}

TEST_F(AppLinkTest, LinesSplitJoinedOrPaddedArriveWholeAndInOrder)
{
    const std::string first = FakeAppLink::line("one", jsonObject({{"n", 1}}), 1);
    const std::string second = FakeAppLink::line("two", {}, 2);
    connect();

    // One line in three pieces, sent apart so that they come in separate reads.
    ASSERT_TRUE(app.link().sendPieces({first.substr(0, 5), first.substr(5, 20), first.substr(25)}, 30));
    // Two lines and the start of a third in one write; the rest of it later.
    const std::string third = FakeAppLink::line("three");
    // Of the third line only its first 10 characters go out here. The link has to keep them after
    // handling the two whole lines before them.
    ASSERT_TRUE(app.link().send(first + second + third.substr(0, 10)));
    // The empty first piece sends nothing and only puts the 30 ms pause ahead of the rest.
    ASSERT_TRUE(app.link().sendPieces({"", third.substr(10)}, 30));
    // Carriage returns, blank lines and white space around a line.
    ASSERT_TRUE(app.link().send("\r\n\n   \t\n  " + second.substr(0, second.size() - 1) + " \r\n"));
    // One message from the pieces, two from the joint write, the completed third and the padded
    // one make five. The blank lines add none.
    ASSERT_TRUE(runUntilHandled(5));

    EXPECT_EQ(handled, (std::vector<Handled>{{"one", "{\"n\":1}", 1},
                                             {"one", "{\"n\":1}", 1},
                                             {"two", "null", 2},
                                             {"three", "null", -1},
                                             {"two", "null", 2}}));
}

TEST_F(AppLinkTest, ACharacterSplitAcrossReadsArrivesWhole)
{
    // "Café ♫" with the two bytes of é and the three bytes of ♫ each split between two writes.
    const std::string line = FakeAppLink::line(
        "marker.add", jsonObject({{"name", juce::String::fromUTF8("Caf\xc3\xa9 \xe2\x99\xab")}}));
    const auto e = line.find("\xc3");
    const auto note = line.find("\xe2");
    connect();

    ASSERT_TRUE(app.link().sendPieces(
        {line.substr(0, e + 1), line.substr(e + 1, note + 2 - (e + 1)), line.substr(note + 2)}, 30));
    ASSERT_TRUE(runUntilHandled(1));

    EXPECT_EQ(handled[0].payload, "{\"name\":\"Caf\xc3\xa9 \xe2\x99\xab\"}");
}

TEST_F(AppLinkTest, AnIncompleteLineOverTheLimitDropsTheConnectionAndTheLinkComesBack)
{
    // The limit counts the characters of a line without its line feed.
    const std::size_t limit = LinkLineBuffer::maximumCharacters;
    // A line of exactly the limit whose line feed comes later is kept and handled.
    const std::string empty = FakeAppLink::line("big", jsonObject({{"text", ""}}));
    // The size of the empty message includes its line feed, hence the 1 taken off. The text fills
    // exactly what the envelope leaves of the limit.
    const std::string text(limit - (empty.size() - 1), 'x');
    std::string atLimit = FakeAppLink::line("big", jsonObject({{"text", juce::String(text)}}));
    // Without its line feed the line stays incomplete, so the link must hold all of it at the
    // limit without dropping the connection.
    atLimit.pop_back();
    ASSERT_EQ(atLimit.size(), limit);
    // Set up before connect, or the first "connected" line would be missed.
    LogLines logged;
    connect();
    ASSERT_TRUE(runUntilChanges(1));

    ASSERT_TRUE(app.link().send(atLimit));
    ASSERT_TRUE(app.link().sendPieces({"", "\n"}, 30));
    ASSERT_TRUE(runUntilHandled(1));
    EXPECT_EQ(handled[0].payload, "{\"text\":\"" + text + "\"}");

    // One character more without a line feed: the connection goes, and a new one follows.
    app.link().send(std::string(limit + 1, 'x'));
    ASSERT_TRUE(app.link().waitForEnded(1));
    ASSERT_TRUE(app.link().waitForSessions(2));
    // The changes are the first confirmation, the loss and the confirmation of the new connection.
    ASSERT_TRUE(runUntilChanges(3));
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(app.link().received(), (std::vector<std::string>{helloFromReaper, helloFromReaper}));
    const std::string connected =
        "[TVRN] app link connected to 127.0.0.1:" + std::to_string(app.port()) + "\n";
    // The whole log is compared, so this also holds that messages handled normally write no line,
    // even with verbose logging on.
    EXPECT_EQ(logged.lines(), (std::vector<std::string>{
                                  connected,
                                  "[TVRN] app link: message exceeds 1 MiB, dropping the connection\n",
                                  "[TVRN] app link disconnected\n",
                                  connected,
                              }));
}

TEST_F(AppLinkTest, ReconnectsWhenTheAppGoesAndComesBack)
{
    connect();
    ASSERT_TRUE(runUntilChanges(1));
    // The link keeps the port it was built with, so the second fake must listen on this same one
    // to be found.
    const int port = app.port();

    app.stop();
    ASSERT_TRUE(runUntilChanges(2));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    FakeTavrinApp again(FakeTavrinApp::Options{"127.0.0.1", port});
    ASSERT_TRUE(again.link().waitForSessions(1));
    ASSERT_TRUE(runUntilChanges(3));
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(again.link().received(), std::vector<std::string>{helloFromReaper});
    // The second fake is local and goes before the fixture's link does. Stopping here ends the
    // link while its app still exists, so it does not start to reconnect during teardown.
    link.stop();
}

TEST_F(AppLinkTest, RepliesCarryTheRequestsIdAndNothingGoesOutWithoutAConnection)
{
    EXPECT_FALSE(link.send("reaper.error", jsonObject({})));
    connect();

    // -1 stands for a message without an id, so there is nothing to answer: reply returns false
    // and writes no line. 0 is an ordinary id.
    EXPECT_FALSE(link.reply(-1, jsonObject({{"ok", true}})));
    // As a double, 0.1 + 0.2 is slightly more than 0.3; the line is expected to carry the short
    // form 0.3.
    EXPECT_TRUE(link.reply(0, jsonObject({{"ok", true}, {"t", 0.1 + 0.2}})));
    EXPECT_TRUE(link.send("reaper.error", jsonObject({{"command", "x"}, {"message", "unknown command"}})));
    // An empty var leaves the "payload" key out altogether, instead of writing null.
    EXPECT_TRUE(link.send("reaper.playState", {}));
    // The hello and the three sends that returned true. The two refused ones must not show up
    // among them.
    ASSERT_TRUE(app.link().waitForReceived(4));

    EXPECT_EQ(
        app.link().received(),
        (std::vector<std::string>{
            helloFromReaper,
            "{\"protocol\":\"tvrn-reaper\",\"version\":1,\"type\":\"ack\",\"id\":0,\"payload\":{\"ok\":true,"
            "\"t\":0.3}}",
            "{\"protocol\":\"tvrn-reaper\",\"version\":1,\"type\":\"reaper.error\",\"payload\":{\"command\":"
            "\"x\",\"message\":\"unknown command\"}}",
            "{\"protocol\":\"tvrn-reaper\",\"version\":1,\"type\":\"reaper.playState\"}"}));
}

TEST_F(AppLinkTest, LinesWrittenFromSeveralThreadsNeverInterleave)
{
    connect();
    // Long lines make it likely that a write is taken only in part, which is where two threads
    // could mix their text.
    const std::string text(20000, 'a');
    auto writer = [&](int id)
    {
        for (int i = 0; i < 50; ++i)
            link.reply(id, jsonObject({{"text", juce::String(text)}, {"i", i}}));
    };
    std::thread one(writer, 1);
    std::thread two(writer, 2);
    one.join();
    two.join();
    // Two threads with 50 replies each, plus the hello.
    ASSERT_TRUE(app.link().waitForReceived(101));

    // Each line whole, whichever came first.
    auto lines = app.link().received();
    // The hello is surely first, since connect waited for it before the threads started.
    lines.erase(lines.begin());
    std::vector<std::string> expected;
    for (int id : {1, 2})
        for (int i = 0; i < 50; ++i)
            expected.push_back(
                "{\"protocol\":\"tvrn-reaper\",\"version\":1,\"type\":\"ack\",\"id\":" + std::to_string(id) +
                ",\"payload\":{\"text\":\"" + text + "\",\"i\":" + std::to_string(i) + "}}");
    // Which thread gets in first is open, so both lists are sorted. The order of one thread's own
    // lines is therefore not checked here.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    // A plain bool keeps a failure from printing some two million characters.
    EXPECT_TRUE(lines == expected);
}

TEST_F(AppLinkTest, StopSaysGoodbyeAndEndsTheConnection)
{
    connect();
    ASSERT_TRUE(runUntilChanges(1));

    link.stop();

    ASSERT_TRUE(app.link().waitForEnded(1));
    EXPECT_EQ(app.link().received(), (std::vector<std::string>{helloFromReaper, goodbyeFromReaper}));
    // The loss is posted even though the link has stopped, and is heard once the posted calls run.
    ASSERT_TRUE(runUntilChanges(2));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(link.send("reaper.error", jsonObject({})));
    // Still the one session: a stopped link does not reconnect.
    EXPECT_EQ(app.link().sessions(), 1);
}

TEST_F(AppLinkTest, StopOfALinkNeverStartedSendsNothing)
{
    AppLink idle(linkOptions());
    idle.stop();
    EXPECT_FALSE(idle.isThreadRunning());
    // The fixture's own link is not started here either, so no connection at all may have been
    // made.
    EXPECT_EQ(app.connections(), 0);
}

// The message thread sends a project snapshot every few milliseconds to an app that has stopped
// reading. Ticks go on as if nothing were wrong; the link thread drops the app once it has taken
// nothing for 2,000 ms, and the app's next connection works.
TEST_F(AppLinkTest, AnAppThatStopsReadingIsDroppedWhileTheMessageThreadGoesOn)
{
    using Clock = std::chrono::steady_clock;
    // The last field makes the fake stop reading after its opening. It still sends its hello, so
    // the connection is confirmed first.
    app.link().setOpening({true, {}, 0, false, true});
    LogLines logged;
    connect();
    ASSERT_TRUE(runUntilChanges(1));
    // Applies to the connection after the drop, which must read again.
    app.link().setOpening({});

    // 65,536 characters about every 5 ms, some 13 MB a second, soon fill whatever the connection
    // itself can hold, so the link is left with unsent lines.
    const juce::String snapshot(std::string(64 << 10, 's'));
    auto longest = Clock::duration::zero();
    auto last = Clock::now();
    const auto started = last;
    int id = 0;
    // Ends when the loss is heard as the second change; the 10 s only keep a link that never drops
    // the app from hanging the test.
    while (changes.size() < 2 && Clock::now() - started < std::chrono::seconds(10))
    {
        link.reply(++id, jsonObject({{"snapshot", snapshot}}));
        posted.runPending();
        const auto tick = Clock::now();
        // The span from tick to tick includes the 5 ms sleep, so the 20 ms allowed below leave
        // about 15 ms for sending and for running the posted calls.
        longest = std::max(longest, tick - last);
        last = tick;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LT(longest, std::chrono::milliseconds(20));
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(2000));
    ASSERT_EQ(changes, (std::vector<bool>{true, false}));

    ASSERT_TRUE(app.link().waitForSessions(2));
    ASSERT_TRUE(runUntilChanges(3));
    EXPECT_TRUE(link.reply(0, jsonObject({})));
    // The fake's list runs across connections: a hello from each of the two and the one reply.
    // None of the snapshots was read.
    ASSERT_TRUE(app.link().waitForReceived(3));
    link.stop();
    app.release();
    const auto lines = logged.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[TVRN] app link: the app took no message for 2000 ms, dropping the connection\n"),
              lines.end());
}

// Lines that come faster than the app reads them: past the queue's limit the connection goes, with
// its own log line, and the next one starts with an empty queue.
TEST_F(AppLinkTest, AQueuePastItsLimitDropsTheConnection)
{
    // With a write limit of 60 s the time limit stays out of play, so only the size of the queue
    // can end the connection.
    auto options = linkOptions(60000);
    options.queueLimitBytes = 1 << 20;
    // The fixture's own link is never started in this test, so the sessions counted are this
    // link's.
    AppLink bounded(options);
    app.link().setOpening({true, {}, 0, false, true});
    LogLines logged;
    start(bounded);
    ASSERT_TRUE(app.link().waitForSessions(1));
    ASSERT_TRUE(runUntilChanges(1));
    app.link().setOpening({});

    const juce::String piece(std::string(64 << 10, 'q'));
    int taken = 0;
    // A piece is a little over 64 KiB with its envelope, so 15 fit into the 1 MiB queue, besides
    // what the connection has already taken. The cap of 1000 pieces, about 62 MiB, ends the loop
    // if no limit takes effect.
    while (taken < 1000 && bounded.reply(1, jsonObject({{"piece", piece}})))
        ++taken;
    EXPECT_LT(taken, 1000) << "the queue has no limit";

    ASSERT_TRUE(app.link().waitForSessions(2));
    ASSERT_TRUE(runUntilChanges(3));
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    // Accepted at once: nothing of the full queue counts against the new connection.
    EXPECT_TRUE(bounded.reply(2, jsonObject({})));
    bounded.stop();
    app.release();
    const auto lines = logged.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[TVRN] app link: more than 1 MiB wait for the app, dropping the connection\n"),
              lines.end());
}
// Quitting while the app has stopped reading: the goodbye cannot go out, and stop still returns
// within its bounds with the thread ended.
TEST_F(AppLinkTest, StopEndsSoonWhileTheAppReadsNothing)
{
    app.link().setOpening({true, {}, 0, false, true});
    connect();
    ASSERT_TRUE(runUntilChanges(1));
    // 16 pieces of 1 MiB are meant to be more than the connection takes unread, so that stop finds
    // the link with lines still to write.
    const juce::String piece(std::string(1 << 20, 'w'));
    for (int i = 0; i < 16; ++i)
        link.reply(i, jsonObject({{"piece", piece}}));

    const auto started = std::chrono::steady_clock::now();
    link.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_FALSE(link.isThreadRunning());
    // The fake goes on only after the measurement, so the time above was taken against an app that
    // still read nothing.
    app.release();
}
} // namespace
} // namespace tvrn::link
