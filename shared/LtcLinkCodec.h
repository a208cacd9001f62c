#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvrn
{
// One reading of the LTC link as the plug-in sends it.
struct LtcLinkReading
{
    std::string token;
    std::uint64_t sequence = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    bool dropFrame = false;
    bool valid = false;
    double frameRate = 25.0;
    // Everything after the first "|": the plug-in's track name.
    std::string text;

    bool operator==(const LtcLinkReading&) const = default;
};

// Both texts of the LTC link in one place, so the plug-in that writes a reading and the
// extension that reads it cannot drift apart: "TVRN_LTC/2 ..." from the plug-in, and the
// answer "TVRN_FPS/2 <rate>" that tells it the frame rate to assume. Plain C++: the plug-in
// links it without the extension's JUCE build.
struct LtcLinkCodec
{
    // A receiver keeps this many bytes of a reading; a longer one loses the rest.
    static constexpr std::size_t readingBytes = 255;
    // The longest instance token a receiver takes.
    static constexpr std::size_t tokenBytes = 79;

    // "TVRN_LTC/2 <token> <sequence> <h> <m> <s> <f> <drop> <valid> <rate>|<text>"
    static std::string formatReading(const LtcLinkReading& reading);

    // The reading a datagram carries, or nothing when any part of it is malformed: the head
    // must be exactly the tag and nine fields in the ranges the plug-in sends, the text valid
    // UTF-8. Bytes from the first zero byte on are not part of it. A datagram longer than
    // readingBytes keeps its first readingBytes, cut back to the last whole character.
    static std::optional<LtcLinkReading> parseReading(std::string_view datagram);

    // "TVRN_FPS/2 <rate>" with six decimals; a rate that is not positive and finite answers 25.
    static std::string formatAnswer(double frameRate);

    // The rate of an answer "TVRN_FPS/2 <rate>" when it lies in (0, 121); nothing otherwise.
    static std::optional<double> parseAnswer(const char* text);

    // The frames of one second at a rate: the rate rounded, at least 1 (below 2 fps only
    // frame 0 exists).
    static int frameLimit(double frameRate);
};
} // namespace tvrn
