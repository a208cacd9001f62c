/*
 * Checks the bridge that receives LTC readings as UDP datagrams and answers the senders with the
 * project's frame rate. Two loopback sockets play two plug-in instances, told apart by the token
 * in their datagrams. A test queues datagrams with send, then exchange lets the bridge work
 * through them and returns the reading it shows. The bridge takes its time from the fixture's now,
 * so the 500 ms limits are tested to the nanosecond without sleeping.
 */
#include "timecode/LtcReaderBridge.h"

#include "shared/LtcLinkCodec.h"
#include "sim/SimReaper.h"
#include "support/BridgeProbe.h"
#include "timecode/NetworkInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::answerTo;

// Both tokens have the same length, so one can replace the other inside a datagram without moving
// any other byte.
const std::string first = "0123456789abcdef0123456789abcdef";
const std::string second = "fedcba9876543210fedcba9876543210";

// The time is fixed at 10:20:30 and only the frame varies, so the frame number tells which
// datagram is being shown. timecode() builds the matching expectation.
std::string reading(const std::string& token, int frames, bool valid = true,
                    const std::string& text = "Stage")
{
    LtcLinkReading r;
    r.token = token;
    r.hours = 10;
    r.minutes = 20;
    r.seconds = 30;
    r.frames = frames;
    r.valid = valid;
    r.text = text;
    return LtcLinkCodec::formatReading(r);
}

LtcTimecode timecode(int frames, const std::string& text = "Stage")
{
    return {10, 20, 30, frames, false, text};
}

class LtcReaderBridgeTest : public ::testing::Test
{
protected:
    LtcReaderBridgeTest()
    {
        EXPECT_TRUE(plugin.bindToPort(0, "127.0.0.1"));
        EXPECT_TRUE(other.bindToPort(0, "127.0.0.1"));
        std::string path;
        project = api.currentProject(path);
        restart();
    }

    // A new bridge has adopted no instance and shows nothing. Its port may differ from the old
    // one, so send asks for the port each time.
    void restart()
    {
        bridge.reset();
        bridge = std::make_unique<LtcReaderBridge>(api, LtcReaderBridge::Options{0, [this] { return now; }});
        ASSERT_GT(bridge->port(), 0);
    }

    void send(juce::DatagramSocket& from, const std::string& bytes)
    {
        ASSERT_EQ(from.write("127.0.0.1", bridge->port(), bytes.data(), static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
    }

    std::optional<LtcTimecode> exchange(double frameRate = 25.0)
    {
        return probe.exchange(*bridge, project, frameRate);
    }

    // Does not wait, so it only means something after the poll that would have answered.
    static bool hasAnswer(juce::DatagramSocket& socket) { return socket.waitUntilReady(true, 0) == 1; }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ReaProject* project = nullptr;
    Clock::time_point now{1000s};
    juce::DatagramSocket plugin{false};
    juce::DatagramSocket other{false};
    testing::BridgeProbe probe;
    // Declared last and so destroyed first, while the clock value its callback reads still exists.
    std::unique_ptr<LtcReaderBridge> bridge;
};
} // namespace

TEST_F(LtcReaderBridgeTest, ShowsTheReadingOfAValidDatagram)
{
    EXPECT_EQ(exchange(), std::nullopt);
    // Only the first bar ends the head. Later bars and the trailing blank belong to the track name
    // and must survive.
    send(plugin, reading(first, 12, true, "Drums | LTC 2 "));
    EXPECT_EQ(exchange(), timecode(12, "Drums | LTC 2 "));
    EXPECT_EQ(answerTo(plugin), "TVRN_FPS/2 25.000000");

    send(plugin, reading(first, 13, true, ""));
    EXPECT_EQ(exchange(), timecode(13, ""));
}

TEST_F(LtcReaderBridgeTest, AnswersWithTheClocksRateOr25)
{
    // Zero, negative and NaN rates fall back to 25. NaN needs its own row because every ordered
    // comparison with it is false, so a plain test for "zero or less" would let it through.
    const std::pair<double, const char*> cases[] = {
        {29.97, "TVRN_FPS/2 29.970000"}, {24.0, "TVRN_FPS/2 24.000000"},
        {30.0, "TVRN_FPS/2 30.000000"},  {0.0, "TVRN_FPS/2 25.000000"},
        {-24.0, "TVRN_FPS/2 25.000000"}, {std::nan(""), "TVRN_FPS/2 25.000000"},
    };
    for (const auto& [rate, answer] : cases)
    {
        send(plugin, reading(first, 1));
        // The rate goes back even to a sender whose datagram is no reading.
        send(other, "not a reading at all");
        exchange(rate);
        EXPECT_EQ(answerTo(plugin), answer) << rate;
        EXPECT_EQ(answerTo(other), answer) << rate;
    }
}

TEST_F(LtcReaderBridgeTest, DatagramsThatAreNotCurrentChangeNothing)
{
    send(plugin, reading(first, 5, false));
    EXPECT_EQ(exchange(), std::nullopt);
    // Not adopted by its invalid datagram: another instance may still take over.
    send(other, reading(second, 6));
    EXPECT_EQ(exchange(), timecode(6));

    // The second instance was last heard 501 ms ago, just past the limit, so the first one may
    // take over.
    now += 501ms;
    send(plugin, reading(first, 7));
    EXPECT_EQ(exchange(), timecode(7));
    // An invalid datagram from the adopted instance neither changes the value nor extends its
    // life: the 500 ms still count from frame 7.
    send(plugin, reading(first, 8, false));
    EXPECT_EQ(exchange(), timecode(7));

    // Only invalid datagrams keep coming: the value goes 500 ms after the last valid one.
    now += 500ms;
    send(plugin, reading(first, 9, false));
    EXPECT_EQ(exchange(), timecode(7));
    now += 1ns;
    send(plugin, reading(first, 9, false));
    EXPECT_EQ(exchange(), std::nullopt);
}

TEST_F(LtcReaderBridgeTest, FollowsOneInstanceUntilItFallsSilent)
{
    send(plugin, reading(first, 1));
    // Both datagrams wait for the same poll; the one sent first decides which instance is
    // followed.
    send(other, reading(second, 20));
    EXPECT_EQ(exchange(), timecode(1));

    // Frame 2 restarts the silence limit at 400 ms, so the first instance holds until 900 ms after
    // the start. The second one's datagrams do not shorten that.
    now += 400ms;
    send(plugin, reading(first, 2));
    send(other, reading(second, 21));
    EXPECT_EQ(exchange(), timecode(2));

    // Exactly 500 ms after the first instance's last datagram it is still the source.
    now += 500ms;
    send(other, reading(second, 22));
    EXPECT_EQ(exchange(), timecode(2));
    now += 1ns;
    send(other, reading(second, 23));
    EXPECT_EQ(exchange(), timecode(23));

    // The first instance does not win its place back by returning; the second is now the source
    // until it falls silent.
    send(plugin, reading(first, 3));
    EXPECT_EQ(exchange(), timecode(23));
}

TEST_F(LtcReaderBridgeTest, ClearsTheReadingAfter500MsOfSilence)
{
    send(plugin, reading(first, 4));
    EXPECT_EQ(exchange(), timecode(4));
    now += 500ms;
    EXPECT_EQ(exchange(), timecode(4));
    now += 1ns;
    EXPECT_EQ(exchange(), std::nullopt);
    // The source went with the value: any instance is adopted next.
    send(other, reading(second, 5));
    EXPECT_EQ(exchange(), timecode(5));
}

TEST_F(LtcReaderBridgeTest, WithoutAProjectLeavesTheDatagramsQueued)
{
    send(plugin, reading(first, 4));
    // Without a project, poll leaves the socket unread. The datagram is shown and answered by the
    // next poll that has a project.
    EXPECT_EQ(bridge->poll(nullptr, 25.0), std::nullopt);
    EXPECT_FALSE(hasAnswer(plugin));
    EXPECT_EQ(exchange(), timecode(4));
    EXPECT_EQ(answerTo(plugin), "TVRN_FPS/2 25.000000");
}

// Every row carries a time that differs from the one shown: a half-read datagram would show it.
TEST_F(LtcReaderBridgeTest, AMalformedOrForeignDatagramChangesNoReading)
{
    const auto good = reading(first, 9);
    // Keeps the bar, so rows can append a broken track name to a valid head.
    const auto head = good.substr(0, good.find('|') + 1);
    juce::DatagramSocket loopbackTwo(false);
    ASSERT_TRUE(loopbackTwo.bindToPort(0, "127.0.0.2"));
    // Another address of this machine, where it has one: its datagrams to 127.0.0.1 stay local.
    juce::DatagramSocket ownAddress(false);
    const auto interfaces = systemInterfaces();
    const bool hasOwnAddress = !interfaces.empty() && ownAddress.bindToPort(0, interfaces.front().address);

    struct Case
    {
        const char* what;
        std::string bytes;
        juce::DatagramSocket* from;
        bool answered;
    };
    // The tag is 10 characters long, so substr(10) swaps the tag alone. Three tokens make 96
    // characters, over the limit of 79. The 250 zeros push the bar past byte 255, where the
    // datagram is cut. "St\xFF" and "age" are separate literals because the escape would otherwise
    // swallow the "a" as another hex digit.
    std::vector<Case> cases = {
        {"no bar", good.substr(0, good.find('|')), &plugin, true},
        {"wrong tag", "TVRN_LTC/3" + good.substr(10), &plugin, true},
        {"token over 79 characters", reading(first + first + first, 9), &plugin, true},
        {"hours 24", "TVRN_LTC/2 " + first + " 0 24 20 30 9 0 1 25.000000|Stage", &plugin, true},
        {"frame 25 at 25 fps", reading(first, 25), &plugin, true},
        {"eight fields", "TVRN_LTC/2 " + first + " 0 10 20 30 9 0 1|Stage", &plugin, true},
        {"head cut at 255 bytes",
         "TVRN_LTC/2 " + first + " " + std::string(250, '0') + " 10 20 30 9 0 1 25.0|", &plugin, true},
        {"not UTF-8",
         head + "St\xFF"
                "age",
         &plugin, true},
        {"overlong UTF-8", head + "\xC0\xAF", &plugin, true},
        {"zero byte before the bar", std::string(good).replace(20, 1, 1, '\0'), &plugin, true},
        {"from 127.0.0.2", good, &loopbackTwo, false},
    };
    if (hasOwnAddress)
        cases.push_back({"from this machine's own address", good, &ownAddress, false});
    else
        RecordProperty("ownAddress", "no address besides loopback: that row is left out");
    for (const auto& c : cases)
    {
        restart();
        send(*c.from, c.bytes);
        EXPECT_EQ(exchange(), std::nullopt) << c.what;
        // Not adopted either: another instance takes over at once.
        send(other, reading(second, 3));
        EXPECT_EQ(exchange(), timecode(3)) << c.what;
        // The second round sends the row under the adopted instance's token. It can then no longer
        // be ignored as coming from another instance, so only its content or its address can keep
        // frame 3 in place.
        auto shown = c.bytes;
        if (auto at = shown.find(first); at != std::string::npos)
            shown.replace(at, first.size(), second);
        send(*c.from, shown);
        EXPECT_EQ(exchange(), timecode(3)) << c.what;
        EXPECT_EQ(answerTo(other), "TVRN_FPS/2 25.000000") << c.what;
        if (c.answered)
        {
            // Two datagrams were sent from this socket, so two answers are due. Reading both
            // leaves the queue empty for the next row.
            EXPECT_EQ(answerTo(*c.from), "TVRN_FPS/2 25.000000") << c.what;
            EXPECT_EQ(answerTo(*c.from), "TVRN_FPS/2 25.000000") << c.what;
        }
        EXPECT_FALSE(hasAnswer(*c.from)) << c.what;
    }
}

// 255 bytes are kept. A datagram one byte longer whose 255th byte starts a character loses the
// character, not the reading.
TEST_F(LtcReaderBridgeTest, CutsALongTrackNameBeforeASplitCharacter)
{
    // The head with its bar plus the name fill 254 bytes, so the two bytes of the accented letter
    // are the 255th and 256th. The cut leaves half a character, which is dropped. In the second
    // datagram byte 255 is a whole "n" and stays.
    const auto headBytes = reading(first, 9, true, "").size();
    const std::string name(254 - headBytes, 'n');
    send(plugin, reading(first, 9, true, name + "\xC3\xA9"));
    EXPECT_EQ(exchange(), timecode(9, name));
    send(plugin, reading(first, 8, true, name + "n" + std::string(4000, 'x')));
    EXPECT_EQ(exchange(), timecode(8, name + "n"));
}

TEST_F(LtcReaderBridgeTest, StaysInertWhenThePortIsTaken)
{
    juce::DatagramSocket holder(false);
    ASSERT_TRUE(holder.bindToPort(0, "127.0.0.1"));
    LtcReaderBridge late(api, {holder.getBoundPort(), [this] { return now; }});
    EXPECT_EQ(late.port(), 0);

    // Another bridge holds it: the first keeps its datagrams.
    LtcReaderBridge third(api, {bridge->port(), [this] { return now; }});
    EXPECT_EQ(third.port(), 0);
    send(plugin, reading(first, 2));
    // Polling the bridge that got no port must not take the datagram, which the next line still
    // finds at the first bridge.
    EXPECT_EQ(third.poll(project, 25.0), std::nullopt);
    EXPECT_EQ(exchange(), timecode(2));

    const std::string text = reading(first, 3);
    ASSERT_EQ(plugin.write("127.0.0.1", holder.getBoundPort(), text.data(), static_cast<int>(text.size())),
              static_cast<int>(text.size()));
    // Waits until the datagram has reached the holder, so the empty poll below cannot be explained
    // by a late arrival.
    EXPECT_EQ(holder.waitUntilReady(true, 5000), 1);
    EXPECT_EQ(late.poll(project, 25.0), std::nullopt);
}
} // namespace tvrn
