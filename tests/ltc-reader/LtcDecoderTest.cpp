/*
 * Plays LTC of known content into LtcDecoder block by block and compares the timecodes it
 * publishes with the frames that were encoded. On the usual path LtcReferenceSignal builds the
 * samples and remembers its frames, prepare announces the rate and readies the decoder, feed runs
 * the audio and collects a reading whenever the sequence number moves, and timesOf turns encoded
 * frames into the expected list. The decoder's state outlives a call of feed, so a test can split
 * a signal between two calls and change something in between. Frame indices in the expectations
 * count from 0.
 */
#include "LtcDecoder.h"
#include "LtcTimecode.h"
#include "support/LtcReferenceSignal.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace tvrn::ltc;
using namespace tvrn::ltc::testing;

namespace
{
// A reading as the decoder published it, with the block of samples in which it appeared.
struct Reading
{
    LtcTimecode time;
    // The block covers the samples from blockStart up to, but not including, blockEnd, counted
    // from the start of the signal and not from where feed began.
    std::size_t blockStart = 0;
    std::size_t blockEnd = 0;
};

// The two lists do not run in parallel: activeChannels grows with each block, readings only when a
// block published something.
struct Feed
{
    std::vector<Reading> readings;
    std::vector<int> activeChannels; // after each block
    // Turns false for good once a block moves the sequence number by more than one. The decoder
    // exposes just its latest reading, so the earlier ones of such a block would be missing from
    // the list.
    bool oneFramePerBlock = true;
};

// Runs the decoder over the channels in blocks of changing length, all shorter than a frame,
// and notes every reading it publishes.
Feed feed(LtcDecoder& decoder, const std::vector<const std::vector<float>*>& channels, int mode,
          std::size_t from = 0, std::size_t to = static_cast<std::size_t>(-1))
{
    // The longest block, 1024 samples, is below the 1470 samples of a 30 fps frame at 44.1 kHz, so
    // two frames cannot end in one block there. The seven lengths add up to 3320, which is no
    // multiple of a frame, so block borders fall at changing places in the bit cells.
    static constexpr int blockLengths[] = {480, 64, 1024, 333, 7, 900, 512};
    Feed result;
    // The first channel sets the length for all, so the others must be at least as long. The
    // default end is the largest std::size_t, which this brings down to the end of the signal.
    const std::size_t length = std::min(to, channels.front()->size());
    // Taken before the first block, so that a reading left from an earlier call on the same
    // decoder is not counted again.
    auto sequence = decoder.sequence();
    std::size_t position = from;
    for (int block = 0; position < length; ++block)
    {
        // The last block is cut to what is left, so the decoder never reads past the end of the
        // first channel.
        const auto count =
            std::min<std::size_t>(blockLengths[block % std::size(blockLengths)], length - position);
        std::vector<const float*> pointers;
        for (const auto* channel : channels)
            pointers.push_back(channel->data() + position);
        decoder.process(pointers.data(), static_cast<int>(pointers.size()), static_cast<int>(count), mode);
        const auto now = decoder.sequence();
        // The sequence number and not the time tells a new reading: the same timecode published
        // twice would otherwise look like one reading.
        if (now != sequence)
        {
            result.oneFramePerBlock = result.oneFramePerBlock && now == sequence + 1;
            result.readings.push_back(
                {LtcTimecode::unpack(decoder.packedTimecode()), position, position + count});
            sequence = now;
        }
        result.activeChannels.push_back(decoder.activeChannel());
        position += count;
    }
    return result;
}

LtcTimecode timeOf(const EncodedFrame& frame)
{
    // The lock flag is set because a newly published reading must be locked. Comparing whole
    // timecodes therefore also fails a reading that has the right time but no lock.
    return {frame.hours, frame.minutes, frame.seconds, frame.frames, frame.dropFrame, true};
}

std::vector<LtcTimecode> timesOf(const std::vector<Reading>& readings)
{
    std::vector<LtcTimecode> times;
    for (const auto& reading : readings)
        times.push_back(reading.time);
    return times;
}

// Takes the frames from first up to, but not including, end, and stops early if the signal has
// fewer. For example 1 and 9 give the frames 1 to 8, which is what a named channel publishes out
// of ten.
std::vector<LtcTimecode> timesOf(const std::vector<EncodedFrame>& frames, std::size_t first, std::size_t end)
{
    std::vector<LtcTimecode> times;
    for (std::size_t i = first; i < end && i < frames.size(); ++i)
        times.push_back(timeOf(frames[i]));
    return times;
}

// Announces the rate before preparing, so that the first block is already timed by it. A test that
// wants to prepare again with the rate unchanged calls the decoder's own prepare instead.
void prepare(LtcDecoder& decoder, double sampleRate, double frameRate, int channels = 2)
{
    decoder.setFrameRate(frameRate);
    decoder.prepare(sampleRate, channels);
}

// After lock-on every reading is a frame libltc encoded, in order, none missing, published as
// the frame's last bit cell ends. Lock-on takes the frames the run rule needs and at most one
// more: when a signal starts from silence the decoder cannot tell its first level from an edge.
void expectEveryFrameAfterLockOn(const Feed& result, const LtcReferenceSignal& ltc, std::size_t framesForLock,
                                 double sampleRate)
{
    const auto& encoded = ltc.frames();
    // A failed ASSERT leaves this helper only, and the calling test runs on. The check has to
    // stand before front(), which is undefined on an empty list.
    ASSERT_FALSE(result.readings.empty());
    EXPECT_TRUE(result.oneFramePerBlock);
    const auto& firstTime = result.readings.front().time;
    // The frame to look for is built without its end sample, so the search relies on an equality
    // that rests on the time fields. It returns the first match, so a signal checked here should
    // not carry the same time twice.
    const auto first = std::find(encoded.begin(), encoded.end(),
                                 EncodedFrame{firstTime.hours, firstTime.minutes, firstTime.seconds,
                                              firstTime.frames, firstTime.dropFrame});
    ASSERT_NE(first, encoded.end());
    const auto lockIndex = static_cast<std::size_t>(first - encoded.begin());
    // The index of the first reading is also the number of frames that passed unpublished: 1 or 2
    // with a named channel, 2 or 3 in automatic mode.
    EXPECT_GE(lockIndex, framesForLock);
    EXPECT_LE(lockIndex, framesForLock + 1);

    // The last frame ends with no edge after it, so its sync word never completes.
    EXPECT_EQ(timesOf(result.readings), timesOf(encoded, lockIndex, encoded.size() - 1));

    // A quarter of a millisecond, which is about 12 samples at 48 kHz and 24 at 96 kHz.
    const auto latency = static_cast<std::size_t>(sampleRate * 0.00025);
    for (std::size_t i = 0; i < result.readings.size() && lockIndex + i < encoded.size(); ++i)
    {
        const auto end = encoded[lockIndex + i].endSample;
        // The publishing block must reach past the end of the frame and may start at most the
        // latency after it. With a frame ending at 3840 and a latency of 12, a block starting at
        // 3852 still passes and one starting at 3853 is late.
        EXPECT_LT(end, result.readings[i].blockEnd) << "reading " << i;
        EXPECT_LE(result.readings[i].blockStart, end + latency) << "reading " << i;
    }
}
} // namespace

namespace tvrn::ltc
{
// GoogleTest finds PrintTo through the namespace of the argument's type, so this overload has to
// live beside LtcTimecode and not in the unnamed namespace above.
void PrintTo(const LtcTimecode& t, std::ostream* os)
{
    // The longest text for two-digit fields, such as 23:59:58;29 (not locked), has 24 characters.
    // snprintf would cut anything longer than the buffer instead of writing past it.
    char text[40];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d%c%02d%s", t.hours, t.minutes, t.seconds,
                  t.dropFrame ? ';' : ':', t.frames, t.locked ? "" : " (not locked)");
    *os << text;
}
} // namespace tvrn::ltc

// ---------------------------------------------------------------------------------------------
// Every rate, sample rate and level, LTC on either channel beside program audio or noise.

struct SignalCase
{
    // Becomes part of the test's name, so it must be unique within the suite and hold nothing but
    // letters, digits and underscores.
    std::string name;
    double sampleRate;
    LtcFormat format;
    // The hour is always 10. These starts put some rows just before a minute or hour, which the 90
    // frames then cross.
    int startMinutes, startSeconds, startFrame;
    double levelDbfs;
    int ltcChannel;
    // LTC carries its bits in the spacing of the level changes and not in their direction, so a
    // signal with swapped polarity has to read the same.
    bool inverted;
    OtherChannel other;
    // Independent of the LTC's own level: in several rows the neighbour is the louder one, by 34
    // dB in the row with LTC at -40 and program at -6.
    double otherLevelDbfs;
    int mode;
};

void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

class LtcDecoderSignalTest : public ::testing::TestWithParam<SignalCase>
{
};

TEST_P(LtcDecoderSignalTest, PublishesEveryEncodedFrameAfterLockOn)
{
    const auto& param = GetParam();
    LtcReferenceSignal ltc(param.sampleRate, param.format);
    ltc.setTime(10, param.startMinutes, param.startSeconds, param.startFrame);
    // Ninety frames last from 3 seconds at 30 fps to 3.75 at 24, long enough for a start at second
    // 59 to pass the minute.
    ltc.appendFrames(90, param.levelDbfs);
    const auto other =
        otherChannelSignal(param.other, ltc.samples().size(), param.sampleRate, param.otherLevelDbfs);
    const auto stereo = placeOnChannel(ltc.samples(), param.ltcChannel, param.inverted, other);

    LtcDecoder decoder;
    prepare(decoder, param.sampleRate, param.format.framesPerSecond);
    const auto result = feed(decoder, {&stereo.left, &stereo.right}, param.mode);

    // Automatic mode asks for a run of three frames before it picks a channel, a named channel for
    // a run of two. The frames before the one that completes the run are not published.
    const std::size_t framesForLock = param.mode == LtcDecoder::automatic ? 2 : 1;
    expectEveryFrameAfterLockOn(result, ltc, framesForLock, param.sampleRate);
    EXPECT_EQ(result.activeChannels.back(), param.mode == LtcDecoder::left ? 0 : param.ltcChannel);
}

// The drop-frame rows cross both kinds of minute. From 10:00:59;20 the count enters minute 1,
// where the numbers 00 and 01 are skipped and ;29 is followed by ;02. From 10:09:59;15 and
// 10:19:59;25 it enters minutes 10 and 20, where nothing is skipped. At 44.1 kHz the bit cells are
// no whole number of samples, for example 18.375 at 30 fps.
INSTANTIATE_TEST_SUITE_P(Signals, LtcDecoderSignalTest,
                         ::testing::Values(SignalCase{"fps25_48k_m10_left_silence_Left",
                                                      48000,
                                                      {25, false},
                                                      0,
                                                      0,
                                                      0,
                                                      -10,
                                                      0,
                                                      false,
                                                      OtherChannel::silence,
                                                      -100,
                                                      LtcDecoder::left},
                                           SignalCase{"fps25_44k_m40_left_program_Auto",
                                                      44100,
                                                      {25, false},
                                                      59,
                                                      58,
                                                      3,
                                                      -40,
                                                      0,
                                                      false,
                                                      OtherChannel::program,
                                                      -6,
                                                      LtcDecoder::automatic},
                                           SignalCase{"fps25_96k_m20_right_noise_Right_inverted",
                                                      96000,
                                                      {25, false},
                                                      5,
                                                      5,
                                                      5,
                                                      -20,
                                                      1,
                                                      true,
                                                      OtherChannel::noise,
                                                      -20,
                                                      LtcDecoder::right},
                                           SignalCase{"fps24_44k_m20_left_program_Auto",
                                                      44100,
                                                      {24, false},
                                                      0,
                                                      59,
                                                      20,
                                                      -20,
                                                      0,
                                                      false,
                                                      OtherChannel::program,
                                                      -6,
                                                      LtcDecoder::automatic},
                                           SignalCase{"fps24_48k_m10_right_noise_Auto_inverted",
                                                      48000,
                                                      {24, false},
                                                      1,
                                                      2,
                                                      3,
                                                      -10,
                                                      1,
                                                      true,
                                                      OtherChannel::noise,
                                                      -12,
                                                      LtcDecoder::automatic},
                                           SignalCase{"fps24_96k_m30_right_silence_Right",
                                                      96000,
                                                      {24, false},
                                                      30,
                                                      0,
                                                      0,
                                                      -30,
                                                      1,
                                                      false,
                                                      OtherChannel::silence,
                                                      -100,
                                                      LtcDecoder::right},
                                           SignalCase{"fps2997df_48k_m20_left_program_Left",
                                                      48000,
                                                      {29.97, true},
                                                      0,
                                                      59,
                                                      20,
                                                      -20,
                                                      0,
                                                      false,
                                                      OtherChannel::program,
                                                      -3,
                                                      LtcDecoder::left},
                                           SignalCase{"fps2997df_44k_m40_right_noise_Auto_inverted",
                                                      44100,
                                                      {29.97, true},
                                                      9,
                                                      59,
                                                      15,
                                                      -40,
                                                      1,
                                                      true,
                                                      OtherChannel::noise,
                                                      -30,
                                                      LtcDecoder::automatic},
                                           SignalCase{"fps2997df_96k_m10_left_noise_Auto",
                                                      96000,
                                                      {29.97, true},
                                                      19,
                                                      59,
                                                      25,
                                                      -10,
                                                      0,
                                                      false,
                                                      OtherChannel::noise,
                                                      -6,
                                                      LtcDecoder::automatic},
                                           SignalCase{"fps2997_96k_m10_left_program_Auto_inverted",
                                                      96000,
                                                      {29.97, false},
                                                      0,
                                                      59,
                                                      20,
                                                      -10,
                                                      0,
                                                      true,
                                                      OtherChannel::program,
                                                      -6,
                                                      LtcDecoder::automatic},
                                           SignalCase{"fps2997_44k_m30_right_program_Right",
                                                      44100,
                                                      {29.97, false},
                                                      12,
                                                      34,
                                                      7,
                                                      -30,
                                                      1,
                                                      false,
                                                      OtherChannel::program,
                                                      -10,
                                                      LtcDecoder::right},
                                           SignalCase{"fps30_44k_m30_right_program_Right",
                                                      44100,
                                                      {30, false},
                                                      59,
                                                      59,
                                                      1,
                                                      -30,
                                                      1,
                                                      false,
                                                      OtherChannel::program,
                                                      -6,
                                                      LtcDecoder::right},
                                           SignalCase{"fps30_96k_m40_left_noise_Auto_inverted",
                                                      96000,
                                                      {30, false},
                                                      0,
                                                      0,
                                                      10,
                                                      -40,
                                                      0,
                                                      true,
                                                      OtherChannel::noise,
                                                      -20,
                                                      LtcDecoder::automatic},
                                           SignalCase{"fps30_48k_m20_right_silence_Auto",
                                                      48000,
                                                      {30, false},
                                                      3,
                                                      3,
                                                      3,
                                                      -20,
                                                      1,
                                                      false,
                                                      OtherChannel::silence,
                                                      -100,
                                                      LtcDecoder::automatic}),
                         [](const auto& testCase) { return testCase.param.name; });

// ---------------------------------------------------------------------------------------------
// Real-world signals: levels, noise, hum, filters, clipping, varispeed, every frame rate and
// several sample rates, made with libltc's encoder. No reading is ever a time the signal did not
// carry then, and each case is read at least as far as its row asks.

namespace tvrn::ltc::testing
{
// Placed in the namespace of DegradedCase, where GoogleTest's argument-dependent lookup finds it.
void PrintTo(const DegradedCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace tvrn::ltc::testing

class LtcDecoderDegradedSignalTest : public ::testing::TestWithParam<DegradedCase>
{
};

TEST_P(LtcDecoderDegradedSignalTest, PublishesOnlyTimesTheSignalCarried)
{
    const auto& param = GetParam();
    const auto signal = makeDegradedSignal(param, 10.0);

    LtcDecoder decoder;
    prepare(decoder, param.sampleRate, param.format.framesPerSecond, 1);
    const auto result = feed(decoder, {&signal.samples}, LtcDecoder::left);
    // Fatal, because with two frames in one block the first would be hidden from the checks that
    // follow.
    ASSERT_TRUE(result.oneFramePerBlock);
    // Holds pointers into the signal, so a frame that was read twice counts once towards the
    // share.
    std::set<const EncodedFrame*> read;
    for (const auto& reading : result.readings)
    {
        const auto& t = reading.time;
        // Looks for a frame with this time that the signal carried around the publishing block. A
        // correct time at the wrong moment is therefore as much a failure as a time that was never
        // encoded.
        const auto* frame = carriedFrame(signal, {t.hours, t.minutes, t.seconds, t.frames, t.dropFrame},
                                         reading.blockStart, reading.blockEnd);
        EXPECT_NE(frame, nullptr) << t.hours << ":" << t.minutes << ":" << t.seconds << ":" << t.frames
                                  << (t.dropFrame ? " drop-frame" : "") << " published in samples "
                                  << reading.blockStart << " to " << reading.blockEnd;
        read.insert(frame);
    }
    // A reading without a matching frame has put a null pointer into the set. It has already
    // failed above and must not count as a frame that was read.
    read.erase(nullptr);
    if (!param.decodable)
    {
        // Readings of real frames are refused here as well: for these rows the decoder has to stay
        // silent altogether.
        EXPECT_TRUE(result.readings.empty());
    }
    EXPECT_GE(shareRead(signal, read), param.minimumShare);
}

INSTANTIATE_TEST_SUITE_P(Cases, LtcDecoderDegradedSignalTest, ::testing::ValuesIn(degradedCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct AloneCase
{
    OtherChannel kind;
    double levelDbfs;
    double sampleRate;
};

void PrintTo(const AloneCase& c, std::ostream* os)
{
    *os << static_cast<int>(c.kind) << " at " << c.levelDbfs << " dBFS, " << c.sampleRate << " Hz";
}

class LtcDecoderAloneTest : public ::testing::TestWithParam<AloneCase>
{
};

// Without LTC nothing is published, in any mode, whatever else plays.
TEST_P(LtcDecoderAloneTest, PublishesNothingWithoutLtc)
{
    const auto& param = GetParam();
    // Ten seconds of audio, which at 192 kHz makes 1920000 samples for each channel.
    const auto length = static_cast<std::size_t>(10 * param.sampleRate);
    const auto left = otherChannelSignal(param.kind, length, param.sampleRate, param.levelDbfs, 3);
    // The right channel is 20 dB below the left, so automatic mode meets two different levels of
    // the same kind of signal.
    const auto right = otherChannelSignal(param.kind, length, param.sampleRate, param.levelDbfs - 20.0, 4);
    for (const int mode : {LtcDecoder::automatic, LtcDecoder::left, LtcDecoder::right})
    {
        // A new decoder for each mode, so that nothing learned in one can hide or cause a reading
        // in the next.
        LtcDecoder decoder;
        prepare(decoder, param.sampleRate, 25.0);
        const auto result = feed(decoder, {&left, &right}, mode);
        EXPECT_TRUE(result.readings.empty()) << "mode " << mode;
        // Zero is the value from before the first reading. Checking it as well as the list shows
        // that no time was stored without the sequence number moving.
        EXPECT_EQ(decoder.packedTimecode(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, LtcDecoderAloneTest,
                         ::testing::Values(AloneCase{OtherChannel::silence, -100.0, 48000.0},
                                           AloneCase{OtherChannel::noise, -10.0, 48000.0},
                                           AloneCase{OtherChannel::noise, -50.0, 44100.0},
                                           AloneCase{OtherChannel::noise, 0.0, 192000.0},
                                           AloneCase{OtherChannel::hum, -10.0, 48000.0},
                                           AloneCase{OtherChannel::hum, -40.0, 96000.0},
                                           AloneCase{OtherChannel::program, -6.0, 44100.0}));

// ---------------------------------------------------------------------------------------------
// Start-up: the first frames lock as fast as the run rule allows, at any level.

struct StartUpCase
{
    double levelDbfs;
    int mode;
    // Index of the encoded frame that must be the first one published, which is also the number of
    // frames spent on the run.
    std::size_t firstPublished;
};

void PrintTo(const StartUpCase& c, std::ostream* os)
{
    *os << c.levelDbfs << " dBFS, mode " << c.mode;
}

class LtcDecoderStartUpTest : public ::testing::TestWithParam<StartUpCase>
{
};

// Stricter than expectEveryFrameAfterLockOn, which accepts one frame more: here the first reading
// has to be exactly the one in the row, from the loudest level to the quietest.
TEST_P(LtcDecoderStartUpTest, LocksOnTheFramesTheRunRuleNeeds)
{
    const auto& param = GetParam();
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(1, 0, 0, 0);
    ltc.appendFrames(10, param.levelDbfs);
    const std::vector<float> silence(ltc.samples().size(), 0.0f);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0);
    const auto result = feed(decoder, {&ltc.samples(), &silence}, param.mode);
    ASSERT_FALSE(result.readings.empty());
    // The signal starts at 01:00:00:00, so a named channel must begin with 01:00:00:01 and
    // automatic mode with 01:00:00:02.
    EXPECT_EQ(result.readings.front().time, timeOf(ltc.frames()[param.firstPublished]));
}

INSTANTIATE_TEST_SUITE_P(Levels, LtcDecoderStartUpTest,
                         ::testing::Values(StartUpCase{-10, LtcDecoder::left, 1},
                                           StartUpCase{-40, LtcDecoder::left, 1},
                                           StartUpCase{-10, LtcDecoder::automatic, 2},
                                           StartUpCase{-40, LtcDecoder::automatic, 2}));

// A host that stops, then prepares again, may bring a much quieter signal: the envelope of the
// loud one must not keep it out.
TEST(LtcDecoder, PreparingForgetsTheEnvelopeOfEarlierAudio)
{
    LtcReferenceSignal loud(48000.0, {25.0, false});
    loud.setTime(2, 0, 0, 0);
    // The two signals lie 34 dB apart, so the loud one has about fifty times the amplitude of the
    // quiet one.
    loud.appendFrames(25, -6.0);
    // A tenth of a second, well below the half second after which a run ends by itself.
    loud.appendSilence(4800);
    LtcReferenceSignal quiet(48000.0, {25.0, false});
    quiet.setTime(3, 0, 0, 0);
    quiet.appendFrames(10, -40.0);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0, 1);
    const auto before = feed(decoder, {&loud.samples()}, LtcDecoder::left);
    ASSERT_FALSE(before.readings.empty());
    // Goes to the decoder directly and announces no rate: the 25 fps from the first preparation
    // must still hold.
    decoder.prepare(48000.0, 1);
    const auto after = feed(decoder, {&quiet.samples()}, LtcDecoder::left);
    // The quiet signal has to lock as quickly as on a decoder that has heard nothing, after one
    // frame or at most two.
    expectEveryFrameAfterLockOn(after, quiet, 1, 48000.0);
}

// ---------------------------------------------------------------------------------------------
// Discontinuities restart the run: the first frame after one is not published.

struct JumpCase
{
    std::string name;
    // The frame rate and whether the count is drop-frame.
    LtcFormat format;
    int fromH, fromM, fromS, fromF;
    int toH, toM, toS, toF; // where the jump lands; -1 for the encoder's own increment
    int mode;
    // True when the step is small enough for the run to go on; the first frame after the jump is
    // then published like any other.
    bool firstAfterJumpPublished;
};

void PrintTo(const JumpCase& c, std::ostream* os)
{
    *os << c.name;
}

class LtcDecoderJumpTest : public ::testing::TestWithParam<JumpCase>
{
};

TEST_P(LtcDecoderJumpTest, RestartsTheRunOnlyWhenTheTimeIsDiscontinuous)
{
    const auto& param = GetParam();
    LtcReferenceSignal ltc(48000.0, param.format);
    ltc.setTime(param.fromH, param.fromM, param.fromS, param.fromF);
    ltc.appendFrames(12, -20.0);
    // Only the hour is looked at: with -1 the encoder goes on from its own last time and the other
    // three target fields have no effect.
    if (param.toH >= 0)
        ltc.setTime(param.toH, param.toM, param.toS, param.toF);
    ltc.appendFrames(12, -20.0);
    // Noise on the second channel gives automatic mode something to turn to. The last check shows
    // that a broken run alone does not make it give up its choice.
    const auto noise = otherChannelSignal(OtherChannel::noise, ltc.samples().size(), 48000.0, -20.0);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, param.format.framesPerSecond);
    const auto result = feed(decoder, {&ltc.samples(), &noise}, param.mode);

    const auto& encoded = ltc.frames();
    const std::size_t lockIndex = param.mode == LtcDecoder::automatic ? 2 : 1;
    // Frame 11, the last before the jump, is among these because the first edge of frame 12
    // completes it.
    auto expected = timesOf(encoded, lockIndex, 12);
    // Frame 12 is the first after the jump. When the run restarts it serves as the new beginning
    // and 13 is the first one published, in automatic mode too: the channel is already chosen, so
    // two frames are enough again.
    const auto resumed = timesOf(encoded, param.firstAfterJumpPublished ? 12 : 13, encoded.size() - 1);
    expected.insert(expected.end(), resumed.begin(), resumed.end());
    EXPECT_EQ(timesOf(result.readings), expected);
    EXPECT_EQ(result.activeChannels.back(), 0);
}

// In the rows starting at 01:00:10:00 the last frame before the jump is number 11. Landing on 11
// again is a step of 0 and restarts the run, landing on 13 or 14 is a step of 2 or 3 and continues
// it, and 15, a step of 4, restarts it. Midnight takes the time back to zero and restarts it as
// well. The drop-frame minute goes from ;29 to ;02, at most three steps however they are counted.
INSTANTIATE_TEST_SUITE_P(
    Jumps, LtcDecoderJumpTest,
    ::testing::Values(
        JumpCase{"forward_Left", {25, false}, 1, 0, 0, 0, 5, 30, 0, 0, LtcDecoder::left, false},
        JumpCase{"forward_Auto", {25, false}, 1, 0, 0, 0, 5, 30, 0, 0, LtcDecoder::automatic, false},
        JumpCase{"backward_Left", {25, false}, 1, 0, 10, 0, 1, 0, 9, 0, LtcDecoder::left, false},
        JumpCase{"repeat_Auto", {25, false}, 1, 0, 10, 0, 1, 0, 10, 11, LtcDecoder::automatic, false},
        JumpCase{"skipTwo_Left", {25, false}, 1, 0, 10, 0, 1, 0, 10, 13, LtcDecoder::left, true},
        JumpCase{"skipThree_Auto", {25, false}, 1, 0, 10, 0, 1, 0, 10, 14, LtcDecoder::automatic, true},
        JumpCase{"skipFour_Left", {25, false}, 1, 0, 10, 0, 1, 0, 10, 15, LtcDecoder::left, false},
        JumpCase{"midnight_Left", {25, false}, 23, 59, 59, 13, -1, 0, 0, 0, LtcDecoder::left, false},
        JumpCase{
            "midnight_Auto_2997df", {29.97, true}, 23, 59, 59, 18, -1, 0, 0, 0, LtcDecoder::automatic, false},
        JumpCase{"dropFrameMinute_Left", {29.97, true}, 0, 0, 59, 18, -1, 0, 0, 0, LtcDecoder::left, true}),
    [](const auto& testCase) { return testCase.param.name; });

// A pause of the tape longer than half a second restarts the run, even when the time goes on
// where it stopped. Frame 8 is the last read before the pause (frame 9 ends without an edge after
// it) and frame 10 the first after: 3840 samples plus the pause lie between their ends.
class LtcDecoderPauseTest : public ::testing::TestWithParam<std::tuple<std::size_t, bool>>
{
};

TEST_P(LtcDecoderPauseTest, RestartsTheRunAfterHalfASecond)
{
    const auto [pause, continues] = GetParam();
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(4, 0, 0, 0);
    ltc.appendFrames(10, -20.0);
    // The encoder's clock stands still during the silence, so frame 10 carries the time after
    // frame 9. Seen from frame 8 that is a step of two, which a run survives; a restart can
    // therefore come from the length of the pause alone.
    ltc.appendSilence(pause);
    ltc.appendFrames(6, -20.0);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0, 1);
    const auto result = feed(decoder, {&ltc.samples()}, LtcDecoder::left);
    auto expected = timesOf(ltc.frames(), 1, 9);
    // If the run goes on, frame 10 is published; otherwise it opens a new run and 11 is the first.
    // The last of the 16 frames, number 15, has no edge after it and is left out.
    const auto resumed = timesOf(ltc.frames(), continues ? 10 : 11, 15);
    expected.insert(expected.end(), resumed.begin(), resumed.end());
    EXPECT_EQ(timesOf(result.readings), expected);
}

// With 3840 samples added the distances are 23950 and 24050, about a millisecond on either side of
// the half second of 24000 samples.
INSTANTIATE_TEST_SUITE_P(Pauses, LtcDecoderPauseTest,
                         ::testing::Values(std::make_tuple(std::size_t{24000 - 3840 - 50}, true),
                                           std::make_tuple(std::size_t{24000 - 3840 + 50}, false)));

// ---------------------------------------------------------------------------------------------
// Channel choice.

TEST(LtcDecoder, AutoChoosesTheRightChannelOnItsThirdFrame)
{
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(4, 0, 0, 0);
    ltc.appendFrames(8, -20.0);
    const std::vector<float> silence(ltc.samples().size(), 0.0f);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0);
    const auto thirdFrameEnd = ltc.frames()[2].endSample;
    // Stops exactly where the third frame ends. Two frames are complete by then, and the edge that
    // would complete the third is still to come.
    const auto before = feed(decoder, {&silence, &ltc.samples()}, LtcDecoder::automatic, 0, thirdFrameEnd);
    EXPECT_TRUE(before.readings.empty());
    // -1 means that no channel has been chosen yet, although two good frames have been read on the
    // right one.
    EXPECT_EQ(before.activeChannels.back(), -1);
    EXPECT_EQ(decoder.sequence(), 0u);

    const auto after = feed(decoder, {&silence, &ltc.samples()}, LtcDecoder::automatic, thirdFrameEnd);
    ASSERT_FALSE(after.readings.empty());
    EXPECT_EQ(after.readings.front().time, timeOf(ltc.frames()[2]));
    // The third frame itself is published and not just counted, in a block that starts less than a
    // millisecond after its end.
    EXPECT_LT(after.readings.front().blockStart, thirdFrameEnd + 48);
    // The first block of this call has 480 samples and holds the missing edge, so the choice must
    // be visible as soon as it has been processed.
    EXPECT_EQ(after.activeChannels.front(), 1);
}

// With LTC on both channels the first to reach a run of three is read while it keeps coming;
// once it stops the choice passes to the other channel half a second of audio later.
TEST(LtcDecoder, AutoKeepsItsChoiceUntilThatChannelFallsSilent)
{
    LtcReferenceSignal left(48000.0, {25.0, false});
    // Hour 6 marks the left channel and hour 7 the right, so the hour of a reading tells which
    // channel it came from.
    left.setTime(6, 0, 0, 0);
    left.appendFrames(30, -20.0);
    left.appendSilence(48000 * 2);
    LtcReferenceSignal right(48000.0, {25.0, false});
    // The right channel starts 600 samples late, so the left one completes its third frame first
    // and wins the choice.
    right.appendSilence(600);
    right.setTime(7, 0, 0, 0);
    // As many whole frames as fit beside the left signal: 153600 samples less 600, divided by
    // 1920, gives 79.
    right.appendFrames(static_cast<int>((left.samples().size() - 600) / 1920), -20.0);
    auto rightSamples = right.samples();
    auto leftSamples = left.samples();
    // feed takes its length from the first channel, so both need the same one. The right signal
    // has 152280 samples, and the left is cut to that within its silence.
    leftSamples.resize(rightSamples.size(), 0.0f);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0);
    const auto result = feed(decoder, {&leftSamples, &rightSamples}, LtcDecoder::automatic);

    // Left readings up to its second-to-last frame, then right's from the handover on.
    const auto lastLeftEnd = left.frames()[28].endSample;
    // Counts the leading readings from the left channel and so becomes the index of the first one
    // from the right.
    std::size_t handover = 0;
    while (handover < result.readings.size() && result.readings[handover].time.hours == 6)
        ++handover;
    ASSERT_LT(handover, result.readings.size());
    // Automatic mode publishes from frame 2 on, and frame 29 has no edge after it. The list
    // therefore runs from 2 to 28, the whole of what the left channel can give.
    EXPECT_EQ(timesOf(std::vector<Reading>(result.readings.begin(), result.readings.begin() + handover)),
              timesOf(left.frames(), 2, 29));
    const auto& first = result.readings[handover];
    EXPECT_EQ(first.time.hours, 7);
    // The handover may not come before half a second, 24000 samples, has passed since the left
    // channel's last complete frame.
    EXPECT_GE(first.blockEnd, lastLeftEnd + 24000);
    // It may take at most one frame longer, 1920 samples: the right channel has been running all
    // along, so its next frame is published without a new run having to build up.
    EXPECT_LT(first.blockStart, lastLeftEnd + 24000 + 1920);
    // Once it has changed over, the decoder must not return to an hour 6 reading.
    for (std::size_t i = handover + 1; i < result.readings.size(); ++i)
        EXPECT_EQ(result.readings[i].time.hours, 7);
    EXPECT_EQ(result.activeChannels.back(), 1);
}

struct ModeCase
{
    std::string name;
    // The number of channels in the buffer, which may exceed the two that are decoded.
    int channels;
    int ltcChannel;
    int mode;
    bool publishes;
    // A named mode reports its channel whether or not LTC is found there. Automatic mode reports
    // -1 until a run has decided.
    int activeChannel;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LtcDecoderModeTest : public ::testing::TestWithParam<ModeCase>
{
};

// Only the first two channels are decoded; Right on a mono input reads channel 0.
TEST_P(LtcDecoderModeTest, ReadsTheChannelTheModeSelects)
{
    const auto& param = GetParam();
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(8, 0, 0, 0);
    ltc.appendFrames(10, -20.0);
    const auto noise = otherChannelSignal(OtherChannel::noise, ltc.samples().size(), 48000.0, -20.0);
    std::vector<const std::vector<float>*> channels;
    // The channels without LTC get noise and not silence, so that reading the wrong one would have
    // something to misread.
    for (int c = 0; c < param.channels; ++c)
        channels.push_back(c == param.ltcChannel ? &ltc.samples() : &noise);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0, param.channels);
    // A third channel is not counted, but feed still passes its pointer to the decoder.
    EXPECT_EQ(decoder.channelCount(), std::min(param.channels, 2));
    const auto result = feed(decoder, channels, param.mode);
    if (param.publishes)
        expectEveryFrameAfterLockOn(result, ltc, param.mode == LtcDecoder::automatic ? 2 : 1, 48000.0);
    else
        EXPECT_TRUE(result.readings.empty());
    EXPECT_EQ(result.activeChannels.back(), param.activeChannel);
}

// With Right on mono, channel 0 is both read and reported. LTC on the third channel is out of
// reach: automatic mode publishes nothing from it and stays at -1.
INSTANTIATE_TEST_SUITE_P(
    Modes, LtcDecoderModeTest,
    ::testing::Values(ModeCase{"mono_Right_readsChannel0", 1, 0, LtcDecoder::right, true, 0},
                      ModeCase{"mono_Auto", 1, 0, LtcDecoder::automatic, true, 0},
                      ModeCase{"stereo_Left_ltcOnRight", 2, 1, LtcDecoder::left, false, 0},
                      ModeCase{"stereo_Right_ltcOnLeft", 2, 0, LtcDecoder::right, false, 1},
                      ModeCase{"threeChannels_Auto_ltcOnThird", 3, 2, LtcDecoder::automatic, false, -1},
                      ModeCase{"threeChannels_Left_ltcOnFirst", 3, 0, LtcDecoder::left, true, 0}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(LtcDecoder, ChannelModeComesFromTheParameterRoundedAndLimited)
{
    // Without a parameter to read the mode falls back to automatic.
    EXPECT_EQ(LtcDecoder::channelModeFrom(nullptr), LtcDecoder::automatic);
    // Halves round up, so 0.49 gives 0 and 0.5 gives 1. Values beyond either end are held at 0 and
    // 2, as -3 and 7 show.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {1.0f, 1},
                                           {1.6f, 2}, {2.0f, 2},  {7.0f, 2}, {-3.0f, 0}};
    for (const auto& [raw, mode] : cases)
    {
        const std::atomic<float> value{raw};
        EXPECT_EQ(LtcDecoder::channelModeFrom(&value), mode) << raw;
    }
}

// A change of the buffer's channel count starts the runs and the automatic choice afresh.
TEST(LtcDecoder, AChangeOfChannelCountRestartsTheRuns)
{
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(9, 0, 0, 0);
    ltc.appendFrames(20, -20.0);
    const std::vector<float> silence(ltc.samples().size(), 0.0f);
    // The change falls 500 samples into frame 10, about a quarter of the way through it.
    const auto split = ltc.frames()[9].endSample + 500;

    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0);
    const auto stereo = feed(decoder, {&ltc.samples(), &silence}, LtcDecoder::left, 0, split);
    EXPECT_EQ(timesOf(stereo.readings), timesOf(ltc.frames(), 1, 10));
    // The same LTC goes on in the first channel, so nothing but the missing second channel can
    // disturb the run.
    const auto mono = feed(decoder, {&ltc.samples()}, LtcDecoder::left, split);
    EXPECT_EQ(decoder.channelCount(), 1);
    // Frame 10 counts as the first of the new run although it began before the change, so 11 is
    // the first published. Had the old run gone on, 10 would have been published too.
    EXPECT_EQ(timesOf(mono.readings), timesOf(ltc.frames(), 11, 19));
}

// ---------------------------------------------------------------------------------------------
// Plausibility: an impossible frame is dropped and breaks the run.

struct ImplausibleCase
{
    std::string name;
    int hours, minutes, seconds, frames;
};

void PrintTo(const ImplausibleCase& c, std::ostream* os)
{
    *os << c.name;
}

class LtcDecoderPlausibilityTest : public ::testing::TestWithParam<ImplausibleCase>
{
};

TEST_P(LtcDecoderPlausibilityTest, DropsTheFrameAndItsRun)
{
    const auto& param = GetParam();
    // At 25 fps the frame numbers run from 0 to 24.
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(11, 0, 0, 0);
    ltc.appendFrames(6, -20.0);
    ltc.setTime(param.hours, param.minutes, param.seconds, param.frames);
    ltc.appendFrames(1, -20.0);
    // Two frames on from the last good one: it would continue that run if the record survived.
    ltc.setTime(11, 0, 0, 7);
    ltc.appendFrames(6, -20.0);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0, 1);
    const auto result = feed(decoder, {&ltc.samples()}, LtcDecoder::left);
    // Frames 0 to 5 are the good run and 6 is the impossible one. Frame 7 has to open a new run,
    // so readings resume at 8, and they end at 11 because frame 12 has no edge after it.
    auto expected = timesOf(ltc.frames(), 1, 6);
    const auto resumed = timesOf(ltc.frames(), 8, 12);
    expected.insert(expected.end(), resumed.begin(), resumed.end());
    EXPECT_EQ(timesOf(result.readings), expected);
}

// Each row takes one field to the first value out of range and leaves the others plausible, so a
// missing check of that field shows up in its own row.
INSTANTIATE_TEST_SUITE_P(Fields, LtcDecoderPlausibilityTest,
                         ::testing::Values(ImplausibleCase{"hours24", 24, 0, 0, 0},
                                           ImplausibleCase{"minutes60", 11, 60, 0, 0},
                                           ImplausibleCase{"seconds60", 11, 0, 60, 0},
                                           ImplausibleCase{"frameAtTheLimit", 11, 0, 0, 25}),
                         [](const auto& testCase) { return testCase.param.name; });

// ---------------------------------------------------------------------------------------------
// The announced frame rate sets the bit timing.

struct RateCase
{
    std::string name;
    double ltcRate;
    // The rate given to the decoder, which need not be the one the signal was made with.
    double announced;
    bool decodes;
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

class LtcDecoderRateTest : public ::testing::TestWithParam<RateCase>
{
};

// Decoding holds while a bit cell lies between 1.8 and 2.2 announced half-bits, that is while
// the real rate lies within 1/1.1 to 1/0.9 of the announced one. At 48 kHz and an announced 25
// a half-bit is 12 samples: the cases just inside and outside each limit pin both factors.
TEST_P(LtcDecoderRateTest, DecodesOnlyNearTheAnnouncedRate)
{
    const auto& param = GetParam();
    LtcReferenceSignal ltc(48000.0, {param.ltcRate, false});
    ltc.setTime(12, 0, 0, 0);
    // Few enough frames that the frame numbers stay below the announced rate's limit.
    ltc.appendFrames(20, -20.0);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, param.announced, 1);
    const auto result = feed(decoder, {&ltc.samples()}, LtcDecoder::left);
    if (param.decodes)
        expectEveryFrameAfterLockOn(result, ltc, 1, 48000.0);
    else
        EXPECT_TRUE(result.readings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rates, LtcDecoderRateTest,
    ::testing::Values(RateCase{"ltc24_at25", 24, 25, true}, RateCase{"ltc2997_at30", 29.97, 30, true},
                      RateCase{"ltc30_at25", 30, 25, false}, RateCase{"ltc25_at2997", 25, 29.97, false},
                      // Cells of 25.5 and 26.7 samples against 26.4.
                      RateCase{"ltc235_at25", 23.5, 25, true}, RateCase{"ltc225_at25", 22.5, 25, false},
                      // Cells of 22.6 and 21.1 samples against 21.6.
                      RateCase{"ltc265_at25", 26.5, 25, true}, RateCase{"ltc285_at25", 28.5, 25, false}),
    [](const auto& testCase) { return testCase.param.name; });

// An announced rate takes effect at the next block, without preparing again.
TEST(LtcDecoder, FollowsANewlyAnnouncedRateAtTheNextBlock)
{
    // At 30 fps a bit cell has 20 samples, below the 21.6 that an announced 25 accepts, so the
    // first part must give no reading at all.
    LtcReferenceSignal ltc(48000.0, {30.0, false});
    ltc.setTime(13, 0, 0, 0);
    ltc.appendFrames(40, -20.0);

    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0, 1);
    // The new rate comes 100 samples into frame 20, in the middle of a frame and not at a
    // convenient border.
    const auto split = ltc.frames()[19].endSample + 100;
    EXPECT_TRUE(feed(decoder, {&ltc.samples()}, LtcDecoder::left, 0, split).readings.empty());
    // The decoder is not prepared again, so the new timing has to be picked up by the running
    // decoder itself.
    decoder.setFrameRate(30.0);
    const auto result = feed(decoder, {&ltc.samples()}, LtcDecoder::left, split);
    // Frame 20 began under the old timing: its successor is the first of a new run.
    expectEveryFrameAfterLockOn(result, ltc, 21, 48000.0);
}

// ---------------------------------------------------------------------------------------------
// A lost signal: the last reading stays, but no longer as locked.

class LtcDecoderLostSignalTest : public ::testing::TestWithParam<std::tuple<OtherChannel, double>>
{
};

TEST_P(LtcDecoderLostSignalTest, ClearsTheLockHalfASecondAfterTheLastFrame)
{
    const auto [afterwards, sampleRate] = GetParam();
    LtcReferenceSignal ltc(sampleRate, {25.0, false});
    ltc.setTime(14, 0, 0, 0);
    ltc.appendFrames(10, -20.0);
    auto samples = ltc.samples();
    // One second of silence or noise follows, twice what the lock needs to run out.
    const auto after =
        otherChannelSignal(afterwards, static_cast<std::size_t>(sampleRate), sampleRate, -20.0);
    samples.insert(samples.end(), after.begin(), after.end());

    LtcDecoder decoder;
    prepare(decoder, sampleRate, 25.0, 1);
    // What the decoder showed after each block. This test calls process itself, because feed notes
    // new readings only and would miss the lock being cleared.
    struct Block
    {
        std::size_t end;
        std::uint64_t sequence;
        LtcTimecode time;
    };
    // Blocks of 10 ms: half a second is exactly 50 of them.
    const auto blockLength = static_cast<std::size_t>(sampleRate / 100);
    const auto halfSecond = static_cast<std::size_t>(sampleRate / 2);
    std::vector<Block> blocks;
    // Whole blocks only: a remainder shorter than 10 ms is not played.
    for (std::size_t position = 0; position + blockLength <= samples.size(); position += blockLength)
    {
        const float* channel[] = {samples.data() + position};
        decoder.process(channel, 1, static_cast<int>(blockLength), LtcDecoder::left);
        blocks.push_back(
            {position + blockLength, decoder.sequence(), LtcTimecode::unpack(decoder.packedTimecode())});
    }

    // The last frame may still complete on the first edge of what follows.
    std::size_t last = 0;
    // Finds the block that published last, by the final change of the sequence number. Clearing
    // the lock must not move that number, or the search would end on the wrong block.
    for (std::size_t i = 1; i < blocks.size(); ++i)
        if (blocks[i].sequence != blocks[i - 1].sequence)
            last = i;
    // Zero would mean that nothing was published after the first block, and the checks below would
    // have no reading to follow.
    ASSERT_GT(last, 0u);
    const auto reading = blocks[last].time;
    ASSERT_TRUE(reading.locked);
    // Frames 0 to 9 were sent. Frame 8 is sure to complete, and 9 does so if what follows brings
    // an edge.
    EXPECT_GE(reading.frames, 8);
    // The same time with the lock taken away: the other fields must stay as they were.
    auto unlocked = reading;
    unlocked.locked = false;
    for (std::size_t i = last + 1; i < blocks.size(); ++i)
    {
        // Time is counted between block ends, from the end of the publishing block and not from
        // the end of the frame inside it. The lock still stands after 49 further blocks and is
        // gone after the 50th.
        const bool halfSecondGone = blocks[i].end - blocks[last].end >= halfSecond;
        ASSERT_EQ(blocks[i].time, halfSecondGone ? unlocked : reading) << blocks[i].end;
    }
    // Makes sure the audio was long enough for the loop to have seen the lock cleared.
    EXPECT_GE(blocks.back().end - blocks[last].end, halfSecond);
    // The count restarts at the end of the publishing block and goes on after the lock is gone.
    EXPECT_EQ(decoder.samplesSinceFrame(), blocks.back().end - blocks[last].end);
}

// Two kinds of aftermath at three sample rates make six cases.
INSTANTIATE_TEST_SUITE_P(Afterwards, LtcDecoderLostSignalTest,
                         ::testing::Combine(::testing::Values(OtherChannel::silence, OtherChannel::noise),
                                            ::testing::Values(44100.0, 48000.0, 96000.0)),
                         [](const auto& testCase)
                         {
                             const bool noise = std::get<0>(testCase.param) == OtherChannel::noise;
                             // The rate goes through int because std::to_string would write a
                             // double with a decimal point, which a test name may not contain.
                             return (noise ? "noise" : "silence") +
                                    std::to_string(static_cast<int>(std::get<1>(testCase.param)));
                         });

// ---------------------------------------------------------------------------------------------
// Preparing and empty buffers.

TEST(LtcDecoder, PreparingKeepsTheLastReadingAndResetsTheChoice)
{
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(15, 0, 0, 0);
    ltc.appendFrames(6, -20.0);
    const std::vector<float> silence(ltc.samples().size(), 0.0f);

    LtcDecoder decoder;
    // The state of a decoder that was never prepared: no reading, no choice, and two channels
    // assumed.
    EXPECT_EQ(decoder.packedTimecode(), 0u);
    EXPECT_EQ(decoder.activeChannel(), -1);
    EXPECT_EQ(decoder.channelCount(), 2);
    prepare(decoder, 48000.0, 25.0);
    feed(decoder, {&ltc.samples(), &silence}, LtcDecoder::automatic);
    const auto packed = decoder.packedTimecode();
    const auto sequence = decoder.sequence();
    // Fatal, because the check after preparing again would prove nothing if no channel had been
    // chosen before it.
    ASSERT_EQ(decoder.activeChannel(), 0);

    // Both the sample rate and the channel count change, so neither may be what keeps or drops the
    // reading.
    decoder.prepare(44100.0, 1);
    EXPECT_EQ(decoder.packedTimecode(), packed);
    // With the sequence number unchanged, a caller that watches it does not take the old reading
    // for a new one.
    EXPECT_EQ(decoder.sequence(), sequence);
    EXPECT_EQ(decoder.activeChannel(), -1);
    EXPECT_EQ(decoder.channelCount(), 1);
}

TEST(LtcDecoder, ABufferWithoutChannelsChangesNothing)
{
    LtcDecoder decoder;
    prepare(decoder, 48000.0, 25.0);
    // With no channels the pointer may be null. The call must leave everything alone: its 512
    // samples are not counted and even the mode is not taken over, so the active channel stays at
    // -1.
    decoder.process(nullptr, 0, 512, LtcDecoder::left);
    EXPECT_EQ(decoder.samplesSinceFrame(), 0u);
    EXPECT_EQ(decoder.activeChannel(), -1);
    EXPECT_EQ(decoder.channelCount(), 2);

    const std::vector<float> silence(512, 0.0f);
    const float* channels[] = {silence.data(), silence.data()};
    // Two channels without samples are a different case: there is nothing to decode, but the mode
    // takes effect and the right channel becomes active.
    decoder.process(channels, 2, 0, LtcDecoder::right);
    EXPECT_EQ(decoder.activeChannel(), 1);
    decoder.process(channels, 2, 512, LtcDecoder::right);
    // The samples are counted even though no frame has ever been read, and just the 512 of this
    // last call, as the two before added nothing.
    EXPECT_EQ(decoder.samplesSinceFrame(), 512u);
}
