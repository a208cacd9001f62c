#include "HostClock.h"

#include <time.h>

namespace tvrn::hostclock
{
// CoreAudio's buffer host times are mach_absolute_time in nanoseconds: CLOCK_UPTIME_RAW is that clock.
std::int64_t nowNs() noexcept
{
    return static_cast<std::int64_t>(clock_gettime_nsec_np(CLOCK_UPTIME_RAW));
}

const char* name() noexcept
{
    return "mach";
}
} // namespace tvrn::hostclock
