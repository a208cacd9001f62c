/*
 * Fills an empty place from a factory and lets a close button only post the emptying. The posted
 * step looks at a shared flag, which the destructor clears, before it touches the slot, so a late
 * message is harmless.
 */
#include "ui/ToolWindowSlot.h"

namespace tvrn::ui
{
ToolWindowSlot::~ToolWindowSlot()
{
    *alive = false;
}

void ToolWindowSlot::open(const Factory& factory)
{
    if (held != nullptr)
    {
        held->toFront(true);
        return;
    }
    held = factory(makeCloseHandler());
}

std::function<void()> ToolWindowSlot::makeCloseHandler()
{
    std::weak_ptr<bool> living = alive;
    return [this, living]
    {
        juce::MessageManager::callAsync(
            [this, living]
            {
                const auto flag = living.lock();
                if (flag && *flag)
                    held.reset();
            });
    };
}
} // namespace tvrn::ui
