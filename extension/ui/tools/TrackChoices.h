#pragma once

#include "model/ProjectSnapshot.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tvrn::ui::dialogs
{
// The sequence tracks a tool window offers, in snapshot order: GUIDs and the names shown.
struct TrackChoices
{
    std::vector<std::string> guids;
    juce::StringArray names;
};

// An unnamed track is offered as "(unnamed)"; with onlyCueLists only tracks of type Cue list.
TrackChoices collectTracks(const ProjectSnapshot& snapshot, bool onlyCueLists);
} // namespace tvrn::ui::dialogs
