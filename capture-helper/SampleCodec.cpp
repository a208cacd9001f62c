#include "SampleCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tvrn
{
namespace
{
// Adding and taking away 1.5 x 2^52 leaves a double below 2^51 in magnitude rounded to an integer in
// the current rounding mode, ties to even by default: what nearbyint does, without its library call
// per sample.
double roundToInteger(double y)
{
    constexpr double shift = 6755399441055744.0;
    const auto shifted = y + shift;
    return shifted - shift;
}
} // namespace

std::int32_t SampleCodec::toInt24(float x)
{
    constexpr double fullScale = 8388607.0;
    // Converting a NaN to an integer is undefined; a broken sample is silence instead.
    if (std::isnan(x))
        return 0;
    if (x < -1.0f)
        return -8388607;
    // The product is exact in a double (24 by 23 significant bits); 0.5 gives 4194304.
    return static_cast<std::int32_t>(roundToInteger(fullScale * std::min(static_cast<double>(x), 1.0)));
}

void SampleCodec::writeInt24(std::uint8_t* out, float x)
{
    const auto v = static_cast<std::uint32_t>(toInt24(x));
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v >> 16);
}

void SampleCodec::writeFloat32(std::uint8_t* out, float x)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    for (std::size_t i = 0; i < float32Bytes; ++i)
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}
} // namespace tvrn
