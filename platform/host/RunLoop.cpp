#include "host/RunLoop.h"

#include "sim/Drivers.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>

namespace tvrn::sim
{
void RunLoop::turn()
{
    // Messages run first in, first out: once the marker has run, so has everything posted before it.
    const auto reached = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([reached] { *reached = true; });
    // A stopped message loop dispatches nothing more.
    while (!*reached)
        if (!juce::MessageManager::getInstance()->runDispatchLoopUntil(1))
            break;
    hooks.runTimers();
}

void RunLoop::runFor(std::chrono::milliseconds duration)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + duration;
    turn();
    auto nextTick = Clock::now() + timerPeriod;
    for (auto now = Clock::now(); now < end && !quitting(); now = Clock::now())
    {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::min(nextTick, end) - now);
        if (!juce::MessageManager::getInstance()->runDispatchLoopUntil(
                static_cast<int>(std::max<long long>(1, wait.count()))))
            return;
        if (Clock::now() >= nextTick)
        {
            hooks.runTimers();
            nextTick += timerPeriod;
        }
    }
}
} // namespace tvrn::sim
