#pragma once
// Musical lengths and grid lines turned into seconds through the current project's tempo map.

#include "host/ReaperApi.h"
#include "model/MusicalLength.h"

namespace tvrn
{
// How long the length lasts for a cue starting at position; at least 0.01 s. A bar follows the
// time signature there; note values are notes whatever the signature (a 1/4 is a quarter note
// in 7/8 too). Without a usable tempo map the length is taken at 120 bpm in 4/4.
double cueLengthSeconds(const ReaperApi& api, double position, MusicalLength length);
// The time on the nearest project grid line (halves away from zero), a 1/4 grid being quarter
// notes in any signature; unchanged when there is no project, no grid or no musical position.
double snapToProjectGrid(const ReaperApi& api, double time);
} // namespace tvrn
