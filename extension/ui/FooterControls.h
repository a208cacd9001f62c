#pragma once
// The children of the main window's footer row: the status line, the automatic-sync indicator and
// the version label (which opens About), styled and laid out as the footer shows them. The footer
// component parents them; this object owns them. Message thread only.

#include "ui/ClickableLabel.h"
#include "ui/StatusLine.h"
#include "ui/SyncIndicator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tvrn::ui
{
class FooterControls
{
public:
    // onSyncClick opens the grandMA3 Sync window, onVersionClick the About window.
    FooterControls(std::function<void()> onSyncClick, std::function<void()> onVersionClick);

    void addTo(juce::Component& footer);
    void layout(juce::Rectangle<int> footerBounds);

    StatusLine status;
    SyncIndicator syncIndicator;
    ClickableLabel versionLabel;
};
} // namespace tvrn::ui
