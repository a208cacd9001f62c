#pragma once

#include <cstdint>

namespace tvrn::hostclock
{
// Nanoseconds on the monotonic clock that the platform's audio devices stamp their buffers with.
std::int64_t nowNs() noexcept;

// The clock's name as the "hello" message announces it.
const char* name() noexcept;
} // namespace tvrn::hostclock
