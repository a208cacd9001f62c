/*
 * Runs JUCE's message loop from a test in slices of 5 ms, checking a condition between them.
 */
#include "support/MessageLoop.h"

#include <memory>

namespace tvrn::testing
{
bool runMessageLoopUntil(const std::function<bool()>& condition, int limitMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(limitMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

void drainMessageLoop()
{
    // Shared with the posted callback, which may still run after the wait has given up at its
    // limit.
    const auto marker = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([marker] { *marker = true; });
    runMessageLoopUntil([marker] { return *marker; });
}
} // namespace tvrn::testing
