// Fuzz entry for the LTC decoder: any audio the host hands over. The first byte picks the channel
// mode, the channel count and the announced rate; the rest is little-endian 32-bit float samples,
// interleaved when there are two channels. Whatever arrives, every published reading is a time.
#include "LtcDecoder.h"
#include "LtcTimecode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static constexpr double rates[] = {24.0, 25.0, 29.97, 30.0};
    const int mode = (data[0] & 3) % 3;
    const int channels = (data[0] >> 2) % 2 + 1;
    const double rate = rates[(data[0] >> 3) % 4];
    const std::size_t frames = (size - 1) / (sizeof(float) * static_cast<std::size_t>(channels));
    std::vector<float> planes[2];
    for (int c = 0; c < channels; ++c)
        planes[c].resize(frames);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            std::memcpy(&planes[c][i], data + 1 + (i * channels + c) * sizeof(float), sizeof(float));

    tvrn::ltc::LtcDecoder decoder;
    decoder.setFrameRate(rate);
    decoder.prepare(48000.0, channels);
    constexpr std::size_t block = 512;
    for (std::size_t position = 0; position < frames; position += block)
    {
        const float* pointers[] = {planes[0].data() + position,
                                   channels > 1 ? planes[1].data() + position : nullptr};
        const auto count = static_cast<int>(std::min(block, frames - position));
        decoder.process(pointers, channels, count, mode);
        const auto t = tvrn::ltc::LtcTimecode::unpack(decoder.packedTimecode());
        if (decoder.sequence() > 0 && (t.hours > 23 || t.minutes > 59 || t.seconds > 59 || t.frames >= 30))
            std::abort();
    }
    return 0;
}
