#pragma once

#include "LtcChannelDecoder.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace tvrn::ltc
{

// Decodes LTC from the first two channels of the audio passing through the plug-in and
// publishes the reading of the left, right or automatically chosen channel.
//
// Threads: prepare() and process() run on the host's audio or setup thread, never at the
// same time. The published values are lock-free atomics that the message thread reads;
// setFrameRate() is called from the message thread.
class LtcDecoder
{
public:
    enum ChannelMode
    {
        automatic = 0,
        left = 1,
        right = 2
    };

    // The "channel" parameter's raw value (0, 1 or 2 as a float) as a mode; Auto when missing.
    static int channelModeFrom(const std::atomic<float>* rawParameterValue);

    void prepare(double hostSampleRate, int totalInputChannels);
    // Reads, never writes, the audio. channels holds numChannels pointers to numSamples samples.
    void process(const float* const* channels, int numChannels, int numSamples, int mode);

    void setFrameRate(double rate) { announcedRate.store(rate); }
    double frameRate() const { return announcedRate.load(); }
    std::uint64_t packedTimecode() const { return publishedTimecode.load(); }
    std::uint64_t sequence() const { return publishedSequence.load(); }
    std::uint64_t samplesSinceFrame() const { return samplesSinceLastFrame.load(); }
    int activeChannel() const { return publishedActiveChannel.load(); }
    int channelCount() const { return publishedChannelCount.load(); }

private:
    struct FrameRecord
    {
        bool valid = false;
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        int frames = 0;
        bool dropFrame = false;
        std::uint64_t samplePosition = 0;
        int run = 0;
    };

    // Frames are at least 80 bits apart, so a chunk this long yields at most 52 per channel.
    static constexpr int chunkSamples = 4096;
    static constexpr int maxFramesPerChunk = 64;

    void setChannelCount(int count);
    void processChunk(const float* const* channels, int numChannels, int numSamples, int frameLimit);
    void handleFrame(int channel, const LtcChannelDecoder::Frame& frame, std::uint64_t position,
                     int frameLimit);
    int selectedChannel() const;
    bool isReceiving(int channel, std::uint64_t position) const;
    void expireLock();

    std::array<LtcChannelDecoder, 2> channelDecoders{};
    std::array<FrameRecord, 2> records{};
    double sampleRate = 48000.0;
    int decodedChannels = 2;
    int lastBufferChannels = 0;
    std::uint64_t maximumFrameGap = 24000;
    int automaticChannel = -1;
    int channelMode = automatic;
    double frameRateForTiming = 0.0;
    std::uint64_t sampleCounter = 0;

    std::atomic<double> announcedRate{25.0};
    std::atomic<std::uint64_t> publishedTimecode{0};
    std::atomic<std::uint64_t> publishedSequence{0};
    std::atomic<std::uint64_t> samplesSinceLastFrame{0};
    std::atomic<int> publishedActiveChannel{-1};
    std::atomic<int> publishedChannelCount{2};
};

} // namespace tvrn::ltc
