/*
 * Lays out a viewport above an optional footer and sizes the scrolled content to suit. resized()
 * takes the footer row off the bottom, gives the rest to the viewport and then calls
 * sizeContent(), which needs the viewport's new bounds.
 */
#include "ui/ScrollArea.h"

#include "ui/HeightForWidth.h"
#include "ui/Theme.h"

#include <algorithm>

namespace tvrn::ui
{
namespace
{
constexpr int footerHeight = 20;
constexpr int insetMargin = 10;
constexpr int insetGap = 5;
} // namespace

ScrollArea::ScrollArea(juce::Component* content, int minHeight_, juce::Component* footer_, int minWidth_,
                       bool inset_)
    : footer(footer_), minHeight(minHeight_), minWidth(minWidth_), inset(inset_)
{
    // The true hands the content to the viewport, which deletes it.
    view.setViewedComponent(content, true);
    // The horizontal bar is allowed only with a minimum width; otherwise the content follows the
    // visible width.
    view.setScrollBarsShown(true, minWidth > 0);
    view.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::never);
    addAndMakeVisible(view);
    if (footer != nullptr)
        addAndMakeVisible(footer);
}

void ScrollArea::paint(juce::Graphics& g)
{
    g.fillAll(theme::panelBackground);
}

void ScrollArea::resized()
{
    auto area = getLocalBounds();
    if (footer != nullptr)
    {
        auto row = area.removeFromBottom(std::min(area.getHeight(), footerHeight));
        if (inset)
        {
            row = {insetMargin, row.getY(), std::max(0, row.getWidth() - 2 * insetMargin), row.getHeight()};
            // At a height of 100 the inset footer takes 20, this gap 5, and the view keeps 75.
            area.removeFromBottom(std::min(area.getHeight(), insetGap));
        }
        footer->setBounds(row);
    }
    view.setBounds(area);
    sizeContent();
}

void ScrollArea::sizeContent()
{
    auto* content = view.getViewedComponent();
    if (content == nullptr)
        return;
    // Twice: sizing the content can show or hide a scroll bar, which changes the visible area.
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto width = std::max(minWidth, view.getMaximumVisibleWidth());
        const auto visibleHeight = view.getMaximumVisibleHeight();
        const auto* flowing = dynamic_cast<const HeightForWidth*>(content);
        // HeightForWidth content sets its own height and minHeight is ignored. Either way the
        // content fills at least the visible height.
        const auto height = flowing != nullptr ? std::max(flowing->heightForWidth(width), visibleHeight)
                                               : std::max(minHeight, visibleHeight);
        content->setSize(width, height);
    }
}
} // namespace tvrn::ui
