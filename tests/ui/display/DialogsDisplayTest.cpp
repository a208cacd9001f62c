/*
 * Opens message boxes on the display and checks their place, look, answers and clean-up.
 * LiveDialogTest holds a LiveDialogs runner whose queued actions answer the boxes in turn, so each
 * action has to be queued before the call that opens its box. What a box looked like is recorded
 * just before it is answered and is read from seen() afterwards. The REAPER window locator and the
 * preview runner are shared by the whole process, so both are put back to empty when a test or
 * scope ends.
 */
#include "LiveDialogs.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogs.h"
#include "ui/Dialogs.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/StatusLine.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::ui::dialogs
{
namespace
{
// Its centre is at (600, 400), which is where the boxes are expected to be centred.
const juce::Rectangle<int> reaperWindow{200, 150, 800, 500};

struct LiveDialogTest : ::testing::Test
{
    LiveDialogTest()
    {
        setReaperWindowLocator([] { return std::optional<juce::Rectangle<int>>(reaperWindow); });
    }
    ~LiveDialogTest() override { setReaperWindowLocator({}); }

    testing::LiveDialogs user;
};

TEST_F(LiveDialogTest, AChoiceOpensCentredOnReaperInTheThemeAndCloses)
{
    // askChoice does not return until the box has closed, so the press has to be waiting
    // beforehand.
    user.pressButton("Yes");
    const auto desktopBefore = juce::Desktop::getInstance().getNumComponents();
    EXPECT_EQ(askChoice("Cue number changed", "keep this change?", {"Yes", "No"}), 0);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), desktopBefore);

    ASSERT_EQ(user.seen().size(), 1u);
    const auto& box = user.seen().front();
    EXPECT_TRUE(box.showing);
    EXPECT_TRUE(box.sharedLookAndFeel);
    EXPECT_EQ(box.title, "Cue number changed");
    EXPECT_EQ(box.buttons, juce::StringArray({"Yes", "No"}));
    // Halving an odd width or height can shift the centre by a pixel, hence the tolerance of 1.
    EXPECT_LE(std::abs(box.bounds.getCentreX() - reaperWindow.getCentreX()), 1);
    EXPECT_LE(std::abs(box.bounds.getCentreY() - reaperWindow.getCentreY()), 1);
}

TEST_F(LiveDialogTest, TheLastButtonAnswersEscapeAndAClosedBoxGivesMinusOne)
{
    // One action is used up per box: "Keep" is button index 1, Escape gives the last index, 2, and
    // closing without a button gives -1.
    user.pressButton("Keep").pressKey(juce::KeyPress(juce::KeyPress::escapeKey)).close();
    EXPECT_EQ(askChoice("Delete", "delete 3 cues?", {"Delete", "Keep", "Cancel"}), 1);
    EXPECT_EQ(askChoice("Delete", "delete 3 cues?", {"Delete", "Keep", "Cancel"}), 2);
    EXPECT_EQ(askChoice("Delete", "delete 3 cues?", {"Delete", "Keep", "Cancel"}), -1);
}

TEST_F(LiveDialogTest, TheBoxIsDrawnWithATitleBandOverTheDialogBody)
{
    user.pressButton("OK");
    askChoice("Number in use", "cue 4 is already in use on this list.", {"OK"});
    ASSERT_EQ(user.seen().size(), 1u);
    const auto& picture = user.seen().front().picture;
    testing::writeGalleryImage(picture, "message-box");

    // The three samples lie in the title band, on the outline at the left edge, and in the body
    // near the bottom.
    EXPECT_EQ(picture.getPixelAt(5, 3), theme::menuBarBackground);
    EXPECT_EQ(picture.getPixelAt(0, picture.getHeight() / 2), theme::controlOutline);
    EXPECT_EQ(picture.getPixelAt(3, picture.getHeight() - 4), theme::dialogBackground);
    // Down the left side: the band, one separator line, then the body.
    int line = -1;
    // Stops at the first row that is not band coloured. If there is none, line stays -1 and the
    // assertion below ends the test before line is used as a coordinate.
    for (int y = 3; y < picture.getHeight() - 4 && line < 0; ++y)
        if (picture.getPixelAt(3, y) != theme::menuBarBackground)
            line = y;
    ASSERT_GT(line, 10);
    EXPECT_EQ(picture.getPixelAt(3, line), theme::separator);
    EXPECT_EQ(picture.getPixelAt(3, line + 1), theme::dialogBackground);
}

TEST_F(LiveDialogTest, AStatusLineShowsACutFailureInFullInARealBox)
{
    user.pressButton("OK");
    StatusLine line;
    // At 120 pixels the line is too narrow for the message, which is what makes the full text open
    // in a box.
    line.setSize(120, 20);
    line.show("the cue could not be moved because the list is locked on the console", theme::error, true);
    // The box is answered from the message loop, so the loop is run until the runner has recorded
    // it.
    EXPECT_TRUE(testing::runMessageLoopUntil([this] { return !user.seen().empty(); }));
    ASSERT_EQ(user.seen().size(), 1u);
    EXPECT_EQ(user.seen().front().title, "Message");
    EXPECT_EQ(user.seen().front().buttons, juce::StringArray({"OK"}));
}

// Installs a preview runner and takes it away again.
struct ScopedPreviewRunner
{
    explicit ScopedPreviewRunner(std::function<int(juce::AlertWindow&)> runner)
    {
        setDialogRunnerForPreview(std::move(runner));
    }
    ~ScopedPreviewRunner() { setDialogRunnerForPreview({}); }
};

TEST(ConnectionDialogTest, APreviewRunnerTakesTheBoxElseItRunsOnReapersScreen)
{
    testing::ScriptedDialogs dialogs;
    // This answer stays unused while the preview runner is in place and is returned once that
    // scope has ended.
    dialogs.answer(2);
    juce::AlertWindow box("Connect", {}, juce::MessageBoxIconType::NoIcon);
    {
        // Declared before the runner that refers to it, so it is destroyed after the runner has
        // been removed.
        juce::String previewed;
        ScopedPreviewRunner preview(
            [&previewed](juce::AlertWindow& b)
            {
                previewed = b.getName();
                return 5;
            });
        EXPECT_EQ(runConnectionDialog(box), 5);
        EXPECT_EQ(previewed, "Connect");
        EXPECT_TRUE(dialogs.modalRuns().empty());
    }
    EXPECT_EQ(runConnectionDialog(box), 2);
    EXPECT_EQ(dialogs.modalRuns(), std::vector<juce::String>{"Connect"});
}
} // namespace
} // namespace tvrn::ui::dialogs
