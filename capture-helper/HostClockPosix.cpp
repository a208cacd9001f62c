#include "HostClock.h"

#include <time.h>

namespace tvrn::hostclock
{
std::int64_t nowNs() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Linux audio devices give no host times of their own; the helper's callback clock is CLOCK_MONOTONIC.
const char* name() noexcept
{
    return "monotonic";
}
} // namespace tvrn::hostclock
