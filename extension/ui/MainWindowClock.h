#pragma once
// The main window's clock, refreshed every tick: the position (play position while playing, else
// the edit cursor) and the region under it go to the View section, the LTC receiver is drained and
// answered with the View frame rate, and the Art-Net sender gets the time of its source. The tick
// interval follows the View frame rate. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "timecode/ArtNetTimecodeSender.h"
#include "timecode/LtcReaderBridge.h"
#include "ui/ViewPanel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::ui
{
class MainWindowClock
{
public:
    struct Hooks
    {
        // The View frame rate took effect: the main window (re)starts its timer at this interval and
        // posts the Art-Net window's reopening.
        std::function<void(int intervalMs)> onIntervalChanged;
        // The region under the cursor changed while the View filter is InRegion.
        std::function<void()> onRegionFilterMoved;
    };

    MainWindowClock(const ReaperApi& api, ProjectReader& reader, ViewPanel& view, LtcReaderBridge& ltcReader,
                    ArtNetTimecodeSender& artNet, Hooks hooks);

    // Every tick; regions are those the last refresh read.
    void refresh(const std::vector<RegionInfo>& regions);
    // Nothing when fps is about the rate in use; else the interval is worked out again.
    void applyFrameRate(double fps);

    int interval() const { return timerInterval; }
    double frameRate() const { return rate; }

private:
    std::optional<ArtNetTimecode> artNetTimeFor(double position, const std::optional<RegionInfo>& region,
                                                const std::optional<LtcTimecode>& reading,
                                                ReaProject* project) const;

    const ReaperApi& api;
    ProjectReader& reader;
    ViewPanel& view;
    LtcReaderBridge& ltcReader;
    ArtNetTimecodeSender& artNet;
    Hooks hooks;
    double rate = 0.0;
    int timerInterval = 0;
    std::string regionKey;
};
} // namespace tvrn::ui
