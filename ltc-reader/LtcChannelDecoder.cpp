#include "LtcChannelDecoder.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ltc
{
namespace
{
// Bits 64 to 79 of a frame, oldest first 0 0 1 1 1 1 1 1 1 1 1 1 1 1 0 1, newest in bit 0.
constexpr std::uint64_t syncWord = 0x3FFD;
constexpr double filterPole = 0.999;
constexpr double edgeThreshold = 0.8;
constexpr double midCellFactor = 1.8;
constexpr double timeoutFactor = 2.2;

double halfBitFor(double sampleRate, double frameRate)
{
    return sampleRate / std::max(frameRate, 1.0) / 160.0;
}
} // namespace

void LtcChannelDecoder::prepare(double rate, double frameRate)
{
    sampleRate = rate;
    envelopeCoefficient = std::exp(-1.0 / (0.1 * rate));
    halfBitSamples = halfBitFor(rate, frameRate);
    state.envelope = envelopeFloor;
}

void LtcChannelDecoder::setFrameRate(double frameRate)
{
    halfBitSamples = halfBitFor(sampleRate, frameRate);
}

int LtcChannelDecoder::decode(const float* samples, int count, Frame* frames, int maxFrames)
{
    // The state lives in a local copy for the loop so the compiler keeps it in registers.
    const double coefficient = envelopeCoefficient;
    const double gain = 1.0 - coefficient;
    const double midCellLimit = midCellFactor * halfBitSamples;
    const double timeoutLimit = timeoutFactor * halfBitSamples;
    State s = state;
    int found = 0;

    for (int i = 0; i < count; ++i)
    {
        const double x = samples[i];
        s.filtered = x - s.previousInput + filterPole * s.filtered;
        s.previousInput = x;
        s.samplesSinceBoundary += 1.0;
        if (s.samplesSinceBoundary > timeoutLimit)
        {
            s.bitsSinceSync = -1;
            s.samplesSinceBoundary = 0.0;
            s.transitions = -1;
        }
        s.envelope = std::max(coefficient * s.envelope + gain * std::fabs(s.filtered), envelopeFloor);

        // polarity +1 waits for filtered < -0.8 envelope, -1 for filtered > 0.8 envelope.
        if (!(s.polarity * s.filtered < -(edgeThreshold * s.envelope)))
            continue;
        s.polarity = -s.polarity;
        ++s.transitions;
        if (s.samplesSinceBoundary <= midCellLimit)
            continue;

        s.samplesSinceBoundary = 0.0;
        const std::uint64_t bit = s.transitions > 0 ? 1 : 0;
        s.olderBits = ((s.olderBits << 1) | (s.recentBits >> 63)) & 0xFFFF;
        s.recentBits = (s.recentBits << 1) | bit;
        s.transitions = -1;

        if (s.bitsSinceSync != -1 && s.bitsSinceSync < 79)
        {
            ++s.bitsSinceSync;
            continue;
        }
        s.bitsSinceSync = -1;
        if ((s.recentBits & 0xFFFF) != syncWord)
            continue;
        s.bitsSinceSync = 0;
        if (found < maxFrames)
        {
            state.recentBits = s.recentBits;
            state.olderBits = s.olderBits;
            frames[found++] = readFrame(i);
        }
    }

    state = s;
    return found;
}

bool LtcChannelDecoder::bitAt(int k) const
{
    const int position = 79 - k;
    return position < 64 ? ((state.recentBits >> position) & 1) != 0
                         : ((state.olderBits >> (position - 64)) & 1) != 0;
}

LtcChannelDecoder::Frame LtcChannelDecoder::readFrame(int sampleIndex) const
{
    // BCD, least significant bit first.
    const auto digits = [this](int first, int count)
    {
        int value = 0;
        for (int k = 0; k < count; ++k)
            value += bitAt(first + k) ? 1 << k : 0;
        return value;
    };
    Frame frame;
    frame.sampleIndex = sampleIndex;
    frame.frames = digits(0, 4) + 10 * digits(8, 2);
    frame.dropFrame = bitAt(10);
    frame.seconds = digits(16, 4) + 10 * digits(24, 3);
    frame.minutes = digits(32, 4) + 10 * digits(40, 3);
    frame.hours = digits(48, 4) + 10 * digits(56, 2);
    return frame;
}

} // namespace tvrn::ltc
