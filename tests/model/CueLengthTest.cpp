#include "model/CueLength.h"

#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tvrn
{
namespace
{
struct TempoCase
{
    const char* map;
    std::vector<sim::TempoPoint> points;
    double baseBpm;
    int numerator;
    int denominator;
    double position;
    MusicalLength length;
    double seconds;
};

sim::TempoPoint point(double time, double bpm, int numerator = 0, int denominator = 0, bool linear = false)
{
    return sim::TempoPoint{time, bpm, numerator, denominator, linear, 0};
}

class CueLengthTest : public ::testing::Test
{
protected:
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};

    void useTempo(const std::vector<sim::TempoPoint>& points, double bpm, int numerator, int denominator)
    {
        sim.activeProject().tempo().setBase(bpm, numerator, denominator);
        sim.activeProject().tempo().assign(points);
    }
};

// Seconds worked out by hand. As in REAPER, tempos count quarter notes per minute and beats count
// notes of the time signature's denominator: at 120 bpm a quarter lasts 0.5 s, an eighth 0.25 s.
// A bar is numerator beats; a note value is a note whatever the signature.
TEST_F(CueLengthTest, LengthsFollowTheTempoMap)
{
    using L = MusicalLength;
    const double eighthAt140 = 30.0 / 140.0;
    // 60 ramping to 120 bpm over 4 s: t + t^2/8 quarter notes by t, 2t + t^2/4 eighths.
    const double ramp = 4.0 * std::sqrt(3.0) - 4.0;              // t + t^2/8 = 4
    const double rampQuarter = 2.0 * std::sqrt(11.0) - 6.0;      // from 2.5 to 3.5 quarters, 2 s on
    const double rampEighths = 2.0 * std::sqrt(6.0) - 4.0;       // 2t + t^2/4 = 2
    const double rampSevenEighths = 2.0 * std::sqrt(11.0) - 4.0; // 2t + t^2/4 = 7
    const std::vector<sim::TempoPoint> none;
    const std::vector<sim::TempoPoint> slowsDown = {point(2, 60)};
    const std::vector<sim::TempoPoint> toThreeFour = {point(2, 120, 3, 4)};
    const std::vector<sim::TempoPoint> toSevenEight = {point(2, 120, 7, 8)};
    const std::vector<sim::TempoPoint> ramped = {point(0, 60, 0, 0, true), point(4, 120)};
    const TempoCase cases[] = {
        {"120 4/4", none, 120, 4, 4, 0, L::Bar, 2.0},
        {"120 4/4", none, 120, 4, 4, 1.3, L::Quarter, 0.5},
        {"120 4/4", none, 120, 4, 4, 7, L::Sixteenth, 0.125},
        {"120 4/4", none, 120, 4, 4, 3, L::KeyHold, 0.01},
        {"60 4/4", none, 60, 4, 4, 5, L::Quarter, 1.0},
        {"60 4/4", none, 60, 4, 4, 0, L::Half, 2.0},
        // 2 beats at 120 to the change (1 s), 2 at 60 (2 s).
        {"120 then 60 at 2 s", slowsDown, 120, 4, 4, 1, L::Bar, 3.0},
        {"120 then 60 at 2 s", slowsDown, 120, 4, 4, 1.5, L::Half, 1.5},
        {"120 then 60 at 2 s", slowsDown, 120, 4, 4, 2.5, L::Eighth, 0.5},
        {"90 3/4", none, 90, 3, 4, 0, L::Bar, 2.0},
        {"90 3/4", none, 90, 3, 4, 1, L::Quarter, 2.0 / 3.0},
        // 6/8 at 120: beats are eighths of 0.25 s; a bar is 6 of them, a 1/4 two, a 1/2 four.
        {"120 6/8", none, 120, 6, 8, 0, L::Bar, 1.5},
        {"120 6/8", none, 120, 6, 8, 0.3, L::Quarter, 0.5},
        {"120 6/8", none, 120, 6, 8, 1, L::Eighth, 0.25},
        {"120 6/8", none, 120, 6, 8, 1, L::Half, 1.0},
        {"120 6/8", none, 120, 6, 8, 2, L::Sixteenth, 0.125},
        // 7/8 at 120: a bar of 7 eighths lasts 1.75 s, wherever it starts.
        {"120 7/8", none, 120, 7, 8, 0, L::Bar, 1.75},
        {"120 7/8", none, 120, 7, 8, 3.1, L::Bar, 1.75},
        {"120 7/8", none, 120, 7, 8, 3.1, L::Quarter, 0.5},
        {"120 7/8", none, 120, 7, 8, 3.1, L::Eighth, 0.25},
        // 7/8 at 140: an eighth lasts 30/140 s; a bar is 7 of them (1.5 s).
        {"140 7/8", none, 140, 7, 8, 0, L::Bar, 1.5},
        {"140 7/8", none, 140, 7, 8, 0.5, L::Eighth, eighthAt140},
        {"140 7/8", none, 140, 7, 8, 1, L::Quarter, 2.0 * eighthAt140},
        // 2/2 at 120: beats are halves of 1 s; a bar is 2 of them, a 1/4 half of one.
        {"120 2/2", none, 120, 2, 2, 0, L::Bar, 2.0},
        {"120 2/2", none, 120, 2, 2, 0.7, L::Quarter, 0.5},
        {"120 2/2", none, 120, 2, 2, 0.7, L::Eighth, 0.25},
        // 7/8 from 2 s (beat 4). At 2.5 s, beat 6: 7 eighths to beat 13 at 4.25 s.
        {"4/4 then 7/8 at 2 s", toSevenEight, 120, 4, 4, 2.5, L::Bar, 1.75},
        {"4/4 then 7/8 at 2 s", toSevenEight, 120, 4, 4, 2.5, L::Quarter, 0.5},
        // At 1 s, beat 2 of 4/4: 4 beats on are 2 quarters to the change (1 s) and 2 eighths.
        {"4/4 then 7/8 at 2 s", toSevenEight, 120, 4, 4, 1, L::Bar, 1.5},
        {"4/4 then 3/4 at 2 s", toThreeFour, 120, 4, 4, 2.5, L::Bar, 1.5},
        {"4/4 then 3/4 at 2 s", toThreeFour, 120, 4, 4, 0.5, L::Bar, 2.0},
        {"ramp 60 to 120 over 4 s", ramped, 60, 4, 4, 0, L::Bar, ramp},
        {"ramp 60 to 120 over 4 s", ramped, 60, 4, 4, 2, L::Quarter, rampQuarter},
        // From 4.125 beats at 3 s: 1.875 to 6 at 4 s, then 2.125 at 120 (1.0625 s).
        {"ramp 60 to 120 over 4 s", ramped, 60, 4, 4, 3, L::Bar, 2.0625},
        {"7/8 ramp 60 to 120 over 4 s", ramped, 60, 7, 8, 0, L::Quarter, rampEighths},
        {"7/8 ramp 60 to 120 over 4 s", ramped, 60, 7, 8, 0, L::Bar, rampSevenEighths},
        // 5 eighths by 2 s, 7 at the same time a 4/4 ramp reaches 3.5 quarters.
        {"7/8 ramp 60 to 120 over 4 s", ramped, 60, 7, 8, 2, L::Quarter, rampQuarter},
        {"7/8 ramp 60 to 120 over 4 s", ramped, 60, 7, 8, 4, L::Eighth, 0.25},
    };
    for (const auto& c : cases)
    {
        useTempo(c.points, c.baseBpm, c.numerator, c.denominator);
        EXPECT_NEAR(cueLengthSeconds(api, c.position, c.length), c.seconds, 1e-9)
            << c.map << " at " << c.position << " s, " << storageName(c.length);
    }
}

TEST_F(CueLengthTest, ALengthUnderTenMillisecondsIsTakenAt120BpmInFourFour)
{
    // A bar of 1/32 is an eighth of a quarter note: 7.5 / bpm seconds.
    struct Case
    {
        double bpm;
        double seconds;
    };
    const Case cases[] = {{740, 7.5 / 740}, {760, 2.0}};
    for (const auto& c : cases)
    {
        useTempo({}, c.bpm, 1, 32);
        EXPECT_NEAR(cueLengthSeconds(api, 1, MusicalLength::Bar), c.seconds, 1e-12) << c.bpm << " bpm";
    }
}

TEST_F(CueLengthTest, WithoutATempoMapLengthsAreTakenAt120BpmInFourFour)
{
    struct Case
    {
        MusicalLength length;
        double seconds;
    };
    const Case cases[] = {{MusicalLength::Bar, 2.0},
                          {MusicalLength::Half, 1.0},
                          {MusicalLength::Quarter, 0.5},
                          {MusicalLength::Sixteenth, 0.125},
                          {MusicalLength::KeyHold, 0.01}};
    useTempo({}, 60, 3, 4);
    sim.refuse("EnumProjects");
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(cueLengthSeconds(api, 3, c.length), c.seconds) << storageName(c.length);
}

TEST(CueLengthWithoutTimeMap, AnOlderReaperGetsLengthsAt120Bpm)
{
    sim::SimReaper older;
    older.withhold("TimeMap2_timeToBeats");
    older.activeProject().tempo().setBase(60, 3, 4);
    older.activeProject().settings().gridDivision = 0.25;
    ReaperApi api(older.pluginInfo());
    EXPECT_DOUBLE_EQ(cueLengthSeconds(api, 3, MusicalLength::Bar), 2.0);
    EXPECT_DOUBLE_EQ(cueLengthSeconds(api, 3, MusicalLength::Sixteenth), 0.125);
    EXPECT_EQ(snapToProjectGrid(api, 1.3), 1.3);
}

TEST_F(CueLengthTest, SnapsToTheNearestGridLine)
{
    struct Case
    {
        const char* what;
        double gridWholeNotes;
        std::vector<sim::TempoPoint> points;
        double time;
        double snapped;
    };
    // Base 120 bpm in 4/4. In /8 signatures beats are eighths of 0.25 s: a quarter grid is 2
    // beats, an eighth grid 1.
    const Case cases[] = {
        {"quarter grid", 0.25, {}, 1.3, 1.5},
        {"quarter grid, exactly halfway", 0.25, {}, 1.25, 1.5},
        {"quarter grid, below halfway", 0.25, {}, 1.2, 1.0},
        {"quarter grid, before zero halfway", 0.25, {}, -0.25, -0.5},
        {"eighth grid", 0.125, {}, 1.3, 1.25},
        {"bar grid", 1.0, {}, 1.3, 2.0},
        {"quarter grid after a tempo change", 0.25, {point(2, 60)}, 2.8, 3.0},
        // 4.8 beats: 2.4 steps of 2 round to 2, beat 4.
        {"quarter grid in 7/8", 0.25, {point(0, 120, 7, 8)}, 1.2, 1.0},
        // 5.2 beats: 2.6 steps round to 3, beat 6.
        {"quarter grid in 7/8, above halfway", 0.25, {point(0, 120, 7, 8)}, 1.3, 1.5},
        // 5 beats: 2.5 steps go to 3, beat 6.
        {"quarter grid in 7/8, exactly halfway", 0.25, {point(0, 120, 7, 8)}, 1.25, 1.5},
        {"eighth grid in 7/8", 0.125, {point(0, 120, 7, 8)}, 1.2, 1.25},
        // 7/8 from beat 4 at 2 s; 2.76 s is beat 7.04: 3.52 quarter steps round to 4 (beat 8).
        {"quarter grid in 7/8 after a bar of 4/4", 0.25, {point(2, 120, 7, 8)}, 2.76, 3.0},
        {"eighth grid in 7/8 after a bar of 4/4", 0.125, {point(2, 120, 7, 8)}, 2.76, 2.75},
        {"quarter grid in 4/4 before 7/8", 0.25, {point(2, 120, 7, 8)}, 1.3, 1.5},
        // 2.4 beats: 1.2 steps round to 1, beat 2.
        {"quarter grid in 6/8", 0.25, {point(0, 120, 6, 8)}, 0.6, 0.5},
        // Half-note beats of 1 s: a quarter grid is half a beat.
        {"quarter grid in 2/2", 0.25, {point(0, 120, 2, 2)}, 1.3, 1.5},
        {"no grid", 0.0, {}, 1.3, 1.3},
    };
    for (const auto& c : cases)
    {
        useTempo(c.points, 120, 4, 4);
        sim.activeProject().settings().gridDivision = c.gridWholeNotes;
        EXPECT_NEAR(snapToProjectGrid(api, c.time), c.snapped, 1e-9) << c.what;
    }
}

TEST_F(CueLengthTest, SnappingLeavesTheTimeWithoutAProject)
{
    sim.activeProject().settings().gridDivision = 0.25;
    sim.refuse("EnumProjects");
    EXPECT_EQ(snapToProjectGrid(api, 1.3), 1.3);
}
} // namespace
} // namespace tvrn
