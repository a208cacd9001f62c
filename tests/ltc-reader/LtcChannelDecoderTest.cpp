/*
 * Feeds synthetic LTC straight into the bit-level decoder and compares the frames it returns with
 * those the reference signal recorded while encoding. The audio goes through decodeAll, which cuts
 * it into blocks and turns positions within a block into positions within the whole signal. A
 * decoder has to be prepared with the sample rate and an announced frame rate before it is given
 * audio. The expected counts leave out a signal's last frame, because no edge follows it.
 */
#include "LtcChannelDecoder.h"
#include "support/LtcReferenceSignal.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

using namespace tvrn::ltc;
using namespace tvrn::ltc::testing;

namespace
{
// The decoder must carry its state from block to block: at 1 fps and 48 kHz a frame lasts 48000
// samples and spans about twelve blocks.
std::vector<LtcChannelDecoder::Frame> decodeAll(LtcChannelDecoder& decoder, const std::vector<float>& samples)
{
    std::vector<LtcChannelDecoder::Frame> found;
    constexpr int block = 4096;
    LtcChannelDecoder::Frame frames[64];
    for (std::size_t position = 0; position < samples.size(); position += block)
    {
        const int count = static_cast<int>(std::min<std::size_t>(block, samples.size() - position));
        // At 25 fps and 48 kHz a frame takes 1920 samples, so at most three end in one block and
        // 64 places are ample.
        const int n = decoder.decode(samples.data() + position, count, frames, 64);
        for (int i = 0; i < n; ++i)
        {
            // decode() counts from the start of its block; without this the indices would start
            // over every 4096 samples.
            frames[i].sampleIndex += static_cast<int>(position);
            found.push_back(frames[i]);
        }
    }
    return found;
}
} // namespace

struct BitTimingCase
{
    double ltcRate;
    double announced;
    bool wallClock = false;
};

void PrintTo(const BitTimingCase& c, std::ostream* os)
{
    *os << "LTC " << c.ltcRate << " fps at an announced " << c.announced
        << (c.wallClock ? ", wall clock" : "");
}

class LtcChannelDecoderTest : public ::testing::TestWithParam<BitTimingCase>
{
};

// The bit level reads every frame whose end is followed by an edge; an announced rate below 1
// times the bit cells as 1 does. The binary-group flag beside the hours' tens is not part of them.
TEST_P(LtcChannelDecoderTest, ReadsEveryFrameAtTheAnnouncedBitTiming)
{
    const auto& param = GetParam();
    LtcReferenceSignal ltc(48000.0, {param.ltcRate, false, param.wallClock});
    ltc.setTime(16, 30, 0, 0);
    ltc.appendFrames(6, -20.0);

    LtcChannelDecoder decoder;
    decoder.prepare(48000.0, param.announced);
    const auto found = decodeAll(decoder, ltc.samples());
    ASSERT_EQ(found.size(), 5u);
    for (std::size_t i = 0; i < found.size(); ++i)
    {
        const auto& encoded = ltc.frames()[i];
        EXPECT_EQ(found[i].hours, encoded.hours);
        EXPECT_EQ(found[i].minutes, encoded.minutes);
        EXPECT_EQ(found[i].seconds, encoded.seconds);
        EXPECT_EQ(found[i].frames, encoded.frames);
        EXPECT_FALSE(found[i].dropFrame);
        // Twelve samples are one half-bit at 25 fps but a small part of the 300-sample half-bit at
        // 1 fps, so a frame has to be reported close to the edge that ends it.
        EXPECT_GE(static_cast<std::size_t>(found[i].sampleIndex), encoded.endSample);
        EXPECT_LE(static_cast<std::size_t>(found[i].sampleIndex), encoded.endSample + 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, LtcChannelDecoderTest,
                         ::testing::Values(BitTimingCase{25.0, 25.0}, BitTimingCase{25.0, 25.0, true},
                                           BitTimingCase{1.0, 1.0}, BitTimingCase{1.0, 0.5},
                                           BitTimingCase{1.0, 0.0}));

// LTC shuttled backwards carries the sync word reversed: no frame is read from it, so a channel
// playing it does not look alive.
TEST(LtcChannelDecoder, ReadsNothingFromLtcPlayedBackwards)
{
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(16, 30, 0, 0);
    ltc.appendFrames(30, -20.0);
    const std::vector<float> backwards(ltc.samples().rbegin(), ltc.samples().rend());

    LtcChannelDecoder decoder;
    decoder.prepare(48000.0, 25.0);
    EXPECT_TRUE(decodeAll(decoder, backwards).empty());
    // The control: the same audio forwards gives 29 of 30 frames, so the empty result above comes
    // from the direction alone.
    LtcChannelDecoder forwards;
    forwards.prepare(48000.0, 25.0);
    EXPECT_EQ(decodeAll(forwards, ltc.samples()).size(), 29u);
}

// A NaN or an infinity in the audio costs the frames around it, never the channel.
TEST(LtcChannelDecoder, KeepsReadingAfterSamplesThatAreNoNumbers)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
    {
        LtcReferenceSignal ltc(48000.0, {25.0, false});
        ltc.setTime(1, 0, 0, 0);
        ltc.appendFrames(40, -20.0);
        std::vector<float> samples = ltc.samples();
        // A quarter in is about sample 19200 of 76800, ten frames from the start. At best 39
        // frames can be read, so asking for 35 lets the bad sample cost four.
        samples[samples.size() / 4] = bad;

        LtcChannelDecoder decoder;
        decoder.prepare(48000.0, 25.0);
        const auto frames = decodeAll(decoder, samples);
        ASSERT_FALSE(frames.empty());
        EXPECT_GT(frames.back().sampleIndex, static_cast<int>(samples.size() * 3 / 4));
        EXPECT_GE(frames.size(), 35u);
    }
}
