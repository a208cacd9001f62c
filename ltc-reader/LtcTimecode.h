#pragma once

#include <cstdint>

namespace tvrn::ltc
{

// One reading as the decoder publishes it in a single 64-bit atomic, so the audio thread and
// the message thread never need a lock: frames in bits 0-7, seconds 8-15, minutes 16-23,
// hours 24-31, the drop-frame flag in bit 32 and the locked flag in bit 33.
struct LtcTimecode
{
    static constexpr std::uint64_t dropFrameBit = std::uint64_t{1} << 32;
    static constexpr std::uint64_t lockedBit = std::uint64_t{1} << 33;

    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    bool dropFrame = false;
    bool locked = false;

    std::uint64_t pack() const
    {
        return static_cast<std::uint64_t>(frames & 0xff) | static_cast<std::uint64_t>(seconds & 0xff) << 8 |
               static_cast<std::uint64_t>(minutes & 0xff) << 16 |
               static_cast<std::uint64_t>(hours & 0xff) << 24 | (dropFrame ? dropFrameBit : 0) |
               (locked ? lockedBit : 0);
    }

    static LtcTimecode unpack(std::uint64_t packed)
    {
        LtcTimecode t;
        t.frames = static_cast<int>(packed & 0xff);
        t.seconds = static_cast<int>((packed >> 8) & 0xff);
        t.minutes = static_cast<int>((packed >> 16) & 0xff);
        t.hours = static_cast<int>((packed >> 24) & 0xff);
        t.dropFrame = (packed & dropFrameBit) != 0;
        t.locked = (packed & lockedBit) != 0;
        return t;
    }

    bool operator==(const LtcTimecode&) const = default;
};

} // namespace tvrn::ltc
