/*
 * Writes what REAPER draws for cue items and tracks: state chunks, colours, layouts, the mixer
 * switch and the header effect's first parameter. The two track styles bring in the header effect
 * first, then make their other writes one by one and join the answers only at the end, so a
 * refused write does not stop the later ones. Old values are not kept here, so a caller that may
 * roll back has to remember them beforehand.
 */
#include "writers/TrackStyle.h"

#include "writers/StateChunk.h"

#include <cmath>

namespace tvrn::detail
{
namespace
{
int nativeColour(const ReaperApi& api, int rgb)
{
    // 0xEAD2AC splits into 234, 210 and 172; REAPER packs the parts in the platform's own byte
    // order, so the number cannot be passed on as it is.
    return api.nativeColorFromComponents((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Shows the header effect's own interface inside the track panel.
void enableEmbeddedUi(const ReaperApi& api, MediaTrack* track)
{
    const auto chunk = api.trackStateChunk(track);
    if (chunk.empty())
        return;
    if (const auto edited = withHeaderEmbeddedUi(chunk))
        api.setTrackStateChunk(track, *edited);
}

void ensureHeaderEffect(const ReaperApi& api, MediaTrack* track)
{
    // The lookup with 0 only searches; the one with 1, which adds the effect, runs only when the
    // search found none, so styling a track again does not stack a second header.
    if (api.trackFxByName(track, headerEffectName, 0) >= 0 ||
        api.trackFxByName(track, headerEffectName, 1) >= 0)
        enableEmbeddedUi(api, track);
}
} // namespace

TrackLook trackStyle(TrackType type)
{
    switch (type)
    {
    case TrackType::CueList:
        return {"ZOLV-Reaper-CueList.png", 0xEAD2AC};
    case TrackType::Flash:
        return {"ZOLV-Reaper-Flash.png", 0x9CAFB7};
    case TrackType::Temp:
        return {"ZOLV-Reaper-Temp.png", 0x0BC2AC};
    case TrackType::GoPlus:
        return {"ZOLV-Reaper-Go.png", 0xE6B89C};
    case TrackType::Top:
        return {"ZOLV-Reaper-Top.png", 0xAA9EC1};
    case TrackType::TopRelease:
        return {"ZOLV-Reaper-TopRelease.png", 0x9898BC};
    case TrackType::Video:
        return {"ZOLV-Reaper-Video.png", 0x5CBF73};
    case TrackType::Command:
        return {"ZOLV-Reaper-Command.png", 0xD4C46A};
    }
    return {};
}

bool applyTvrnItemStyle(const ReaperApi& api, MediaItem* item)
{
    const auto chunk = api.itemStateChunk(item);
    if (chunk.empty())
        return false;
    // The whole chunk is written back, not one field of it, so undoing this takes the whole old
    // chunk.
    const auto edited = withItemImageFlags(chunk);
    return edited && api.setItemStateChunk(item, *edited);
}

bool applyLegacyTrackStyle(const ReaperApi& api, MediaTrack* track, TrackType type)
{
    ensureHeaderEffect(api, track);
    const bool icon = api.setTrackString(track, "P_ICON", "");
    const bool layout = api.setTrackString(track, "P_TCP_LAYOUT", trackLayout);
    api.setTrackColor(track, nativeColour(api, trackStyle(type).colour));
    const bool mixer = api.setTrackValue(track, "B_SHOWINMIXER", 0.0);
    const bool mixerPanel = api.setTrackString(track, "P_MCP_LAYOUT", mixerLayout);
    return icon && layout && mixer && mixerPanel;
}

bool applyTimecodeGroupStyle(const ReaperApi& api, MediaTrack* track)
{
    ensureHeaderEffect(api, track);
    const bool layout = api.setTrackString(track, "P_TCP_LAYOUT", trackLayout);
    api.setTrackColor(track, nativeColour(api, timecodeFolderColour));
    const bool icon = api.setTrackString(track, "P_ICON", "");
    const bool mixer = api.setTrackValue(track, "B_SHOWINMIXER", 0.0);
    return layout && icon && mixer;
}

std::vector<StaleHeaderSlot> staleHeaderSlots(const ReaperApi& api, ReaProject* project,
                                              const std::set<MediaTrack*>& leaving)
{
    std::vector<StaleHeaderSlot> stale;
    const int count = api.trackCount(project);
    int index = 0;
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        // Tracks about to go do not advance the index: of A, B and C with B leaving, C is expected
        // to hold 1, not 2.
        if (leaving.count(track) != 0)
            continue;
        // A track without the header effect is not reported but still takes an index.
        const int fx = api.trackFxByName(track, headerEffectName, 0);
        // Only the whole part is compared, so a parameter of 2.4 counts as index 2.
        if (fx >= 0 && std::trunc(api.trackFxParameter(track, fx, 0, nullptr, nullptr)) != index)
            stale.push_back({track, fx, index});
        ++index;
    }
    return stale;
}

int syncHeaderSlotParameters(const ReaperApi& api, ReaProject* project)
{
    int changed = 0;
    for (const auto& slot : staleHeaderSlots(api, project))
        if (api.setTrackFxParameter(slot.track, slot.fx, 0, static_cast<double>(slot.index)))
            ++changed;
    return changed;
}
} // namespace tvrn::detail
