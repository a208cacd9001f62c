#pragma once

#include "sim/TempoMap.h"

#include <string>

namespace tvrn::sim
{
// REAPER's time texts by mode: 0 minutes:seconds.milliseconds, 1 and 2 bars.beats.hundredths,
// 3 seconds, 4 samples at 48 kHz, 5 hours:minutes:seconds:frames at the integer frame rate.
// Any other mode uses mode 0.
std::string formatTime(double seconds, int mode, double frameRate, const TempoMap& tempo);
// A length: bars and beats counted from 0 and over the span from offset.
std::string formatLength(double length, double offset, int mode, double frameRate, const TempoMap& tempo);
} // namespace tvrn::sim
