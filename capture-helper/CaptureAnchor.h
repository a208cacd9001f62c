#pragma once

#include <cstdint>

namespace tvrn
{
// Where a block's host time came from; the numbers are the ones the writer names in "timing".
enum class HostTimeSource : std::uint8_t
{
    none = 0,
    device = 1,
    deviceExtrapolated = 2,
    callbackClock = 3
};

const char* hostTimeSourceName(HostTimeSource source);

// One device callback block as it travels from the callback to the writer.
struct CaptureAnchor
{
    std::uint64_t sampleIndex = 0;
    std::int64_t hostNs = 0;
    std::uint32_t frames = 0;
    HostTimeSource source = HostTimeSource::none;
};
} // namespace tvrn
