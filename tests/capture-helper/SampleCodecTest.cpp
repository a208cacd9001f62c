#include "SampleCodec.h"

#include <gtest/gtest.h>

#include <limits>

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
    std::vector<std::uint8_t> out;
    SampleCodec::appendInt24(out, GetParam().x);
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

TEST(SampleCodecTest, FloatSamplesAreTheirFourBytesLittleEndian)
{
    std::vector<std::uint8_t> out;
    SampleCodec::appendFloat32(out, 1.0f);
    SampleCodec::appendFloat32(out, -0.5f);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0xbf}));
}
} // namespace
} // namespace tvrn
