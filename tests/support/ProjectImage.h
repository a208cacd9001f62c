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
} // namespace tvrn::testing
