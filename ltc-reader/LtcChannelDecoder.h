#pragma once

#include <cstdint>

namespace tvrn::ltc
{

// The bit level of one input channel: DC block, envelope, edges with alternating polarity,
// bit-cell timing, the sync word and the BCD time fields. What a frame means (plausibility,
// runs, channel choice) is decided by LtcDecoder. Audio thread only.
class LtcChannelDecoder
{
public:
    struct Frame
    {
        int sampleIndex = 0; // index, in the decoded span, of the sample that completed the sync word
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        int frames = 0;
        bool dropFrame = false;
    };

    // Re-derives the timing for a new sample rate and forgets the envelope, so a quiet signal
    // after a loud one is heard at once. The bit decoder keeps its state.
    void prepare(double sampleRate, double frameRate);
    void setFrameRate(double frameRate);

    // Decodes count samples and writes each frame found into frames (at most maxFrames);
    // returns how many were written.
    int decode(const float* samples, int count, Frame* frames, int maxFrames);

    double sampleRate() const { return sampleRate_; }
    double halfBitSamples() const { return halfBitSamples_; }

private:
    // Starting from the floor means the first edges are seen at the signal's own level: the
    // envelope only rises towards it, and 0.8 of it stays below the signal's peaks.
    static constexpr double envelopeFloor = 0.0001;

    bool bitAt(int k) const;
    Frame readFrame(int sampleIndex) const;

    double sampleRate_ = 48000.0;
    double envelopeCoefficient_ = 0.0;
    double halfBitSamples_ = 12.0;
    double envelope_ = envelopeFloor;
    double previousInput_ = 0.0;
    double filtered_ = 0.0;
    double samplesSinceBoundary_ = 0.0;
    int polarity_ = 1;
    int transitions_ = -1;
    int bitsSinceSync_ = -1;
    // The last 80 bits: the newest 64 in recentBits_ (newest in bit 0), the 16 before them in olderBits_.
    std::uint64_t recentBits_ = 0;
    std::uint64_t olderBits_ = 0;
};

} // namespace tvrn::ltc
