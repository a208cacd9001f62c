#include "LtcChannelDecoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace tvrn::ltc
{
namespace
{
// Bits 64 to 79 of a frame, oldest first 0 0 1 1 1 1 1 1 1 1 1 1 1 1 0 1, newest in bit 0.
constexpr std::uint64_t syncWord = 0x3FFD;
constexpr double filterPole = 0.999;
// A one-pole low-pass after the DC block: LTC at 30 fps has little above 6 kHz, white noise has
// most of its power there.
constexpr double smoothingHz = 6000.0;
// An edge is a swing past this share of the envelope on the far side of zero, timed at the zero
// crossing before it, where the LTC's edges are steepest and hum moves them least. It is low so
// that the short pulses of a one still cross after a 1 kHz low-pass has shrunk them to a tenth.
constexpr double edgeThreshold = 0.04;
// Edges less than 1.5 half-bits apart are half a bit cell apart, others a whole cell: halfway
// between the two, which leaves either the most room for noise, low-passes and varispeed.
constexpr double halfCellFactor = 1.5;
// No edge for this long and the signal is gone: above the longest cell still decoded (2.2).
constexpr double timeoutFactor = 3.0;
// The cells of one frame lie within this share of their mean: a low-pass shortens a one's cell
// and lengthens a zero's by up to a quarter, an extra or a lost edge changes a cell by half.
constexpr double cellTolerance = 0.3;
// The frame's mean cell in announced half-bits: LTC from 1/1.1 to 1/0.9 of the announced rate.
constexpr double shortestCell = 1.8;
constexpr double longestCell = 2.2;
// After this many frames in a row with an even count of ones (the LTC parity bit set), a frame
// with an odd count is taken for a misread one. A source that leaves the bit alone rarely gets
// there (about one chance in 65,000) and then loses a single frame.
constexpr int parityLearnedFrames = 16;

double halfBitFor(double sampleRate, double frameRate)
{
    return sampleRate / std::max(frameRate, 1.0) / 160.0;
}
} // namespace

void LtcChannelDecoder::prepare(double rate, double frameRate)
{
    sampleRate = rate;
    envelopeCoefficient = std::exp(-1.0 / (0.1 * rate));
    smoothingCoefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * smoothingHz / rate);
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
    const double smoothing = smoothingCoefficient;
    const double keep = 1.0 - smoothing;
    const double halfCellLimit = halfCellFactor * halfBitSamples;
    const double timeoutLimit = timeoutFactor * halfBitSamples;
    State s = state;
    int found = 0;
    double now = 0.0; // the time of sample i

    for (int i = 0; i < count; ++i, now += 1.0)
    {
        // A host or an upstream effect can hand over NaN or infinity; fed to the filters it would
        // stay in their state and end the channel's decoding for good.
        const double x = std::isfinite(samples[i]) ? samples[i] : 0.0;
        s.blocked = x - s.previousInput + filterPole * s.blocked;
        s.previousInput = x;
        const double before = s.filtered;
        s.filtered = keep * s.filtered + smoothing * s.blocked;
        const double y = s.filtered;
        // The crossing is only noted here and interpolated when it turns out to be an edge.
        if (before * y <= 0.0 && y != before)
        {
            s.crossingTime = now;
            s.crossingBefore = before;
            s.crossingAfter = y;
            s.crossed = true;
        }
        s.envelope = std::max(coefficient * s.envelope + gain * std::fabs(y), envelopeFloor);
        if (now > s.timeout)
        {
            s.timeout = std::numeric_limits<double>::infinity();
            s.polarity = 0.0;
            s.bitsSinceSync = -1;
            s.cleanCells = 0;
        }

        // How far the signal is past zero in the direction the next edge goes.
        const double swing = s.polarity == 0.0 ? std::fabs(y) : -s.polarity * y;
        const double threshold = edgeThreshold * s.envelope;
        if (swing <= threshold)
            continue;
        const bool falling = y < 0.0;
        // A signal that resumes on the side where silence left it crossed no zero: its edge is where
        // it passed the threshold.
        const double edge =
            s.crossed ? s.crossingTime - s.crossingAfter / (s.crossingAfter - s.crossingBefore)
                      : now - (y == before ? 0.0 : (y - std::copysign(threshold, y)) / (y - before));
        s.crossed = false;
        const bool resuming = s.polarity == 0.0;
        s.polarity = falling ? -1.0 : 1.0;
        const bool halfCell = edge - s.lastEdge <= halfCellLimit;
        s.lastEdge = edge;
        s.timeout = edge + timeoutLimit;
        if (resuming)
        {
            // The first edge after silence begins a cell.
            s.lastBoundary = edge;
            s.midCell = false;
            continue;
        }
        if (halfCell && !s.midCell)
        {
            s.midCell = true;
            continue;
        }

        // A cell ends: a one when it held a mid-cell edge. It was read cleanly when its edges
        // were half a cell apart for a one and a whole cell for a zero.
        const bool clean = halfCell == s.midCell;
        const std::uint64_t bit = s.midCell ? 1 : 0;
        cellLengths[static_cast<std::size_t>(s.cellPosition)] = static_cast<float>(edge - s.lastBoundary);
        s.cellPosition = s.cellPosition == frameBits - 1 ? 0 : s.cellPosition + 1;
        s.cleanCells = clean ? std::min(s.cleanCells + 1, frameBits) : 0;
        s.lastBoundary = edge;
        s.midCell = false;
        s.olderBits = ((s.olderBits << 1) | (s.recentBits >> 63)) & 0xFFFF;
        s.recentBits = (s.recentBits << 1) | bit;

        if (s.bitsSinceSync != -1 && s.bitsSinceSync < frameBits - 1)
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
            state = s;
            if (frameIsClean())
                frames[found++] = readFrame(i);
            s.evenParityFrames = state.evenParityFrames;
        }
    }

    s.crossingTime -= count;
    s.timeout -= count;
    s.lastEdge -= count;
    s.lastBoundary -= count;
    state = s;
    return found;
}

bool LtcChannelDecoder::frameIsClean()
{
    return state.cleanCells == frameBits && cellsAgree() && parityAllows();
}

bool LtcChannelDecoder::cellsAgree() const
{
    double sum = 0.0;
    for (const float cell : cellLengths)
        sum += cell;
    const double mean = sum / frameBits;
    if (!(mean > shortestCell * halfBitSamples && mean < longestCell * halfBitSamples))
        return false;
    const double tolerance = cellTolerance * mean;
    return std::all_of(cellLengths.begin(), cellLengths.end(),
                       [&](float cell) { return std::fabs(cell - mean) <= tolerance; });
}

bool LtcChannelDecoder::parityAllows()
{
    const int ones = std::popcount(state.recentBits) + std::popcount(state.olderBits);
    if (ones % 2 == 0)
    {
        state.evenParityFrames = std::min(state.evenParityFrames + 1, parityLearnedFrames);
        return true;
    }
    const bool learned = state.evenParityFrames >= parityLearnedFrames;
    state.evenParityFrames = 0;
    return !learned;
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
