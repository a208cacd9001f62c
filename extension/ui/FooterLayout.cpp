/*
 * Gives out the row's width from right to left, so the status line gets the rest.
 */
#include "ui/FooterLayout.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ui
{
FooterRects layoutFooterRow(juce::Rectangle<int> bounds, float versionTextWidth, int indicatorWidth)
{
    const int x = bounds.getX();
    const int y = bounds.getY();
    const int height = std::max(0, bounds.getHeight());
    int inner = std::max(0, bounds.getWidth() - 20);
    FooterRects rects;
    // In a 600 wide row at x 0, text of 60.2 gives 61 + 4 = 65 at x 525; a 100 wide indicator then
    // sits at 411 and the status line gets 387 from x 10.
    const int version = std::min(std::min(static_cast<int>(std::ceil(versionTextWidth)), 186) + 4, inner);
    rects.version = {x + 10 + inner - version, y, version, height};
    inner -= version;
    inner -= std::min(14, inner);
    const int indicator = std::max(0, std::min({indicatorWidth, inner, 260}));
    rects.indicator = {x + 10 + inner - indicator, y, indicator, height};
    inner -= indicator;
    inner -= std::min(14, inner);
    rects.status = {x + 10, y, inner, height};
    return rects;
}
} // namespace tvrn::ui
