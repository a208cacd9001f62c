#pragma once
// The Live Capture window's content, with a footer row of its own that the host's scroll area
// holds. Message thread only.

#include "capture/CaptureController.h"
#include "host/ReaperApi.h"
#include "model/ProjectReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
class LiveCapturePanel : public juce::Component
{
public:
    LiveCapturePanel(const ReaperApi& api, ProjectReader& reader, capture::CaptureController& controller);

    static int preferredHeight() { return 466; }
    juce::Component& footer() { return footerRow; }

    void paint(juce::Graphics& g) override;

private:
    [[maybe_unused]] const ReaperApi& api;
    [[maybe_unused]] ProjectReader& reader;
    [[maybe_unused]] capture::CaptureController& controller;
    juce::Component footerRow;
};
} // namespace tvrn::ui
