#include "support/MessageLoop.h"

#include <memory>

namespace tvrn::testing
{
bool runMessageLoopUntil(std::function<bool()> const& condition, int limitMs)
{
    auto const deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(limitMs);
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
    auto const marker = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([marker] { *marker = true; });
    runMessageLoopUntil([marker] { return *marker; });
}
} // namespace tvrn::testing
