/*
 * Creates tool windows and checks their placement, properties, closing and drawing. Content is
 * handed over as a raw pointer that the window takes charge of, while the test owns the window and
 * stays responsible for destroying it. Closing merely calls the function given at creation, so it
 * is the owner that makes the window go away. Placement depends on the REAPER window locator,
 * which outlives a single test and is therefore cleared by the fixture.
 */
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/Theme.h"
#include "ui/ToolWindow.h"
#include "ui/ValueFields.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
struct ToolWindowTest : ::testing::Test
{
    // Without this, a later test would still be centred on the rectangle set here.
    ~ToolWindowTest() override { setReaperWindowLocator({}); }
};

TEST_F(ToolWindowTest, OpensCentredOnReaperAndClosesThroughItsOwner)
{
    // The centre is at (550, 380), which the window's own centre must match to within a pixel.
    const juce::Rectangle<int> reaper{100, 80, 900, 600};
    setReaperWindowLocator([reaper] { return std::optional<juce::Rectangle<int>>(reaper); });
    auto* content = new juce::Component;
    content->setSize(320, 180);
    const auto desktopBefore = juce::Desktop::getInstance().getNumComponents();

    // Declared apart from its assignment because the close function refers to it and resets it.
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
    // The content keeps the size it had before the window was made; the window adapts to it.
    EXPECT_EQ(content->getWidth(), 320);
    EXPECT_EQ(content->getHeight(), 180);
    EXPECT_LE(std::abs(window->getBounds().getCentreX() - reaper.getCentreX()), 1);
    EXPECT_LE(std::abs(window->getBounds().getCentreY() - reaper.getCentreY()), 1);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), desktopBefore + 1);

    // Messages posted by opening the window are handled while it still exists.
    testing::drainMessageLoop();
    // This runs the close function, which destroys the window, so afterwards nothing but the now
    // null pointer may be looked at.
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
    // userArea leaves out the space taken by panels and taskbars, so the whole window has to fit
    // beside them.
    EXPECT_TRUE(display->userArea.contains(window->getBounds()));
    EXPECT_LE(std::abs(window->getBounds().getCentreX() - display->userArea.getCentreX()), 1);
    window->closeButtonPressed(); // no close function: nothing happens
    EXPECT_TRUE(window->isOnDesktop());
}
// A small form filled in before it joins its window, as the editing tool windows are.
TEST_F(ToolWindowTest, ItsFormIsDrawnInTheTheme)
{
    struct Form : juce::Component
    {
        Form()
        {
            // Content in a tool window reports dialog metrics, but this form is styled before it
            // has a window, so it marks itself first.
            markAsDialogContent(*this);
            for (auto [field, text] : {std::pair{&label, "Start"}, std::pair{&stepLabel, "Step"}})
            {
                field->setText(text, juce::dontSendNotification);
                styleFormLabel(*field);
                addAndMakeVisible(*field);
            }
            styleFormEditor(start, *this);
            start.setText(editableNumber(101.0));
            styleFormEditor(step, *this);
            step.setText(editableNumber(0.5));
            step.setReadOnly(true);
            // Being disabled gives this field the dimmed text colour that is compared with the
            // start field's below.
            step.setEnabled(false);
            addAndMakeVisible(start);
            addAndMakeVisible(step);
            // Comes last because setting the size calls resized(), which lays out the fields set
            // up above.
            setSize(300, 70);
        }
        void resized() override
        {
            // From 300 by 70, a margin of 10 on each side leaves 280 by 50 for the two rows, taken
            // in the order of the calls.
            auto area = getLocalBounds().reduced(10);
            layoutFormRow(nextFormRow(*this, area), label, start);
            layoutFormRowFixed(nextFormRow(*this, area), stepLabel, step, 80);
        }
        juce::Label label, stepLabel;
        juce::TextEditor start, step;
    };
    // The pointer is kept to read the fields later and is valid as long as window lives.
    auto* form = new Form;
    auto window = createToolWindow("Renumber Cues", form, {});
    const auto picture = window->createComponentSnapshot(window->getLocalBounds());
    testing::writeGalleryImage(picture, "tool-window");
    // Three pixels from the corner lies inside the form's margin of 10, so no control covers the
    // background there.
    EXPECT_EQ(picture.getPixelAt(3, picture.getHeight() - 3), theme::windowBackground);
    EXPECT_EQ(testing::textColourOf(form->start), theme::text);
    EXPECT_EQ(testing::textColourOf(form->step), theme::disabledText);
}
} // namespace
} // namespace tvrn::ui
