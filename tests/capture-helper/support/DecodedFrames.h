#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::test
{
struct DecodedFrame
{
    std::uint8_t type = 0;
    std::vector<std::uint8_t> payload;

    bool isJson() const { return type == 1; }
    bool isAudio() const { return type == 2; }
    std::string text() const { return {payload.begin(), payload.end()}; }
    juce::var json() const;
    juce::String messageType() const;
};

// An audio block payload decoded on its own terms: little-endian fields, 3-byte two's complement or
// 4-byte float samples.
struct AudioBlock
{
    std::uint64_t firstIndex = 0;
    std::int64_t hostNs = 0;
    std::uint32_t frames = 0;
    std::uint16_t channels = 0;
    std::uint8_t format = 0;
    std::uint8_t reserved = 0;
    std::vector<std::int32_t> ints;
    std::vector<float> floats;

    double sample(std::uint32_t frame, int channel) const;
};

// Parses an audio payload; a payload whose length disagrees with its header fails the test.
AudioBlock decodeAudioBlock(const std::vector<std::uint8_t>& payload);

// Splits a byte stream into frames, checking each header and JSON payload as it goes.
class FrameDecoder
{
public:
    void feed(const std::uint8_t* bytes, std::size_t length);
    std::optional<DecodedFrame> next();
    std::size_t buffered() const { return bytes.size(); }
    const std::string& error() const { return problem; }

private:
    std::vector<std::uint8_t> bytes;
    std::string problem;
};

// The checks every JSON payload must pass: one line, an object whose first member is "type".
std::string jsonPayloadProblem(const DecodedFrame& frame);
} // namespace tvrn::test
