/*
 * Builds the fixed-size headers by shifting values out least significant byte first, so the bytes
 * don't depend on the machine's own order.
 */
#include "FrameEncoder.h"

namespace tvrn
{
std::array<std::uint8_t, FrameEncoder::headerSize> FrameEncoder::header(output::FrameType type,
                                                                        std::uint32_t payloadLength)
{
    // Bytes 5 to 7 stay zero and the length fills bytes 8 to 11: 300 is written as 44, 1, 0, 0.
    std::array<std::uint8_t, headerSize> bytes{'T', 'V', 'R', 'A', static_cast<std::uint8_t>(type), 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(payloadLength >> (8 * i));
    return bytes;
}

void FrameEncoder::writeAudioHeader(std::uint8_t* out, const AudioHeader& header)
{
    writeLittleEndian(out, header.firstSampleIndex, 8);
    // The cast keeps the bit pattern, so a negative time goes out in two's complement.
    writeLittleEndian(out + 8, static_cast<std::uint64_t>(header.hostNs), 8);
    writeLittleEndian(out + 16, header.frames, 4);
    writeLittleEndian(out + 20, header.channels, 2);
    out[22] = static_cast<std::uint8_t>(header.format);
    out[23] = 0;
}

void FrameEncoder::writeLittleEndian(std::uint8_t* out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
} // namespace tvrn
