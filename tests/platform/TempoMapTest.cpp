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
    int denominator = 4;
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
        EXPECT_EQ(m.denominator, e.denominator) << "at " << e.time;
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

// Tempos count quarter notes per minute; beats count the denominator's notes.
TEST(SimTempoMap, SixEightCountsEighthNotes)
{
    TempoMap map;
    map.setBase(120.0, 6, 8);
    // At 120 bpm an eighth lasts 0.25 s: 4 beats a second, a bar of 6 beats lasts 1.5 s.
    expectMap(map, {{0.0, 0.0, 0, 0.0, 6, 8},
                    {1.5, 6.0, 1, 0.0, 6, 8},
                    {2.0, 8.0, 1, 2.0, 6, 8},
                    {3.25, 13.0, 2, 1.0, 6, 8},
                    {-0.5, -2.0, -1, 4.0, 6, 8}});
    EXPECT_DOUBLE_EQ(map.beatsAtMeasureStart(2), 12.0);
}

TEST(SimTempoMap, SevenEightRampsInEighthNotes)
{
    TempoMap map;
    map.setBase(60.0, 7, 8);
    // 60 ramping to 120 quarter notes a minute over 4 s: t + t^2/8 quarter notes, twice as many
    // eighths (2t + t^2/4): 2.25 by 1 s, 5 by 2 s, 12 by 4 s; then an eighth every 0.25 s.
    map.set(-1, {0.0, 60.0, 0, 0, true, 0});
    map.set(-1, {4.0, 120.0, 0, 0, false, 0});
    expectMap(map, {{1.0, 2.25, 0, 2.25, 7, 8},
                    {2.0, 5.0, 0, 5.0, 7, 8},
                    {4.0, 12.0, 1, 5.0, 7, 8},
                    {4.25, 13.0, 1, 6.0, 7, 8},
                    {4.5, 14.0, 2, 0.0, 7, 8}});
    EXPECT_DOUBLE_EQ(map.beatsAtMeasureStart(2), 14.0);
}

TEST(SimTempoMap, FullBeatsAddEachSignaturesOwnBeats)
{
    TempoMap map;
    // One bar of 4/4 (4 quarter beats by 2 s), 7/8 bars of 7 eighths (1.75 s each) to 5.5 s
    // (4 + 14 = 18 beats), then 4/4 at 60 bpm: a quarter beat a second.
    map.set(-1, {2.0, 120.0, 7, 8, false, 1});
    map.set(-1, {5.5, 60.0, 4, 4, false, 1});
    expectMap(map, {{1.0, 2.0, 0, 2.0, 4, 4},
                    {2.0, 4.0, 1, 0.0, 7, 8},
                    {3.75, 11.0, 2, 0.0, 7, 8},
                    {4.0, 12.0, 2, 1.0, 7, 8},
                    {5.5, 18.0, 3, 0.0, 4, 4},
                    {7.5, 20.0, 3, 2.0, 4, 4}});
    EXPECT_DOUBLE_EQ(map.beatsAtMeasureStart(1), 4.0);
    EXPECT_DOUBLE_EQ(map.beatsAtMeasureStart(2), 11.0);
    EXPECT_DOUBLE_EQ(map.beatsAtMeasureStart(4), 22.0);
}

TEST(SimTempoMap, TimeMapFunctionsSpeakReapersArguments)
{
    SimReaper sim;
    auto& p = sim.activeProject();
    p.tempo().setBase(120.0, 6, 8);
    p.tempo().set(-1, {3.0, 60.0, 0, 0, false, 0});
    auto* toBeats = sim.function<reaper::TimeMap2_timeToBeats_t>("TimeMap2_timeToBeats");
    auto* toTime = sim.function<reaper::TimeMap2_beatsToTime_t>("TimeMap2_beatsToTime");

    // Eighths every 0.25 s make 12 by 3 s; at 60 bpm an eighth lasts 0.5 s, so 14 by 4 s:
    // bar 2 (counted from 0) of six beats, beat 2 in it.
    int measures = -1, cml = 0, denom = 0;
    double full = 0.0;
    EXPECT_DOUBLE_EQ(toBeats(nullptr, 4.0, &measures, &cml, &full, &denom), 2.0);
    EXPECT_EQ(measures, 2);
    EXPECT_EQ(cml, 6);
    EXPECT_EQ(denom, 8);
    EXPECT_DOUBLE_EQ(full, 14.0);
    EXPECT_DOUBLE_EQ(toBeats(nullptr, 4.0, nullptr, nullptr, nullptr, nullptr), 14.0);

    EXPECT_DOUBLE_EQ(toTime(nullptr, 14.0, nullptr), 4.0);
    const int bar = 2;
    EXPECT_DOUBLE_EQ(toTime(nullptr, 2.0, &bar), 4.0);
    const int first = 1;
    EXPECT_DOUBLE_EQ(toTime(nullptr, 0.0, &first), 1.5);
}

TEST(SimTempoMap, BarsAndBeatsTextsCountTheSignaturesBeats)
{
    SimReaper sim;
    sim.activeProject().tempo().setBase(120.0, 7, 8);
    auto* position = sim.function<reaper::format_timestr_pos_t>("format_timestr_pos");
    auto* length = sim.function<reaper::format_timestr_len_t>("format_timestr_len");
    char text[64] = {};
    // 3.125 s is 12.5 eighths: bar 2, beat 6 (both counted from 1), half-way.
    position(3.125, text, sizeof(text), 2);
    EXPECT_STREQ(text, "2.6.50");
    // From 0.5 s (beat 2) 2 s on (beat 10): one bar of seven and one beat.
    length(2.0, text, sizeof(text), 0.5, 2);
    EXPECT_STREQ(text, "1.2.00");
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
