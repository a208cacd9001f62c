#include "ui/diagnostics/DiagnosticsWindow.h"

#include "shared/Strings.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/Theme.h"

namespace tvrn::ui
{
DiagnosticsWindow::DiagnosticsWindow(juce::Component* content, std::function<void()> onClose_)
    : juce::DocumentWindow(i18n::tr(i18n::StrId::diagnosticsTitle), theme::windowBackground,
                           juce::DocumentWindow::closeButton, true),
      onClose(std::move(onClose_))
{
    setLookAndFeel(&sharedLookAndFeel());
    setUsingNativeTitleBar(true);
    setContentOwned(content, false);
    setResizable(true, true);
    setSize(defaultWidth, defaultHeight);
    centreOnReaperScreen(*this);
    setVisible(true);
}

DiagnosticsWindow::~DiagnosticsWindow()
{
    setLookAndFeel(nullptr);
}

void DiagnosticsWindow::closeButtonPressed()
{
    // A copy: the owner may release this window, and with it the function, while it runs.
    if (const auto callback = onClose)
        callback();
}
} // namespace tvrn::ui
