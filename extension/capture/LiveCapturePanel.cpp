#include "capture/LiveCapturePanel.h"

#include "ui/Theme.h"

namespace tvrn::ui
{
LiveCapturePanel::LiveCapturePanel(const ReaperApi& reaperApi, ProjectReader& projectReader,
                                   capture::CaptureController& captureController)
    : api(reaperApi), reader(projectReader), controller(captureController)
{
}

void LiveCapturePanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::panelBackground);
}
} // namespace tvrn::ui
