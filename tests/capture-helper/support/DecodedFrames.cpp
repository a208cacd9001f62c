/*
 * Takes apart the byte stream of frames, each a 12-byte header (the "TVRA" mark, a type, three
 * zero bytes and a payload length) followed by its payload. FrameDecoder collects bytes in feed
 * and cuts complete frames off the front in next, running JSON payloads through
 * jsonPayloadProblem. The first problem found is kept and ends decoding for good. Audio payloads
 * are unpacked separately by decodeAudioBlock, into floats or integers depending on their format.
 */
#include "DecodedFrames.h"

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tvrn::test
{
namespace
{
// Works from the last byte to the first: for 34 12 it takes 0x12, shifts it to 0x1200 and adds
// 0x34, giving 0x1234.
std::uint64_t littleEndian(const std::uint8_t* p, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}
} // namespace

juce::var DecodedFrame::json() const
{
    // Strict JSON, read as the helper reads its command lines: JUCE's strings cannot hold the U+0000
    // that a reply's id may carry back.
    const auto line = CommandLine::read(text());
    return line ? line->value() : juce::var();
}

// Audio frames give an empty string, so callers can compare types without checking the frame kind
// first.
juce::String DecodedFrame::messageType() const
{
    return isJson() ? json()["type"].toString() : juce::String();
}

double AudioBlock::sample(std::uint32_t frame, int channel) const
{
    // Samples are interleaved: frame 2, channel 1 of a stereo block is index 2 * 2 + 1 = 5. An
    // index past the end throws through at().
    const auto index = static_cast<std::size_t>(frame) * channels + static_cast<std::size_t>(channel);
    return format == 1 ? static_cast<double>(floats.at(index)) : ints.at(index) / 8388607.0;
}

AudioBlock decodeAudioBlock(const std::vector<std::uint8_t>& payload)
{
    AudioBlock block;
    if (payload.size() < 24)
    {
        ADD_FAILURE() << "audio payload of " << payload.size() << " bytes";
        return block;
    }
    const auto* p = payload.data();
    block.firstIndex = littleEndian(p, 8);
    block.hostNs = static_cast<std::int64_t>(littleEndian(p + 8, 8));
    block.frames = static_cast<std::uint32_t>(littleEndian(p + 16, 4));
    block.channels = static_cast<std::uint16_t>(littleEndian(p + 20, 2));
    block.format = p[22];
    block.reserved = p[23];
    const auto width = block.format == 1 ? 4u : 3u;
    const auto count = static_cast<std::size_t>(block.frames) * block.channels;
    // For 480 stereo frames of 3-byte samples the size must be 24 + 960 * 3 = 2904. On a mismatch
    // the block keeps its header fields but has no samples.
    if (payload.size() != 24 + count * width)
    {
        ADD_FAILURE() << "audio payload of " << payload.size() << " bytes for " << block.frames << " frames";
        return block;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto* s = p + 24 + i * width;
        if (block.format == 1)
        {
            const auto bits = static_cast<std::uint32_t>(littleEndian(s, 4));
            float x = 0;
            std::memcpy(&x, &bits, sizeof x);
            block.floats.push_back(x);
        }
        else
        {
            auto v = static_cast<std::int32_t>(littleEndian(s, 3));
            // Bit 23 is the sign: 0x800001 is 8388609, and subtracting 16777216 gives -8388607.
            if (v & 0x800000)
                v -= 0x1000000;
            block.ints.push_back(v);
        }
    }
    return block;
}

void FrameDecoder::feed(const std::uint8_t* data, std::size_t length)
{
    bytes.insert(bytes.end(), data, data + length);
}

std::optional<DecodedFrame> FrameDecoder::next()
{
    if (!problem.empty() || bytes.size() < 12)
        return std::nullopt;
    if (std::memcmp(bytes.data(), "TVRA", 4) != 0 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0 ||
        (bytes[4] != 1 && bytes[4] != 2))
    {
        problem = "bad frame header";
        return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(littleEndian(bytes.data() + 8, 4));
    // An incomplete frame stays buffered, and its header is checked again on the next call.
    if (bytes.size() < 12 + length)
        return std::nullopt;
    DecodedFrame frame;
    frame.type = bytes[4];
    frame.payload.assign(bytes.begin() + 12, bytes.begin() + static_cast<std::ptrdiff_t>(12 + length));
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(12 + length));
    // A frame with bad JSON is still returned; the problem stops the calls after it.
    if (frame.isJson())
        problem = jsonPayloadProblem(frame);
    return frame;
}

std::string jsonPayloadProblem(const DecodedFrame& frame)
{
    const auto text = frame.text();
    // Line ends are looked for in the raw text, because JSON allows them as whitespace and parsing
    // would hide them.
    if (text.find('\n') != std::string::npos || text.find('\r') != std::string::npos)
        return "line end in " + text;
    const auto value = frame.json();
    auto* object = value.getDynamicObject();
    if (object == nullptr || object->getProperties().size() == 0 ||
        object->getProperties().getName(0).toString() != "type")
        return "not a typed object: " + text;
    return {};
}
} // namespace tvrn::test
