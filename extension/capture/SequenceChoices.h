#pragma once
// The entries of a pattern slot's sequence chooser: "no sequence", "the selected sequence", then the
// project's sequence tracks, grouped under their timecodes when there is more than one group. Pure
// over the snapshot and the translated texts.

#include "model/ProjectSnapshot.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tvrn::capture
{
struct SequenceChoice
{
    enum Kind : int
    {
        item = 0,
        heading = 1,
        separator = 2,
    };

    int kind = item;
    juce::String text;
    // An item's track GUID, "@selected" for the selected-sequence item, else empty.
    std::string trackGuid;
    // The item's cues take a label instead of a length.
    bool labelled = false;
    // Items are numbered 1, 2, 3, ... in order; headings and separators have 0.
    int itemId = 0;

    bool operator==(const SequenceChoice&) const = default;
};

// In front of a grouped track's name.
inline constexpr const char* groupIndent = "    ";

std::vector<SequenceChoice> buildSequenceChoices(const ProjectSnapshot& project);
} // namespace tvrn::capture
