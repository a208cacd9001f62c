#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace tvrn::ltc
{

// The bit level of one input channel: DC block and low-pass, envelope, edges with alternating
// polarity timed to a fraction of a sample, bit-cell timing, the sync word and the BCD time
// fields. A frame is handed on only when its 80 bit cells were all read cleanly and agree in
// length (and its parity, once the source has shown it sets the bit), so a bit that noise flipped
// or an edge it hid cannot become another time. What a frame means (plausibility, runs, channel
// choice) is decided by LtcDecoder. Audio thread only.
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
    static constexpr int frameBits = 80;
    // Starting from the floor means the first edges are seen at the signal's own level: the
    // envelope only rises towards it.
    static constexpr double envelopeFloor = 0.0001;

    // What the sample loop carries from one call to the next. Times are in samples, counted
    // from the first sample of the current call (so they are negative for earlier calls).
    struct State
    {
        double envelope = envelopeFloor;
        double previousInput = 0.0;
        double blocked = 0.0;  // DC-blocking filter output
        double filtered = 0.0; // after the low-pass: what edges are found in
        // The filtered signal's last zero crossing: the sample after it and the values around it.
        double crossingTime = 0.0;
        double crossingBefore = 0.0;
        double crossingAfter = 0.0;
        bool crossed = false; // a zero crossing since the last edge
        double lastEdge = 0.0;
        double timeout = std::numeric_limits<double>::infinity(); // when no edge for too long ends the signal
        double lastBoundary = 0.0;                                // the edge that began the current bit cell
        double polarity = 0.0; // +1 waits for a falling edge, -1 for a rising one, 0 for either
        bool midCell = false;  // the current bit cell has had its mid-cell edge
        int bitsSinceSync = -1;
        int cleanCells = 0;       // consecutive bit cells read cleanly up to the newest, at most 80
        int evenParityFrames = 0; // consecutive frames with an even count of ones, up to the last
        int cellPosition = 0;     // next slot of cellLengths
        // The last 80 bits: the newest 64 in recentBits (newest in bit 0), the 16 before them in olderBits.
        std::uint64_t recentBits = 0;
        std::uint64_t olderBits = 0;
    };

    // Whether the frame whose sync word just completed may be handed on.
    bool frameIsClean();
    bool cellsAgree() const;
    bool parityAllows();
    bool bitAt(int k) const;
    Frame readFrame(int sampleIndex) const;

    double sampleRate = 48000.0;
    double envelopeCoefficient = 0.0;
    double smoothingCoefficient = 1.0;
    double halfBitSamples = 12.0;
    State state;
    // The lengths of the last 80 bit cells in samples, in the ring order of cellPosition.
    std::array<float, frameBits> cellLengths{};
};

} // namespace tvrn::ltc
