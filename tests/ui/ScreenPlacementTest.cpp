/*
 * Checks where a box of a given size is put, with the displays, REAPER's window and the mouse
 * position passed in as plain values. REAPER's window picks the display and the centre, the mouse
 * is used when there is no such window, and the result is kept inside the display's user area. The
 * last two tests cover the functions that read shared state instead of arguments.
 */
#include "ui/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// A 1920 x 1080 main display with a menu bar, and a 1280 x 1024 one to its right.
const std::vector<ScreenArea> twoScreens{
    {{0, 0, 1920, 1080}, {0, 25, 1920, 1055}, true},
    {{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}, false},
};

// Installs a locator for one scope. The locator is global, so the destructor replaces it with an
// empty one, even when a check fails.
struct ScopedLocator
{
    explicit ScopedLocator(WindowLocator locator) { setReaperWindowLocator(std::move(locator)); }
    ~ScopedLocator() { setReaperWindowLocator({}); }
};

TEST(ScreenPlacementTest, CentresOnReapersWindow)
{
    const auto bounds =
        placeOnReaperScreen(400, 300, juce::Rectangle<int>{100, 100, 800, 600}, twoScreens, {});
    // REAPER's centre is (500, 400). Taking off half the box, 200 and 150, gives (300, 250).
    EXPECT_EQ(bounds, juce::Rectangle<int>(300, 250, 400, 300));
}

TEST(ScreenPlacementTest, StaysInsideTheSecondDisplayThatHoldsReaper)
{
    // REAPER near the bottom-right corner of the second display; the box is larger than the room there.
    const juce::Rectangle<int> reaper{2900, 700, 300, 300};
    const auto bounds = placeOnReaperScreen(600, 500, reaper, twoScreens, {10, 10});
    ASSERT_TRUE(bounds);
    // Centring alone would give (2750, 600), which runs past the right edge at 3200 and the bottom
    // of the user area at 984.
    EXPECT_EQ(*bounds, juce::Rectangle<int>(3200 - 600, 984 - 500, 600, 500));
    EXPECT_TRUE(twoScreens[1].userArea.contains(*bounds));
}

TEST(ScreenPlacementTest, TheDisplayWithMostOfReapersWindowWins)
{
    const juce::Rectangle<int> straddling{1800, 100, 400, 400}; // 120 px on the first, 280 on the second
    const auto bounds = placeOnReaperScreen(100, 100, straddling, twoScreens, {});
    // Centred on (2000, 300). Had the first display been chosen, the box would have been held at x
    // = 1820.
    EXPECT_EQ(bounds, juce::Rectangle<int>(1950, 250, 100, 100));
}

TEST(ScreenPlacementTest, ReaperOffEveryDisplayFallsBackToTheMainOne)
{
    const auto bounds =
        placeOnReaperScreen(100, 100, juce::Rectangle<int>{5000, 5000, 200, 200}, twoScreens, {});
    // The box still aims for REAPER's centre and is then pushed into the main display, so it ends
    // in the bottom-right corner and not in the middle.
    EXPECT_EQ(bounds, juce::Rectangle<int>(1820, 980, 100, 100));
}

TEST(ScreenPlacementTest, WithoutReaperTheDisplayUnderTheMouseIsUsed)
{
    EXPECT_EQ(placeOnReaperScreen(200, 100, std::nullopt, twoScreens, {2000, 500}),
              juce::Rectangle<int>(2460, 442, 200, 100));
    // No display contains this point, so the main one is used. Vertically, (1055 - 100) / 2 is 477
    // in whole pixels, plus 25 for the menu bar.
    EXPECT_EQ(placeOnReaperScreen(200, 100, std::nullopt, twoScreens, {-50, -50}),
              juce::Rectangle<int>(860, 502, 200, 100));
}

TEST(ScreenPlacementTest, ABoxLargerThanTheDisplayIsCutToIt)
{
    const auto bounds = placeOnReaperScreen(3000, 2000, std::nullopt, twoScreens, {10, 10});
    EXPECT_EQ(bounds, twoScreens[0].userArea);
}

TEST(ScreenPlacementTest, NoDisplayNoPlace)
{
    // An empty result, not an empty rectangle, tells the caller that there is no place.
    EXPECT_FALSE(placeOnReaperScreen(100, 100, juce::Rectangle<int>{0, 0, 50, 50}, {}, {}));
}

TEST(ScreenPlacementTest, LocatorAnswersUntilRemoved)
{
    EXPECT_FALSE(reaperWindowBounds());
    {
        ScopedLocator locator([] { return std::optional<juce::Rectangle<int>>({1, 2, 3, 4}); });
        EXPECT_EQ(reaperWindowBounds(), juce::Rectangle<int>(1, 2, 3, 4));
    }
    EXPECT_FALSE(reaperWindowBounds());
}

TEST(ScreenPlacementTest, WithNoDisplayAComponentStaysWhereItWas)
{
    juce::Component box;
    box.setBounds(7, 8, 100, 50);
    centreOnReaperScreen(box);
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(7, 8, 100, 50));
}
} // namespace
} // namespace tvrn::ui
