#include "FrameOutput.h"

namespace tvrn
{
FrameOutput::FrameOutput(std::FILE* s) : stream(s)
{
    std::setvbuf(stream, nullptr, _IONBF, 0);
}

void FrameOutput::frame(output::FrameType type, const std::uint8_t* bytes, std::size_t length)
{
    const auto header = FrameEncoder::header(type, static_cast<std::uint32_t>(length));
    std::lock_guard<std::mutex> guard(mutex);
    whole.assign(header.begin(), header.end());
    whole.insert(whole.end(), bytes, bytes + length);
    // A parent that stopped reading blocks us here; write errors are not ours to report.
    std::fwrite(whole.data(), 1, whole.size(), stream);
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
