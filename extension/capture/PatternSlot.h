#pragma once
// A pattern key of live capture: its key drops a cue on the sequence track bound to it.

#include "capture/KeyBinding.h"
#include "model/MusicalLength.h"

#include <string>

namespace tvrn::capture
{
struct PatternSlot
{
    // Stands for whatever track is selected when the key is pressed.
    static constexpr const char* selectedTrack = "@selected";

    KeyBinding key;
    // A sequence track's GUID, selectedTrack, or empty for no sequence.
    std::string trackGuid;
    MusicalLength length = MusicalLength::KeyHold;
    // When not empty, the name of every cue the slot creates.
    std::string label;

    bool followsSelection() const { return trackGuid == selectedTrack; }
    bool operator==(const PatternSlot&) const = default;
};
} // namespace tvrn::capture
