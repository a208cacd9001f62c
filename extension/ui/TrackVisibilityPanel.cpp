/*
 * Paints a plain background and gives access to one shared callback.
 */
#include "ui/TrackVisibilityPanel.h"

#include "ui/Theme.h"

namespace tvrn::ui
{
TrackVisibilityPanel::TrackVisibilityPanel(const ReaperApi& reaperApi, ProjectReader& projectReader)
    : api(reaperApi), reader(projectReader)
{
}

std::function<void()>& TrackVisibilityPanel::showAllCueListsHandler()
{
    // One handler serves all panels and outlives them; it stays empty until assigned.
    static std::function<void()> handler;
    return handler;
}

void TrackVisibilityPanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::panelBackground);
}
} // namespace tvrn::ui
