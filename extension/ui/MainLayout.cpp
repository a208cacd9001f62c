/*
 * Divides the window's rectangle by height and then by width, each part taking at most what the
 * earlier ones left, so that in a small window the later parts shrink first.
 */
#include "ui/MainLayout.h"

#include <algorithm>

namespace tvrn::ui
{
namespace
{
constexpr int menuBarHeight = 22;
constexpr int footerHeight = 20;
constexpr int margin = 10;
constexpr int viewWidth = 300;
constexpr int gapWidth = 24;
} // namespace

MainLayout layoutMainWindow(juce::Rectangle<int> bounds, bool footerIsChild)
{
    const int x = bounds.getX();
    const int y = bounds.getY();
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    MainLayout layout;
    const int m = std::min(menuBarHeight, h);
    layout.menuBar = {x, y, w, m};
    const int top = y + m;
    int rest = h - m;
    if (footerIsChild)
    {
        const int f = std::min(footerHeight, rest);
        layout.footer = {x, top + rest - f, w, f};
        rest -= f;
    }
    // The View section is served first, then the gap, then the editor: width 600 gives inner 580,
    // v 300, g 24 and e 256, while width 330 gives v 300, g 10 and e 0.
    const int inner = std::max(0, w - 2 * margin);
    const int v = std::min(viewWidth, inner);
    const int g = std::min(gapWidth, inner - v);
    const int e = std::max(0, inner - v - g);
    const int height = std::max(rest, 2 * margin) - 2 * margin;
    layout.editor = {x + margin, top + margin, e, height};
    layout.view = {x + margin + inner - v, top + margin, v, height};
    layout.rule = {x + margin + std::max(0, inner - viewWidth) - g, top + 5, g, std::max(10, rest) - 10};
    return layout;
}
} // namespace tvrn::ui
