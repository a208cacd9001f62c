#pragma once

#include "timecode/LtcReaderBridge.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace tvrn
{
// Readable failures; internal, so no other test's printer can clash with it.
static inline void PrintTo(const LtcTimecode& time, std::ostream* out)
{
    *out << time.hours << ':' << time.minutes << ':' << time.seconds << ':' << time.frames
         << (time.dropFrame ? " drop" : "") << " \"" << time.text << '"';
}

namespace testing
{
// Reads one datagram; "(no answer)" when none comes within five seconds.
inline std::string answerTo(juce::DatagramSocket& socket)
{
    if (socket.waitUntilReady(true, 5000) != 1)
        return "(no answer)";
    char buffer[256];
    juce::String address;
    int port = 0;
    const int bytes = socket.read(buffer, sizeof(buffer), false, address, port);
    return std::string(buffer, static_cast<std::size_t>(std::max(bytes, 0)));
}

// A socket that sends the bridge one datagram after everything else and polls until that one is
// answered: by then every datagram sent before it was read. The bridge's clock must stand still
// meanwhile, so the repeated polls see what a single one would.
class BridgeProbe
{
public:
    BridgeProbe() { EXPECT_TRUE(socket.bindToPort(0, "127.0.0.1")); }

    std::optional<LtcTimecode> exchange(LtcReaderBridge& bridge, ReaProject* project, double frameRate)
    {
        EXPECT_EQ(socket.write("127.0.0.1", bridge.port(), "probe", 5), 5);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const auto value = bridge.poll(project, frameRate);
            if (socket.waitUntilReady(true, 20) == 1)
            {
                answerTo(socket);
                return value;
            }
        }
        ADD_FAILURE() << "the probe was never answered";
        return std::nullopt;
    }

private:
    juce::DatagramSocket socket{false};
};
} // namespace testing
} // namespace tvrn
