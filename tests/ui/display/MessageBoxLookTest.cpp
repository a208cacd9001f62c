/*
 * Asks the shared look-and-feel directly for fonts and for a drawn box, without opening a window.
 * The fixture puts two labels into an alert window, one plain and one marked as having its own
 * font, so both font paths can be compared.
 */
#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// A message box in the shared look-and-feel, never shown.
struct MessageBoxLookTest : ::testing::Test
{
    juce::AlertWindow box{"Title", "Message", juce::MessageBoxIconType::NoIcon};
    juce::Label plain, fixed;

    MessageBoxLookTest()
    {
        box.setLookAndFeel(&sharedLookAndFeel());
        box.addCustomComponent(&plain);
        box.addCustomComponent(&fixed);
        fixed.setFont(juce::Font(22.0f));
        // The mark, not the font alone, tells the look-and-feel to keep the 22 point height
        // instead of the dialog's 14.
        fixed.getProperties().set(fontSetProperty, 1);
    }
    ~MessageBoxLookTest() override
    {
        // The box does not own the labels, so they are taken out first, from the higher index down
        // because each removal shifts the later ones.
        box.removeCustomComponent(1);
        box.removeCustomComponent(0);
        box.setLookAndFeel(nullptr);
    }
};

TEST_F(MessageBoxLookTest, ControlsInsideUseTheDialogFontUnlessTheirFontWasSet)
{
    EXPECT_EQ(sharedLookAndFeel().getLabelFont(plain).getHeight(), 14.0f);
    EXPECT_EQ(sharedLookAndFeel().getLabelFont(fixed).getHeight(), 22.0f);
    box.addButton("OK", 1);
    // The button just added is the newest child, hence the last one.
    auto* button = dynamic_cast<juce::TextButton*>(box.getChildren().getLast());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(sharedLookAndFeel().getTextButtonFont(*button, 24).getHeight(), 14.0f);
}

TEST_F(MessageBoxLookTest, ABoxWithoutTextLinesHasNoTitleBand)
{
    box.setSize(200, 100);
    juce::Image image(juce::Image::ARGB, 200, 100, true);
    {
        // The inner scope ends the Graphics object, and so the drawing, before pixels are read.
        juce::Graphics g(image);
        juce::TextLayout empty;
        sharedLookAndFeel().drawAlertBox(g, box, {10, 10, 180, 40}, empty);
    }
    EXPECT_EQ(image.getPixelAt(5, 3), theme::dialogBackground);
    EXPECT_EQ(image.getPixelAt(0, 50), theme::controlOutline);
}
} // namespace
} // namespace tvrn::ui
