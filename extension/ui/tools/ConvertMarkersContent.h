#pragma once
// The Convert Markers into Cues and Convert Cues into Markers windows' content: converts the
// project's markers (whole project or one region) into cues on a Cue list track, or that track's cues
// into markers, and shows the outcome in its own status line. On the timer it follows the project's
// Cue list tracks (read through a cache of its own, so an unchanged project costs no read), its
// regions, and a single track selected in REAPER; choosing a cue list selects its track in REAPER.
// Message thread only.

#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "shared/Strings.h"
#include "ui/StatusLine.h"
#include "ui/tools/RegionChoice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace tvrn::ui::dialogs
{
class ConvertMarkersContent : public juce::Component, public juce::Timer
{
public:
    using ResultCallback = std::function<void(const WriteResult&)>;

    static constexpr int width = 420;
    static constexpr int height = 160;
    static constexpr int tickMs = 1000;
    // The range choice's ids.
    static constexpr int wholeProject = 1;
    static constexpr int inRegion = 2;

    ConvertMarkersContent(ProjectReader& reader, ProjectWriter& writer, bool markersToCues,
                          ResultCallback onResult);
    ~ConvertMarkersContent() override;

    void convert();
    // The cue lists and regions again, then REAPER's track selection.
    void timerCallback() override;
    void resized() override;

private:
    void reload();
    void followSelection();
    void cueListChosen();
    void showFailure(i18n::StrId message);

    ProjectReader& reader;
    ProjectWriter& writer;
    ProjectCache cache;
    bool markersToCues;
    ResultCallback onResult;
    juce::Label cueListLabel, rangeLabel, regionLabel;
    juce::ComboBox cueListChoice, rangeChoice, regionBox;
    std::vector<std::string> cueListGuids;
    RegionChoice regions{regionBox};
    juce::ToggleButton replace;
    juce::TextButton convertButton;
    StatusLine status;
    bool syncing = false;
};
} // namespace tvrn::ui::dialogs
