#pragma once

#include "CaptureAnchor.h"
#include "MessageOutput.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tvrn
{
// The writer thread's state between passes: timing, gap detection, levels, xruns, the recording state
// and the pending audio block. Only the writer thread calls it; the owner reads the statistics after
// joining that thread.
class CaptureWriter
{
public:
    using Clock = std::function<std::int64_t()>;
    using XrunCounter = std::function<int()>;

    struct Settings
    {
        int channels = 0;
        double sampleRate = 48000.0;
        bool s24 = true;
        int levelIntervalMs = 50;
    };

    CaptureWriter(Settings settings, const MessageOutput& messages, Clock clock, XrunCounter xruns,
                  int xrunBaseline);

    // One drained anchor with its frames x channels interleaved samples.
    void take(const CaptureAnchor& anchor, const float* samples);
    // The end of a pass: flush, recording state, levels and xruns.
    void endPass(bool recordingNow);
    void flushPendingAudio();
    // How long until the next levels are due, on the writer's clock; none while no frame waits for them.
    std::optional<std::int64_t> nsUntilLevelsDue() const;

    std::uint64_t gaps() const { return gapCount; }
    double gapMs() const { return gapMsSum; }
    std::uint64_t recordedFrames() const { return recordedFrameCount; }

private:
    void sendTiming(const CaptureAnchor& anchor);
    void detectGap(const CaptureAnchor& anchor);
    void sendGap(const char* reason, std::uint64_t sampleIndex, double missingMs, std::int64_t missingFrames);
    void addLevels(const float* samples, std::size_t count);
    void appendAudio(const CaptureAnchor& anchor, const float* samples, std::size_t count);
    void sendLevelsWhenDue();
    std::uint64_t nextSampleIndex() const;

    Settings settings;
    const MessageOutput& messages;
    Clock clock;
    XrunCounter xrunCount;
    int xrunBaseline;

    std::vector<double> peaks;
    std::vector<double> sumSquares;
    std::uint64_t levelFrames = 0;
    std::int64_t levelStart = 0;
    std::int64_t levelIntervalNs = 0;

    std::vector<std::uint8_t> pendingBytes;
    std::uint32_t pendingFrames = 0;
    std::uint64_t pendingFirstIndex = 0;
    std::int64_t pendingFirstHostNs = 0;

    bool recordingState = false;
    bool timingSent = false;
    CaptureAnchor previous;
    bool havePrevious = false;

    std::uint64_t gapCount = 0;
    double gapMsSum = 0.0;
    std::uint64_t recordedFrameCount = 0;
};
} // namespace tvrn
