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

// Seconds worked out by hand. As in REAPER, a beat is a quarter note and tempos count quarter notes
// per minute; a bar is as many beats as the time signature's numerator (cml), so in 7/8 it is seven
// quarter notes, not the 3.5 that REAPER's own 7/8 bar holds.
TEST_F(CueLengthTest, LengthsFollowTheTempoMap)
{
    using L = MusicalLength;
    const double ramp = 4.0 * std::sqrt(3.0) - 4.0;         // t + t^2/8 = 4 on a 60 to 120 bpm ramp over 4 s
    const double rampQuarter = 2.0 * std::sqrt(11.0) - 6.0; // from 2.5 to 3.5 beats on that ramp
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
        {"120 then 60 at 2 s", slowsDown, 120, 4, 4, 1, L::Bar, 3.0},
        {"120 then 60 at 2 s", slowsDown, 120, 4, 4, 1.5, L::Half, 1.5},
        {"120 then 60 at 2 s", slowsDown, 120, 4, 4, 2.5, L::Eighth, 0.5},
        {"90 3/4", none, 90, 3, 4, 0, L::Bar, 2.0},
        {"90 3/4", none, 90, 3, 4, 1, L::Quarter, 2.0 / 3.0},
        {"140 7/8", none, 140, 7, 8, 0, L::Bar, 3.0},
        {"140 7/8", none, 140, 7, 8, 0.5, L::Eighth, 30.0 / 140.0},
        {"140 7/8", none, 140, 7, 8, 1, L::Quarter, 60.0 / 140.0},
        {"4/4 then 7/8 at 2 s", toSevenEight, 120, 4, 4, 2.5, L::Bar, 3.5},
        {"4/4 then 7/8 at 2 s", toSevenEight, 120, 4, 4, 1, L::Bar, 2.0},
        {"4/4 then 3/4 at 2 s", toThreeFour, 120, 4, 4, 2.5, L::Bar, 1.5},
        {"4/4 then 3/4 at 2 s", toThreeFour, 120, 4, 4, 0.5, L::Bar, 2.0},
        {"ramp 60 to 120 over 4 s", ramped, 60, 4, 4, 0, L::Bar, ramp},
        {"ramp 60 to 120 over 4 s", ramped, 60, 4, 4, 2, L::Quarter, rampQuarter},
        {"ramp 60 to 120 over 4 s", ramped, 60, 4, 4, 3, L::Bar, 2.0625},
    };
    for (const auto& c : cases)
    {
        useTempo(c.points, c.baseBpm, c.numerator, c.denominator);
        EXPECT_NEAR(cueLengthSeconds(api, c.position, c.length), c.seconds, 1e-9)
            << c.map << " at " << c.position << " s, " << storageName(c.length);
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
    const Case cases[] = {
        {"quarter grid", 0.25, {}, 1.3, 1.5},
        {"quarter grid, exactly halfway", 0.25, {}, 1.25, 1.5},
        {"quarter grid, below halfway", 0.25, {}, 1.2, 1.0},
        {"quarter grid, before zero halfway", 0.25, {}, -0.25, -0.5},
        {"eighth grid", 0.125, {}, 1.3, 1.25},
        {"bar grid", 1.0, {}, 1.3, 2.0},
        {"quarter grid after a tempo change", 0.25, {point(2, 60)}, 2.8, 3.0},
        {"eighth grid in 7/8", 0.125, {point(0, 120, 7, 8)}, 1.2, 1.25},
        {"quarter grid in 7/8 after a bar of 4/4", 0.25, {point(2, 120, 7, 8)}, 2.76, 3.0},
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
