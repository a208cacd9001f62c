/*
 * Turns seconds into text for a chosen mode. Modes 1 and 2 go through the tempo map to bars and
 * beats; the others work from the seconds, with the frame rate used in mode 5 alone.
 */
#include "sim/TimeText.h"

#include <cmath>
#include <cstdio>

namespace tvrn::sim
{
namespace
{
std::string printed(const char* format, auto... values)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, values...);
    return text;
}

std::string clock(double seconds, int mode, double frameRate)
{
    const char* sign = seconds < 0 ? "-" : "";
    const double t = std::fabs(seconds);
    switch (mode)
    {
    case 3:
        return printed("%s%.3f", sign, t);
    case 4:
        return printed("%s%lld", sign, static_cast<long long>(std::floor(t * 48000.0 + 1e-6)));
    case 5:
    {
        // A fractional rate such as 29.97 counts as 30 whole frames. At 30, 3661.5 s are 109845
        // frames, printed as 1:01:01:15.
        const int fps = std::max(1, static_cast<int>(std::lround(frameRate)));
        const long long frames = static_cast<long long>(std::floor(t * fps + 1e-6));
        const long long secs = frames / fps;
        return printed("%s%lld:%02lld:%02lld:%02lld", sign, secs / 3600, secs / 60 % 60, secs % 60,
                       frames % fps);
    }
    default:
    {
        // The small addend lets a product that rounding left just under a whole number still reach
        // it. 61.5 s are 61500 ms, printed as 1:01.500.
        const long long ms = static_cast<long long>(std::floor(t * 1000.0 + 1e-6));
        return printed("%s%lld:%02lld.%03lld", sign, ms / 60000, ms / 1000 % 60, ms % 1000);
    }
    }
}

std::string barsBeats(int bar, double beat)
{
    const int whole = static_cast<int>(std::floor(beat + 1e-9));
    // Hundredths are cut, not rounded: 0.999 of a beat gives 99.
    const int hundredths = static_cast<int>(std::floor((beat - whole) * 100.0 + 1e-6));
    return printed("%d.%d.%02d", bar, whole + 1, hundredths);
}
} // namespace

std::string formatTime(double seconds, int mode, double frameRate, const TempoMap& tempo)
{
    if (mode == 1 || mode == 2)
    {
        const auto m = tempo.musicalAt(seconds);
        return barsBeats(m.measure + 1, m.beatInMeasure);
    }
    return clock(seconds, mode, frameRate);
}

std::string formatLength(double length, double offset, int mode, double frameRate, const TempoMap& tempo)
{
    if (mode == 1 || mode == 2)
    {
        const auto start = tempo.musicalAt(offset);
        // Subtracting two positions counts tempo changes inside the span, so the same length can
        // give different beats at another offset. The signature at the offset sets the bar size
        // throughout.
        const double beats = tempo.musicalAt(offset + length).fullBeats - start.fullBeats;
        const int bars = static_cast<int>(std::floor(beats / start.numerator + 1e-9));
        const std::string text = barsBeats(bars, beats - bars * start.numerator);
        return text;
    }
    return clock(length, mode, frameRate);
}
} // namespace tvrn::sim
