#include "FrameOutput.h"

namespace tvrn
{
FrameOutput::FrameOutput(std::FILE* s) : stream(s) {}

void FrameOutput::frame(output::FrameType type, const std::uint8_t* bytes, std::size_t length)
{
    const auto header = FrameEncoder::header(type, static_cast<std::uint32_t>(length));
    std::lock_guard<std::mutex> guard(mutex);
    // A parent that stopped reading blocks us here; write errors are not ours to report.
    std::fwrite(header.data(), 1, header.size(), stream);
    if (length > 0)
        std::fwrite(bytes, 1, length, stream);
    std::fflush(stream);
}

namespace output
{
FrameOutput& standardOutput()
{
    static FrameOutput out(stdout);
    return out;
}

std::mutex& lock()
{
    return standardOutput().lock();
}

void frame(FrameType type, const std::uint8_t* bytes, std::size_t length)
{
    standardOutput().frame(type, bytes, length);
}
} // namespace output
} // namespace tvrn
