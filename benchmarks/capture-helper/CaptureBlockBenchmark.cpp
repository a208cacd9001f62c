/*
 * Times two steps of recording one 512-frame stereo block: passing its samples through an
 * SpscRing, and having a CaptureWriter turn them into output for a sink that only counts. Both
 * benchmarks use the same sine buffers and run on one thread, so the ring figure holds no
 * contention between a producer and a consumer. Rates are in frames, not samples: an iteration
 * counts 512 items though it handles 1,024 samples.
 */
#include "CaptureAnchor.h"
#include "CaptureWriter.h"
#include "FrameOutput.h"
#include "MessageOutput.h"
#include "SpscRing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using tvrn::CaptureAnchor;
using tvrn::CaptureWriter;
using tvrn::SpscRing;

constexpr std::uint32_t blockFrames = 512;
constexpr std::size_t channels = 2;
constexpr double sampleRate = 48000.0;

// Takes frames as standard output would, without the system call.
class CountingSink : public tvrn::FrameSink
{
public:
    void frame(tvrn::output::FrameType, const std::uint8_t* bytes, std::size_t length) override
    {
        written += length;
        // An empty frame has no last byte, and length - 1 would wrap round.
        if (length > 0)
            last = bytes[length - 1];
    }

    std::size_t written = 0;
    std::uint8_t last = 0;
};

std::vector<std::vector<float>> channelBuffers()
{
    std::vector<std::vector<float>> buffers(channels, std::vector<float>(blockFrames));
    // Channel 1 runs 100 frames, or 1 radian, ahead of channel 0, so the two carry different
    // samples.
    for (std::size_t c = 0; c < channels; ++c)
        for (std::size_t i = 0; i < blockFrames; ++i)
            buffers[c][i] = static_cast<float>(0.5 * std::sin(0.01 * static_cast<double>(i + 100 * c)));
    return buffers;
}

// The device callback's store of one block and the writer's drain of it, through a ten-second ring.
void BM_RingStoreAndDrainOneBlock(benchmark::State& state)
{
    const auto buffers = channelBuffers();
    // Both entries are written out: raising channels alone would leave the others null for the
    // loop below to read through.
    const float* inputs[channels] = {buffers[0].data(), buffers[1].data()};
    SpscRing<float> ring(static_cast<std::size_t>(sampleRate * channels * 10));
    std::vector<float> drained(blockFrames * channels);
    for (auto _ : state)
    {
        auto slots = ring.pendingCursor();
        for (std::size_t i = 0; i < blockFrames; ++i)
            for (std::size_t j = 0; j < channels; ++j)
                slots.put(inputs[j][i]);
        // As many samples are taken out as were put in, so the ring never fills however many
        // iterations run.
        ring.publishWrite(blockFrames * channels);
        ring.copyWaiting(blockFrames * channels, drained.data());
        ring.publishRead(blockFrames * channels);
        benchmark::DoNotOptimize(drained.data());
    }
    state.SetItemsProcessed(state.iterations() * blockFrames);
}
BENCHMARK(BM_RingStoreAndDrainOneBlock);

// The writer's work for one recorded block: levels, encoding and the end of its pass.
void BM_WriterRecordsOneBlock(benchmark::State& state)
{
    const auto s24 = state.range(0) == 1;
    const auto buffers = channelBuffers();
    std::vector<float> interleaved(blockFrames * channels);
    for (std::size_t i = 0; i < blockFrames; ++i)
        for (std::size_t j = 0; j < channels; ++j)
            interleaved[i * channels + j] = buffers[j][i];

    CountingSink sink;
    const tvrn::MessageOutput messages(sink);
    std::int64_t now = 0;
    CaptureWriter writer(
        {static_cast<int>(channels), sampleRate, s24, 50}, messages, [&] { return now; }, [] { return 0; },
        0);
    // One pass before the loop keeps whatever the writer does only on its first pass out of the
    // timing.
    writer.endPass(true);
    CaptureAnchor anchor{0, 0, blockFrames, tvrn::HostTimeSource::callbackClock};
    for (auto _ : state)
    {
        writer.take(anchor, interleaved.data());
        writer.endPass(true);
        anchor.sampleIndex += blockFrames;
        // 512 frames last 10,666,666.67 ns, cut to 10,666,666 by the cast, so the host time falls
        // behind the sample index by under a nanosecond a block.
        anchor.hostNs += static_cast<std::int64_t>(blockFrames * 1e9 / sampleRate);
        now = anchor.hostNs;
    }
    benchmark::DoNotOptimize(sink.last);
    state.SetItemsProcessed(state.iterations() * blockFrames);
    state.SetLabel(s24 ? "s24" : "f32");
}
BENCHMARK(BM_WriterRecordsOneBlock)->Arg(1)->Arg(0);
} // namespace
