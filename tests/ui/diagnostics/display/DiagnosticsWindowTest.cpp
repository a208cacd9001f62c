// The Diagnostics window on the virtual display: made by createWindow at its size in the theme, its
// close button only telling the owner, and one of its forms opened and answered for real.

#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"

#include "../../display/LiveDialogs.h"
#include "../DiagnosticsFixture.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// Runs the panel inside its real window, where the other panel tests drive it without one. The
// pictures written on the way are a record to look at; the checks rest on the window's and the
// panel's state.
class DiagnosticsWindowTest : public DiagnosticsFixture
{
protected:
    // The locator is set through a free function and would otherwise outlast the test, placing
    // windows of later tests over a REAPER window that is not there.
    ~DiagnosticsWindowTest() override { setReaperWindowLocator({}); }

    // What a programmer has open on a show day: two timecodes with their cue lists, a Flash list, a
    // tombstone left by a track deleted after a push.
    void buildShow()
    {
        Timecode act;
        act.name = "Act 1";
        act.number = 1.0;
        act.fps = 25.0;
        // Kept because the cue lists below are put into their timecode by its guid.
        const auto actGuid = build.timecode(act);
        Timecode encore;
        encore.name = "Encore";
        encore.number = 2.0;
        encore.fps = 30.0;
        const auto encoreGuid = build.timecode(encore);
        auto* front = build.cueListIn(actGuid, "Front wash", 1.0);
        build.cue(front, 0.0, 1.0, "Preset");
        build.cue(front, 12.5, 2.0, "Intro");
        build.cue(front, 41.0, 3.0, "Verse 1");
        build.cue(front, 73.25, 4.0, "Chorus");
        auto* movers = build.cueListIn(actGuid, "Movers", 2.0);
        build.cue(movers, 12.5, 1.0, "Intro pos");
        build.cue(movers, 73.25, 2.0, "Chorus sweep");
        auto* finale = build.cueListIn(encoreGuid, "Finale", 10.0);
        build.cue(finale, 5.0, 1.0, "Blackout");
        auto* flash = build.cueList(TrackType::Flash, "Strobes");
        build.cue(flash, 73.25, std::nullopt, "Hit", {}, 0.5);
        // Written straight into the project, as no track is really pushed and deleted here.
        DeletedTrackTombstone gone;
        gone.reaperTrackGUID = "{3B1F7C2A-0D4E-4F55-9A61-2C7E8B90D1A4}";
        gone.type = TrackType::CueList;
        gone.name = "Old haze";
        build.trackTombstone(gone);
        settle();
    }
};
} // namespace

TEST_F(DiagnosticsWindowTest, OpensAtItsSizeInTheThemeAndClosesThroughItsOwner)
{
    const juce::Rectangle<int> reaper{60, 20, 1100, 760};
    // Captures the rectangle by value, so the locator stays valid after the test body has ended,
    // until the fixture's destructor clears it.
    setReaperWindowLocator([reaper] { return std::optional<juce::Rectangle<int>>(reaper); });
    buildShow();
    // Declared before the window, so it is still alive whenever the window calls the callback that
    // refers to it.
    int closes = 0;
    auto window = MainPanel::createWindow(reader, writer, [&closes] { ++closes; });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Diagnostics");
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isUsingNativeTitleBar());
    EXPECT_TRUE(window->isResizable());
    EXPECT_EQ(&window->getLookAndFeel(), &sharedLookAndFeel());
    EXPECT_EQ(window->getBackgroundColour(), theme::windowBackground);
    auto* content = dynamic_cast<MainPanel*>(window->getContentComponent());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getWidth(), 820);
    EXPECT_EQ(content->getHeight(), 728);
    // The same height that the layout test expects for a panel of 820 by 728, so the window gives
    // its content the full size.
    EXPECT_EQ(content->tabbedViews().getHeight(), 210);
    // The window should sit centred over REAPER, whose centre is at x = 60 + 550 = 610. One pixel
    // is allowed because halving an odd width rounds.
    EXPECT_LE(std::abs(window->getBounds().getCentreX() - reaper.getCentreX()), 1);

    // Becoming visible on the desktop needs the message loop to run, so the test waits for it and
    // then handles what is still queued before taking the picture.
    testing::runMessageLoopUntil([&] { return content->isShowing(); });
    testing::drainMessageLoop();
    testing::writeGalleryImage(content->createComponentSnapshot(content->getLocalBounds()),
                               "diagnostics-window");
    // Index 2 is the "Canonical JSON" tab, after "Browser" and "Diagnostics".
    content->tabbedViews().setCurrentTabIndex(2);
    testing::writeGalleryImage(content->createComponentSnapshot(content->getLocalBounds()),
                               "diagnostics-window-json");

    // Pressing close only calls the callback, once. The window stays on the desktop until this
    // test, as its owner, lets it go.
    window->closeButtonPressed();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(window->isOnDesktop()) << "the owner destroys it later";
}

TEST_F(DiagnosticsWindowTest, AFormOpensForRealAndItsButtonWrites)
{
    buildShow();
    auto window = MainPanel::createWindow(reader, writer, {});
    auto* content = dynamic_cast<MainPanel*>(window->getContentComponent());
    ASSERT_NE(content, nullptr);
    // Leaves the window's own panel as the only one, so from here on the test goes through
    // `content`.
    panel.reset();
    testing::LiveDialogs live;
    // The answers are queued before the click and used in order: the first form is cancelled, the
    // second moves backward. Both must be in place first, because the form has been opened and
    // answered by the time `onClick` returns.
    live.pressButton("Cancel");
    live.pressButton("Move Backward (-)");
    content->button("Move Markers...")->onClick();
    ASSERT_EQ(live.seen().size(), 1u);
    const auto& box = live.seen().front();
    testing::writeGalleryImage(box.picture, "diagnostics-move-markers");
    EXPECT_TRUE(box.showing);
    EXPECT_TRUE(box.sharedLookAndFeel);
    EXPECT_EQ(box.title, "Move markers");
    EXPECT_EQ(box.buttons, (juce::StringArray{"Move Forward (+)", "Move Backward (-)", "Cancel"}));
    // Cancelling leaves the status empty: no success and no error is reported.
    EXPECT_EQ(content->statusLabel().getText(), "") << "cancelled";

    // Added only now, so the cancelled round had no marker of this test to move.
    build.marker(10.0, "Drop");
    content->button("Move Markers...")->onClick();
    ASSERT_EQ(live.seen().size(), 2u);
    // Nothing was typed into the form, so the distance is the form's own default: 10.0 back by 1.0
    // gives 9.0.
    EXPECT_EQ(sim.activeProject().markers().all().front().position, 9.0);
    // Accent is the colour of a successful result. The status text is added to the failure output,
    // since it would say why the move was refused.
    EXPECT_EQ(content->statusLabel().findColour(juce::Label::textColourId), theme::accent)
        << content->statusLabel().getText();
    testing::drainMessageLoop();
    testing::writeGalleryImage(content->createComponentSnapshot(content->getLocalBounds()),
                               "diagnostics-window-after-move");
}
} // namespace tvrn::ui
