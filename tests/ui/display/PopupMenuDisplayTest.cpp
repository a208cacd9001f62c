/*
 * Opens a themed popup menu, samples its colours from a snapshot and dismisses it. Opening and
 * closing both finish in the message loop, so the test watches the number of desktop components to
 * know when each is done.
 */
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// A real popup menu in the shared look: a header, plain, ticked and disabled items, a separator.
TEST(PopupMenuLookTest, TheMenuIsDrawnInTheTheme)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&sharedLookAndFeel());
    menu.addSectionHeader("Cue list");
    menu.addItem(1, "Add cue");
    menu.addItem(2, "Follow playback", true, true);
    menu.addItem(3, "Delete timecode", false);
    menu.addSeparator();
    menu.addItem(4, "Preferences...");

    auto& desktop = juce::Desktop::getInstance();
    const auto before = desktop.getNumComponents();
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({300, 200, 1, 1}));
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return desktop.getNumComponents() == before + 1; }));
    // The old count is also the index of the newcomer: with 2 components before, the menu is at
    // index 2.
    auto* window = desktop.getComponent(before);
    const auto picture = window->createComponentSnapshot(window->getLocalBounds());
    testing::writeGalleryImage(picture, "popup-menu");
    EXPECT_EQ(picture.getPixelAt(2, picture.getHeight() / 2), theme::menuBarBackground);
    // Text is the lightest thing in the menu, so the brightest pixel gives its colour.
    EXPECT_EQ(testing::brightestPixel(picture), theme::text);

    juce::PopupMenu::dismissAllActiveMenus();
    // Waiting here keeps the menu from still being open when the next test counts desktop
    // components.
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return desktop.getNumComponents() == before; }));
}
} // namespace
} // namespace tvrn::ui
