#include "ui/Gma3SyncPanel.h"

#include "ui/Theme.h"

namespace tvrn::ui
{
Gma3SyncPanel::Gma3SyncPanel(const ReaperApi& reaperApi, sync::SyncSequencer* worker, sync::AutoSync* driver)
    : api(reaperApi), sequencer(worker), autoSync(driver)
{
}

void Gma3SyncPanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::panelBackground);
}
} // namespace tvrn::ui
