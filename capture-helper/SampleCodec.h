#pragma once

#include <cstdint>
#include <vector>

namespace tvrn
{
// The two sample forms of audio blocks.
class SampleCodec
{
public:
    // Full scale 8388607 both ways (never -8388608); NaN becomes 0.
    static std::int32_t toInt24(float x);
    static void appendInt24(std::vector<std::uint8_t>& out, float x);
    static void appendFloat32(std::vector<std::uint8_t>& out, float x);
};
} // namespace tvrn
