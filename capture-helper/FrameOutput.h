#pragma once

#include "FrameEncoder.h"

#include <cstdio>
#include <mutex>

namespace tvrn
{
// Where whole frames go; implementations write each frame without interleaving it with another.
class FrameSink
{
public:
    virtual ~FrameSink() = default;
    virtual void frame(output::FrameType type, const std::uint8_t* bytes, std::size_t length) = 0;
};

// Writes frames to a C stream, header and payload under one lock, flushed after each frame.
class FrameOutput : public FrameSink
{
public:
    explicit FrameOutput(std::FILE* stream);

    void frame(output::FrameType type, const std::uint8_t* bytes, std::size_t length) override;
    std::mutex& lock() { return mutex; }

private:
    std::FILE* stream;
    std::mutex mutex;
};

namespace output
{
// The process's standard output as a frame sink, created on first use.
FrameOutput& standardOutput();
std::mutex& lock();
void frame(FrameType type, const std::uint8_t* bytes, std::size_t length);
} // namespace output
} // namespace tvrn
