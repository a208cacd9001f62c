#include "support/MessageLoop.h"
#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/Theme.h"
#include "ui/ToolWindow.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
struct ToolWindowTest : ::testing::Test
{
    ~ToolWindowTest() override { setReaperWindowLocator({}); }
};

TEST_F(ToolWindowTest, OpensCentredOnReaperAndClosesThroughItsOwner)
{
    const juce::Rectangle<int> reaper{100, 80, 900, 600};
    setReaperWindowLocator([reaper] { return std::optional<juce::Rectangle<int>>(reaper); });
    auto* content = new juce::Component;
    content->setSize(320, 180);
    const auto desktopBefore = juce::Desktop::getInstance().getNumComponents();

    std::unique_ptr<juce::DocumentWindow> window;
    window = createToolWindow("Renumber Cues", content, [&window] { window.reset(); });
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isAlwaysOnTop());
    EXPECT_TRUE(window->isUsingNativeTitleBar());
    EXPECT_FALSE(window->isResizable());
    EXPECT_EQ(window->getName(), "Renumber Cues");
    EXPECT_EQ(&window->getLookAndFeel(), &sharedLookAndFeel());
    EXPECT_EQ(window->getContentComponent(), content);
    EXPECT_TRUE(usesDialogMetrics(*content));
    EXPECT_EQ(content->getWidth(), 320);
    EXPECT_EQ(content->getHeight(), 180);
    EXPECT_LE(std::abs(window->getBounds().getCentreX() - reaper.getCentreX()), 1);
    EXPECT_LE(std::abs(window->getBounds().getCentreY() - reaper.getCentreY()), 1);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), desktopBefore + 1);

    testing::drainMessageLoop();
    window->closeButtonPressed();
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), desktopBefore);
}

TEST_F(ToolWindowTest, WithoutALocatorItOpensOnTheDisplayUnderTheMouse)
{
    auto* content = new juce::Component;
    content->setSize(200, 100);
    auto window = createToolWindow("About", content, {});
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->userArea.contains(window->getBounds()));
    EXPECT_LE(std::abs(window->getBounds().getCentreX() - display->userArea.getCentreX()), 1);
    window->closeButtonPressed(); // no close function: nothing happens
    EXPECT_TRUE(window->isOnDesktop());
}
} // namespace
} // namespace tvrn::ui
