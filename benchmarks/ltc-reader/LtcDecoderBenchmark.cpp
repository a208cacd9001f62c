#include "LtcDecoder.h"
#include "support/LtcReferenceSignal.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>
#include <ltc.h>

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
    static const StereoSignal signal = []
    {
        LtcReferenceSignal ltc(sampleRate, {25.0, false});
        ltc.setTime(10, 0, 0, 0);
        ltc.appendFrames(25 * 60, -10.0);
        const auto program =
            otherChannelSignal(OtherChannel::program, ltc.samples().size(), sampleRate, -6.0);
        return placeOnChannel(ltc.samples(), 0, false, program);
    }();
    return signal;
}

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
} // namespace

BENCHMARK(BM_TavrinDecoderAuto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibltcDecoder)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
