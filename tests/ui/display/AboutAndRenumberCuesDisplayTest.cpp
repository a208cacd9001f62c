// On a display: the About window run modally as the user closes it, the Renumber Cues tool window
// over the simulated REAPER, and the capture-label editor as it opens, each pictured for the gallery.

#include "LiveDialogs.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "support/SimFixture.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/about/AboutWindow.h"
#include "ui/about/CueLabelEditor.h"
#include "ui/tools/RenumberCuesPanel.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
TEST(AboutWindowDisplayTest, OpensOnTheScreenAndEscapeClosesIt)
{
    LiveDialogs live;
    // The key is arranged before the window is shown, because showAbout() does not return until
    // the window has been closed.
    live.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
    ui::dialogs::showAbout();
    // Stops here if no window was seen, since the next line takes the first entry.
    ASSERT_EQ(live.seen().size(), 1u);
    const auto& seen = live.seen()[0];
    EXPECT_TRUE(seen.showing);
    EXPECT_TRUE(seen.sharedLookAndFeel);
    EXPECT_EQ(seen.title, "About");
    EXPECT_EQ(seen.bounds.getWidth(), 400);
    EXPECT_EQ(seen.bounds.getHeight(), 276);
    writeGalleryImage(seen.picture, "about-window-on-screen");
}

// Runs the modal loop itself to check its return value, which lets a caller tell Escape (0) from
// OK (1).
TEST(AboutWindowDisplayTest, EscapeAnswersNoneAndOkOne)
{
    struct Case
    {
        const char* what;
        std::function<void(ui::AboutWindow&)> act;
        int result;
    };
    // Escape is passed straight to keyPressed, which must report it as handled. OK goes through a
    // triggered click on the button.
    const std::vector<Case> cases{
        {"Escape",
         [](ui::AboutWindow& w) { EXPECT_TRUE(w.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey))); }, 0},
        {"OK", [](ui::AboutWindow& w) { w.okButton().triggerClick(); }, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ui::AboutWindow window;
        window.addToDesktop(window.getLookAndFeel().getAlertBoxWindowFlags());
        window.setVisible(true);
        // Any other key is left unhandled, so it stays available to whoever else wants it.
        EXPECT_FALSE(window.keyPressed(juce::KeyPress('a')));
        // Posted before the loop starts, because runModalLoop() blocks: the action then runs
        // inside it. The references stay valid, as the loop ends before window and c go out of
        // scope.
        juce::MessageManager::callAsync([&window, &c] { c.act(window); });
        EXPECT_EQ(window.runModalLoop(), c.result);
    }
}

// The reader and writer are fixture members, so they outlive the window a test creates over them.
class RenumberCuesWindowDisplayTest : public UndoHookFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};
};

TEST_F(RenumberCuesWindowDisplayTest, OpensAsAToolWindowAndClosesThroughItsOwner)
{
    auto* lights = build.cueList(TrackType::CueList, "Lights");
    build.cue(lights, 1.0, 1, "Intro");
    build.cue(lights, 2.0, 2, "Verse");
    std::unique_ptr<juce::DocumentWindow> window;
    // The window does not delete itself: closing calls back to its owner, who resets the pointer.
    // The callback holds a reference to that pointer, which must live as long as the window can be
    // closed.
    window = ui::RenumberCuesPanel::createWindow(reader, writer, nullptr, [&window] { window.reset(); });
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_EQ(window->getName(), "Renumber Cues");
    auto* content = dynamic_cast<ui::RenumberCuesPanel*>(window->getContentComponent());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getWidth(), 344);
    EXPECT_EQ(content->getHeight(), 168);
    // Lets pending messages run first, so that the picture shows the panel after they have been
    // handled.
    drainMessageLoop();
    writeGalleryImage(content->createComponentSnapshot(content->getLocalBounds()), "renumber-cues-window");
    // Destroys the window inside the call, and the panel with it, so content must not be used
    // after this.
    window->closeButtonPressed();
    EXPECT_EQ(window, nullptr);
}

class CueLabelEditorPictureTest : public SimFixture
{
};

TEST_F(CueLabelEditorPictureTest, ShowsTheLabelsWithItsFourButtons)
{
    PreferencesStore store{api};
    LiveDialogs live;
    // The press on "Cancel" is set up before the editor opens, since the call blocks until it
    // closes; cancelling makes it return false.
    live.pressButton("Cancel");
    EXPECT_FALSE(ui::dialogs::showCueLabelEditor(store));
    ASSERT_EQ(live.seen().size(), 1u);
    const auto& seen = live.seen()[0];
    EXPECT_TRUE(seen.showing);
    EXPECT_EQ(seen.title, "Capture Labels");
    EXPECT_EQ(seen.buttons, juce::StringArray({"Import...", "Export...", "OK", "Cancel"}));
    writeGalleryImage(seen.picture, "capture-labels");
}
} // namespace
} // namespace tvrn::testing
