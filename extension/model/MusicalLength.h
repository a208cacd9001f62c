#pragma once
// Cue lengths in musical terms, or as long as a capture key is held.

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>
#include <vector>

namespace tvrn
{
enum class MusicalLength : int
{
    KeyHold = 0,
    Bar = 1,
    Half = 2,
    Quarter = 3,
    Eighth = 4,
    Sixteenth = 5,
};

// The name kept in preferences; any value outside the table gives "keyHold".
const char* storageName(MusicalLength length);
// The name shown in choosers; any value outside the table gives "Key hold".
juce::String displayName(MusicalLength length);
// Exact match of a storage name, case included.
std::optional<MusicalLength> lengthFromStorage(std::string_view text);
// Chooser order; key hold only where a key can be held (live capture).
std::vector<MusicalLength> selectableLengths(bool withKeyHold);
// Beats of the tempo map, which count notes of the time signature's denominator: a bar is
// beatsPerBar (the numerator), or 4 when that is not positive; a note value is its quarter notes
// x denominator / 4 (a 1/4 is 2 beats in 7/8; a denominator that is not positive counts as 4);
// key hold is 0.
double lengthInBeats(MusicalLength length, double beatsPerBar, int denominator = 4);
} // namespace tvrn
