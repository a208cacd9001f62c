#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tvrn
{
namespace output
{
enum class FrameType : std::uint8_t
{
    json = 1,
    audio = 2
};
} // namespace output

// Lays out the bytes of the helper's output frames and of the audio block header.
class FrameEncoder
{
public:
    static constexpr std::size_t headerSize = 12;
    static constexpr std::size_t audioHeaderSize = 24;

    enum class SampleFormat : std::uint8_t
    {
        float32 = 1,
        int24 = 2
    };

    struct AudioHeader
    {
        std::uint64_t firstSampleIndex = 0;
        std::int64_t hostNs = 0;
        std::uint32_t frames = 0;
        std::uint16_t channels = 0;
        SampleFormat format = SampleFormat::int24;
    };

    static std::array<std::uint8_t, headerSize> header(output::FrameType type, std::uint32_t payloadLength);
    // Writes the audioHeaderSize bytes of an audio block's header at out.
    static void writeAudioHeader(std::uint8_t* out, const AudioHeader& header);
    static void writeLittleEndian(std::uint8_t* out, std::uint64_t value, int bytes);
};
} // namespace tvrn
