/*
 * Compares the rows dissected() predicts with those tshark returns for packets that really left
 * the sender's socket, once with the sender configured directly and once through the panel and
 * window. The order of steps matters: the sender binds first, because its local port goes into the
 * capture filter, and the capture must be running before the first send. finish() then gives the
 * rows to compare. Both tests skip when tshark is not found.
 */
#include "support/FormDriver.h"
#include "support/SimFixture.h"
#include "support/TsharkCapture.h"
#include "timecode/ArtNetTimecodeSender.h"
#include "ui/ArtNetTimecodePanel.h"
#include "ui/ArtNetTimecodeWindow.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The sender's packets as an outside dissector sees them: tshark captures on the loopback
// interface and reads them with Wireshark's Art-Net dissector. Needs root for the capture.

namespace tvrn
{
namespace
{
using Row = testing::TsharkCapture::Row;

using testing::TsharkCapture;

// What one local port sends to Art-Net's port, dissected; tshark stops after the packets expected.
TsharkCapture artNetCapture(const std::string& tshark, int sourcePort, int packets)
{
    // The source port keeps other Art-Net traffic out of the rows. The order of the fields is the
    // order of the columns in dissected(), so change both together. If a packet is missing, the
    // duration limit ends the capture after 60 seconds and the comparison fails instead of
    // hanging.
    return {tshark,
            "udp src port " + juce::String(sourcePort) + " and udp dst port 6454",
            {"ip.src", "ip.dst", "udp.dstport", "artnet.header.id", "artnet.header.opcode",
             "artnet.header.protver", "artnet.excess_bytes", "udp.payload"},
            {"-c", juce::String(packets), "-a", "duration:60"}};
}

std::string hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    // Two digits and the terminating null.
    char digits[3];
    for (const auto byte : bytes)
    {
        std::snprintf(digits, sizeof(digits), "%02x", byte);
        text += digits;
    }
    return text;
}

// The fields tshark gives for one ArtTimeCode packet sent from and to 127.0.0.1.
Row dissected(const ArtNetTimecode& time, std::uint8_t type)
{
    // The time goes out smallest unit first, after two zero bytes: 01:02:03:04 with type 1 becomes
    // 00000403020101.
    const std::vector<std::uint8_t> body = {0,
                                            0,
                                            static_cast<std::uint8_t>(time.frames),
                                            static_cast<std::uint8_t>(time.seconds),
                                            static_cast<std::uint8_t>(time.minutes),
                                            static_cast<std::uint8_t>(time.hours),
                                            type};
    // The opcode 0x9700 is sent low byte first, the protocol version 14 high byte first. With the
    // 7 bytes of the body the payload is 19 bytes long.
    const std::vector<std::uint8_t> header = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x97, 0, 14};
    return {"127.0.0.1", "127.0.0.1", "6454", "Art-Net", "0x9700", "14", hex(body), hex(header) + hex(body)};
}
} // namespace

TEST(ArtNetCapture, EveryPacketInLocalhostModeReadsBackInTheDissector)
{
    const auto tshark = TsharkCapture::find();
    if (!tshark)
        GTEST_SKIP() << "tshark is not installed (scripts/install-deps.sh installs it)";

    std::vector<std::string> log;
    ArtNetTimecodeSender sender(
        {ArtNetTimecodeSender::artNetPort, [&](const std::string& line) { log.push_back(line); }});
    ArtNetTimecodeSender::Config config;
    config.enabled = true;
    config.broadcast = false;
    config.bindAddress = "127.0.0.1";
    config.unicastAddress = "127.0.0.1";
    sender.setConfig(config);
    ASSERT_GT(sender.localPort(), 0) << sender.lastError();

    // frames is the first frame number out of range at that rate, so 29.97 allows 0 to 29; type is
    // the packet's last byte.
    const struct
    {
        double frameRate;
        int frames;
        std::uint8_t type;
    } rates[] = {{24.0, 24, 0}, {25.0, 25, 1}, {29.97, 30, 2}, {30.0, 30, 3}};
    std::vector<Row> expected;
    TsharkCapture capture = artNetCapture(*tshark, sender.localPort(), 3 * 4);
    ASSERT_TRUE(capture.waitUntilCapturing()) << capture.text();

    for (const auto& rate : rates)
    {
        config.frameRate = rate.frameRate;
        // The capture filter holds the port read before the loop, so a change of rate must leave
        // the sender on the same port.
        sender.setConfig(config);
        const ArtNetTimecode first{0, 0, 0, 0}, highest{23, 59, 59, rate.frames - 1},
            later{12, 34, 56, rate.frames / 2};
        EXPECT_TRUE(sender.send(first));
        // Sending the same time again succeeds but puts no second packet on the wire: `first` is
        // expected once per rate, which makes three packets for each of the four rates.
        EXPECT_TRUE(sender.send(first));
        EXPECT_TRUE(sender.send(highest));
        // Out of range: nothing goes out, so the next packet captured is `later`.
        for (const ArtNetTimecode beyond : {ArtNetTimecode{0, 0, 0, rate.frames}, ArtNetTimecode{24, 0, 0, 0},
                                            ArtNetTimecode{0, 60, 0, 0}, ArtNetTimecode{0, 0, 60, 0}})
            EXPECT_FALSE(sender.send(beyond)) << rate.frameRate;
        EXPECT_TRUE(sender.send(later));
        for (const auto& time : {first, highest, later})
            expected.push_back(dissected(time, rate.type));
    }
    EXPECT_EQ(capture.finish(), expected) << capture.text();
    // Four lines in all, so the 16 refused sends are not logged one by one.
    EXPECT_EQ(log.size(), 4u);
}

// The user turns output on in Localhost mode in the Art-Net Timecode window: the window's sender
// binds to loopback and its packets read back in the dissector.
class ArtNetWindowCapture : public testing::SimFixture
{
};

TEST_F(ArtNetWindowCapture, OutputTurnedOnInLocalhostModePutsPacketsOnLoopback)
{
    const auto tshark = TsharkCapture::find();
    if (!tshark)
        GTEST_SKIP() << "tshark is not installed (scripts/install-deps.sh installs it)";

    ArtNetTimecodeSender sender;
    ui::ArtNetTimecodeWindow window(api, sender, {});
    ui::ArtNetTimecodePanel panel(sender.config(), {{"eth0", "10.0.0.5", "10.0.0.255", 24}}, {}, "",
                                  [&](const ArtNetTimecodeSender::Config& config, const std::string& track)
                                  { return window.apply(config, track); },
                                  {});
    // Item 3 is Localhost and item 2 of the sender chooser is On. With the mode chosen first,
    // output is turned on with loopback already set, not with the made-up eth0 address.
    testing::choose(testing::control<juce::ComboBox>(panel, "mode"), 3);
    testing::choose(testing::control<juce::ComboBox>(panel, "sender"), 2);
    ASSERT_EQ(testing::control<juce::Label>(panel, "status").getText(), "Art-Net Timecode enabled");
    ASSERT_GT(sender.localPort(), 0) << sender.lastError();
    EXPECT_EQ(sender.config().bindAddress, "127.0.0.1");

    TsharkCapture capture = artNetCapture(*tshark, sender.localPort(), 2);
    ASSERT_TRUE(capture.waitUntilCapturing()) << capture.text();
    const ArtNetTimecode first{1, 2, 3, 4}, second{1, 2, 3, 5};
    EXPECT_TRUE(sender.send(first));
    EXPECT_TRUE(sender.send(second));
    // The rate was left at its default, and type 1 is the 25 fps row of the table in the test
    // above.
    EXPECT_EQ(capture.finish(), (std::vector<Row>{dissected(first, 1), dissected(second, 1)}))
        << capture.text();
}
} // namespace tvrn
