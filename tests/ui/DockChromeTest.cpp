/*
 * Tests the frame around docked content: it lays the content over its whole area, puts a close
 * button on top, and owns the content it is given. Clicks arrive through the message loop.
 * Painting is checked by taking snapshots and reading single pixels in the idle, hover and pressed
 * states.
 */
#include "ui/DockChrome.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// Sets the caller's flag when destroyed. The flag is a reference and must outlive the component.
struct Watched : juce::Component
{
    explicit Watched(bool& gone_) : gone(gone_) {}
    ~Watched() override { gone = true; }
    bool& gone;
};

// Compares red, green and blue, each within the tolerance, and ignores alpha. The strokes of the
// cross are smoothed at their edges, so their pixels need not match the theme colour exactly.
bool near(juce::Colour a, juce::Colour b, int tolerance)
{
    const auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.getRed(), b.getRed()) && close(a.getGreen(), b.getGreen()) &&
           close(a.getBlue(), b.getBlue());
}

TEST(DockChromeTest, ContentFillsTheFrameAndTheCrossSitsTopRightAboveIt)
{
    // Passed as a raw pointer and never deleted here, because the frame takes ownership.
    auto* content = new juce::Component;
    DockChrome chrome(content, {});
    chrome.setSize(300, 200);
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    // 300 wide, less a margin of 10 and the button's 16, gives x = 274.
    EXPECT_EQ(chrome.closeButton().getBounds(), juce::Rectangle<int>(274, 10, 16, 16));
    // JUCE draws children in index order, so the button at 1 lies above the content at 0 and gets
    // the mouse first.
    EXPECT_EQ(chrome.getIndexOfChildComponent(content), 0);
    EXPECT_EQ(chrome.getIndexOfChildComponent(&chrome.closeButton()), 1);
}

TEST(DockChromeTest, TheCrossIsNamedCloseAndRunsTheCloseFunction)
{
    int closed = 0;
    DockChrome chrome(new juce::Component, [&closed] { ++closed; });
    EXPECT_EQ(chrome.closeButton().getName(), "Close");
    EXPECT_EQ(chrome.closeButton().getTitle(), "Close");
    EXPECT_EQ(chrome.closeButton().getTooltip(), "Close");
    chrome.closeButton().triggerClick();
    // triggerClick only posts the click, so the count stays at 0 until the message loop has run.
    testing::drainMessageLoop();
    EXPECT_EQ(closed, 1);
}

TEST(DockChromeTest, DeletingTheFrameDeletesTheContent)
{
    bool gone = false;
    {
        DockChrome chrome(new Watched(gone), {});
    }
    EXPECT_TRUE(gone);
}

TEST(DockChromeTest, PaintsTheWindowBackgroundAndAMutedCrossThatLightsUpUnderTheMouse)
{
    DockChrome chrome(new juce::Component, {});
    chrome.setSize(300, 200);
    const auto idle = chrome.createComponentSnapshot(chrome.getLocalBounds());
    testing::writeGalleryImage(idle, "dock-chrome");
    EXPECT_EQ(idle.getPixelAt(5, 5), theme::windowBackground);
    EXPECT_EQ(idle.getPixelAt(275, 18), theme::windowBackground); // inside the button, off the cross
    // The offsets are inside the 16-pixel button: (6, 6) lies on the falling diagonal, (9, 6) on
    // the rising one.
    EXPECT_TRUE(near(idle.getPixelAt(274 + 6, 10 + 6), theme::mutedText, 3));
    EXPECT_TRUE(near(idle.getPixelAt(274 + 9, 10 + 6), theme::mutedText, 3)); // the other stroke

    chrome.closeButton().setState(juce::Button::buttonOver);
    const auto over = chrome.createComponentSnapshot(chrome.getLocalBounds());
    testing::writeGalleryImage(over, "dock-chrome-over");
    // The same pixel beside the cross as in the idle picture, so it shows the button's background
    // alone.
    EXPECT_EQ(over.getPixelAt(275, 18), theme::buttonBackgroundOver);
    EXPECT_TRUE(near(over.getPixelAt(274 + 6, 10 + 6), theme::text, 3));

    chrome.closeButton().setState(juce::Button::buttonDown);
    const auto down = chrome.createComponentSnapshot(chrome.getLocalBounds());
    EXPECT_EQ(down.getPixelAt(275, 18), theme::buttonBackgroundDown);
}
} // namespace
} // namespace tvrn::ui
