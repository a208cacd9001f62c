/*
 * Checks the Art-Net timecode sender over real UDP on loopback, where a fixture socket plays the
 * console that receives. A test applies settings with setConfig, calls send and compares the
 * bytes, the sender's address or the error text. The return value of send is checked apart from
 * what arrives, since a repeated time returns true without a packet. That nothing was sent is
 * shown by a marker packet arriving next, not by waiting for silence. Most steps use a new time,
 * because an unchanged one would be held back.
 */
#include "timecode/ArtNetTimecodeSender.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tvrn
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

// Unicast from loopback to loopback, so nothing leaves the machine. The default of 25 fps is the
// one that gives type 1 in the expected packets.
ArtNetTimecodeSender::Config localhost(double frameRate = 25.0)
{
    ArtNetTimecodeSender::Config config;
    config.enabled = true;
    config.broadcast = false;
    config.bindAddress = "127.0.0.1";
    config.unicastAddress = "127.0.0.1";
    config.frameRate = frameRate;
    return config;
}

// The 19 bytes expected on the wire: the zero-terminated ID, the opcode low byte first, the
// protocol version high byte first, two zero bytes, then the time from frames up to hours and the
// type. Frames sit at index 14 and seconds at index 15, which expectNothingBefore relies on.
Bytes packet(int hours, int minutes, int seconds, int frames, std::uint8_t type)
{
    return {'A',
            'r',
            't',
            '-',
            'N',
            'e',
            't',
            0,
            0x00,
            0x97,
            0,
            14,
            0,
            0,
            static_cast<std::uint8_t>(frames),
            static_cast<std::uint8_t>(seconds),
            static_cast<std::uint8_t>(minutes),
            static_cast<std::uint8_t>(hours),
            type};
}

// A console on a loopback port that the sender is pointed at.
class ArtNetTimecodeSenderTest : public ::testing::Test
{
protected:
    // Port 0 lets the system pick a free port, so parallel test runs do not collide.
    ArtNetTimecodeSenderTest() { EXPECT_TRUE(console.bindToPort(0, "127.0.0.1")); }

    // The log callback holds a pointer to this fixture, so the sender must not outlive the test
    // body that made it.
    ArtNetTimecodeSender makeSender()
    {
        return ArtNetTimecodeSender(
            {console.getBoundPort(), [this](const std::string& line) { log.push_back(line); }});
    }

    std::optional<Bytes> receive(juce::DatagramSocket& from)
    {
        if (from.waitUntilReady(true, 5000) != 1)
            return std::nullopt;
        // Larger than the 19 bytes of a packet, so surplus bytes would show up in the comparison
        // instead of being cut off.
        Bytes bytes(64);
        juce::String address;
        int port = 0;
        const int count = from.read(bytes.data(), static_cast<int>(bytes.size()), false, address, port);
        // A failed read returns -1, which would become a huge size without the clamp.
        bytes.resize(static_cast<std::size_t>(std::max(count, 0)));
        return bytes;
    }

    std::optional<Bytes> receive() { return receive(console); }

    // The sender's address and port as the console sees them.
    std::pair<std::string, int> receiveFrom()
    {
        if (console.waitUntilReady(true, 5000) != 1)
            return {};
        char bytes[64];
        juce::String address;
        int port = 0;
        console.read(bytes, sizeof(bytes), false, address, port);
        return {address.toStdString(), port};
    }

    // Nothing went out since the last packet read: the next one to arrive is this marker.
    void expectNothingBefore(ArtNetTimecodeSender& sender, const ArtNetTimecode& marker)
    {
        // Only frames and seconds are compared, so the marker must differ in one of them from
        // whatever might wrongly have gone out. The marker also becomes the last time sent, which
        // callers build on.
        ASSERT_TRUE(sender.send(marker));
        const auto next = receive();
        ASSERT_TRUE(next);
        EXPECT_EQ((*next)[14], marker.frames);
        EXPECT_EQ((*next)[15], marker.seconds);
    }

    juce::DatagramSocket console{false};
    std::vector<std::string> log;
};
} // namespace

TEST_F(ArtNetTimecodeSenderTest, SendsAnArtTimeCodePacketWithTheTypeOfTheFrameRate)
{
    const struct
    {
        double frameRate;
        ArtNetTimecode time;
        std::uint8_t type;
    } cases[] = {
        {24.0, {23, 59, 59, 23}, 0}, {24.49, {1, 2, 3, 4}, 0},  {24.5, {1, 2, 3, 5}, 1},
        {25.0, {10, 20, 30, 24}, 1}, {26.99, {0, 0, 0, 0}, 1},  {27.0, {0, 0, 0, 1}, 2},
        {29.97, {0, 1, 0, 29}, 2},   {29.99, {12, 0, 0, 5}, 3}, {30.0, {23, 59, 59, 29}, 3},
    };
    // The rows sit on both sides of each switch: 24.49 is still type 0 and 24.5 is type 1, 26.99
    // is type 1 and 27.0 is type 2, 29.97 is type 2 and 29.99 is type 3. Neighbouring rows carry
    // different times, so none is held back as a repeat.
    auto sender = makeSender();
    for (const auto& c : cases)
    {
        sender.setConfig(localhost(c.frameRate));
        EXPECT_TRUE(sender.send(c.time)) << c.frameRate;
        EXPECT_EQ(receive(), packet(c.time.hours, c.time.minutes, c.time.seconds, c.time.frames, c.type))
            << c.frameRate;
    }
}

TEST_F(ArtNetTimecodeSenderTest, SendsOnlyWhenTheTimecodeChanges)
{
    auto sender = makeSender();
    sender.setConfig(localhost());
    EXPECT_TRUE(sender.send(ArtNetTimecode{1, 0, 0, 0}));
    // Returns true although no packet goes out: the console already has this time.
    EXPECT_TRUE(sender.send(ArtNetTimecode{1, 0, 0, 0}));
    EXPECT_EQ(receive(), packet(1, 0, 0, 0, 1));
    expectNothingBefore(sender, {1, 0, 0, 1});

    // Nothing to send forgets the last one: the same time goes out again.
    EXPECT_FALSE(sender.send(std::nullopt));
    // The marker above was this same time, so without the empty send in between it would count as
    // a repeat and receive would time out.
    EXPECT_TRUE(sender.send(ArtNetTimecode{1, 0, 0, 1}));
    EXPECT_EQ(receive(), packet(1, 0, 0, 1, 1));
}

// Only a field's low byte fits on the wire, so a time out of range would reach the console as
// another time: it is dropped, and said once in the log per run of such times.
TEST_F(ArtNetTimecodeSenderTest, DropsATimeOutsideTheRangesOfItsFrameRate)
{
    const struct
    {
        double frameRate;
        ArtNetTimecode last, beyond;
    } cases[] = {
        {24.0, {0, 0, 0, 23}, {0, 0, 0, 24}},  {25.0, {0, 0, 0, 24}, {0, 0, 0, 25}},
        {29.97, {0, 0, 0, 29}, {0, 0, 0, 30}}, {30.0, {0, 0, 0, 29}, {0, 0, 0, 31}},
        {25.0, {23, 0, 0, 0}, {24, 0, 0, 0}},  {25.0, {23, 0, 0, 0}, {99, 0, 0, 0}},
        {25.0, {23, 0, 0, 0}, {300, 0, 0, 0}}, {25.0, {0, 59, 0, 0}, {0, 60, 0, 0}},
        {25.0, {0, 0, 59, 0}, {0, 0, 60, 0}},  {25.0, {0, 0, 0, 0}, {0, 0, 0, -1}},
        {25.0, {0, 0, 0, 0}, {-1, 0, 0, 0}},
    };
    auto sender = makeSender();
    for (const auto& c : cases)
    {
        log.clear();
        sender.setConfig(localhost(c.frameRate));
        EXPECT_TRUE(sender.send(c.last)) << c.frameRate;
        EXPECT_TRUE(receive()) << c.frameRate;
        // Two refusals in a row log one line. The valid marker ends that run, so the next refusal
        // logs a second line. Refused times must not replace the marker as the last one sent: if
        // they did, the final send would put out another packet, and the next row would read that
        // instead of its own.
        EXPECT_FALSE(sender.send(c.beyond)) << c.frameRate;
        EXPECT_FALSE(sender.send(c.beyond)) << c.frameRate;
        expectNothingBefore(sender, {0, 0, 1, 1});
        EXPECT_EQ(log.size(), 1u) << c.frameRate;
        EXPECT_FALSE(sender.send(c.beyond)) << c.frameRate;
        EXPECT_EQ(log.size(), 2u) << c.frameRate;
        EXPECT_TRUE(sender.send(ArtNetTimecode{0, 0, 1, 1})) << "the marker is still the last one sent";
    }
    // Left by the last row, whose hour is -1.
    EXPECT_EQ(log.back(), "Art-Net timecode -1:00:00:00 is outside the range of 25.00 fps; not sent");

    // Frame 29 went out at 30 fps; at 25 fps the same time is out of range, not "already sent".
    sender.setConfig(localhost(30.0));
    EXPECT_TRUE(sender.send(ArtNetTimecode{0, 0, 0, 29}));
    EXPECT_TRUE(receive());
    sender.setConfig(localhost(25.0));
    EXPECT_FALSE(sender.send(ArtNetTimecode{0, 0, 0, 29}));
}

TEST_F(ArtNetTimecodeSenderTest, SendsToTheBroadcastAddressOrTheSingleTarget)
{
    juce::DatagramSocket target(false);
    // The sender is given one port for all its targets, so this second receiver shares the
    // console's port and differs only in its loopback address.
    ASSERT_TRUE(target.bindToPort(console.getBoundPort(), "127.0.0.2"));
    auto sender = makeSender();
    auto config = localhost();
    config.broadcast = true;
    config.bindAddress.clear();
    // A plain loopback address stands in for a broadcast one, which lets the console receive it
    // without a network.
    config.broadcastAddress = "127.0.0.1";
    config.unicastAddress = "127.0.0.2";
    sender.setConfig(config);
    EXPECT_TRUE(sender.send(ArtNetTimecode{2, 0, 0, 0}));
    EXPECT_EQ(receive(), packet(2, 0, 0, 0, 1));

    config.broadcast = false;
    sender.setConfig(config);
    EXPECT_TRUE(sender.send(ArtNetTimecode{2, 0, 0, 1}));
    EXPECT_EQ(receive(target), packet(2, 0, 0, 1, 1));

    config.broadcast = true;
    // With broadcast on and no broadcast address the send fails; it does not fall back to the
    // unicast address, which is still set.
    config.broadcastAddress.clear();
    sender.setConfig(config);
    EXPECT_FALSE(sender.send(ArtNetTimecode{2, 0, 0, 2}));
    EXPECT_EQ(sender.lastError(), "Art-Net send failed");
}

TEST_F(ArtNetTimecodeSenderTest, AFailedWriteIsTriedAgain)
{
    auto sender = makeSender();
    auto config = localhost();
    // Without broadcast permission the system refuses the limited broadcast address.
    config.unicastAddress = "255.255.255.255";
    sender.setConfig(config);
    EXPECT_FALSE(sender.send(ArtNetTimecode{3, 0, 0, 0}));
    EXPECT_EQ(sender.lastError(), "Art-Net send failed");

    config.unicastAddress = "127.0.0.1";
    sender.setConfig(config);
    EXPECT_EQ(sender.lastError(), "");
    // The same time that failed before. Had the failed write been remembered as sent, this would
    // return true with no packet, and the receive below would time out.
    EXPECT_TRUE(sender.send(ArtNetTimecode{3, 0, 0, 0}));
    EXPECT_EQ(receive(), packet(3, 0, 0, 0, 1));
}

TEST_F(ArtNetTimecodeSenderTest, RebindsOnlyForAnotherInterfaceOrBroadcastPermission)
{
    auto sender = makeSender();
    // No socket exists before the first setConfig.
    EXPECT_EQ(sender.localPort(), 0);
    auto config = localhost();
    sender.setConfig(config);
    const int bound = sender.localPort();
    ASSERT_GT(bound, 0);
    EXPECT_TRUE(sender.send(ArtNetTimecode{6, 0, 0, 0}));
    EXPECT_EQ(receiveFrom(), std::make_pair(std::string("127.0.0.1"), bound));

    config.broadcastAddress = "127.0.0.9";
    config.frameRate = 30.0;
    config.source = 2;
    // None of these three changes touches the bind address or the broadcast permission. The
    // unchanged source port below shows that the socket was kept, while config() already returns
    // the new values.
    sender.setConfig(config);
    EXPECT_EQ(sender.config().source, 2);
    EXPECT_EQ(sender.config().broadcastAddress, "127.0.0.9");
    EXPECT_TRUE(sender.send(ArtNetTimecode{6, 0, 0, 1}));
    EXPECT_EQ(receiveFrom(), std::make_pair(std::string("127.0.0.1"), bound));

    config.bindAddress = "127.0.0.3";
    sender.setConfig(config);
    EXPECT_TRUE(sender.send(ArtNetTimecode{6, 0, 0, 2}));
    // The new source address is the proof of a rebind.
    EXPECT_EQ(receiveFrom().first, "127.0.0.3");

    // Broadcast permission is the socket's: without it the system refuses a broadcast address.
    config.unicastAddress = "127.255.255.255";
    sender.setConfig(config);
    EXPECT_FALSE(sender.send(ArtNetTimecode{6, 0, 0, 3}));
    config.broadcast = true;
    // The same destination that was just refused as unicast, so the permission is the only thing
    // that differs between the two sends.
    config.broadcastAddress = "127.255.255.255";
    sender.setConfig(config);
    EXPECT_TRUE(sender.send(ArtNetTimecode{6, 0, 0, 3}));
    config.broadcast = false;
    sender.setConfig(config);
    EXPECT_FALSE(sender.send(ArtNetTimecode{6, 0, 0, 4}));
}

TEST_F(ArtNetTimecodeSenderTest, OutputOffDropsTheSocketAndForgetsTheLastTime)
{
    auto sender = makeSender();
    auto config = localhost();
    sender.setConfig(config);
    EXPECT_TRUE(sender.send(ArtNetTimecode{4, 0, 0, 0}));
    EXPECT_TRUE(receive());

    config.enabled = false;
    sender.setConfig(config);
    EXPECT_EQ(sender.localPort(), 0);
    EXPECT_FALSE(sender.send(ArtNetTimecode{4, 0, 0, 0}));

    config.enabled = true;
    sender.setConfig(config);
    // This time was sent before the output went off, so its second arrival shows that the memory
    // of it was cleared.
    EXPECT_TRUE(sender.send(ArtNetTimecode{4, 0, 0, 0}));
    EXPECT_EQ(receive(), packet(4, 0, 0, 0, 1));
}

TEST_F(ArtNetTimecodeSenderTest, AFailedBindLeavesNoSocketUntilABindSucceeds)
{
    auto sender = makeSender();
    auto config = localhost();
    // A documentation address (RFC 5737) that no interface here has: binding sends nothing.
    config.bindAddress = "203.0.113.9";
    sender.setConfig(config);
    EXPECT_EQ(sender.lastError(), "Could not bind Art-Net socket to 203.0.113.9");
    EXPECT_EQ(sender.localPort(), 0);
    // The bind fails inside setConfig; send then has no socket and only reports false. The time is
    // not remembered, which is why it can go out at the end of the test.
    EXPECT_FALSE(sender.send(ArtNetTimecode{5, 0, 0, 0}));
    // The same settings again try the bind again.
    sender.setConfig(config);
    EXPECT_EQ(sender.lastError(), "Could not bind Art-Net socket to 203.0.113.9");

    config.bindAddress = "127.0.0.1";
    sender.setConfig(config);
    EXPECT_EQ(sender.lastError(), "");
    EXPECT_TRUE(sender.send(ArtNetTimecode{5, 0, 0, 0}));
    EXPECT_EQ(receive(), packet(5, 0, 0, 0, 1));
}
} // namespace tvrn
