/*
 * Checks the LTC test signal in two ways. One test, run at several sample and frame rates, has
 * libltc decode the encoded audio and requires the result to be an unbroken run within the
 * signal's own frame list. The others leave the audio aside and compare that list with times
 * worked out by hand, at minute changes and at midnight.
 */
#include "support/LtcReferenceSignal.h"

#include <gtest/gtest.h>
#include <ltc.h>

#include <algorithm>
#include <vector>

using namespace tvrn::ltc::testing;

namespace
{
// libltc's own decoder, which reads 8-bit samples: only trusted well above -30 dBFS.
std::vector<EncodedFrame> decodeWithLibltc(const LtcReferenceSignal& signal, double framesPerSecond)
{
    // The first argument is samples per frame, cut to a whole number: 44100 / 24 = 1837.5 gives
    // 1837. The queue of 64 has to hold the frames of the whole signal, as reading starts only
    // after the last sample is written.
    LTCDecoder* decoder = ltc_decoder_create(static_cast<int>(signal.sampleRate() / framesPerSecond), 64);
    std::vector<float> samples = signal.samples();
    ltc_decoder_write_float(decoder, samples.data(), samples.size(), 0);
    std::vector<EncodedFrame> frames;
    LTCFrameExt frame;
    while (ltc_decoder_read(decoder, &frame) != 0)
    {
        SMPTETimecode time;
        ltc_frame_to_time(&time, &frame.ltc, 0);
        // The last value stays 0: no sample position is taken from the decoder, so the comparison
        // has to rest on time and drop flag.
        frames.push_back({time.hours, time.mins, time.secs, time.frame, frame.ltc.dfbit != 0, 0});
    }
    ltc_decoder_free(decoder);
    return frames;
}
} // namespace

struct ReferenceCase
{
    double sampleRate;
    LtcFormat format;
    int startSeconds;
    int startFrame;
};

class LtcReferenceSignalTest : public ::testing::TestWithParam<ReferenceCase>
{
};

// The fixture lists exactly what it encoded: libltc reads the same frames back, drop flag included.
TEST_P(LtcReferenceSignalTest, ListsTheFramesItEncoded)
{
    const auto& param = GetParam();
    LtcReferenceSignal signal(param.sampleRate, param.format);
    // Forty frames from here cross the hour: at 25 fps, frames 10 to 24 finish 10:59:59 and the
    // other 25 fill 11:00:00.
    signal.setTime(10, 59, param.startSeconds, param.startFrame);
    signal.appendFrames(40, -6.0);

    const auto& encoded = signal.frames();
    ASSERT_EQ(encoded.size(), 40u);
    EXPECT_EQ(encoded.back().endSample, signal.samples().size());
    for (const auto& frame : encoded)
        EXPECT_EQ(frame.dropFrame, param.format.dropFrame);

    // libltc misses the first frame after silence and never reports the last one.
    const auto decoded = decodeWithLibltc(signal, param.format.framesPerSecond);
    ASSERT_GE(decoded.size(), 30u);
    auto first = std::find(encoded.begin(), encoded.end(), decoded.front());
    ASSERT_NE(first, encoded.end());
    // std::equal below gets no end for the encoded list, so this check keeps it from running past
    // it.
    ASSERT_LE(static_cast<std::size_t>(first - encoded.begin()) + decoded.size(), encoded.size());
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), first));
}

INSTANTIATE_TEST_SUITE_P(Rates, LtcReferenceSignalTest,
                         ::testing::Values(ReferenceCase{48000.0, {25.0, false}, 59, 10},
                                           ReferenceCase{44100.0, {24.0, false}, 59, 10},
                                           ReferenceCase{96000.0, {29.97, true}, 59, 20},
                                           ReferenceCase{48000.0, {29.97, false}, 59, 20},
                                           ReferenceCase{44100.0, {30.0, false}, 59, 20}));

TEST(LtcReferenceSignal, DropFrameSkipsTheFirstTwoFramesOfMostMinutes)
{
    LtcReferenceSignal signal(48000.0, {29.97, true});
    // 00:00:59:29 is followed by 00:01:00:02, while the second run enters minute 10, which keeps
    // frames 0 and 1.
    signal.setTime(0, 0, 59, 28);
    signal.appendFrames(4, -6.0);
    signal.setTime(0, 9, 59, 28);
    signal.appendFrames(4, -6.0);
    const std::vector<EncodedFrame> expected = {
        {0, 0, 59, 28, true}, {0, 0, 59, 29, true}, {0, 1, 0, 2, true},  {0, 1, 0, 3, true},
        {0, 9, 59, 28, true}, {0, 9, 59, 29, true}, {0, 10, 0, 0, true}, {0, 10, 0, 1, true}};
    EXPECT_EQ(signal.frames(), expected);
}

TEST(LtcReferenceSignal, WrapsAtMidnight)
{
    LtcReferenceSignal signal(48000.0, {25.0, false});
    signal.setTime(23, 59, 59, 23);
    signal.appendFrames(4, -6.0);
    const std::vector<EncodedFrame> expected = {
        {23, 59, 59, 23, false}, {23, 59, 59, 24, false}, {0, 0, 0, 0, false}, {0, 0, 0, 1, false}};
    EXPECT_EQ(signal.frames(), expected);
}
