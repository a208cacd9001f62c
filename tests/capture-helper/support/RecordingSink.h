#pragma once

#include "DecodedFrames.h"
#include "FrameOutput.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace tvrn::test
{
// Keeps every frame the session sends. It can hold the next sender inside frame() to play a parent that
// stopped reading.
class RecordingSink : public FrameSink
{
public:
    using Frames = std::vector<DecodedFrame>;
    static constexpr std::chrono::seconds patience{20};

    void frame(output::FrameType type, const std::uint8_t* bytes, std::size_t length) override;

    Frames frames() const;
    std::vector<juce::var> messages(const juce::String& type) const;
    std::vector<AudioBlock> audioBlocks() const;
    std::string problems() const;

    // Waits (with a generous limit) until the frames satisfy the predicate.
    bool waitFor(const std::function<bool(const Frames&)>& condition) const;
    bool waitForMessage(const juce::String& type, std::size_t count = 1) const;
    // Waits until audio blocks cover every frame below endIndex.
    bool waitForAudioUntil(std::uint64_t endIndex) const;

    void stallNext();
    bool waitUntilStalled() const;
    void release();

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Frames received;
    std::string problem;
    bool stallRequested = false;
    bool stalled = false;
};
} // namespace tvrn::test
