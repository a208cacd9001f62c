/*
 * Pins the helpers for musical lengths with tables of cases: how a length is spelled in storage
 * and on screen, how stored text is parsed back, which lengths are offered for choice, and how
 * many beats one lasts under a time signature. Plain integers are cast to the enum, so numbers
 * that stand for no length are tried as well. The tests share no state and can run in any order.
 */
#include "model/MusicalLength.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
TEST(MusicalLengthNames, StorageAndDisplayNamesFollowTheTable)
{
    struct Case
    {
        int value;
        const char* storage;
        const char* display;
    };
    // The last two rows name no length: 9 and -1 both have to read as key hold.
    const Case cases[] = {{0, "keyHold", "Key hold"}, {1, "bar", "1 bar"},        {2, "1/2", "1/2"},
                          {3, "1/4", "1/4"},          {4, "1/8", "1/8"},          {5, "1/16", "1/16"},
                          {9, "keyHold", "Key hold"}, {-1, "keyHold", "Key hold"}};
    for (const auto& c : cases)
    {
        const auto length = static_cast<MusicalLength>(c.value);
        EXPECT_STREQ(storageName(length), c.storage) << c.value;
        EXPECT_EQ(displayName(length), juce::String(c.display)) << c.value;
    }
}

TEST(MusicalLengthNames, OnlyExactStorageNamesAreLengths)
{
    struct Case
    {
        const char* text;
        std::optional<MusicalLength> length;
    };
    // Matching is exact. A capital, a leading space and the display spelling "1 bar" all miss, and
    // a miss is nullopt, not a fallback length, so the default is left to the caller.
    const Case cases[] = {{"keyHold", MusicalLength::KeyHold},
                          {"bar", MusicalLength::Bar},
                          {"1/2", MusicalLength::Half},
                          {"1/4", MusicalLength::Quarter},
                          {"1/8", MusicalLength::Eighth},
                          {"1/16", MusicalLength::Sixteenth},
                          {"Bar", std::nullopt},
                          {" bar", std::nullopt},
                          {"1 bar", std::nullopt},
                          {"Key hold", std::nullopt},
                          {"", std::nullopt},
                          {"1/32", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(lengthFromStorage(c.text), c.length) << c.text;
}

TEST(MusicalLengthNames, SelectableLengthsOfferKeyHoldOnlyWhenAsked)
{
    using L = MusicalLength;
    EXPECT_EQ(selectableLengths(true),
              (std::vector<L>{L::KeyHold, L::Bar, L::Half, L::Quarter, L::Eighth, L::Sixteenth}));
    EXPECT_EQ(selectableLengths(false),
              (std::vector<L>{L::Bar, L::Half, L::Quarter, L::Eighth, L::Sixteenth}));
}

TEST(MusicalLengthBeats, BarIsTheNumeratorAndNoteValuesFollowTheDenominator)
{
    struct Case
    {
        int value;
        double beatsPerBar;
        int denominator;
        double beats;
    };
    // Beats count notes of the denominator: a quarter note is 1 beat in x/4, 2 in x/8, 0.5 in x/2.
    const Case cases[] = {
        {1, 4, 4, 4},  {1, 3, 4, 3}, {1, 7, 8, 7},    {1, 6, 8, 6},   {1, 3.5, 4, 3.5}, {1, 0, 8, 4},
        {1, -3, 4, 4}, {2, 7, 4, 2}, {3, 3, 4, 1},    {4, 4, 4, 0.5}, {5, 4, 4, 0.25},  {2, 7, 8, 4},
        {3, 7, 8, 2},  {4, 7, 8, 1}, {5, 6, 8, 0.5},  {3, 2, 2, 0.5}, {4, 2, 2, 0.25},  {2, 2, 2, 1},
        {3, 9, 16, 4}, {3, 4, 0, 1}, {4, 4, -8, 0.5}, {0, 7, 8, 0},   {9, 4, 8, 0},
    };
    // A note value lasts the denominator divided by the note: a half in 7/8 is 8 / 2 = 4 beats. A
    // numerator of 0 or below makes a bar 4 beats, a denominator of 0 or below counts as 4, and
    // key hold and unknown values last 0. Comparing doubles exactly works because the expected
    // values are whole numbers or binary fractions.
    for (const auto& c : cases)
        EXPECT_EQ(lengthInBeats(static_cast<MusicalLength>(c.value), c.beatsPerBar, c.denominator), c.beats)
            << c.value << " at " << c.beatsPerBar << "/" << c.denominator;
}

TEST(MusicalLengthBeats, WithoutADenominatorNoteValuesAreQuarterNotes)
{
    EXPECT_EQ(lengthInBeats(MusicalLength::Quarter, 7), 1.0);
    EXPECT_EQ(lengthInBeats(MusicalLength::Sixteenth, 7), 0.25);
    EXPECT_EQ(lengthInBeats(MusicalLength::Bar, 7), 7.0);
    EXPECT_EQ(lengthInBeats(MusicalLength::Bar, -3), 4.0);
}
} // namespace
} // namespace tvrn
