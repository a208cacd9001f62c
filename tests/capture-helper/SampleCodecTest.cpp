/*
 * Pins down how float samples become 24-bit integers and which bytes both sample encodings write.
 * A parameterised suite checks exact integers and bytes for chosen inputs, infinities and NaN
 * among them. A second test compares toInt24 with a separate double-precision formula over about
 * 212,000 inputs, and the last one checks two neighbouring float samples byte by byte.
 */
#include "SampleCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tvrn
{
namespace
{
struct Int24Case
{
    float x;
    std::int32_t v;
    std::vector<std::uint8_t> bytes;
};

// GoogleTest finds this through the namespace of Int24Case, so it must stay beside the struct; a
// failing case then prints as "0.5 -> 4194304".
void PrintTo(const Int24Case& c, std::ostream* os)
{
    *os << c.x << " -> " << c.v;
}

class SampleCodecInt24Test : public ::testing::TestWithParam<Int24Case>
{
};

TEST_P(SampleCodecInt24Test, ClipsSymmetricallyRoundsTiesToEvenAndWritesThreeBytes)
{
    EXPECT_EQ(SampleCodec::toInt24(GetParam().x), GetParam().v);
    std::vector<std::uint8_t> out(SampleCodec::int24Bytes);
    SampleCodec::writeInt24(out.data(), GetParam().x);
    EXPECT_EQ(out, GetParam().bytes);
}

constexpr float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Values, SampleCodecInt24Test,
                         ::testing::Values(Int24Case{0.0f, 0, {0, 0, 0}},
                                           Int24Case{0.5f, 4194304, {0x00, 0x00, 0x40}},
                                           Int24Case{-0.5f, -4194304, {0x00, 0x00, 0xc0}},
                                           Int24Case{1.0f, 8388607, {0xff, 0xff, 0x7f}},
                                           Int24Case{1.5f, 8388607, {0xff, 0xff, 0x7f}},
                                           Int24Case{-1.0f, -8388607, {0x01, 0x00, 0x80}},
                                           Int24Case{-1.5f, -8388607, {0x01, 0x00, 0x80}},
                                           Int24Case{inf, 8388607, {0xff, 0xff, 0x7f}},
                                           Int24Case{-inf, -8388607, {0x01, 0x00, 0x80}},
                                           Int24Case{std::numeric_limits<float>::quiet_NaN(), 0, {0, 0, 0}},
                                           Int24Case{-std::numeric_limits<float>::quiet_NaN(), 0, {0, 0, 0}},
                                           Int24Case{1.0f / 8388607.0f, 1, {0x01, 0x00, 0x00}}));

// Every tie between two 24-bit steps, its float neighbours and random samples round as nearbyint does.
TEST(SampleCodecTest, RoundsEverySampleAsNearbyintDoes)
{
    // A 24-bit float significand times a 23-bit constant fits a double's 53 bits, so the product
    // is exact and nearbyint sees true ties.
    const auto expected = [](float x)
    {
        return x < -1.0f ? -8388607
                         : static_cast<std::int32_t>(
                               std::nearbyint(8388607.0 * std::min(static_cast<double>(x), 1.0)));
    };
    std::vector<float> xs;
    for (std::int32_t step = -8388607; step < 8388607; step += 4099)
    {
        // The cast to float can move the value off the exact tie, so the neighbours on both sides
        // are tested too.
        const auto tie = static_cast<float>((step + 0.5) / 8388607.0);
        xs.insert(xs.end(), {tie, std::nextafter(tie, 2.0f), std::nextafter(tie, -2.0f)});
    }
    // The fixed seed repeats the same engine sequence on every run, and the range beyond 1 also
    // exercises clipping.
    std::mt19937 random(2412);
    std::uniform_real_distribution<float> sample(-1.1f, 1.1f);
    for (int i = 0; i < 200000; ++i)
        xs.push_back(sample(random));
    // The stride above passes zero between steps -2053 and 2046, so the smallest values are added
    // by hand.
    xs.insert(xs.end(), {1e-30f, -1e-30f, 0.5f / 8388607.0f, -0.5f / 8388607.0f, 1.5f / 8388607.0f, -0.0f});

    std::size_t mismatches = 0;
    for (const auto x : xs)
        mismatches += SampleCodec::toInt24(x) != expected(x) ? 1 : 0;
    EXPECT_EQ(mismatches, 0u);
}

TEST(SampleCodecTest, FloatSamplesAreTheirFourBytesLittleEndian)
{
    std::vector<std::uint8_t> out(2 * SampleCodec::float32Bytes);
    SampleCodec::writeFloat32(out.data(), 1.0f);
    SampleCodec::writeFloat32(out.data() + SampleCodec::float32Bytes, -0.5f);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0xbf}));
}
} // namespace
} // namespace tvrn
