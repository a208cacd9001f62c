#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "ui/FormLayout.h"
#include "ui/Theme.h"
#include "ui/ToolWindow.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// An editor and a combo box in a real tool window, so that keyboard focus can move between them.
struct FocusOutlineTest : ::testing::Test
{
    juce::TextEditor editor;
    juce::ComboBox combo;
    std::unique_ptr<juce::DocumentWindow> window; // goes first, taking its content but not these two

    FocusOutlineTest()
    {
        auto* content = new juce::Component;
        content->setSize(240, 80);
        styleFormEditor(editor, *content);
        editor.setText("12.5");
        combo.addItemList({"Cue list", "Flash"}, 1);
        combo.setSelectedId(1, juce::dontSendNotification);
        content->addAndMakeVisible(editor);
        content->addAndMakeVisible(combo);
        editor.setBounds(10, 10, 150, 24);
        combo.setBounds(10, 44, 150, 24);
        window = createToolWindow("Focus", content, {});
    }

    // Focus needs the window mapped and focused by the window manager, so it is asked for until it holds.
    static bool focus(juce::Component& c)
    {
        return testing::runMessageLoopUntil(
            [&c]
            {
                c.grabKeyboardFocus();
                return c.hasKeyboardFocus(false);
            });
    }

    static juce::Colour leftEdge(juce::Component& c)
    {
        return c.createComponentSnapshot(c.getLocalBounds()).getPixelAt(0, c.getHeight() / 2);
    }
};

TEST_F(FocusOutlineTest, TheFocusedControlIsOutlinedBrighter)
{
    ASSERT_TRUE(focus(editor));
    EXPECT_EQ(leftEdge(editor), theme::controlOutlineFocused);
    EXPECT_EQ(leftEdge(combo), theme::controlOutline);
    testing::writeGalleryImage(editor.createComponentSnapshot(editor.getLocalBounds()), "editor-focused");

    ASSERT_TRUE(focus(combo));
    EXPECT_EQ(leftEdge(editor), theme::controlOutline);
    EXPECT_EQ(leftEdge(combo), theme::controlOutlineFocused);
}
} // namespace
} // namespace tvrn::ui
