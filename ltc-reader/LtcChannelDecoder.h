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
    void prepare(double rate, double frameRate);
    void setFrameRate(double frameRate);

    // Decodes count samples and writes each frame found into frames (at most maxFrames);
    // returns how many were written.
    int decode(const float* samples, int count, Frame* frames, int maxFrames);

private:
    // Starting from the floor means the first edges are seen at the signal's own level: the
    // envelope only rises towards it, and 0.8 of it stays below the signal's peaks.
    static constexpr double envelopeFloor = 0.0001;

    bool bitAt(int k) const;
    Frame readFrame(int sampleIndex) const;

    // What the sample loop carries from one call to the next.
    struct State
    {
        double envelope = envelopeFloor;
        double previousInput = 0.0;
        double filtered = 0.0;
        double samplesSinceBoundary = 0.0;
        double polarity = 1.0;
        int transitions = -1;
        int bitsSinceSync = -1;
        // The last 80 bits: the newest 64 in recentBits (newest in bit 0), the 16 before them in olderBits.
        std::uint64_t recentBits = 0;
        std::uint64_t olderBits = 0;
    };

    double sampleRate = 48000.0;
    double envelopeCoefficient = 0.0;
    double halfBitSamples = 12.0;
    State state;
};

} // namespace tvrn::ltc
