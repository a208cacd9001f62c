/*
 * Carries one tick from the project's position to the View section and the Art-Net sender. The
 * frame rate is applied first, then position, region and LTC reading are gathered, and the
 * sender's time is chosen from these same values. The region's key and the frame rate are kept
 * between ticks, so the hooks run on a change and not on every tick.
 */
#include "ui/MainWindowClock.h"

#include "ui/ClockTime.h"

#include <juce_core/juce_core.h>

namespace tvrn::ui
{
namespace
{
enum ArtNetSource
{
    projectTime = 0,
    regionTime = 1,
    ltcTime = 2,
};

// Name and start together tell apart regions that share a name, as in "Verse|12.500000"; moving
// only a region's end keeps the key. No region gives an empty key.
std::string keyOf(const std::optional<RegionInfo>& region)
{
    return region ? region->name + "|" + std::to_string(region->start) : std::string();
}
} // namespace

MainWindowClock::MainWindowClock(const ReaperApi& reaperApi, ProjectReader& projectReader,
                                 ViewPanel& viewPanel, LtcReaderBridge& bridge, ArtNetTimecodeSender& sender,
                                 Hooks clockHooks)
    : api(reaperApi), reader(projectReader), view(viewPanel), ltcReader(bridge), artNet(sender),
      hooks(std::move(clockHooks))
{
}

void MainWindowClock::refresh(const std::vector<RegionInfo>& regions)
{
    const double fps = view.selectedFrameRate();
    applyFrameRate(fps);
    const double position = reader.readSelection().position;
    const auto region = clock::regionAt(regions, position);
    view.setPosition(position, region);
    std::string path;
    ReaProject* project = api.currentProject(path);
    const auto reading = ltcReader.poll(project, fps);
    view.setLtcTimecode(reading);
    // Every tick, also with nothing to send: the sender stops a running time itself.
    artNet.send(artNetTimeFor(position, region, reading, project));
    const std::string key = keyOf(region);
    // The key is stored whatever the filter is, so switching to InRegion later does not by itself
    // report a move.
    if (key != regionKey)
    {
        regionKey = key;
        if (view.filter() == ViewPanel::InRegion && hooks.onRegionFilterMoved)
            hooks.onRegionFilterMoved();
    }
}

std::optional<ArtNetTimecode> MainWindowClock::artNetTimeFor(double position,
                                                             const std::optional<RegionInfo>& region,
                                                             const std::optional<LtcTimecode>& reading,
                                                             ReaProject* project) const
{
    const auto& config = artNet.config();
    if (!config.enabled)
        return std::nullopt;
    // At position 95 with a project offset of 3600, project time sends 3695 seconds, while a
    // region starting at 90 sends 5. An LTC reading is passed on field by field, without
    // converting it to the configured frame rate.
    switch (config.source)
    {
    case projectTime:
        return clock::artNetTime(position + api.projectTimeOffset(project), config.frameRate);
    case regionTime:
        return region ? clock::artNetTime(position - region->start, config.frameRate) : std::nullopt;
    case ltcTime:
        if (reading)
            return ArtNetTimecode{reading->hours, reading->minutes, reading->seconds, reading->frames};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void MainWindowClock::applyFrameRate(double fps)
{
    // The rate starts at 0, so the first real frame rate always passes this check and gets the
    // timer its first interval.
    if (juce::approximatelyEqual(fps, rate))
        return;
    rate = fps;
    timerInterval = clock::tickInterval(fps);
    if (hooks.onIntervalChanged)
        hooks.onIntervalChanged(timerInterval);
}
} // namespace tvrn::ui
