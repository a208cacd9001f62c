/*
 * Lays out a ScrollArea headless at chosen sizes and reads back the bounds of its content,
 * viewport and footer. A test hands over heap-allocated content with a height, and optionally a
 * footer, a minimum width and an inset flag; setSize then runs the layout that the expectations
 * check. Ownership is watched through a flag that a component sets when it is destroyed, and the
 * background and scroll bar are checked through pixels of a snapshot. Nothing here deletes the
 * content, because the area does that.
 */
#include "ui/ScrollArea.h"
#include "support/GalleryImage.h"
#include "ui/FormLayout.h"
#include "ui/HeightForWidth.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// Reflowing content: half as many pixels high as it is wide, deleted with its area.
struct Flowing : juce::Component, HeightForWidth
{
    int heightForWidth(int width) const override { return width / 2; }
};

struct Watched : juce::Component
{
    explicit Watched(bool& gone_) : gone(gone_) {}
    ~Watched() override { gone = true; }
    // A reference, so the flag has to outlive the component: the destructor writes to it.
    bool& gone;
};

TEST(ScrollAreaTest, ShortContentIsStretchedToTheVisibleHeight)
{
    auto* content = new juce::Component;
    ScrollArea area(content, 50);
    area.setSize(300, 200);
    // The content asks for 50 px but gets all 200, so no strip is left below it and no bar is
    // needed.
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    EXPECT_FALSE(area.viewport().getVerticalScrollBar().isVisible());
}

TEST(ScrollAreaTest, TallContentScrollsUpAndDownButNeverSideways)
{
    auto* content = new juce::Component;
    ScrollArea area(content, 500);
    area.setSize(300, 200);
    EXPECT_TRUE(area.viewport().getVerticalScrollBar().isVisible());
    EXPECT_FALSE(area.viewport().getHorizontalScrollBar().isVisible());
    EXPECT_EQ(content->getHeight(), 500);
    // The expected width comes from the viewport because the vertical bar takes part of the 300
    // px, and how much depends on the bar's thickness.
    EXPECT_EQ(content->getWidth(), area.viewport().getMaximumVisibleWidth());
    EXPECT_LT(content->getWidth(), 300);
}

TEST(ScrollAreaTest, MinimumWidthScrollsSidewaysWhenNarrower)
{
    auto* content = new juce::Component;
    // The last argument is the minimum content width. At 300 px the content stays 600 wide and
    // scrolls sideways; at 800 px the minimum no longer matters and the content fills the width.
    ScrollArea area(content, 100, nullptr, 600);
    area.setSize(300, 200);
    EXPECT_TRUE(area.viewport().getHorizontalScrollBar().isVisible());
    EXPECT_EQ(content->getWidth(), 600);
    area.setSize(800, 200);
    EXPECT_EQ(content->getWidth(), 800);
    EXPECT_FALSE(area.viewport().getHorizontalScrollBar().isVisible());
}

TEST(ScrollAreaTest, HeightForWidthContentGetsTheHeightItAsksFor)
{
    auto* content = new Flowing;
    ScrollArea area(content, 10);
    area.setSize(400, 100);
    // Read after setSize, when the bar has already taken its share. At nearly 400 px wide the
    // content wants almost 200 px of height, far more than the 100 visible, and the fixed height
    // of 10 plays no part.
    const auto width = area.viewport().getMaximumVisibleWidth();
    EXPECT_TRUE(area.viewport().getVerticalScrollBar().isVisible());
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, width, width / 2));

    area.setSize(100, 300); // asks for 50, gets the visible height
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 100, 300));
}

TEST(ScrollAreaTest, FooterTakesTheBottomRow)
{
    juce::Component footer;
    ScrollArea area(new juce::Component, 10, &footer);
    // The footer row is 20 px high: 200 - 20 leaves 180 for the viewport. At a height of 12 the
    // footer gets all 12 and the viewport shrinks to 0 rather than going negative.
    area.setSize(300, 200);
    EXPECT_EQ(footer.getBounds(), juce::Rectangle<int>(0, 180, 300, 20));
    EXPECT_EQ(area.viewport().getBounds(), juce::Rectangle<int>(0, 0, 300, 180));
    area.setSize(300, 12);
    EXPECT_EQ(footer.getBounds(), juce::Rectangle<int>(0, 0, 300, 12));
    EXPECT_EQ(area.viewport().getHeight(), 0);
}

TEST(ScrollAreaTest, InsetFooterHasSideMarginsAndAGap)
{
    juce::Component footer;
    ScrollArea area(new juce::Component, 10, &footer, 0, true);
    // The inset takes 10 px on each side, so the footer is 300 - 20 = 280 wide, and a 5 px gap
    // above it leaves the viewport 200 - 20 - 5 = 175.
    area.setSize(300, 200);
    EXPECT_EQ(footer.getBounds(), juce::Rectangle<int>(10, 180, 280, 20));
    EXPECT_EQ(area.viewport().getBounds(), juce::Rectangle<int>(0, 0, 300, 175));
    // Both subtractions would go below zero here: 15 - 20 for the footer's width and 23 - 20 - 5
    // for the viewport's height. Each stops at 0, while the footer keeps its full 20 px at y = 3.
    area.setSize(15, 23);
    EXPECT_EQ(footer.getBounds(), juce::Rectangle<int>(10, 3, 0, 20));
    EXPECT_EQ(area.viewport().getHeight(), 0);
}

TEST(ScrollAreaTest, OwnsItsContentButNotItsFooter)
{
    bool contentGone = false, footerGone = false;
    // Declared outside the inner block, so that it is still alive when its flag is read after the
    // area is gone.
    Watched footer(footerGone);
    {
        ScrollArea area(new Watched(contentGone), 10, &footer);
    }
    EXPECT_TRUE(contentGone);
    EXPECT_FALSE(footerGone);
}

TEST(ScrollAreaTest, AFooterThatBelongsToTheContentGoesWithIt)
{
    // The main window's layout: the footer row is a member of the scrolled content.
    struct WithFooter : juce::Component
    {
        explicit WithFooter(bool& gone) : footer(gone) {}
        Watched footer;
    };
    bool footerGone = false;
    {
        // The footer becomes a child of the area while remaining a member of the content. When the
        // area deletes the content, the footer is destroyed too, so the area must not touch it
        // after that point.
        auto* content = new WithFooter(footerGone);
        ScrollArea area(content, 275, &content->footer);
        area.setSize(300, 200);
        EXPECT_EQ(content->footer.getParentComponent(), &area);
        EXPECT_EQ(content->footer.getBounds(), juce::Rectangle<int>(0, 180, 300, 20));
    }
    EXPECT_TRUE(footerGone);
}

TEST(ScrollAreaTest, PaintsThePanelBackground)
{
    juce::Component footer;
    ScrollArea area(new juce::Component, 10, &footer, 0, true);
    area.setSize(100, 100);
    const auto image = area.createComponentSnapshot(area.getLocalBounds());
    // The point lies in the footer's row but left of its 10 px margin, so the colour comes from
    // the area itself and not from the footer or the content.
    EXPECT_EQ(image.getPixelAt(2, 90), theme::panelBackground);
}

// Tall content with a ruled row every 20 px, above an inset footer, in the shared look.
TEST(ScrollAreaTest, TallContentShowsTheThemedScrollBar)
{
    struct Rows : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            for (int y = 0; y < getHeight(); y += 20)
                drawHorizontalRule(g, {10, y, getWidth() - 20, 20});
        }
    };
    juce::Label footer({}, "Footer row");
    ScrollArea area(new Rows, 500, &footer, 0, true);
    area.setLookAndFeel(&sharedLookAndFeel());
    area.setSize(240, 160);
    const auto image = area.createComponentSnapshot(area.getLocalBounds());
    testing::writeGalleryImage(image, "scroll-area");

    // Nothing has been scrolled, so the thumb sits at the top of the bar, and a point 10 px down
    // falls on it. The viewport shows 160 - 25 = 135 of 500 px.
    const auto bar = area.viewport().getVerticalScrollBar().getBounds();
    ASSERT_TRUE(area.viewport().getVerticalScrollBar().isVisible());
    EXPECT_EQ(image.getPixelAt(bar.getCentreX(), bar.getY() + 10), theme::controlOutline);
    // Left of the rules, which start at x = 10, so the background shows here.
    EXPECT_EQ(image.getPixelAt(5, 5), theme::panelBackground);
    // The look is shared and outlives this test, so the area lets go of it before being destroyed.
    area.setLookAndFeel(nullptr);
}
} // namespace
} // namespace tvrn::ui
