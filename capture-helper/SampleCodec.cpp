#include "SampleCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tvrn
{
std::int32_t SampleCodec::toInt24(float x)
{
    constexpr double fullScale = 8388607.0;
    // Converting a NaN to an integer is undefined; a broken sample is silence instead.
    if (std::isnan(x))
        return 0;
    if (x < -1.0f)
        return -8388607;
    // nearbyint rounds ties to even in the default rounding mode: 0.5 gives 4194304.
    return static_cast<std::int32_t>(std::nearbyint(fullScale * std::min(static_cast<double>(x), 1.0)));
}

void SampleCodec::appendInt24(std::vector<std::uint8_t>& out, float x)
{
    const auto v = static_cast<std::uint32_t>(toInt24(x));
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
}

void SampleCodec::appendFloat32(std::vector<std::uint8_t>& out, float x)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}
} // namespace tvrn
