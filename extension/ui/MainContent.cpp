#include "ui/MainContent.h"

#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"

namespace tvrn::ui
{
namespace
{
// The View section and the margins beside the cue-list form.
constexpr int besideCueListForm = 344;
} // namespace

void MainContent::FooterBar::paint(juce::Graphics& g)
{
    g.fillAll(theme::windowBackground);
    drawHorizontalRule(g, {0, 0, getWidth(), 1});
}

MainContent::MainContent(const ReaperApi& reaperApi, ProjectReader& projectReader,
                         ProjectWriter& projectWriter)
    : api(reaperApi), reader(projectReader), writer(projectWriter)
{
    setLookAndFeel(&sharedLookAndFeel());
    addAndMakeVisible(footer);
}

MainContent::~MainContent()
{
    setLookAndFeel(nullptr);
}

int MainContent::minimumWidth()
{
    return besideCueListForm;
}

void MainContent::paint(juce::Graphics& g)
{
    g.fillAll(theme::panelBackground);
}
} // namespace tvrn::ui
