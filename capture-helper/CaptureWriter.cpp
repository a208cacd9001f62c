/*
 * Turns drained blocks into the outgoing stream of timing, gap, recording, levels, xrun and audio
 * messages. The owner calls take for each block in index order and endPass once the pass has no
 * more. Consecutive recorded blocks gather in one pending audio block, which is flushed before a
 * gap or recording message so that the stream keeps the order of the samples. The end of the
 * previous block is remembered to find gaps and to number the messages.
 */
#include "CaptureWriter.h"

#include "SampleCodec.h"
#include "shared/JsonLine.h"

#include <algorithm>
#include <cmath>

namespace tvrn
{
using message::count;
using message::set;

// The length of peaks serves as the channel count from here on. Level intervals under 10 ms are
// raised to 10 ms, so a setting of 0 gives 10000000 ns.
CaptureWriter::CaptureWriter(Settings s, const MessageOutput& m, Clock c, XrunCounter x, int baseline)
    : settings(s), messages(m), clock(std::move(c)), xrunCount(std::move(x)), xrunBaseline(baseline),
      peaks(static_cast<std::size_t>(std::max(s.channels, 0)), 0.0),
      sumSquares(static_cast<std::size_t>(std::max(s.channels, 0)), 0.0), levelStart(clock()),
      levelIntervalNs(static_cast<std::int64_t>(std::max(s.levelIntervalMs, 10)) * 1000000)
{
}

void CaptureWriter::take(const CaptureAnchor& anchor, const float* samples)
{
    if (!timingSent)
        sendTiming(anchor);
    // Must come before appendAudio: a gap flushes the audio pending so far, and this block then
    // starts a new one with its own index and time.
    if (havePrevious)
        detectGap(anchor);
    const auto sampleCount = static_cast<std::size_t>(anchor.frames) * peaks.size();
    addLevels(samples, sampleCount);
    // recordingState changes in endPass, so a block follows the state set at the end of the
    // previous pass.
    if (recordingState)
        appendAudio(anchor, samples, sampleCount);
    levelFrames += anchor.frames;
    previous = anchor;
    havePrevious = true;
}

void CaptureWriter::endPass(bool recordingNow)
{
    // Flushed before the state changes, so audio taken under the old state precedes the message.
    // The index sent is the first frame under the new state: 4800 after frames 0 to 4799.
    flushPendingAudio();
    if (recordingNow != recordingState)
    {
        auto message = MessageOutput::make("recording");
        set(message, "on", recordingNow);
        set(message, "sampleIndex", count(nextSampleIndex()));
        messages.send(message);
        recordingState = recordingNow;
    }
    sendLevelsWhenDue();
}

void CaptureWriter::flushPendingAudio()
{
    if (pendingFrames == 0)
        return;
    // Fills in the header space that appendAudio reserved at the front, now that the number of
    // frames is known.
    FrameEncoder::writeAudioHeader(
        pendingBytes.data(),
        {pendingFirstIndex, pendingFirstHostNs, pendingFrames, static_cast<std::uint16_t>(peaks.size()),
         settings.s24 ? FrameEncoder::SampleFormat::int24 : FrameEncoder::SampleFormat::float32});
    messages.sendAudio(pendingBytes);
    recordedFrameCount += pendingFrames;
    pendingFrames = 0;
    pendingBytes.clear();
}

// Sent once per writer, from the first block, so it does not follow later changes of the time
// source.
void CaptureWriter::sendTiming(const CaptureAnchor& anchor)
{
    auto message = MessageOutput::make("timing");
    set(message, "hostTimeSource", hostTimeSourceName(anchor.source));
    set(message, "firstHostNs", juce::String(anchor.hostNs));
    messages.send(message);
    timingSent = true;
}

void CaptureWriter::detectGap(const CaptureAnchor& anchor)
{
    const auto expected = previous.sampleIndex + previous.frames;
    // A jump in the index means the callback dropped blocks. If 4800 was expected and 5280 arrives
    // at 48000 Hz, 480 frames or 10 ms are missing. The time check is then skipped, so the same
    // loss is not reported twice.
    if (anchor.sampleIndex != expected)
    {
        const auto missingFrames = static_cast<std::int64_t>(anchor.sampleIndex - expected);
        sendGap("overflow", expected, static_cast<double>(missingFrames) * 1000.0 / settings.sampleRate,
                missingFrames);
        return;
    }
    // An estimated time says nothing about lost audio, so the new block must carry a real device
    // time.
    if (anchor.source != HostTimeSource::device || previous.source == HostTimeSource::none)
        return;
    const auto duration = static_cast<double>(previous.frames) * 1e9 / settings.sampleRate;
    const auto late = static_cast<double>(anchor.hostNs) - (static_cast<double>(previous.hostNs) + duration);
    // Half a block of lateness is tolerated as jitter. With 480-frame blocks at 48000 Hz, one that
    // starts 16 ms after the previous is 6 ms late, over the 5 ms limit, and is reported as 288
    // frames. The sample index has no jump here, as those frames never reached the callback.
    if (late > 0.5 * duration)
        sendGap("device", anchor.sampleIndex, late / 1e6, std::llround(settings.sampleRate * late / 1e9));
}

void CaptureWriter::sendGap(const char* reason, std::uint64_t sampleIndex, double missingMs,
                            std::int64_t missingFrames)
{
    flushPendingAudio();
    ++gapCount;
    gapMsSum += missingMs;
    auto message = MessageOutput::make("gap");
    set(message, "reason", reason);
    set(message, "sampleIndex", count(sampleIndex));
    set(message, "missingMs", json::round4(missingMs));
    set(message, "missingFrames", static_cast<juce::int64>(missingFrames));
    messages.send(message);
}

void CaptureWriter::addLevels(const float* samples, std::size_t sampleCount)
{
    const auto channels = peaks.size();
    if (channels == 0)
        return;
    for (const auto* frame = samples; frame != samples + sampleCount; frame += channels)
        for (std::size_t c = 0; c < channels; ++c)
        {
            // A NaN sample counts as silence, as it does in 24-bit blocks, so one bad sample cannot turn
            // a whole interval's levels into nulls.
            const auto x = std::isnan(frame[c]) ? 0.0 : static_cast<double>(frame[c]);
            peaks[c] = std::max(peaks[c], std::abs(x));
            sumSquares[c] += x * x;
        }
}

void CaptureWriter::appendAudio(const CaptureAnchor& anchor, const float* samples, std::size_t sampleCount)
{
    if (pendingFrames == 0)
    {
        // The header carries the index and time of the first block alone; blocks appended later
        // must follow it without a gap.
        pendingFirstIndex = anchor.sampleIndex;
        pendingFirstHostNs = anchor.hostNs;
        pendingBytes.assign(FrameEncoder::audioHeaderSize, 0);
    }
    const auto width = settings.s24 ? SampleCodec::int24Bytes : SampleCodec::float32Bytes;
    const auto start = pendingBytes.size();
    pendingBytes.resize(start + sampleCount * width);
    auto* out = pendingBytes.data() + start;
    if (settings.s24)
        for (std::size_t i = 0; i < sampleCount; ++i, out += width)
            SampleCodec::writeInt24(out, samples[i]);
    else
        for (std::size_t i = 0; i < sampleCount; ++i, out += width)
            SampleCodec::writeFloat32(out, samples[i]);
    pendingFrames += anchor.frames;
}

// Needs both an elapsed interval and at least one frame, which also keeps the RMS division away
// from zero.
void CaptureWriter::sendLevelsWhenDue()
{
    const auto now = clock();
    if (now - levelStart < levelIntervalNs || levelFrames == 0)
        return;
    juce::Array<juce::var> peak;
    juce::Array<juce::var> rms;
    for (std::size_t c = 0; c < peaks.size(); ++c)
    {
        peak.add(json::round4(peaks[c]));
        // The mean is taken over frames, per channel: samples 1, 0, 0, 0 give a peak of 1 and an
        // RMS of 0.5.
        rms.add(json::round4(std::sqrt(sumSquares[c] / static_cast<double>(levelFrames))));
        peaks[c] = 0.0;
        sumSquares[c] = 0.0;
    }
    auto message = MessageOutput::make("levels");
    set(message, "sampleIndex", count(nextSampleIndex()));
    set(message, "peak", peak);
    set(message, "rms", rms);
    messages.send(message);
    // The next interval counts from now, so a late pass does not cause a burst of catch-up
    // messages.
    levelStart = now;
    const auto xruns = xrunCount();
    // Checked along with the levels, which limits xrun messages to one per interval. The count
    // sent is the device's running count, not the increase.
    if (xruns > xrunBaseline)
    {
        auto xrun = MessageOutput::make("xrun");
        set(xrun, "count", xruns);
        messages.send(xrun);
        xrunBaseline = xruns;
    }
    levelFrames = 0;
}

// An overdue message gives 0, so the owner does not wait at all; no value lets it sleep until it
// is signalled.
std::optional<std::int64_t> CaptureWriter::nsUntilLevelsDue() const
{
    if (levelFrames == 0)
        return std::nullopt;
    return std::max<std::int64_t>(levelStart + levelIntervalNs - clock(), 0);
}

// The index just after the last block taken, or 0 before the first one.
std::uint64_t CaptureWriter::nextSampleIndex() const
{
    return havePrevious ? previous.sampleIndex + previous.frames : 0;
}
} // namespace tvrn
