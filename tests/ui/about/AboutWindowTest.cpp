// The About window drawn without a display: its picture, where its parts go, and the address its
// link shows.

#include "ui/about/AboutWindow.h"

#include "support/GalleryImage.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using ui::AboutWindow;

TEST(AboutWindowTest, TheLinkShowsTheAddressWithoutItsScheme)
{
    // Only a leading scheme is removed. In the second address the later "://" is part of the path
    // and stays, and an address without a scheme comes back unchanged.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"https://www.zolv.de/tavrin", "www.zolv.de/tavrin"},
        {"http://a.b/c://d", "a.b/c://d"},
        {"www.zolv.de", "www.zolv.de"},
    };
    for (const auto& [address, shown] : cases)
        EXPECT_EQ(AboutWindow::shownAddress(address), shown) << address;
}

TEST(AboutWindowTest, TheWordmarkSitsAboveTheEditionLineTheLinkAndTheButton)
{
    AboutWindow window;
    // Asserted first, since without the wordmark the picture checks at the end could not hold.
    ASSERT_TRUE(window.hasWordmark());
    EXPECT_EQ(window.getWidth(), 400);
    EXPECT_EQ(window.getHeight(), 276);
    EXPECT_TRUE(window.isOpaque());
    // Centred across the window: (400 - 96) / 2 = 152. Its lower edge is at 223 + 28 = 251, which
    // leaves 25 px below it.
    EXPECT_EQ(window.okButton().getBounds(), juce::Rectangle<int>(152, 223, 96, 28));
    EXPECT_EQ(window.okButton().getButtonText(), "OK");
    const auto link = window.linkButton().getBounds();
    EXPECT_EQ(link.getWidth(), 160);
    // Centred like the button: (400 - 160) / 2 = 120.
    EXPECT_EQ(link.getX(), 120);
    EXPECT_LT(link.getBottom(), window.okButton().getY());
    EXPECT_EQ(window.linkButton().getButtonText(), AboutWindow::shownAddress(AboutWindow::productAddress()));

    const auto picture = window.createComponentSnapshot(window.getLocalBounds());
    writeGalleryImage(picture, "about-window");
    // A point near the corner, away from text and controls, shows the plain background.
    EXPECT_EQ(picture.getPixelAt(5, 5), ui::theme::brand::ink);
    // The last row of pixels, since the window is 276 high; the bottom edge is drawn in a colour
    // of its own.
    EXPECT_EQ(picture.getPixelAt(200, 275), ui::theme::brand::orange);
    // The wordmark is drawn in white above the edition line.
    EXPECT_EQ(brightestPixel(picture.getClippedImage({60, 34, 280, link.getY() - 60})),
              ui::theme::brand::white);
}
} // namespace
} // namespace tvrn::testing
