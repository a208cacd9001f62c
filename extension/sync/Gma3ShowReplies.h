#pragma once
// What the Tavrin app's replies say about the console's show beyond the project's own cue lists: the
// take-over rows, the timecodes it offers for import and the tracks an import or a replace left out.
// Outside input, read without trust: any value gives a result. Pure: any thread.

#include "sync/ImportableTimecode.h"
#include "sync/OwnershipRow.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tvrn::sync
{
// One row per element of the reply's "rows", in order.
std::vector<OwnershipRow> ownershipRowsFrom(const juce::var& rows);
// The entries of the reply's "timecodes" in order; those without a key are not offered.
std::vector<ImportableTimecode> importableTimecodesFrom(const juce::var& timecodes);
// For each element of a "skippedTracks" array: its name (its address when the name is empty), then
// its reason in parentheses. Empty for anything that is not an array.
std::vector<std::string> skippedTrackPieces(const juce::var& skippedTracks);
} // namespace tvrn::sync
