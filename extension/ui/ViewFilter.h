#pragma once
// What the View filter shows of the project's sequence tracks: all of them, those with a cue in the
// region at the cursor, or those of one timecode; a track the Track Visibility window hides stays
// hidden under every filter. Tracks that are no sequence tracks are left out, so they keep their
// visibility.

#include "model/ProjectSnapshot.h"
#include "ui/ViewPanel.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace tvrn::ui
{
struct ViewFilterChoice
{
    ViewPanel::Filter filter = ViewPanel::All;
    // The region at the cursor, for InRegion.
    std::optional<RegionInfo> region;
    // Exact text; empty chooses the tracks without a timecode.
    std::string timecodeGuid;
};

// Track GUID to shown. hidden holds upper-cased GUIDs.
std::map<std::string, bool> filteredVisibility(const ProjectSnapshot& snapshot,
                                               const ViewFilterChoice& choice,
                                               const std::set<std::string>& hidden);
} // namespace tvrn::ui
