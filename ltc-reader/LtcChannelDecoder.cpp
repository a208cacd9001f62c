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

void LtcChannelDecoder::prepare(double sampleRate, double frameRate)
{
    sampleRate_ = sampleRate;
    envelopeCoefficient_ = std::exp(-1.0 / (0.1 * sampleRate));
    halfBitSamples_ = halfBitFor(sampleRate, frameRate);
    envelope_ = envelopeFloor;
}

void LtcChannelDecoder::setFrameRate(double frameRate)
{
    halfBitSamples_ = halfBitFor(sampleRate_, frameRate);
}

int LtcChannelDecoder::decode(const float* samples, int count, Frame* frames, int maxFrames)
{
    // The state lives in locals for the loop so the compiler keeps it in registers.
    const double coefficient = envelopeCoefficient_;
    const double gain = 1.0 - coefficient;
    const double midCellLimit = midCellFactor * halfBitSamples_;
    const double timeoutLimit = timeoutFactor * halfBitSamples_;
    double envelope = envelope_;
    double previous = previousInput_;
    double filtered = filtered_;
    double sinceBoundary = samplesSinceBoundary_;
    double polarity = polarity_;
    int transitions = transitions_;
    int bitsSinceSync = bitsSinceSync_;
    std::uint64_t recent = recentBits_;
    std::uint64_t older = olderBits_;
    int found = 0;

    for (int i = 0; i < count; ++i)
    {
        const double x = samples[i];
        filtered = x - previous + filterPole * filtered;
        previous = x;
        sinceBoundary += 1.0;
        if (sinceBoundary > timeoutLimit)
        {
            bitsSinceSync = -1;
            sinceBoundary = 0.0;
            transitions = -1;
        }
        envelope = std::max(coefficient * envelope + gain * std::fabs(filtered), envelopeFloor);

        // polarity +1 waits for filtered < -0.8 envelope, -1 for filtered > 0.8 envelope.
        if (!(polarity * filtered < -(edgeThreshold * envelope)))
            continue;
        polarity = -polarity;
        ++transitions;
        if (sinceBoundary <= midCellLimit)
            continue;

        sinceBoundary = 0.0;
        const std::uint64_t bit = transitions > 0 ? 1 : 0;
        older = ((older << 1) | (recent >> 63)) & 0xFFFF;
        recent = (recent << 1) | bit;
        transitions = -1;

        if (bitsSinceSync != -1 && bitsSinceSync < 79)
        {
            ++bitsSinceSync;
            continue;
        }
        bitsSinceSync = -1;
        if ((recent & 0xFFFF) != syncWord)
            continue;
        bitsSinceSync = 0;
        if (found < maxFrames)
        {
            recentBits_ = recent;
            olderBits_ = older;
            frames[found++] = readFrame(i);
        }
    }

    envelope_ = envelope;
    previousInput_ = previous;
    filtered_ = filtered;
    samplesSinceBoundary_ = sinceBoundary;
    polarity_ = polarity > 0 ? 1 : -1;
    transitions_ = transitions;
    bitsSinceSync_ = bitsSinceSync;
    recentBits_ = recent;
    olderBits_ = older;
    return found;
}

bool LtcChannelDecoder::bitAt(int k) const
{
    const int position = 79 - k;
    return position < 64 ? ((recentBits_ >> position) & 1) != 0 : ((olderBits_ >> (position - 64)) & 1) != 0;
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
