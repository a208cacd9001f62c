#pragma once
// The times the main window's clock shows and sends: clock texts at the View frame rates, LTC
// readings, Art-Net times and the tick interval that follows the frame rate.

#include "model/ProjectSnapshot.h"
#include "timecode/ArtNetTimecodeSender.h"
#include "timecode/LtcReaderBridge.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

namespace tvrn::ui::clock
{
inline constexpr const char* noTime = "--:--:--:--";
// The View frame rates, by index.
inline constexpr std::array<double, 4> frameRates{24.0, 25.0, 29.97, 30.0};

// "24 fps", "25 fps", "29.97 fps", "30 fps": three decimals without trailing zeros.
juce::String frameRateText(double fps);

// The frame within its second: the fraction of the second times the rate, so 29.97 counts frames 0
// to 29 as LTC and Art-Net do. A time written in decimals lands on its frame despite rounding.
int frameInSecond(double seconds, double fps);

// hh:mm:ss:ff, hours not wrapped at 24. Dashes for a negative or non-finite time and for a rate
// below one frame per second; a rate that is not above 0 counts as 25.
juce::String formatClock(double seconds, double fps);
// hh:mm:ss;ff for drop-frame readings, hh:mm:ss:ff otherwise.
juce::String formatLtc(const LtcTimecode& reading);

// Hours wrapped at 24; none for a negative or non-finite time.
std::optional<ArtNetTimecode> artNetTime(double seconds, double fps);

// One clock frame in whole milliseconds, 8 to 100.
int tickInterval(double fps);

// The last listed region with start <= time < end.
std::optional<RegionInfo> regionAt(const std::vector<RegionInfo>& regions, double time);
} // namespace tvrn::ui::clock
