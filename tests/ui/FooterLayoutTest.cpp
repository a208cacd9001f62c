#include "ui/FooterLayout.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
TEST(FooterLayoutTest, ChildrenGiveWayWithoutNegativeWidths)
{
    struct Case
    {
        int width;
        float versionText;
        int indicator;
        juce::Rectangle<int> status, sync, version;
    };
    const Case cases[] = {
        // 600 wide: the version text rounded up and 4 at the right, a gap of 14, the indicator, 14,
        // the status line.
        {600, 100.2f, 80, {10, 0, 367, 20}, {391, 0, 80, 20}, {485, 0, 105, 20}},
        // The version text is held to 186 and the indicator to 260.
        {900, 300.0f, 400, {10, 0, 402, 20}, {426, 0, 260, 20}, {700, 0, 190, 20}},
        {120, 100.0f, 80, {10, 0, 0, 20}, {10, 0, 0, 20}, {10, 0, 100, 20}},
        {130, 100.0f, 80, {10, 0, 0, 20}, {10, 0, 0, 20}, {16, 0, 104, 20}},
        {10, 100.0f, 80, {10, 0, 0, 20}, {10, 0, 0, 20}, {10, 0, 0, 20}},
    };
    for (const auto& c : cases)
    {
        const auto rects = layoutFooterRow({0, 0, c.width, 20}, c.versionText, c.indicator);
        EXPECT_EQ(rects.status, c.status) << c.width;
        EXPECT_EQ(rects.indicator, c.sync) << c.width;
        EXPECT_EQ(rects.version, c.version) << c.width;
    }
}
} // namespace
} // namespace tvrn::ui
