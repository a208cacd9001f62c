#pragma once
// One of the main window's tool-window places: empty, or holding its one window. Opening again
// brings that window to the front; its close button empties the place after the close callback has
// returned, never inside it. A close posted after the slot is gone does nothing. Message thread
// only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tvrn::ui
{
class ToolWindowSlot
{
public:
    // Makes the window with the close handler it is to run from its close button.
    using Factory = std::function<std::unique_ptr<juce::DocumentWindow>(std::function<void()> onClose)>;

    ToolWindowSlot() = default;
    ~ToolWindowSlot();
    ToolWindowSlot(const ToolWindowSlot&) = delete;
    ToolWindowSlot& operator=(const ToolWindowSlot&) = delete;

    void open(const Factory& factory);
    // Posts the emptying of the slot.
    std::function<void()> makeCloseHandler();
    juce::DocumentWindow* window() const { return held.get(); }
    void reset() { held.reset(); }

private:
    std::unique_ptr<juce::DocumentWindow> held;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
} // namespace tvrn::ui
