#pragma once
// The resizable top-level "Diagnostics" window around a MainPanel it owns. Its close button only
// calls the owner's callback; the owner destroys the window later, never inside the call. Message
// thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tvrn::ui
{
class DiagnosticsWindow : public juce::DocumentWindow
{
public:
    static constexpr int defaultWidth = 820;
    static constexpr int defaultHeight = 728;

    DiagnosticsWindow(juce::Component* content, std::function<void()> onClose);
    ~DiagnosticsWindow() override;

    void closeButtonPressed() override;

private:
    std::function<void()> onClose;
};
} // namespace tvrn::ui
