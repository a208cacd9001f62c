/*
 * Splits times in seconds into hours, minutes, seconds and frames for display and for Art-Net.
 * Whole seconds and frames are both rounded down after a tiny nudge, and the two nudges must
 * agree, or a time just short of a second would pair the new second with the old frame.
 */
#include "ui/ClockTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tvrn::ui::clock
{
namespace
{
// Far below one sample at any audio rate, far above a double's rounding of a decimal time.
constexpr double frameTolerance = 1e-9;

juce::String twoDigits(std::int64_t value)
{
    return juce::String(value).paddedLeft('0', 2);
}

bool showable(double seconds)
{
    return std::isfinite(seconds) && seconds >= 0.0;
}
} // namespace

juce::String frameRateText(double fps)
{
    juce::String text(fps, 3);
    // The test for a point protects whole numbers: without it "30" would become "3". "24.000"
    // loses its zeros first, then the point.
    if (text.containsChar('.'))
        text = text.trimCharactersAtEnd("0").trimCharactersAtEnd(".");
    return text + " fps";
}

int frameInSecond(double seconds, double fps)
{
    if (!showable(seconds) || !(fps >= 1.0) || !std::isfinite(fps))
        return 0;
    const double whole = std::floor(seconds);
    // The tolerance counts in frames. At 25 fps, 1.16 s gives 3.999999999999998, which would round
    // down to 3; with it the frame is 4.
    const auto frame = static_cast<int>(std::floor((seconds - whole) * fps + frameTolerance));
    // A fraction just below 1 can reach the rate itself, so 25 becomes 24 at 25 fps. At 29.97 the
    // highest frame is 29.
    return std::clamp(frame, 0, static_cast<int>(std::ceil(fps)) - 1);
}

juce::String formatClock(double seconds, double fps)
{
    const double rate = fps > 0.0 ? fps : 25.0;
    if (!showable(seconds) || !std::isfinite(rate) || rate < 1.0)
        return noTime;
    // A time within the tolerance of the next second shows that second's first frame.
    const double nudged = seconds + frameTolerance / rate;
    const auto whole = static_cast<std::int64_t>(std::floor(nudged));
    // At 25 fps, 1.99999999999 s is nudged to whole second 2; raising the time to 2.0 as well
    // gives frame 0 instead of 24.
    const int frame = frameInSecond(std::max(seconds, static_cast<double>(whole)), rate);
    return twoDigits(whole / 3600) + ":" + twoDigits(whole / 60 % 60) + ":" + twoDigits(whole % 60) + ":" +
           twoDigits(frame);
}

juce::String formatLtc(const LtcTimecode& reading)
{
    return twoDigits(reading.hours) + ":" + twoDigits(reading.minutes) + ":" + twoDigits(reading.seconds) +
           (reading.dropFrame ? ";" : ":") + twoDigits(reading.frames);
}

std::optional<ArtNetTimecode> artNetTime(double seconds, double fps)
{
    if (!showable(seconds))
        return std::nullopt;
    // The lower bound of 1 avoids dividing by zero; a rate below 1 yields frame 0.
    const double nudged = seconds + frameTolerance / std::max(fps, 1.0);
    const auto whole = static_cast<std::int64_t>(std::floor(nudged));
    ArtNetTimecode time;
    // 90061 s is 25:01:01 and is sent as hour 1.
    time.hours = static_cast<int>(whole / 3600 % 24);
    time.minutes = static_cast<int>(whole / 60 % 60);
    time.seconds = static_cast<int>(whole % 60);
    time.frames = frameInSecond(std::max(seconds, static_cast<double>(whole)), fps);
    return time;
}

int tickInterval(double fps)
{
    const double rate = std::isfinite(fps) ? std::max(fps, 1.0) : 1.0;
    // 30 fps gives 33 ms and 25 fps gives 40; the limits catch extreme rates, so 1 fps ticks every
    // 100 ms.
    return std::clamp(static_cast<int>(std::lround(1000.0 / rate)), 8, 100);
}

std::optional<RegionInfo> regionAt(const std::vector<RegionInfo>& regions, double time)
{
    std::optional<RegionInfo> found;
    // The end is exclusive, so where one region ends at 10 and the next starts at 10, time 10
    // belongs to the second.
    for (const auto& region : regions)
        if (region.start <= time && time < region.end)
            found = region;
    return found;
}
} // namespace tvrn::ui::clock
