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

TEST(MusicalLengthBeats, BarFollowsTheTimeSignatureAndOthersAreFixed)
{
    struct Case
    {
        int value;
        double beatsPerBar;
        double beats;
    };
    const Case cases[] = {{1, 4, 4}, {1, 3, 3}, {1, 7, 7},   {1, 3.5, 3.5}, {1, 0, 4}, {1, -3, 4},
                          {2, 7, 2}, {3, 3, 1}, {4, 4, 0.5}, {5, 4, 0.25},  {0, 4, 0}, {9, 4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(lengthInBeats(static_cast<MusicalLength>(c.value), c.beatsPerBar), c.beats)
            << c.value << " at " << c.beatsPerBar;
}
} // namespace
} // namespace tvrn
