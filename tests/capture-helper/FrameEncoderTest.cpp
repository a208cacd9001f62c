/*
 * Pins the exact bytes of the frame header and of the header that precedes audio samples, since a
 * reader in another process depends on every offset.
 */
#include "FrameEncoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvrn
{
namespace
{
TEST(FrameEncoderTest, HeaderIsMagicTypeThreeZerosAndLittleEndianLength)
{
    // Each byte of the length differs, so any swapped order shows.
    const auto header = FrameEncoder::header(output::FrameType::audio, 0x01020304);
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin(), header.end()),
              (std::vector<std::uint8_t>{'T', 'V', 'R', 'A', 2, 0, 0, 0, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(FrameEncoder::header(output::FrameType::json, 0)[4], 1);
}

TEST(FrameEncoderTest, AudioHeaderFieldsAreLittleEndianWithAZeroByteLast)
{
    // Filled with 0xee first, so a byte the encoder failed to write, the last zero included, would
    // be seen.
    std::vector<std::uint8_t> out(FrameEncoder::audioHeaderSize, 0xee);
    FrameEncoder::writeAudioHeader(out.data(), {0x0102030405060708, 0x1112131415161718, 0x21222324, 0x3132,
                                                FrameEncoder::SampleFormat::float32});
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
                                              0x18, 0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11,
                                              0x24, 0x23, 0x22, 0x21, 0x32, 0x31, 1,    0}));
}
} // namespace
} // namespace tvrn
