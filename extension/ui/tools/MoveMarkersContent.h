#pragma once
// The Move Markers window's content: moves all markers, the markers inside REAPER's time selection,
// or the markers of one region by an offset, back or forth, and shows the outcome in its own status
// line. The region choice follows REAPER's regions on the timer. Message thread only.

#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "shared/Strings.h"
#include "ui/StatusLine.h"
#include "ui/tools/RegionChoice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tvrn::ui::dialogs
{
class MoveMarkersContent : public juce::Component, public juce::Timer
{
public:
    using ResultCallback = std::function<void(const WriteResult&)>;

    static constexpr int width = 400;
    static constexpr int height = 132;
    static constexpr int tickMs = 1000;
    // The scope choice's ids.
    static constexpr int allMarkers = 1;
    static constexpr int selectedMarkers = 2;
    static constexpr int markersInRegion = 3;

    MoveMarkersContent(ProjectReader& reader, ProjectWriter& writer, ResultCallback onResult);
    ~MoveMarkersContent() override;

    // -1 moves back ("<<<"), +1 forth (">>>").
    void move(int direction);
    // REAPER's regions, shown in the region choice.
    void timerCallback() override;
    void resized() override;

private:
    void showFailure(i18n::StrId message);

    ProjectReader& reader;
    ProjectWriter& writer;
    ResultCallback onResult;
    juce::Label scopeLabel, regionLabel, offsetLabel;
    juce::ComboBox scopeChoice, regionBox;
    RegionChoice regions{regionBox};
    juce::TextEditor offset;
    juce::TextButton back, forward;
    StatusLine status;
};
} // namespace tvrn::ui::dialogs
