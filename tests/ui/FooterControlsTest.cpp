/*
 * Tests the footer's status line, sync indicator and version label, which are added to a parent
 * component and placed by layout(). Clicks are simulated by passing mouse releases straight to the
 * controls, each of which runs the function given to the constructor. A second test draws the
 * footer in each indicator state and reads the dot's colour from the pixels.
 */
#include "ui/FooterControls.h"

#include "support/GalleryImage.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// Needs one pixel of exactly this colour, so a shape drawn only in a faded shade is not found.
bool holdsColour(const juce::Image& image, juce::Colour colour)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y) == colour)
                return true;
    return false;
}

// Builds a release at a point relative to the component, with no press before it. The position is
// what the tests vary; pressure and tilt are left at zero.
juce::MouseEvent releaseAt(juce::Component& component, juce::Point<float> at)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return {source, at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, at, now, 1, false};
}

TEST(FooterControlsTest, TheVersionLabelOpensAboutAndTheIndicatorTheSyncWindow)
{
    int syncClicks = 0;
    int aboutClicks = 0;
    FooterControls controls([&] { ++syncClicks; }, [&] { ++aboutClicks; });
    juce::Component footer;
    footer.setSize(600, 20);
    controls.addTo(footer);
    // The state is set before layout() because the indicator is laid out at its preferred width,
    // which is compared below.
    controls.syncIndicator.setState(SyncIndicator::on, "Auto Sync on");
    controls.layout(footer.getLocalBounds());
    EXPECT_EQ(controls.versionLabel.getText(), "2.0.0 beta (build 1)");
    EXPECT_EQ(controls.versionLabel.getTooltip(), "About");
    // 600 wide, less a margin of 10 at the right.
    EXPECT_EQ(controls.versionLabel.getRight(), 590);
    EXPECT_EQ(controls.syncIndicator.getWidth(), controls.syncIndicator.preferredWidth());
    EXPECT_EQ(controls.status.getX(), 10);
    // The status line ends 14 pixels before the indicator and gets whatever width the other two
    // leave.
    EXPECT_EQ(controls.status.getRight() + 14, controls.syncIndicator.getX());

    controls.versionLabel.mouseUp(releaseAt(controls.versionLabel, {3.0f, 3.0f}));
    controls.syncIndicator.mouseUp(releaseAt(controls.syncIndicator, {3.0f, 3.0f}));
    // A release outside the bounds is no click.
    controls.syncIndicator.mouseUp(releaseAt(controls.syncIndicator, {-3.0f, 3.0f}));
    EXPECT_EQ(aboutClicks, 1);
    EXPECT_EQ(syncClicks, 1);
}

TEST(FooterControlsTest, TheFooterIsDrawnWithEachIndicatorState)
{
    FooterControls controls([] {}, [] {});
    // A plain component paints nothing itself, so this one fills in the background the controls
    // normally stand on.
    struct Footer : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(theme::windowBackground); }
    } footer;
    footer.setLookAndFeel(&sharedLookAndFeel());
    footer.setSize(520, 20);
    controls.addTo(footer);
    controls.status.show("cue 3 added", theme::accent, false);
    struct Case
    {
        SyncIndicator::State state;
        const char* text;
        bool filledDot;
        juce::Colour dot;
    };
    const Case cases[] = {{SyncIndicator::off, "Auto Sync off", false, theme::mutedText},
                          {SyncIndicator::on, "Auto Sync on", true, theme::primary},
                          {SyncIndicator::attention, "Auto Sync needs you", true, theme::error}};
    for (const auto& c : cases)
    {
        controls.syncIndicator.setState(c.state, c.text);
        // Laid out again for each state, since the texts differ in length.
        controls.layout(footer.getLocalBounds());
        // The dot sits in the rightmost 7 pixels. Cutting out that strip keeps the text's pixels
        // out of the colour check, and a scale of 1 reads them as drawn.
        const juce::Image dot = controls.syncIndicator.createComponentSnapshot(
            controls.syncIndicator.getLocalBounds().removeFromRight(7), true, 1.0f);
        // A filled dot has pixels of its full colour; the ring is faded.
        EXPECT_EQ(holdsColour(dot, c.dot), c.filledDot) << c.text;
        const juce::Image image = footer.createComponentSnapshot(footer.getLocalBounds(), true, 2.0f);
        // The state's number is part of the name, so each state gets a picture of its own.
        testing::writeGalleryImage(image, "main-footer-" + juce::String(static_cast<int>(c.state)));
    }
    // The shared look-and-feel is taken off before the footer is destroyed.
    footer.setLookAndFeel(nullptr);
}
} // namespace
} // namespace tvrn::ui
