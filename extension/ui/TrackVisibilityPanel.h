#pragma once
// The Track Visibility window's content, made each time the window opens. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tvrn::ui
{
class TrackVisibilityPanel : public juce::Component
{
public:
    TrackVisibilityPanel(const ReaperApi& api, ProjectReader& reader);

    // Run by the window when it shows or hides tracks; the main window fills it while it exists.
    static std::function<void()>& showAllCueListsHandler();

    void paint(juce::Graphics& g) override;

private:
    [[maybe_unused]] const ReaperApi& api;
    [[maybe_unused]] ProjectReader& reader;
};
} // namespace tvrn::ui
