#pragma once
// A project of the simulated REAPER as text, for byte-for-byte comparisons with readable failures:
// tracks (values, texts, object copies, effects), items and takes, markers, tempo and the
// extension state (sections and keys without case, as REAPER compares them). Selection is left out:
// writes may leave a moved track selected.

#include "sim/SimProject.h"

#include <string>

namespace tvrn::testing
{
std::string projectImage(sim::SimProject& project);
// The same without the extension state: REAPER's own objects.
std::string objectImage(sim::SimProject& project);
// The track names with the folders they make: "TC 1 { A B } Other".
std::string trackNesting(sim::SimProject& project);
// Every header effect whose slot is not its track's index, as "name: slot"; empty when all are in
// step.
std::string staleHeaderSlots(sim::SimProject& project);
} // namespace tvrn::testing
