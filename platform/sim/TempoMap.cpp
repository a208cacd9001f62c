/*
 * Converts between seconds, beats and measures over a list of tempo points. Every change to the
 * base or the points ends in rebuild, which sorts the points and derives two tables: segments of
 * one tempo or one ramp, and bars where a time signature starts. The conversions search these
 * tables for the entry holding the position and compute from its start.
 */
#include "sim/TempoMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvrn::sim
{
namespace
{
// Floor that forgives the last bits of rounding, so 7.999999999999 beats in 4/4 is bar 2.
double snapFloor(double value)
{
    const double nearest = std::round(value);
    return std::fabs(value - nearest) < 1e-9 ? nearest : std::floor(value);
}

double beatsPerQuarter(int denominator)
{
    return denominator / 4.0;
}
} // namespace

void TempoMap::setBase(double bpm, int numerator, int denominator)
{
    base.bpm = bpm;
    base.numerator = numerator;
    base.denominator = denominator;
    rebuild();
}

const TempoPoint* TempoMap::at(int index) const
{
    return index < 0 || index >= count() ? nullptr : &points[static_cast<std::size_t>(index)];
}

void TempoMap::assign(std::vector<TempoPoint> replacement)
{
    points = std::move(replacement);
    rebuild();
}

int TempoMap::set(int index, TempoPoint point)
{
    if (index >= count() || index < -1)
        return -1;
    if (index == -1)
        points.push_back(point);
    else
        points[static_cast<std::size_t>(index)] = point;
    const TempoPoint copy = point;
    rebuild();
    // The rebuild may have moved the point, so it is found again by value; among equal points the
    // first one's index is answered.
    const auto it = std::find(points.begin(), points.end(), copy);
    return static_cast<int>(it - points.begin());
}

bool TempoMap::remove(int index)
{
    if (index < 0 || index >= count())
        return false;
    points.erase(points.begin() + index);
    rebuild();
    return true;
}

void TempoMap::rebuild()
{
    // A stable sort keeps points at the same time in their given order, so the last of them sets
    // the tempo from there on.
    std::stable_sort(points.begin(), points.end(),
                     [](const TempoPoint& a, const TempoPoint& b) { return a.time < b.time; });
    segments.clear();
    bars.clear();

    double time = 0.0;
    double beats = 0.0;
    double bpm = base.bpm;
    bool linear = false;
    Bar bar{0.0, 0, base.numerator, base.denominator};
    for (const auto& p : points)
    {
        // A point at the time already reached makes no segment; it just replaces the tempo and
        // perhaps the signature.
        if (p.time > time)
        {
            // The bar is still the one before this point, so the segment counts beats in the old
            // denominator.
            Segment s{time, p.time, beats, bpm, linear ? p.bpm : bpm, beatsPerQuarter(bar.denominator)};
            beats += beatsInto(s, p.time - time);
            segments.push_back(s);
            time = p.time;
        }
        bpm = p.bpm;
        linear = p.linear;
        if (p.numerator > 0 && p.denominator > 0)
        {
            // A partial bar is rounded up: 10 beats of 4/4 are 2.5 bars, so the new signature
            // starts at measure 3. Subtracting 1e-9 keeps rounding noise above 2.0 from adding a
            // bar.
            const double barsSoFar = (beats - bar.beats) / bar.numerator;
            const int started = static_cast<int>(std::ceil(barsSoFar - 1e-9));
            bars.push_back(bar);
            bar = Bar{beats, bar.measure + started, p.numerator, p.denominator};
        }
    }
    // The last segment is open-ended and holds its tempo, since a ramp has no next point to aim
    // at. It also means the table is never empty.
    segments.push_back(Segment{time, std::numeric_limits<double>::infinity(), beats, bpm, bpm,
                               beatsPerQuarter(bar.denominator)});
    bars.push_back(bar);
    // Bars that a later change replaced at the same beat are not reachable; drop them.
    std::vector<Bar> kept;
    for (const auto& b : bars)
    {
        while (!kept.empty() && kept.back().beats >= b.beats)
            kept.pop_back();
        kept.push_back(b);
    }
    bars = kept;
}

// Integrates the tempo over dt. In 4/4, 2 s into a 4 s ramp from 60 to 120 bpm give (120 + 30) /
// 60 = 2.5 beats.
double TempoMap::beatsInto(const Segment& s, double dt)
{
    if (s.endBpm == s.startBpm || !std::isfinite(s.endTime))
        return s.startBpm * dt / 60.0 * s.beatsPerQuarter;
    const double length = s.endTime - s.startTime;
    return (s.startBpm * dt + (s.endBpm - s.startBpm) * dt * dt / (2.0 * length)) / 60.0 * s.beatsPerQuarter;
}

double TempoMap::timeInto(const Segment& s, double beats)
{
    const double quarters = beats / s.beatsPerQuarter;
    if (s.endBpm == s.startBpm || !std::isfinite(s.endTime))
        return quarters * 60.0 / s.startBpm;
    // Root of startBpm*dt + k*dt^2 = 60*quarters, in the form that stays exact for small k.
    const double k = (s.endBpm - s.startBpm) / (2.0 * (s.endTime - s.startTime));
    const double b = s.startBpm;
    // For the same ramp and 2.5 beats, k is 7.5 and the root 90, so the result is 300 / 150 = 2 s.
    return 2.0 * 60.0 * quarters / (b + std::sqrt(b * b + 4.0 * k * 60.0 * quarters));
}

MusicalTime TempoMap::musicalAt(double time) const
{
    auto seg = std::upper_bound(segments.begin(), segments.end(), time,
                                [](double t, const Segment& s) { return t < s.startTime; });
    // The search finds the first segment starting later, so the one before it holds the time; a
    // time before 0 stays on the first.
    if (seg != segments.begin())
        --seg;
    MusicalTime m;
    m.fullBeats = seg->startBeats + beatsInto(*seg, time - seg->startTime);
    // The tolerance puts a position just short of a signature change, by rounding alone, into the
    // new bar.
    auto bar = std::upper_bound(bars.begin(), bars.end(), m.fullBeats + 1e-9,
                                [](double b, const Bar& x) { return b < x.beats; });
    if (bar != bars.begin())
        --bar;
    const double barsIn = snapFloor((m.fullBeats - bar->beats) / bar->numerator);
    m.measure = bar->measure + static_cast<int>(barsIn);
    m.beatInMeasure = m.fullBeats - bar->beats - barsIn * bar->numerator;
    if (std::fabs(m.beatInMeasure) < 1e-12)
        m.beatInMeasure = 0.0;
    m.numerator = bar->numerator;
    m.denominator = bar->denominator;
    return m;
}

double TempoMap::timeAtBeats(double fullBeats) const
{
    auto seg = std::upper_bound(segments.begin(), segments.end(), fullBeats,
                                [](double b, const Segment& s) { return b < s.startBeats; });
    if (seg != segments.begin())
        --seg;
    return seg->startTime + timeInto(*seg, fullBeats - seg->startBeats);
}

double TempoMap::beatsAtMeasureStart(int measure) const
{
    auto bar = std::upper_bound(bars.begin(), bars.end(), measure,
                                [](int m, const Bar& x) { return m < x.measure; });
    if (bar != bars.begin())
        --bar;
    // Counts on in whole bars: with 3/4 starting at measure 2 and beat 8, measure 4 starts at beat
    // 14.
    return bar->beats + static_cast<double>(measure - bar->measure) * bar->numerator;
}
} // namespace tvrn::sim
