#pragma once

#include "FrameEncoder.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace tvrn
{
// Where whole frames go; implementations write each frame without interleaving it with another.
class FrameSink
{
public:
    virtual ~FrameSink() = default;
    virtual void frame(output::FrameType type, const std::uint8_t* bytes, std::size_t length) = 0;
};

// Writes frames to a C stream, header and payload under one lock. Each frame leaves in one write of its
// own: the stream is left unbuffered and the frame is laid out whole first (a buffered stream of a few
// kilobytes would split a larger frame into two or three writes).
class FrameOutput : public FrameSink
{
public:
    // Must come before anything is written to the stream.
    explicit FrameOutput(std::FILE* stream);

    void frame(output::FrameType type, const std::uint8_t* bytes, std::size_t length) override;
    std::mutex& lock() { return mutex; }

private:
    std::FILE* stream;
    std::mutex mutex;
    std::vector<std::uint8_t> whole;
};

namespace output
{
// The process's standard output as a frame sink, created on first use.
FrameOutput& standardOutput();
std::mutex& lock();
void frame(FrameType type, const std::uint8_t* bytes, std::size_t length);
} // namespace output
} // namespace tvrn
