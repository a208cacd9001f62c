/*
 * Checks the values ReaperApi hands out, and in places the exact REAPER calls it makes, against a
 * simulated REAPER. The fixture builds a simulator and binds a ReaperApi to it. Tests arrange
 * state directly in the simulator, call the binding, then read back the answer, the project state
 * or the call log. Failure paths are reached by making the simulator refuse or withhold a named
 * function. Because the log keeps growing, tests that compare a whole call sequence start from an
 * empty log, clearing it first where the setup might have added to it.
 */
#include "host/ReaperApi.h"

#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using tvrn::ReaperApi;
using tvrn::sim::SimReaper;

namespace
{
// GoogleTest builds a new fixture for each test and each parameter, so settings, refusals and
// logged calls do not carry over from one case to the next.
class ReaperApiRules : public ::testing::Test
{
protected:
    ReaProject* project() { return sim.activeProject().handle(); }
    std::vector<std::string> calls() { return sim.calls().texts(); }

    // Must stay declared before api: members are initialised in declaration order, and api is
    // built from this simulator's plugin info.
    SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
};

// --- projectFrameRate ----------------------------------------------------------------------------

class FrameRate : public ReaperApiRules, public ::testing::WithParamInterface<std::pair<double, double>>
{
};

// The comparison is exact because a plausible rate has to come back unchanged, while an
// implausible one is replaced by 25.0.
TEST_P(FrameRate, PassesOnlyPlausibleRates)
{
    sim.activeProject().settings().frameRate = GetParam().first;
    EXPECT_EQ(api.projectFrameRate(project()), GetParam().second);
}

// 999.5 passes and 1000.0 does not, which pins the upper limit; zero and negative rates fall back
// too. NaN needs its own case because ordered comparisons with it are false, so a check written as
// "too low or too high" would let it through.
INSTANTIATE_TEST_SUITE_P(Rates, FrameRate,
                         ::testing::Values(std::pair{29.97, 29.97}, std::pair{24.0, 24.0},
                                           std::pair{999.5, 999.5}, std::pair{0.0, 25.0},
                                           std::pair{-30.0, 25.0}, std::pair{1000.0, 25.0},
                                           std::pair{5000.0, 25.0},
                                           std::pair{std::numeric_limits<double>::quiet_NaN(), 25.0},
                                           std::pair{std::numeric_limits<double>::infinity(), 25.0}));

// --- lookupCommand -------------------------------------------------------------------------------

struct LookupCase
{
    std::string text;
    // Compared only when named is false; the 0 in the named cases is a filler.
    int expected;
    // True when the text has to go to NamedCommandLookup, false when the answer must come without
    // any REAPER call.
    bool named;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. The quotes make
// the empty text and the leading space visible.
void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class CommandLookup : public ReaperApiRules, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(CommandLookup, NumbersAreReadAndNamesAreLookedUp)
{
    const auto& c = GetParam();
    const int answer = api.lookupCommand(c.text);
    if (c.named)
    {
        // The log must hold exactly this one call with the text unaltered, so " 40005" may not be
        // trimmed on the way.
        EXPECT_EQ(calls(), std::vector<std::string>{"NamedCommandLookup(\"" + c.text + "\")"});
    }
    else
    {
        EXPECT_EQ(answer, c.expected);
        EXPECT_TRUE(calls().empty());
    }
}

// Up to nine digits are read as a number, and nine digits cannot overflow a 32-bit int. Ten digits
// answer 0 without a lookup, even for 1234567890, which would still fit. Leading zeros count
// towards the length: "000040005" has exactly nine characters. A sign, a space or a letter makes
// the text a name.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommandLookup,
    ::testing::Values(LookupCase{"", 0, false}, LookupCase{"40005", 40005, false}, LookupCase{"0", 0, false},
                      LookupCase{"123456789", 123456789, false}, LookupCase{"000040005", 40005, false},
                      LookupCase{"1234567890", 0, false}, LookupCase{"4000a", 0, true},
                      LookupCase{"12a", 0, true}, LookupCase{"-5", 0, true}, LookupCase{" 40005", 0, true},
                      LookupCase{"_TVRN_ADD_CUE", 0, true}));

TEST_F(ReaperApiRules, NamedLookupAnswersWhatReaperAnswers)
{
    // The name is registered without the leading underscore, but looked up with it. The cast is
    // needed because Register takes a non-const pointer.
    const int id = sim.pluginInfo().Register("command_id", const_cast<char*>("TVRN_ADD_CUE"));
    // Without this check, a failed registration and a failed lookup could both give 0 and the
    // comparison below would pass.
    ASSERT_NE(id, 0);
    EXPECT_EQ(api.lookupCommand("_TVRN_ADD_CUE"), id);
}

// --- musical positions ---------------------------------------------------------------------------

TEST_F(ReaperApiRules, BeatPositionCountsBarsOfTheCurrentMeasureFromTimeZero)
{
    // 120 bpm in 4/4: 9.25 beats are 4.625 seconds.
    double fullBeats = 0.0;
    double beatsPerMeasure = 0.0;
    ASSERT_TRUE(api.musicalPosition(project(), 4.625, fullBeats, beatsPerMeasure));
    EXPECT_DOUBLE_EQ(fullBeats, 9.25);
    EXPECT_EQ(beatsPerMeasure, 4.0);

    // Bar, beat and subBeat each count from 1. 9.25 beats hold two full bars of 4, so bar 3; 1.25
    // beats remain, so beat 2; the fraction 0.25 is 25 hundredths, so subBeat 26.
    int bar = 0, beat = 0, subBeat = 0;
    ASSERT_TRUE(api.beatPosition(project(), 4.625, bar, beat, subBeat));
    EXPECT_EQ(bar, 3);
    EXPECT_EQ(beat, 2);
    EXPECT_EQ(subBeat, 26);
}

TEST_F(ReaperApiRules, BeatPositionIgnoresEarlierBarsOfAnotherSignature)
{
    // One bar of 4/4, then 3/4: 10 beats are REAPER's bar 4, beat 1, but bars of three beats
    // counted from zero put them in bar 4, beat 2.
    sim.activeProject().tempo().set(-1, {.time = 2.0, .bpm = 120.0, .numerator = 3, .denominator = 4});
    // The first 2.0 s hold 4 beats and the next 3.0 s hold 6, which makes 10. Divided by the 3
    // beats of the current signature, that is three full bars and one beat; with no fraction left,
    // subBeat is 1.
    int bar = 0, beat = 0, subBeat = 0;
    ASSERT_TRUE(api.beatPosition(project(), 5.0, bar, beat, subBeat));
    EXPECT_EQ(bar, 4);
    EXPECT_EQ(beat, 2);
    EXPECT_EQ(subBeat, 1);
}

// fullBeats counts notes of the signature's denominator, not quarters, so a caller needs the
// denominator to make sense of it. In 7/8, 1.2 s at 0.25 s per eighth gives 4.8.
TEST_F(ReaperApiRules, MusicalPositionHandsOutTheDenominator)
{
    struct Case
    {
        int numerator;
        int denominator;
        double time;
        double fullBeats;
    };
    // At 120 quarter notes a minute a quarter lasts 0.5 s, an eighth 0.25 s, a half 1 s.
    const Case cases[] = {
        {4, 4, 4.625, 9.25}, {3, 4, 1.0, 2.0}, {7, 8, 1.2, 4.8}, {6, 8, 3.25, 13.0}, {2, 2, 1.5, 1.5}};
    for (const auto& c : cases)
    {
        sim.activeProject().tempo().setBase(120.0, c.numerator, c.denominator);
        double fullBeats = 0.0;
        double beatsPerMeasure = 0.0;
        int denominator = 0;
        ASSERT_TRUE(api.musicalPosition(project(), c.time, fullBeats, beatsPerMeasure, denominator));
        EXPECT_DOUBLE_EQ(fullBeats, c.fullBeats) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(beatsPerMeasure, c.numerator);
        EXPECT_EQ(denominator, c.denominator);
    }
}

// Bars are as long as the numerator says. In 7/8, 12.5 eighths are one bar of 7 with 5.5 left
// over: bar 2, beat 6, and a half beat gives subBeat 51. For -0.25 beats the signed fraction gives
// -25 + 1 = -24.
TEST_F(ReaperApiRules, BeatPositionCountsBarsOfTheNumeratorsBeats)
{
    struct Case
    {
        int numerator;
        int denominator;
        double time;
        int bar;
        int beat;
        int subBeat;
    };
    // 7/8 at 120: 2.0 s is 8 eighths, one bar of 7 and one beat; 3.125 s is 12.5 eighths.
    // 6/8: 3.25 s is 13 eighths, two bars of 6 and one beat. Before zero, 4/4: -0.125 s is -0.25
    // beats, whose fraction keeps its sign.
    const Case cases[] = {{7, 8, 2.0, 2, 2, 1},
                          {7, 8, 3.125, 2, 6, 51},
                          {6, 8, 3.25, 3, 2, 1},
                          {4, 4, -0.125, 0, 0, -24},
                          {4, 4, 0.125, 1, 1, 26}};
    for (const auto& c : cases)
    {
        sim.activeProject().tempo().setBase(120.0, c.numerator, c.denominator);
        int bar = 0, beat = 0, subBeat = 0;
        ASSERT_TRUE(api.beatPosition(project(), c.time, bar, beat, subBeat));
        EXPECT_EQ(bar, c.bar) << c.numerator << "/" << c.denominator << " at " << c.time;
        EXPECT_EQ(beat, c.beat) << c.numerator << "/" << c.denominator << " at " << c.time;
        EXPECT_EQ(subBeat, c.subBeat) << c.numerator << "/" << c.denominator << " at " << c.time;
    }
}

TEST_F(ReaperApiRules, NoBeatsPerMeasureAnswersFalseAndLeavesTheOutputsAlone)
{
    // A refused call leaves REAPER's outputs as they were handed over: zero beats per measure.
    sim.refuse("TimeMap2_timeToBeats");
    // -1 is a value no successful call would leave in beatsPerMeasure or denominator, so an output
    // that was written despite the failure shows up.
    double fullBeats = -1.0;
    double beatsPerMeasure = -1.0;
    int denominator = -1;
    EXPECT_FALSE(api.musicalPosition(project(), 4.625, fullBeats, beatsPerMeasure));
    EXPECT_FALSE(api.musicalPosition(project(), 4.625, fullBeats, beatsPerMeasure, denominator));
    EXPECT_EQ(fullBeats, -1.0);
    EXPECT_EQ(beatsPerMeasure, -1.0);
    EXPECT_EQ(denominator, -1);
    int bar = -1, beat = -1, subBeat = -1;
    EXPECT_FALSE(api.beatPosition(project(), 4.625, bar, beat, subBeat));
    EXPECT_EQ(bar, -1);
    EXPECT_EQ(beat, -1);
    EXPECT_EQ(subBeat, -1);
    // One call from each musicalPosition overload and one from beatPosition: a refused call is not
    // repeated.
    EXPECT_EQ(sim.calls().count("TimeMap2_timeToBeats"), 3);
}

// --- projectGridBeats ----------------------------------------------------------------------------

class GridBeats : public ReaperApiRules, public ::testing::WithParamInterface<std::pair<double, double>>
{
};

// Leaving out the denominator must give the same result as passing 4.
TEST_P(GridBeats, TurnsWholeNotesIntoBeats)
{
    sim.activeProject().settings().gridDivision = GetParam().first;
    EXPECT_EQ(api.projectGridBeats(project()), GetParam().second);
    EXPECT_EQ(api.projectGridBeats(project(), 4), GetParam().second);
}

// The division is a fraction of a whole note: 0.0625 times 4 quarters is 0.25 beats. Zero and
// negative divisions answer 0.
INSTANTIATE_TEST_SUITE_P(Divisions, GridBeats,
                         ::testing::Values(std::pair{0.25, 1.0}, std::pair{0.0625, 0.25}, std::pair{1.0, 4.0},
                                           std::pair{0.0, 0.0}, std::pair{-0.25, 0.0}));

// The result is division times denominator, so 0.0625 in /8 is 0.5. The two fallbacks differ: a
// bad denominator is replaced by 4 and still gives a result (0.25 in /-8 is 1.0), while a bad
// division gives 0. The values are sums of powers of two, so exact comparison holds.
TEST_F(ReaperApiRules, GridBeatsCountNotesOfTheDenominator)
{
    struct Case
    {
        double division;
        int denominator;
        double beats;
    };
    // A whole note is 8 eighths, 2 halves, 16 sixteenths; a denominator that is not positive counts as 4.
    const Case cases[] = {{0.25, 8, 2.0},  {0.125, 8, 1.0}, {0.0625, 8, 0.5}, {1.0, 8, 8.0}, {0.25, 2, 0.5},
                          {0.25, 16, 4.0}, {0.25, 0, 1.0},  {0.25, -8, 1.0},  {0.0, 8, 0.0}, {-0.25, 8, 0.0}};
    for (const auto& c : cases)
    {
        sim.activeProject().settings().gridDivision = c.division;
        EXPECT_EQ(api.projectGridBeats(project(), c.denominator), c.beats)
            << c.division << " in /" << c.denominator;
    }
}

// --- takeSourceFile / takeSourceType walk --------------------------------------------------------

struct WalkCase
{
    // Also becomes part of the test name through the generator below, so it has to be unique and
    // free of spaces and punctuation.
    std::string name;
    // Sections stacked over the innermost source.
    int sections;
    std::string file;
    std::string type;
    std::string expectedFile;
    std::string expectedType;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

class SourceWalk : public ReaperApiRules, public ::testing::WithParamInterface<WalkCase>
{
};

// The take holds the outermost section and the file lies innermost, so it is source number
// sections + 1 in the walk.
TEST_P(SourceWalk, FindsTheFileUpToTheEighthSource)
{
    const auto& c = GetParam();
    auto* source = sim.addFileSource(c.file, c.type);
    for (int i = 0; i < c.sections; ++i)
        source = sim.addSectionSource(source);
    auto* take = sim.addItem(sim.addTrack(sim.activeProject()), 0.0, 1.0)->addTake();
    take->setSource(source);

    EXPECT_EQ(api.takeSourceFile(take->handle()), c.expectedFile);
    EXPECT_EQ(api.takeSourceType(take->handle()), c.expectedType);
}

// Seven sections put the file at the eighth source, the last one looked at; with eight sections
// both answers are empty. A chain within reach but without a file name still answers its type, as
// the MIDI case shows.
INSTANTIATE_TEST_SUITE_P(
    Chains, SourceWalk,
    ::testing::Values(WalkCase{"file", 0, "/media/show.wav", "WAVE", "/media/show.wav", "WAVE"},
                      WalkCase{"sectionOfFile", 1, "/media/show.wav", "WAVE", "/media/show.wav", "WAVE"},
                      WalkCase{"fileIsEighthSource", 7, "/media/show.wav", "WAVE", "/media/show.wav", "WAVE"},
                      WalkCase{"fileIsNinthSource", 8, "/media/show.wav", "WAVE", "", ""},
                      WalkCase{"noFileAnywhere", 2, "", "MIDI", "", "MIDI"}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Thirteen sources are stacked here. Eight are asked for a file name, but only seven parent calls
// are needed because the first source comes from the take itself. The limit also bounds the work
// on a very deep chain.
TEST_F(ReaperApiRules, SourceWalkVisitsAtMostSevenParents)
{
    auto* source = sim.addFileSource("/media/show.wav", "WAVE");
    for (int i = 0; i < 12; ++i)
        source = sim.addSectionSource(source);
    auto* take = sim.addItem(sim.addTrack(sim.activeProject()), 0.0, 1.0)->addTake();
    take->setSource(source);
    sim.calls().clear();

    EXPECT_EQ(api.takeSourceFile(take->handle()), "");
    EXPECT_EQ(sim.calls().count("GetMediaSourceFileName"), 8);
    EXPECT_EQ(sim.calls().count("GetMediaSourceParent"), 7);
}

// --- project settings ----------------------------------------------------------------------------

TEST_F(ReaperApiRules, SetProjectTimeOffsetWritesTheEightByteVariableOnly)
{
    // Starting from a project not marked as changed lets the check below prove that the setter
    // does not mark it. It does not refresh the arrange view either, so a caller who wants either
    // effect has to bring it about.
    sim.activeProject().setDirty(false);
    EXPECT_TRUE(api.setProjectTimeOffset(project(), 3600.0));
    EXPECT_EQ(sim.activeProject().settings().timeOffset, 3600.0);
    EXPECT_FALSE(sim.activeProject().isDirty());
    EXPECT_EQ(sim.calls().count("UpdateArrange"), 0);
}

TEST_F(ReaperApiRules, SetProjectTimeOffsetRefusesAVariableOfAnotherSize)
{
    // The offset is written as an eight-byte double, which would run past the end of a four-byte
    // variable. The size is therefore checked first, and on a mismatch the address is not even
    // requested.
    sim.host().timeOffsetSize = 4;
    EXPECT_FALSE(api.setProjectTimeOffset(project(), 3600.0));
    EXPECT_EQ(sim.activeProject().settings().timeOffset, 0.0);
    EXPECT_EQ(sim.calls().count("projectconfig_var_addr"), 0);
}

// Here the size is right but no address is handed out, so the setter has to report false instead
// of writing through a null pointer.
TEST_F(ReaperApiRules, SetProjectTimeOffsetFailsWithoutTheVariablesAddress)
{
    sim.refuse("projectconfig_var_addr");
    EXPECT_FALSE(api.setProjectTimeOffset(project(), 3600.0));
    EXPECT_EQ(sim.activeProject().settings().timeOffset, 0.0);
}

// The returned pointer refers to the host's own variable, so a write through it takes effect
// without another call. Clearing 0xC0 from 0xC3 leaves 0x03.
TEST_F(ReaperApiRules, IntPreferenceIsTheLiveFourByteVariable)
{
    sim.host().configInt("itemicons") = 0xC3;
    int* itemIcons = api.intPreference("itemicons");
    ASSERT_NE(itemIcons, nullptr);
    EXPECT_EQ(*itemIcons, 0xC3);
    *itemIcons &= ~0xC0;
    EXPECT_EQ(sim.host().configInt("itemicons"), 0x03);
}

// An unknown name gets the same null answer as a wrong size, so callers have to check the pointer
// before using it.
TEST_F(ReaperApiRules, IntPreferenceRefusesAVariableOfAnotherSize)
{
    sim.host().setConfigSize("itemicons", 8);
    EXPECT_EQ(api.intPreference("itemicons"), nullptr);
    EXPECT_EQ(api.intPreference("no such preference"), nullptr);
}

// --- addTempoMarker ------------------------------------------------------------------------------

struct TempoCase
{
    std::string name;
    // Puts a point at 4.0 s before the call, ahead of the new one at 10.0 s.
    bool existingPoint;
    int numerator;
    int denominator;
    bool newBar;
    // The complete call log in order, so an added, dropped or reordered REAPER call fails the
    // case.
    std::vector<std::string> expected;
};

void PrintTo(const TempoCase& c, std::ostream* os)
{
    *os << c.name;
}

class TempoPoint : public ReaperApiRules, public ::testing::WithParamInterface<TempoCase>
{
};

TEST_P(TempoPoint, IsAddedWithTheseCalls)
{
    const auto& c = GetParam();
    if (c.existingPoint)
        sim.activeProject().tempo().set(-1, {.time = 4.0, .bpm = 120.0});
    // The expected lists describe addTempoMarker alone, so the log is emptied after the setup.
    sim.calls().clear();
    EXPECT_TRUE(api.addTempoMarker(project(), 10.0, 90.0, c.numerator, c.denominator, c.newBar));
    EXPECT_EQ(calls(), c.expected);
}

// A new bar after an existing point takes several steps: add the point with tempo only, find its
// index by comparing positions, set its flags to 5, then write the signature to that index. With
// an empty map one call is enough. A numerator of 0 means tempo only: the denominator goes out as
// 0 too, and newBar has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, TempoPoint,
    ::testing::Values(
        TempoCase{"newBarInAnEmptyMap",
                  false,
                  3,
                  4,
                  true,
                  {"CountTempoTimeSigMarkers(<ReaProject>)",
                   "SetTempoTimeSigMarker(<ReaProject>, -1, 10, -1, -1, 90, 3, 4, false)"}},
        TempoCase{"newBarAfterAPoint",
                  true,
                  3,
                  4,
                  true,
                  {"CountTempoTimeSigMarkers(<ReaProject>)",
                   "SetTempoTimeSigMarker(<ReaProject>, -1, 10, -1, -1, 90, 0, 0, false)",
                   "CountTempoTimeSigMarkers(<ReaProject>)",
                   "GetTempoTimeSigMarker(<ReaProject>, 0, <out>, null, null, null, null, null, null)",
                   "GetTempoTimeSigMarker(<ReaProject>, 1, <out>, null, null, null, null, null, null)",
                   "GetSetTempoTimeSigMarkerFlag(<ReaProject>, 1, 5, true)",
                   "SetTempoTimeSigMarker(<ReaProject>, 1, 10, -1, -1, 90, 3, 4, false)"}},
        TempoCase{"signatureWithoutNewBar",
                  true,
                  7,
                  8,
                  false,
                  {"SetTempoTimeSigMarker(<ReaProject>, -1, 10, -1, -1, 90, 7, 8, false)"}},
        TempoCase{"tempoOnly",
                  true,
                  0,
                  4,
                  true,
                  {"SetTempoTimeSigMarker(<ReaProject>, -1, 10, -1, -1, 90, 0, 0, false)"}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// The new point at 10.0 lands between those at 4.0 and 20.0, so its index is neither the first nor
// the last. Taking the last index for the new point would write 3/4 onto the 7/8 point.
TEST_F(ReaperApiRules, TempoPointBeforeOthersCarriesItsSignatureAndNoOtherPointChanges)
{
    auto& tempo = sim.activeProject().tempo();
    tempo.set(-1, {.time = 4.0, .bpm = 120.0});
    tempo.set(-1, {.time = 20.0, .bpm = 100.0, .numerator = 7, .denominator = 8, .flags = 1});
    // A copy, because the insertion moves this point from index 1 to index 2 and it must be equal
    // there in all its fields.
    const auto later = *tempo.at(1);
    ASSERT_TRUE(api.addTempoMarker(project(), 10.0, 90.0, 3, 4, true));
    ASSERT_EQ(tempo.count(), 3);
    EXPECT_EQ(*tempo.at(0), (tvrn::sim::TempoPoint{.time = 4.0, .bpm = 120.0}));
    EXPECT_EQ(*tempo.at(1), (tvrn::sim::TempoPoint{
                                .time = 10.0, .bpm = 90.0, .numerator = 3, .denominator = 4, .flags = 5}));
    EXPECT_EQ(*tempo.at(2), later);
}

// Reads the point back through the binding's own getter, so writing and reading have to agree.
TEST_F(ReaperApiRules, TempoPointAfterAnotherCarriesItsSignature)
{
    sim.activeProject().tempo().set(-1, {.time = 4.0, .bpm = 120.0});
    ASSERT_TRUE(api.addTempoMarker(project(), 10.0, 90.0, 3, 4, true));
    ASSERT_EQ(api.tempoMarkerCount(project()), 2);
    const auto marker = api.tempoMarker(project(), 1);
    EXPECT_EQ(marker.position, 10.0);
    EXPECT_EQ(marker.bpm, 90.0);
    EXPECT_EQ(marker.numerator, 3);
    EXPECT_EQ(marker.denominator, 4);
    EXPECT_FALSE(marker.linear);
}

// --- timeSelection -------------------------------------------------------------------------------

struct SelectionCase
{
    double start;
    double end;
    bool answer;
};

class TimeSelection : public ReaperApiRules, public ::testing::WithParamInterface<SelectionCase>
{
};

// With an empty range the outputs must keep the -1.0 they came with, so a caller may not read them
// after false.
TEST_P(TimeSelection, AnswersOnlyANonEmptyRange)
{
    const auto& c = GetParam();
    sim.activeProject().settings().selectionStart = c.start;
    sim.activeProject().settings().selectionEnd = c.end;
    double start = -1.0;
    double end = -1.0;
    EXPECT_EQ(api.timeSelection(project(), start, end), c.answer);
    EXPECT_EQ(start, c.answer ? c.start : -1.0);
    EXPECT_EQ(end, c.answer ? c.end : -1.0);
}

// The range at 3.0 shows that emptiness is decided by start equalling end, not by both being zero.
INSTANTIATE_TEST_SUITE_P(Ranges, TimeSelection,
                         ::testing::Values(SelectionCase{2.0, 4.0, true}, SelectionCase{3.0, 3.0, false},
                                           SelectionCase{0.0, 0.0, false}));

// --- Markers -------------------------------------------------------------------------------------

TEST_F(ReaperApiRules, MarkersAndRegionsRoundTrip)
{
    // REAPER answers the number shown, not the enumeration index.
    EXPECT_EQ(api.addProjectMarker(project(), false, 5.0, 0.0, "Drop", 4, 0x1FF0000), 4);
    // Asking for -1 leaves the choice of number to REAPER, which gives the first region 1.
    EXPECT_EQ(api.addProjectMarker(project(), true, 1.0, 3.0, "", -1, 0), 1);
    // Number 4 is already held by "Drop", so another one is given. It can be 1 although a region
    // has that number, because markers and regions are numbered separately.
    EXPECT_EQ(api.addProjectMarker(project(), false, 7.0, 0.0, "Taken", 4, 0), 1);
    ASSERT_EQ(api.projectMarkerCount(project()), 3);
    // Indices follow position, not the order of adding: the region at 1.0 comes first, then "Drop"
    // at 5.0 and "Taken" at 7.0.
    const auto region = api.projectMarker(project(), 0);
    EXPECT_TRUE(region.isRegion);
    EXPECT_EQ(region.position, 1.0);
    EXPECT_EQ(region.end, 3.0);
    EXPECT_EQ(region.name, "");
    EXPECT_EQ(region.number, 1);
    const auto marker = api.projectMarker(project(), 1);
    EXPECT_FALSE(marker.isRegion);
    EXPECT_EQ(marker.name, "Drop");
    EXPECT_EQ(marker.color, 0x1FF0000);
    // Deletion goes by index and moves the later entries down by one, which is why "Taken" is
    // addressed as index 1 below. It also frees region number 1 for "A".
    EXPECT_TRUE(api.deleteProjectMarker(project(), 0));
    EXPECT_EQ(api.projectMarkerCount(project()), 2);
    // Markers may share a number; regions may not.
    EXPECT_TRUE(api.setProjectMarker(project(), 1, false, 7.0, 0.0, 4, "Taken", 0));
    EXPECT_EQ(api.addProjectMarker(project(), true, 10.0, 11.0, "A", 1, 0), 1);
    EXPECT_EQ(api.addProjectMarker(project(), true, 12.0, 13.0, "B", 2, 0), 2);
    // Index 3 is region "B", after two markers and "A". Number 1 belongs to "A", so the change is
    // refused; the same call with B's own number 2 succeeds.
    EXPECT_FALSE(api.setProjectMarker(project(), 3, true, 12.0, 13.0, 1, "B", 0));
    EXPECT_TRUE(api.setProjectMarker(project(), 3, true, 12.0, 13.0, 2, "B renamed", 0));
}

// --- GUIDs ---------------------------------------------------------------------------------------

TEST_F(ReaperApiRules, GuidsAreReapersBracedText)
{
    auto* track = sim.addTrack(sim.activeProject(), "Cues");
    EXPECT_EQ(api.trackGuid(track->handle()), track->guid());
    const auto fresh = api.generateGuid();
    // 36 characters of hexadecimal digits and hyphens plus the two braces.
    ASSERT_EQ(fresh.size(), 38u);
    EXPECT_EQ(fresh.front(), '{');
    EXPECT_EQ(fresh.back(), '}');
    EXPECT_NE(api.generateGuid(), fresh);
}
} // namespace

// --- Inserting tracks into a tab that is not the active one --------------------------------------

namespace
{
// Two tabs: the active one with tracks A1 and A2, and a second one with B1. Different track counts
// and names make a track that lands in the wrong tab easy to tell.
class InsertTrack : public ReaperApiRules
{
protected:
    InsertTrack()
    {
        sim.addTrack(sim.activeProject(), "A1");
        sim.addTrack(sim.activeProject(), "A2");
        other = &sim.addProject("/shows/B.rpp");
        sim.addTrack(*other, "B1");
        sim.calls().clear();
    }

    // Checks that the first tab is active again and still holds just its two tracks. A failing
    // ASSERT leaves only this helper, and the calling test runs on.
    void expectActiveTabUntouched()
    {
        EXPECT_EQ(sim.projects().activeIndex(), 0);
        ASSERT_EQ(sim.activeProject().trackCount(), 2);
        EXPECT_EQ(sim.activeProject().track(0)->name(), "A1");
        EXPECT_EQ(sim.activeProject().track(1)->name(), "A2");
    }

    // Points to a project owned by sim and is set in the constructor.
    tvrn::sim::SimProject* other = nullptr;
};

TEST_F(InsertTrack, AtTheEndOfAnotherTabLandsThereAndIsAnswered)
{
    MediaTrack* inserted = api.insertTrackAtEnd(other->handle());

    ASSERT_NE(inserted, nullptr);
    ASSERT_EQ(other->trackCount(), 2);
    EXPECT_EQ(other->track(1)->handle(), inserted);
    expectActiveTabUntouched();
    // InsertTrackAtIndex takes no project and works on the active tab, so the target must be
    // active meanwhile. The first count gives the index, 1. The current tab is remembered, the
    // target selected, and a second EnumProjects confirms the switch. The counts around the
    // insertion prove that a track was added before GetTrack fetches it, and the last call
    // restores the former tab.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"CountTracks(<ReaProject>)", "EnumProjects(-1, null, 0)",
                                        "SelectProjectInstance(<ReaProject>)", "EnumProjects(-1, null, 0)",
                                        "CountTracks(<ReaProject>)", "InsertTrackAtIndex(1, true)",
                                        "CountTracks(<ReaProject>)", "GetTrack(<ReaProject>, 1)",
                                        "SelectProjectInstance(<ReaProject>)"}));
}

TEST_F(InsertTrack, AnIndexPastTheEndLandsAtTheEndAndIsAnswered)
{
    // With two tracks present, 99 is brought down to 2, and the track has to be fetched from that
    // index rather than from 99.
    MediaTrack* inserted = api.insertTrackAtPosition(project(), 99);
    ASSERT_EQ(sim.activeProject().trackCount(), 3);
    EXPECT_EQ(sim.activeProject().track(2)->handle(), inserted);
}

TEST_F(InsertTrack, NoExistingTrackPassesForTheNewOne)
{
    // REAPER made no track: the track at that index is an old one.
    sim.refuse("InsertTrackAtIndex", {}, tvrn::sim::RefuseMode::once);
    // The unchanged track count gives the failure away; without that comparison A1 at index 0
    // would be returned as the new track.
    EXPECT_EQ(api.insertTrackAtPosition(project(), 0), nullptr);
    EXPECT_EQ(sim.activeProject().trackCount(), 2);

    // REAPER made one but does not hand it out: it goes again.
    sim.refuse("GetTrack", {}, tvrn::sim::RefuseMode::once);
    EXPECT_EQ(api.insertTrackAtPosition(project(), 0), nullptr);
    ASSERT_EQ(sim.activeProject().trackCount(), 2);
    // The new track had pushed A1 to index 1. Finding A1 at 0 again shows that the new track was
    // removed and not an old one.
    EXPECT_EQ(sim.activeProject().track(0)->name(), "A1");
}

TEST_F(InsertTrack, AtAPositionOfAnotherTabLandsThereAndIsAnswered)
{
    MediaTrack* inserted = api.insertTrackAtPosition(other->handle(), 0);

    ASSERT_NE(inserted, nullptr);
    ASSERT_EQ(other->trackCount(), 2);
    EXPECT_EQ(other->track(0)->handle(), inserted);
    EXPECT_EQ(other->track(1)->name(), "B1");
    expectActiveTabUntouched();
}

TEST_F(InsertTrack, IntoTheActiveTabSwitchesNoTab)
{
    MediaTrack* byHandle = api.insertTrackAtPosition(project(), 1);
    // A null project stands for the active tab. The earlier insertion made three tracks, so this
    // one lands at index 3.
    MediaTrack* byNull = api.insertTrackAtEnd(nullptr);

    ASSERT_EQ(sim.activeProject().trackCount(), 4);
    EXPECT_EQ(sim.activeProject().track(1)->handle(), byHandle);
    EXPECT_EQ(sim.activeProject().track(3)->handle(), byNull);
    EXPECT_EQ(sim.calls().count("SelectProjectInstance"), 0);
    EXPECT_EQ(other->trackCount(), 1);
}

// Going on after a failed switch would put the track into the active tab, so the insertion must
// not be attempted at all.
TEST_F(InsertTrack, IntoAnotherTabThatCannotBeMadeActiveInsertsNothing)
{
    sim.refuse("SelectProjectInstance");

    EXPECT_EQ(api.insertTrackAtEnd(other->handle()), nullptr);
    EXPECT_EQ(other->trackCount(), 1);
    expectActiveTabUntouched();
    EXPECT_EQ(sim.calls().count("InsertTrackAtIndex"), 0);
}

TEST_F(InsertTrack, IntoAnotherTabWithoutTabSwitchingInsertsNothing)
{
    sim.withhold("SelectProjectInstance");
    // The fixture's api fetched its functions when it was built, before the withholding. Only a
    // binding made afterwards lacks SelectProjectInstance.
    const ReaperApi withoutTabs(sim.pluginInfo());

    EXPECT_EQ(withoutTabs.insertTrackAtEnd(other->handle()), nullptr);
    EXPECT_EQ(withoutTabs.insertTrackAtPosition(other->handle(), 0), nullptr);
    EXPECT_EQ(other->trackCount(), 1);
    expectActiveTabUntouched();
    EXPECT_EQ(sim.calls().count("InsertTrackAtIndex"), 0);
}
} // namespace
