/*
 * Turns the frames found by the channel decoders into one published reading. Each buffer is cut
 * into chunks, the channels are decoded chunk by chunk, and their frames go in sample order to
 * handleFrame, which checks them, counts runs per channel and picks the automatic channel. A
 * reading is published from the second frame of a run on, and expireLock clears its locked bit
 * once frames stop. Records and sample counter stay on the audio side; atomics carry results out
 * and the frame rate in.
 */
#include "LtcDecoder.h"

#include "LtcTimecode.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ltc
{
namespace
{
std::uint64_t halfSecondOf(double sampleRate)
{
    return static_cast<std::uint64_t>(std::max(0.5 * sampleRate, 1.0));
}

// Counts frames since midnight as if no frame number were ever skipped: with a limit of 25,
// 01:00:00:00 gives 90000.
std::int64_t frameIndex(int hours, int minutes, int seconds, int frames, int frameLimit)
{
    return ((static_cast<std::int64_t>(hours) * 60 + minutes) * 60 + seconds) * frameLimit + frames;
}
} // namespace

int LtcDecoder::channelModeFrom(const std::atomic<float>* rawParameterValue)
{
    if (rawParameterValue == nullptr)
        return automatic;
    // Rounding comes before clamping, so 0.9999 gives 1 rather than 0, and 3.0 is held to 2.
    const long mode = std::lround(rawParameterValue->load());
    return static_cast<int>(std::clamp(mode, 0L, 2L));
}

void LtcDecoder::prepare(double hostSampleRate, int totalInputChannels)
{
    sampleRate = hostSampleRate > 0.0 ? hostSampleRate : 48000.0;
    const double rate = announcedRate.load();
    for (auto& channel : channelDecoders)
        channel.prepare(sampleRate, rate);
    frameRateForTiming = rate;
    decodedChannels = totalInputChannels >= 2 ? 2 : 1;
    lastBufferChannels = decodedChannels;
    maximumFrameGap = halfSecondOf(sampleRate);
    automaticChannel = -1;
    records = {};
    publishedChannelCount.exchange(decodedChannels);
    publishedActiveChannel.exchange(-1);
    // The positions in records are measured on this counter, so the two must restart together.
    sampleCounter = 0;
}

void LtcDecoder::setChannelCount(int count)
{
    lastBufferChannels = count;
    decodedChannels = count;
    maximumFrameGap = halfSecondOf(sampleRate);
    automaticChannel = -1;
    records = {};
    publishedChannelCount.exchange(count);
}

void LtcDecoder::process(const float* const* channels, int numChannels, int numSamples, int mode)
{
    const int n = std::min(numChannels, 2);
    if (n <= 0)
        return;
    if (n != lastBufferChannels)
        setChannelCount(n);

    const double rate = announcedRate.load();
    if (std::fabs(rate - frameRateForTiming) > 1e-9)
    {
        frameRateForTiming = rate;
        for (auto& channel : channelDecoders)
            channel.setFrameRate(rate);
    }
    channelMode = mode;
    // The whole buffer is counted before decoding, so a frame found anywhere in it resets the
    // count to 0 and the lock outlasts this call.
    samplesSinceLastFrame.fetch_add(static_cast<std::uint64_t>(std::max(numSamples, 0)));
    const long rounded = std::lround(rate);
    // A rate of 29.97 gives 30, so frame numbers 0 to 29 pass; a rate that rounds below 2 leaves
    // only frame number 0.
    const int frameLimit = rounded < 2 ? 1 : static_cast<int>(rounded);

    for (int offset = 0; offset < numSamples; offset += chunkSamples)
    {
        const float* chunk[2] = {channels[0] + offset, n > 1 ? channels[1] + offset : nullptr};
        processChunk(chunk, n, std::min(chunkSamples, numSamples - offset), frameLimit);
    }

    publishedActiveChannel.store(selectedChannel());
    expireLock();
}

void LtcDecoder::processChunk(const float* const* channels, int numChannels, int numSamples, int frameLimit)
{
    // The channels' bit decoders are independent; only their frames meet, so each channel runs
    // through the chunk alone and the frames are then taken in the order of their samples
    // (left before right within one sample).
    std::array<std::array<LtcChannelDecoder::Frame, maxFramesPerChunk>, 2> frames;
    std::array<int, 2> counts{0, 0};
    for (int c = 0; c < numChannels; ++c)
        counts[c] = channelDecoders[c].decode(channels[c], numSamples, frames[c].data(), maxFramesPerChunk);

    int next[2] = {0, 0};
    while (next[0] < counts[0] || next[1] < counts[1])
    {
        // Sample order also keeps positions from running backwards across channels: isReceiving
        // subtracts unsigned values, and a negative age would wrap to a huge one.
        const bool takeLeft =
            next[1] >= counts[1] ||
            (next[0] < counts[0] && frames[0][next[0]].sampleIndex <= frames[1][next[1]].sampleIndex);
        const int c = takeLeft ? 0 : 1;
        const auto& frame = frames[c][next[c]++];
        handleFrame(c, frame, sampleCounter + static_cast<std::uint64_t>(frame.sampleIndex), frameLimit);
    }
    sampleCounter += static_cast<std::uint64_t>(numSamples);
}

bool LtcDecoder::isReceiving(int channel, std::uint64_t position) const
{
    const auto& record = records[channel];
    return record.valid && position - record.samplePosition < maximumFrameGap;
}

void LtcDecoder::handleFrame(int channel, const LtcChannelDecoder::Frame& frame, std::uint64_t position,
                             int frameLimit)
{
    if (channel >= decodedChannels)
        return;
    auto& record = records[channel];
    const bool plausible = frame.hours < 24 && frame.minutes < 60 && frame.seconds < 60 &&
                           frame.frames >= 0 && frame.frames < frameLimit;
    if (!plausible)
    {
        // An implausible frame ends the run and marks the channel as not receiving, which lets the
        // other channel take over the automatic choice.
        record = {};
        return;
    }

    bool continues = false;
    if (isReceiving(channel, position))
    {
        const auto step = frameIndex(frame.hours, frame.minutes, frame.seconds, frame.frames, frameLimit) -
                          frameIndex(record.hours, record.minutes, record.seconds, record.frames, frameLimit);
        // Up to two missing frame numbers are bridged. At a limit of 30, the drop-frame step from
        // 00:00:59:29 (1799) to 00:01:00:02 (1802) is 3 and still continues, while a repeated
        // frame, a backward jump or midnight starts a new run at 1.
        continues = step >= 1 && step <= 3;
    }
    const int previousRun = record.run;
    record = {true,         frame.hours,     frame.minutes, frame.seconds,
              frame.frames, frame.dropFrame, position,      continues ? previousRun + 1 : 1};

    // A channel needs its third frame in a run to be chosen, and it displaces the current one only
    // when that has stopped receiving, so two good inputs don't alternate.
    if (continues && previousRun >= 2 && automaticChannel != channel)
    {
        if (automaticChannel == -1 || !isReceiving(automaticChannel, position))
            automaticChannel = channel;
    }

    if (channel == selectedChannel() && record.run >= 2)
    {
        LtcTimecode reading{record.hours,  record.minutes,   record.seconds,
                            record.frames, record.dropFrame, true};
        // The timecode is stored before the sequence advances, so a reader that sees the new
        // number also finds this reading or a later one.
        publishedTimecode.store(reading.pack());
        samplesSinceLastFrame.store(0);
        publishedSequence.fetch_add(1);
    }
}

int LtcDecoder::selectedChannel() const
{
    switch (channelMode)
    {
    case left:
        return 0;
    case right:
        return decodedChannels >= 2 ? 1 : 0;
    default:
        return automaticChannel;
    }
}

void LtcDecoder::expireLock()
{
    // A reading stays locked only while frames keep arriving: half a second of audio without
    // one, and the last reading is kept but no longer locked.
    if (samplesSinceLastFrame.load() < maximumFrameGap)
        return;
    const auto packed = publishedTimecode.load();
    if ((packed & LtcTimecode::lockedBit) != 0)
        publishedTimecode.store(packed & ~LtcTimecode::lockedBit);
}

} // namespace tvrn::ltc
