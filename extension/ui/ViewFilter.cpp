/*
 * Decides track by track whether it is shown: it must be missing from the hidden set and also pass
 * the chosen filter.
 */
#include "ui/ViewFilter.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace tvrn::ui
{
namespace
{
bool hasCueIn(const SequenceTrack& track, const RegionInfo& region)
{
    // The end is exclusive: with a region from 10 to 20, a cue at 20 does not count.
    return std::any_of(track.items.begin(), track.items.end(),
                       [&](const CueEvent& cue)
                       { return region.start <= cue.position && cue.position < region.end; });
}

bool passes(const SequenceTrack& track, const ViewFilterChoice& choice)
{
    switch (choice.filter)
    {
    case ViewPanel::InRegion:
        // Without a region at the cursor no track passes.
        return choice.region && hasCueIn(track, *choice.region);
    case ViewPanel::ForTimecode:
        return track.tc == choice.timecodeGuid;
    case ViewPanel::All:
        break;
    }
    return true;
}
} // namespace

std::map<std::string, bool> filteredVisibility(const ProjectSnapshot& snapshot,
                                               const ViewFilterChoice& choice,
                                               const std::set<std::string>& hidden)
{
    std::map<std::string, bool> shown;
    for (const auto& track : snapshot.tracks)
    {
        // Only the lookup uses upper case; the result keeps the GUID as the snapshot spells it.
        const std::string upper = juce::String(track.guid).toUpperCase().toStdString();
        shown[track.guid] = hidden.count(upper) == 0 && passes(track, choice);
    }
    return shown;
}
} // namespace tvrn::ui
