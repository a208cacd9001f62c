#pragma once

#include <vector>

namespace tvrn::sim
{
struct TempoPoint
{
    double time = 0.0;
    double bpm = 120.0;
    // 0 and 0 when the point does not change the time signature.
    int numerator = 0;
    int denominator = 0;
    // The tempo ramps linearly in time from this point to the next.
    bool linear = false;
    int flags = 0;

    bool operator==(const TempoPoint&) const = default;
};

// Position on the musical grid: bars counted from 0, beats within the bar.
struct MusicalTime
{
    double fullBeats = 0.0;
    int measure = 0;
    double beatInMeasure = 0.0;
    int numerator = 4;
    int denominator = 4;
};

// A project's tempo and time-signature points over a base tempo. As in REAPER, tempos count
// quarter notes per minute while beats count units of the time signature's denominator, so a
// bar is numerator beats (a 7/8 bar is seven eighths, 1.75 s at 120 bpm) and full beats add up
// each signature's own beats. A point with a time signature starts a new bar (a partial bar
// before it still counts as one). Conversions are exact: closed forms per segment, linear ramps
// integrated and inverted analytically.
class TempoMap
{
public:
    TempoMap() { rebuild(); }
    void setBase(double bpm, int numerator, int denominator);
    double baseBpm() const { return base.bpm; }
    int baseNumerator() const { return base.numerator; }
    int baseDenominator() const { return base.denominator; }

    int count() const { return static_cast<int>(points.size()); }
    const TempoPoint* at(int index) const;
    const std::vector<TempoPoint>& all() const { return points; }
    void assign(std::vector<TempoPoint> replacement);
    // index -1 adds a point; answers the point's index, or -1 for a bad index.
    int set(int index, TempoPoint point);
    bool remove(int index);

    MusicalTime musicalAt(double time) const;
    double timeAtBeats(double fullBeats) const;
    double beatsAtMeasureStart(int measure) const;

private:
    struct Segment
    {
        double startTime;
        double endTime;
        double startBeats;
        double startBpm;
        double endBpm;
        // Beats per quarter note: denominator / 4.
        double beatsPerQuarter;
    };
    struct Bar
    {
        double beats;
        int measure;
        int numerator;
        int denominator;
    };
    void rebuild();
    static double beatsInto(const Segment& s, double dt);
    static double timeInto(const Segment& s, double beats);

    TempoPoint base{0.0, 120.0, 4, 4, false, 1};
    std::vector<TempoPoint> points;
    std::vector<Segment> segments;
    std::vector<Bar> bars;
};
} // namespace tvrn::sim
