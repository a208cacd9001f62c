#pragma once
// Seconds on a monotonic clock, as automatic sync measures its waits and back-off. The driver takes
// the clock as a function, so that tests step it instead of waiting.

#include <juce_core/juce_core.h>

#include <functional>

namespace tvrn::sync
{
using SecondsClock = std::function<double()>;

// The toolkit's high-resolution millisecond counter in seconds.
inline double monotonicSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}
} // namespace tvrn::sync
