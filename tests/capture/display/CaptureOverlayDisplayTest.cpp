// The armed overlay on a display with the extension loaded in the simulated REAPER: the host's
// listener arms and disarms it with the controller, it lies over REAPER's main window as SWELL
// places it, follows that window, and is a click-through window that never takes the keyboard.

#include "capture/CaptureController.h"
#include "capture/CaptureOverlay.h"
#include "host/HostState.h"
#include "host/PluginHost.h"
#include "sim/SimReaper.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
// SetUp and TearDown load and unload the linked extension around each test, so the listener,
// controller and overlay used here are the host's own. The simulated REAPER is a member and
// outlives both steps.
class CaptureOverlayDisplayTest : public ::testing::Test
{
protected:
    sim::SimReaper sim;
    int armAction = 0;

    void SetUp() override
    {
        placeMainWindow({120, 80, 1020, 680});
        ASSERT_EQ(sim.modules().loadLinked(&host::pluginEntry), 1);
        drainMessageLoop();
        // The id exists only once the extension has registered its actions, so the lookup follows
        // the load; 0 would mean the name was not registered.
        armAction = sim.registrations().commandId("TVRN_TOGGLE_CAPTURE_ARM");
        ASSERT_NE(armAction, 0);
    }

    void TearDown() override
    {
        // Unloading comes before the drain, so messages it leaves behind still run while sim is
        // alive.
        sim.modules().unloadAll();
        drainMessageLoop();
    }

    // Places the simulated main window by its outer frame and derives the client size, taking 24
    // off the height for the title bar. {120, 80, 1020, 680} gives a client area of 900 by 576 in
    // a frame of 900 by 600.
    void placeMainWindow(RECT frame, bool visible = true)
    {
        sim.host().windows.place(sim.host().mainWindow(),
                                 {frame, frame.right - frame.left, frame.bottom - frame.top - 24, visible});
    }

    // Both accessors dereference unchecked, so they hold only between SetUp and TearDown: the
    // controller is null after shutdown.
    ui::CaptureOverlay& overlay() { return *host::state().captureOverlay; }
    capture::CaptureController& capture() { return *host::captureController(); }
};

TEST_F(CaptureOverlayDisplayTest, TheHostsListenerArmsItOverTheMainWindowAndItFollowsThatWindow)
{
    ASSERT_FALSE(overlay().isArmed());
    EXPECT_FALSE(overlay().isOnDesktop()) << "nothing goes on the desktop before the first arming";

    juce::Component* focusedBefore = juce::Component::getCurrentlyFocusedComponent();
    EXPECT_TRUE(sim.drivers().runAction(armAction));
    ASSERT_TRUE(capture().isArmed());
    EXPECT_TRUE(overlay().isArmed());
    ASSERT_TRUE(overlay().isOnDesktop());
    EXPECT_TRUE(overlay().isVisible());
    // The overlay covers the whole frame, title bar included: 1020 - 120 = 900 and 680 - 80 = 600.
    // The title bar height below is the 600 of the frame less the 576 of the client area.
    EXPECT_EQ(overlay().getScreenBounds(), juce::Rectangle<int>(120, 80, 900, 600));
    EXPECT_EQ(overlay().titleBarHeight(), 24);
    EXPECT_EQ(overlay().subLine(), "Esc to stop");

    auto* peer = overlay().getPeer();
    ASSERT_NE(peer, nullptr);
    EXPECT_NE(peer->getStyleFlags() & juce::ComponentPeer::windowIgnoresMouseClicks, 0);
    EXPECT_NE(peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary, 0);
    EXPECT_EQ(peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);
    EXPECT_TRUE(overlay().isAlwaysOnTop());
    // The condition is never true, so the loop runs to its limit and a focus change that arrives
    // late would still be seen.
    runMessageLoopUntil([] { return false; }, 200);
    EXPECT_FALSE(overlay().hasKeyboardFocus(true));
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), focusedBefore) << "arming takes no focus";

    // The new frame is 800 by 600, so both the position and the width must follow. The overlay
    // catches up while the loop runs, hence the wait.
    placeMainWindow({300, 150, 1100, 750});
    EXPECT_TRUE(runMessageLoopUntil(
        [this] { return overlay().getScreenBounds() == juce::Rectangle<int>(300, 150, 800, 600); }))
        << overlay().getScreenBounds().toString();

    // REAPER hidden (on Linux: not in front) hides it until the window shows again.
    placeMainWindow({300, 150, 1100, 750}, false);
    EXPECT_TRUE(runMessageLoopUntil([this] { return !overlay().isVisible(); }));
    placeMainWindow({300, 150, 1100, 750});
    EXPECT_TRUE(runMessageLoopUntil([this] { return overlay().isVisible(); }));

    // Escape disarms through the keyboard hook.
    EXPECT_EQ(sim.drivers().sendKey(WM_KEYDOWN, 27, FVIRTKEY), 1);
    sim.drivers().sendKey(WM_KEYUP, 27, FVIRTKEY);
    EXPECT_FALSE(capture().isArmed());
    EXPECT_FALSE(overlay().isArmed());
    EXPECT_FALSE(overlay().isVisible());
    EXPECT_TRUE(overlay().isOnDesktop()) << "it stays on the desktop, hidden";
}

TEST_F(CaptureOverlayDisplayTest, ArmingWithTheMainWindowHiddenShowsNothingUntilItIsShown)
{
    // Hidden before arming, so armed and visible are told apart: arming succeeds at once, but the
    // overlay waits for the main window.
    placeMainWindow({120, 80, 1020, 680}, false);
    capture().setArmed(true);
    EXPECT_TRUE(overlay().isArmed());
    EXPECT_FALSE(overlay().isVisible());
    placeMainWindow({120, 80, 1020, 680});
    EXPECT_TRUE(runMessageLoopUntil([this] { return overlay().isVisible(); }));
    EXPECT_EQ(overlay().getScreenBounds(), juce::Rectangle<int>(120, 80, 900, 600));
    capture().setArmed(false);
    EXPECT_FALSE(overlay().isVisible());
}
} // namespace
} // namespace tvrn::testing
