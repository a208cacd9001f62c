/*
 * Fills the sync window with the panel background and lets other code find the open panel through
 * the host's window content.
 */
#include "ui/Gma3SyncPanel.h"

#include "host/PluginHost.h"
#include "ui/Theme.h"

namespace tvrn::ui
{
Gma3SyncPanel::Gma3SyncPanel(const ReaperApi& reaperApi, sync::SyncSequencer* worker, sync::AutoSync* driver)
    : api(reaperApi), sequencer(worker), autoSync(driver)
{
}

Gma3SyncPanel* Gma3SyncPanel::active()
{
    juce::Component* shown = host::gma3SyncWindowContent();
    if (shown == nullptr)
        return nullptr;
    // The host may answer with the panel itself or with a component that holds it as a direct
    // child; deeper nesting ends in null.
    if (auto* panel = dynamic_cast<Gma3SyncPanel*>(shown))
        return panel;
    // Inside the window's chrome.
    for (auto* child : shown->getChildren())
        if (auto* panel = dynamic_cast<Gma3SyncPanel*>(child))
            return panel;
    return nullptr;
}

void Gma3SyncPanel::answerHeldQuestions() {}

void Gma3SyncPanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::panelBackground);
}
} // namespace tvrn::ui
