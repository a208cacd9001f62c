#include "ui/MainLayout.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
using R = juce::Rectangle<int>;

TEST(MainLayoutTest, PartsGiveWayWithoutNegativeSizes)
{
    struct Case
    {
        R bounds;
        bool footerIsChild;
        R menuBar, editor, rule, view, footer;
    };
    const Case cases[] = {
        // The host's scroll area holds the footer: the window leaves it alone.
        {{0, 0, 800, 400},
         false,
         {0, 0, 800, 22},
         {10, 32, 456, 358},
         {466, 27, 24, 368},
         {490, 32, 300, 358},
         {}},
        // Until then the window lays it out itself at the bottom.
        {{0, 0, 800, 400},
         true,
         {0, 0, 800, 22},
         {10, 32, 456, 338},
         {466, 27, 24, 348},
         {490, 32, 300, 338},
         {0, 380, 800, 20}},
        // Narrow: the editors give way first, then the gap, then the View section.
        {{0, 0, 330, 300},
         false,
         {0, 0, 330, 22},
         {10, 32, 0, 258},
         {10, 27, 10, 268},
         {20, 32, 300, 258},
         {}},
        {{0, 0, 300, 300},
         false,
         {0, 0, 300, 22},
         {10, 32, 0, 258},
         {10, 27, 0, 268},
         {10, 32, 280, 258},
         {}},
        // Below the margins: zero widths, and heights held at zero.
        {{0, 0, 15, 25},
         true,
         {0, 0, 15, 22},
         {10, 32, 0, 0},
         {10, 27, 0, 0},
         {10, 32, 0, 0},
         {0, 22, 15, 3}},
        {{5, 7, 800, 400},
         false,
         {5, 7, 800, 22},
         {15, 39, 456, 358},
         {471, 34, 24, 368},
         {495, 39, 300, 358},
         {}},
    };
    for (const auto& c : cases)
    {
        const auto layout = layoutMainWindow(c.bounds, c.footerIsChild);
        const auto where = c.bounds.toString() + (c.footerIsChild ? " with footer" : "");
        EXPECT_EQ(layout.menuBar, c.menuBar) << where;
        EXPECT_EQ(layout.editor, c.editor) << where;
        EXPECT_EQ(layout.rule, c.rule) << where;
        EXPECT_EQ(layout.view, c.view) << where;
        EXPECT_EQ(layout.footer, c.footer) << where;
    }
}
} // namespace
} // namespace tvrn::ui
