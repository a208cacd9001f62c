#pragma once
// The English texts that word what a sync operation did: the counts of an applied plan or import,
// and what a push left out or left behind on the console. Pure: any thread, any payload.

#include "sync/Gma3Apply.h"

#include <juce_core/juce_core.h>

#include <string>

namespace tvrn::sync
{
// "bound 2 tracks, 3 events; created 1, deleted 0, updated 4 cues, retimed 5 items", then
// "; skipped N" when entries were skipped. No lead word: the caller adds its own.
std::string describe(const ApplyResult& result);
// "added 2 tracks with 5 items, 1 new timecodes".
std::string describeImport(const ApplyResult& result);
// What the "reaper.pushSnapshot" reply says was not pushed, and the console's warnings; empty or
// beginning with "; ".
std::string describeLeftOut(const juce::var& payload);
// The sequences and timecode tracks the "reaper.batchResult" reply says stay on the console; empty
// or beginning with "; ".
std::string describeLeftBehind(const juce::var& payload);
} // namespace tvrn::sync
