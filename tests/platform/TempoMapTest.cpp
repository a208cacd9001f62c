#include "sim/SimReaper.h"

#include <gtest/gtest.h>

using namespace tvrn::sim;

namespace
{
struct Expected
{
    double time;
    double fullBeats;
    int measure;
    double beatInMeasure;
    int numerator;
};

void expectMap(const TempoMap& map, const std::vector<Expected>& table)
{
    for (const auto& e : table)
    {
        const auto m = map.musicalAt(e.time);
        EXPECT_DOUBLE_EQ(m.fullBeats, e.fullBeats) << "at " << e.time;
        EXPECT_EQ(m.measure, e.measure) << "at " << e.time;
        EXPECT_NEAR(m.beatInMeasure, e.beatInMeasure, 1e-12) << "at " << e.time;
        EXPECT_EQ(m.numerator, e.numerator) << "at " << e.time;
        EXPECT_NEAR(map.timeAtBeats(e.fullBeats), e.time, 1e-12) << "beats " << e.fullBeats;
    }
}
} // namespace

TEST(SimTempoMap, DefaultIs120BeatsPerMinuteInFourFour)
{
    TempoMap map;
    EXPECT_EQ(map.count(), 0);
    expectMap(
        map,
        {{0.0, 0.0, 0, 0.0, 4}, {2.0, 4.0, 1, 0.0, 4}, {2.75, 5.5, 1, 1.5, 4}, {-1.0, -2.0, -1, 2.0, 4}});
}

TEST(SimTempoMap, StepChangesAndLinearRampsAreExact)
{
    TempoMap map;
    // 60 bpm ramping linearly to 120 bpm over 4 s, then steady 120, then a step to 90 at 6 s.
    map.set(-1, {0.0, 60.0, 0, 0, true, 0});
    map.set(-1, {4.0, 120.0, 0, 0, false, 0});
    map.set(-1, {6.0, 90.0, 0, 0, false, 0});
    expectMap(map, {
                       {1.0, (60.0 * 1 + 60.0 * 1 / 8.0) / 60.0, 0, 1.125, 4},
                       {2.0, 2.5, 0, 2.5, 4},
                       {4.0, 6.0, 1, 2.0, 4},
                       {5.0, 8.0, 2, 0.0, 4},
                       {6.0, 10.0, 2, 2.0, 4},
                       {8.0, 13.0, 3, 1.0, 4},
                   });
}

TEST(SimTempoMap, TimeSignatureChangesStartANewBar)
{
    TempoMap map;
    // 3/4 from 3 s (beat 6, half-way through bar 2, which still counts as a bar).
    map.set(-1, {3.0, 120.0, 3, 4, false, 1});
    expectMap(map,
              {{2.5, 5.0, 1, 1.0, 4}, {3.0, 6.0, 2, 0.0, 3}, {4.5, 9.0, 3, 0.0, 3}, {5.0, 10.0, 3, 1.0, 3}});
    EXPECT_DOUBLE_EQ(map.beatsAtMeasureStart(1), 4.0);
    EXPECT_DOUBLE_EQ(map.beatsAtMeasureStart(3), 9.0);
}

TEST(SimTempoMap, EighthNoteSignaturesHaveBarsOfFewerQuarterNotes)
{
    TempoMap map;
    // 7/8 from 2 s (beat 4): a bar of 3.5 quarter notes lasts 1.75 s at 120 bpm.
    map.set(-1, {2.0, 120.0, 7, 8, false, 1});
    expectMap(map,
              {{2.0, 4.0, 1, 0.0, 7}, {3.75, 7.5, 2, 0.0, 7}, {4.0, 8.0, 2, 0.5, 7}, {5.5, 11.0, 3, 0.0, 7}});
    EXPECT_DOUBLE_EQ(map.musicalAt(4.0).barBeats, 3.5);
    EXPECT_DOUBLE_EQ(map.beatsAtMeasureStart(3), 11.0);
}

TEST(SimTempoMap, TimeMapFunctionsSpeakReapersArguments)
{
    SimReaper sim;
    auto& p = sim.activeProject();
    p.tempo().setBase(120.0, 6, 8);
    p.tempo().set(-1, {3.0, 60.0, 0, 0, false, 0});
    auto* toBeats = sim.function<reaper::TimeMap2_timeToBeats_t>("TimeMap2_timeToBeats");
    auto* toTime = sim.function<reaper::TimeMap2_beatsToTime_t>("TimeMap2_beatsToTime");

    // Full beats are quarter notes: six by 3 s, one more at 60 bpm; a 6/8 bar holds three.
    int measures = -1, cml = 0, denom = 0;
    double full = 0.0;
    EXPECT_DOUBLE_EQ(toBeats(nullptr, 4.0, &measures, &cml, &full, &denom), 1.0);
    EXPECT_EQ(measures, 2);
    EXPECT_EQ(cml, 6);
    EXPECT_EQ(denom, 8);
    EXPECT_DOUBLE_EQ(full, 7.0);
    EXPECT_DOUBLE_EQ(toBeats(nullptr, 4.0, nullptr, nullptr, nullptr, nullptr), 7.0);

    EXPECT_DOUBLE_EQ(toTime(nullptr, 7.0, nullptr), 4.0);
    const int bar = 2;
    EXPECT_DOUBLE_EQ(toTime(nullptr, 1.0, &bar), 4.0);
}

TEST(SimTempoMap, PointsAddedThroughReaperKeepTheirSignatureAndFlags)
{
    SimReaper sim;
    auto* set = sim.function<reaper::SetTempoTimeSigMarker_t>("SetTempoTimeSigMarker");
    auto* get = sim.function<reaper::GetTempoTimeSigMarker_t>("GetTempoTimeSigMarker");
    auto* flag = sim.function<reaper::GetSetTempoTimeSigMarkerFlag_t>("GetSetTempoTimeSigMarkerFlag");

    ASSERT_TRUE(set(nullptr, -1, 2.0, -1, -1.0, 90.0, 0, 0, false));
    EXPECT_EQ(flag(nullptr, 0, 5, true), 5);
    ASSERT_TRUE(set(nullptr, 0, 2.0, -1, -1.0, 90.0, 7, 8, false));

    double time = 0, beat = 0, bpm = 0;
    int measure = 0, num = 0, den = 0;
    bool linear = true;
    ASSERT_TRUE(get(nullptr, 0, &time, &measure, &beat, &bpm, &num, &den, &linear));
    EXPECT_EQ(time, 2.0);
    EXPECT_EQ(measure, 1);
    EXPECT_EQ(beat, 0.0);
    EXPECT_EQ(bpm, 90.0);
    EXPECT_EQ(num, 7);
    EXPECT_EQ(den, 8);
    EXPECT_FALSE(linear);
    EXPECT_EQ(flag(nullptr, 0, 0, false), 5);
    EXPECT_FALSE(get(nullptr, 1, &time, &measure, &beat, &bpm, &num, &den, &linear));
}
