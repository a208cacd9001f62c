/*
 * Builds a fixed-size, always-on-top window around a given content component and hands it to the
 * caller. The close button only runs onClose; the window neither hides nor deletes itself, so the
 * owner must do that there.
 */
#include "ui/ToolWindow.h"

#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/Theme.h"

namespace tvrn::ui
{
namespace
{
class ToolWindow : public juce::DocumentWindow
{
public:
    ToolWindow(const juce::String& title, std::function<void()> onClose_)
        : juce::DocumentWindow(title, theme::windowBackground, juce::DocumentWindow::closeButton, true),
          onClose(std::move(onClose_))
    {
        setLookAndFeel(&sharedLookAndFeel());
        setUsingNativeTitleBar(true);
    }

    ~ToolWindow() override { setLookAndFeel(nullptr); }

    void closeButtonPressed() override
    {
        // A copy: the owner normally destroys this window, and with it the function, from inside the call.
        if (const auto callback = onClose)
            callback();
    }

private:
    std::function<void()> onClose;
};
} // namespace

std::unique_ptr<juce::DocumentWindow> createToolWindow(const juce::String& title, juce::Component* content,
                                                       std::function<void()> onClose)
{
    auto window = std::make_unique<ToolWindow>(title, std::move(onClose));
    if (content != nullptr)
    {
        markAsDialogContent(*content);
        // Takes ownership of the content and resizes the window to it, so the content needs its
        // size beforehand and this must come before the centring.
        window->setContentOwned(content, true);
    }
    window->setResizable(false, false);
    centreOnReaperScreen(*window);
    window->setAlwaysOnTop(true);
    // Shown last, so it appears already sized and placed.
    window->setVisible(true);
    return window;
}
} // namespace tvrn::ui
