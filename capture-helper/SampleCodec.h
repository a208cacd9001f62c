#pragma once

#include <cstddef>
#include <cstdint>

namespace tvrn
{
// The two sample forms of audio blocks.
class SampleCodec
{
public:
    static constexpr std::size_t int24Bytes = 3;
    static constexpr std::size_t float32Bytes = 4;

    // Full scale 8388607 both ways (never -8388608); NaN becomes 0.
    static std::int32_t toInt24(float x);
    // Write one sample's int24Bytes or float32Bytes at out, least significant first.
    static void writeInt24(std::uint8_t* out, float x);
    static void writeFloat32(std::uint8_t* out, float x);
};
} // namespace tvrn
