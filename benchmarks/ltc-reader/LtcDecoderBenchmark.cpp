/*
 * Measures how fast the project's LTC decoder and libltc work through the same audio, and how many
 * correct and false times each reads from degraded signals. The speed benchmarks share one
 * prebuilt minute of stereo sound, fed in blocks of 512 samples. For degraded audio, each
 * decoder's readings go into a tally together with the block that delivered them, and the tallies
 * become counters beside the timing. Those cases are registered during static initialization, the
 * speed benchmarks by macro at the end.
 */
#include "LtcDecoder.h"
#include "LtcTimecode.h"
#include "support/LtcReferenceSignal.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>
#include <ltc.h>

#include <set>
#include <string>
#include <vector>

using namespace tvrn::ltc;
using namespace tvrn::ltc::testing;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockLength = 512;

// One minute of stereo audio: 25 fps LTC at -10 dBFS on the left, program audio on the right.
const StereoSignal& oneMinute()
{
    // Built on the first call and shared by every later one, so callers must reach it before their
    // timed loop, or the synthesis would count as decoding time.
    static const StereoSignal signal = []
    {
        LtcReferenceSignal ltc(sampleRate, {25.0, false});
        ltc.setTime(10, 0, 0, 0);
        ltc.appendFrames(25 * 60, -10.0);
        // Made as long as the LTC, since the benchmarks take the left channel's length as the
        // bound for both channels.
        const auto program =
            otherChannelSignal(OtherChannel::program, ltc.samples().size(), sampleRate, -6.0);
        return placeOnChannel(ltc.samples(), 0, false, program);
    }();
    return signal;
}

// Here frames are samples per channel of one pass, not LTC frames. Multiplied by the iterations
// and divided by the elapsed time, 2,880,000 samples over 10 passes in 0.5 s give 57.6 million per
// second.
void setCounters(benchmark::State& state, std::size_t frames)
{
    state.counters["samples_per_second"] = benchmark::Counter(
        static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Ours in Auto mode: both channels decoded, as in the plug-in.
void BM_TavrinDecoderAuto(benchmark::State& state)
{
    const auto& signal = oneMinute();
    const auto length = signal.left.size();
    std::uint64_t readings = 0;
    for (auto _ : state)
    {
        // A new decoder for each pass, so that no lock carries over from the end of the minute and
        // the sequence read afterwards belongs to this pass alone. Creating and preparing it is
        // part of the measured time.
        LtcDecoder decoder;
        decoder.prepare(sampleRate, 2);
        for (std::size_t position = 0; position < length; position += blockLength)
        {
            const float* channels[] = {signal.left.data() + position, signal.right.data() + position};
            const auto count = static_cast<int>(std::min<std::size_t>(blockLength, length - position));
            decoder.process(channels, 2, count, LtcDecoder::automatic);
        }
        readings = decoder.sequence();
        benchmark::DoNotOptimize(readings);
    }
    setCounters(state, length);
    state.counters["readings_per_pass"] = static_cast<double>(readings);
}

// What the processor's processBlock does for one host block of 512 stereo frames in Auto mode: the
// time per iteration is the plug-in's cost per block.
void BM_ProcessorBlock(benchmark::State& state)
{
    const auto& signal = oneMinute();
    const auto blocks = signal.left.size() / blockLength;
    // Kept across iterations, unlike in the whole-minute benchmark, so its setup stays out of the
    // time per block.
    LtcDecoder decoder;
    decoder.prepare(sampleRate, 2);
    std::size_t block = 0;
    for (auto _ : state)
    {
        const auto position = block * blockLength;
        const float* channels[] = {signal.left.data() + position, signal.right.data() + position};
        decoder.process(channels, 2, blockLength, LtcDecoder::automatic);
        // Wraps to the start of the minute, where the timecode jumps back to 10:00:00:00. The
        // block count was rounded down, so a full block always fits: 2,880,000 samples make 5625
        // blocks.
        block = (block + 1) % blocks;
    }
    benchmark::DoNotOptimize(decoder.sequence());
}

// libltc on the same audio; state.range(0) channels (2 decodes both, like Auto).
void BM_LibltcDecoder(benchmark::State& state)
{
    const auto& signal = oneMinute();
    const auto length = signal.left.size();
    const int channels = static_cast<int>(state.range(0));
    // libltc's write functions take non-const buffers.
    std::vector<float> left = signal.left;
    std::vector<float> right = signal.right;
    float* data[] = {left.data(), right.data()};
    std::uint64_t frames = 0;
    for (auto _ : state)
    {
        frames = 0;
        // The first argument is the samples per LTC frame, 48000 / 25 = 1920, and the second the
        // length of the queue of decoded frames. Both decoders are created and freed even when one
        // channel is decoded, so that cost is the same for either argument.
        LTCDecoder* decoders[2] = {ltc_decoder_create(static_cast<int>(sampleRate / 25.0), 32),
                                   ltc_decoder_create(static_cast<int>(sampleRate / 25.0), 32)};
        LTCFrameExt frame;
        for (std::size_t position = 0; position < length; position += blockLength)
        {
            const auto count = std::min<std::size_t>(blockLength, length - position);
            for (int c = 0; c < channels; ++c)
            {
                ltc_decoder_write_float(decoders[c], data[c] + position, count,
                                        static_cast<ltc_off_t>(position));
                // Emptied after every block; a block is about a quarter of an LTC frame here, so
                // the queue never comes near its 32 entries.
                while (ltc_decoder_read(decoders[c], &frame) != 0)
                    ++frames;
            }
        }
        ltc_decoder_free(decoders[0]);
        ltc_decoder_free(decoders[1]);
    }
    benchmark::DoNotOptimize(frames);
    setCounters(state, length);
    state.counters["readings_per_pass"] = static_cast<double>(frames);
}
struct Tally
{
    // A set, so a frame read twice counts once towards the share, while false readings add up each
    // time.
    std::set<const EncodedFrame*> read;
    int falseReadings = 0;

    void add(const DegradedSignal& signal, const EncodedFrame& time, std::size_t blockStart,
             std::size_t blockEnd)
    {
        // The block's range stands for the moment of the reading: a time that was not carried then
        // comes back as null and counts as false.
        if (const auto* frame = carriedFrame(signal, time, blockStart, blockEnd))
            read.insert(frame);
        else
            ++falseReadings;
    }
};

// Ours as the plug-in runs it on a mono track in Left mode, in blocks of 512.
Tally decodeWithOurs(const DegradedSignal& signal, const DegradedCase& c)
{
    Tally tally;
    LtcDecoder decoder;
    decoder.setFrameRate(c.format.framesPerSecond);
    decoder.prepare(c.sampleRate, 1);
    auto sequence = decoder.sequence();
    const auto length = signal.samples.size();
    for (std::size_t position = 0; position < length; position += blockLength)
    {
        const auto count = std::min<std::size_t>(blockLength, length - position);
        const float* channels[] = {signal.samples.data() + position};
        decoder.process(channels, 1, static_cast<int>(count), LtcDecoder::left);
        // An unchanged sequence means the block completed no reading. A block adds at most one
        // entry, the latest time, whereas the libltc loop tallies every queued frame.
        if (decoder.sequence() == sequence)
            continue;
        sequence = decoder.sequence();
        const auto t = LtcTimecode::unpack(decoder.packedTimecode());
        tally.add(signal, {t.hours, t.minutes, t.seconds, t.frames, t.dropFrame}, position, position + count);
    }
    return tally;
}

Tally decodeWithLibltc(const DegradedSignal& signal, const DegradedCase& c)
{
    Tally tally;
    // The cast drops the fraction: 48000 / 29.97 is about 1601.6 and becomes 1601.
    LTCDecoder* decoder = ltc_decoder_create(static_cast<int>(c.sampleRate / c.format.framesPerSecond), 32);
    std::vector<float> samples = signal.samples; // libltc's write functions take non-const buffers
    LTCFrameExt frame;
    for (std::size_t position = 0; position < samples.size(); position += blockLength)
    {
        const auto count = std::min<std::size_t>(blockLength, samples.size() - position);
        ltc_decoder_write_float(decoder, samples.data() + position, count, static_cast<ltc_off_t>(position));
        while (ltc_decoder_read(decoder, &frame) != 0)
        {
            SMPTETimecode time;
            ltc_frame_to_time(&time, &frame.ltc, 0);
            // SMPTETimecode has no drop-frame field, so the flag is taken from the raw frame's
            // bit.
            tally.add(signal, {time.hours, time.mins, time.secs, time.frame, frame.ltc.dfbit != 0}, position,
                      position + count);
        }
    }
    ltc_decoder_free(decoder);
    return tally;
}

// Case by case on the same 20 s of degraded audio: the share of the frames after lock-on that each
// decoder read at their time (in percent), and its readings of a time the signal did not carry
// then. The time measured is ours on the buffer.
void BM_DegradedSignal(benchmark::State& state, const DegradedCase& c)
{
    const auto signal = makeDegradedSignal(c, 20.0);
    Tally ours;
    for (auto _ : state)
        ours = decodeWithOurs(signal, c);
    // Decoded once and outside the loop, so libltc adds nothing to the measured time.
    const auto libltc = decodeWithLibltc(signal, c);
    state.counters["share_ours"] = 100.0 * shareRead(signal, ours.read);
    state.counters["share_libltc"] = 100.0 * shareRead(signal, libltc.read);
    state.counters["false_ours"] = ours.falseReadings;
    state.counters["false_libltc"] = libltc.falseReadings;
}

// The cases are known only at run time, so the macro cannot list them. Initializing this constant
// registers them before main runs; its value carries no information.
const bool degradedSignalsRegistered = []
{
    for (const auto& c : degradedCases())
        benchmark::RegisterBenchmark((std::string("BM_DegradedSignal/") + c.name).c_str(), BM_DegradedSignal,
                                     c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace

BENCHMARK(BM_TavrinDecoderAuto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessorBlock);
BENCHMARK(BM_LibltcDecoder)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
