#pragma once
// The extension's look of cue items, sequence tracks and timecode folder tracks, and the header
// effect that shows each typed track its index. Runs inside the caller's undo block; failures are
// reported only through the results, the caller owns the rollback.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"

#include <set>
#include <vector>

namespace tvrn::detail
{
inline constexpr const char* headerEffectName = "TVRN Header";
inline constexpr const char* trackLayout = "ZOLV - TVRN";
inline constexpr const char* mixerLayout = "ZOLV - CueList";
// RGB 46, 134, 222
inline constexpr int timecodeFolderColour = 0x2E86DE;

struct TrackLook
{
    const char* icon = "";
    // Red, green, blue from the high byte down.
    int colour = 0;
};

TrackLook trackStyle(TrackType type);

// Marks a cue item in its state chunk (IMGRESOURCEFLAGS 2); true when the chunk was written.
bool applyTvrnItemStyle(const ReaperApi& api, MediaItem* item);
// True when the icon, both layouts and the mixer switch were all written.
bool applyLegacyTrackStyle(const ReaperApi& api, MediaTrack* track, TrackType type);
// True when the layout, icon and mixer switch were all written.
bool applyTimecodeGroupStyle(const ReaperApi& api, MediaTrack* track);
// A header effect whose parameter 0 is not its track's index.
struct StaleHeaderSlot
{
    MediaTrack* track = nullptr;
    int fx = 0;
    int index = 0;
};
// The stale slots; tracks in leaving are about to be deleted and count no index.
std::vector<StaleHeaderSlot> staleHeaderSlots(const ReaperApi& api, ReaProject* project,
                                              const std::set<MediaTrack*>& leaving = {});
// Sets the header effect's parameter 0 of every track to its 0-based index; the writes that took.
int syncHeaderSlotParameters(const ReaperApi& api, ReaProject* project);
} // namespace tvrn::detail
