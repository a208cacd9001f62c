/*
 * Does its arithmetic in beats and lets the project's tempo map turn the result into seconds, so
 * tempo changes along the way count.
 */
#include "model/CueLength.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tvrn
{
namespace
{
constexpr double shortestCue = 0.01;
// Seconds per beat at 120 bpm.
constexpr double fallbackBeatSeconds = 0.5;
} // namespace

double cueLengthSeconds(const ReaperApi& api, double position, MusicalLength length)
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    double fullBeats = 0.0;
    double beatsPerBar = 0.0;
    int denominator = 0;
    if (project != nullptr && api.musicalPosition(project, position, fullBeats, beatsPerBar, denominator))
    {
        const double end =
            api.timeAtBeats(project, fullBeats + lengthInBeats(length, beatsPerBar, denominator));
        const double seconds = end - position;
        if (seconds >= shortestCue)
            return seconds;
    }
    // Also reached when the tempo map gives a length below the minimum. A 1/4 is then 1 beat of
    // 0.5 s, a bar 4 beats or 2 s.
    return std::max(lengthInBeats(length, 4.0) * fallbackBeatSeconds, shortestCue);
}

double snapToProjectGrid(const ReaperApi& api, double time)
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
        return time;
    // The signature at the time decides how many beats a grid step is.
    double fullBeats = 0.0;
    double beatsPerBar = 0.0;
    int denominator = 0;
    if (!api.musicalPosition(project, time, fullBeats, beatsPerBar, denominator))
        return time;
    const double grid = api.projectGridBeats(project, denominator);
    // Written as a negation so that NaN is turned away along with zero and negative steps before
    // the division.
    if (!(grid > 0.0))
        return time;
    // With a step of 0.5, beat 3.3 is 6.6 steps, rounds to 7 and lands on beat 3.5.
    return api.timeAtBeats(project, std::round(fullBeats / grid) * grid);
}
} // namespace tvrn
