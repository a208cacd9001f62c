// The armed overlay's drawing as a table of banner places and the frame's and banner's strength at
// both ends of the pulse, and the overlay itself driven headless through its platform seams: its
// stop hint, following REAPER's main window and hiding while another application is in front.

#include "capture/CaptureOverlay.h"
#include "capture/CaptureFrame.h"

#include "shared/Strings.h"
#include "support/GalleryImage.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tvrn::testing
{
namespace
{
using capture::KeyBinding;
using ui::CaptureOverlay;
namespace captureFrame = ui::captureFrame;

// Compares the rectangles and pixels that the captureFrame functions give with expected values,
// then drives a CaptureOverlay without a real host window. The overlay sees the host through two
// lambdas that read the fixture's fields. A test therefore changes a field and calls
// timerCallback, which is when the armed overlay takes the change in. Since the ticks are direct
// calls, the phase after a given number of them can be computed exactly.
constexpr float pi = juce::MathConstants<float>::pi;
const juce::String stopHint = "Esc to stop";

// Gives the text width the expected rectangles build on: rounded up to a whole pixel, plus 6. A
// text 200.3 wide gives 207, and its banner is 207 + 36 = 243 wide. Measuring at run time keeps
// the cases valid whatever font the machine supplies.
int measured(const juce::Font& font, const juce::String& text)
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text))) + 6;
}

TEST(CaptureFrame, TheBannerSitsCentredBelowTheTitleBarAndNeverOutgrowsTheWindow)
{
    const auto title = measured(captureFrame::titleFont(), i18n::tr(i18n::StrId::captureOverlayBanner));
    const juce::String longHint = "Esc / Cmd+Shift+PageDown / Cmd+Opt+Shift+F12 / Num 9 to stop";
    const auto longWidth = measured(captureFrame::subLineFont(), longHint);
    ASSERT_GT(longWidth, title) << "the long hint must be the wider text";
    struct Case
    {
        const char* what;
        juce::Rectangle<int> area;
        int topInset;
        juce::String subLine;
        juce::Rectangle<int> banner;
    };
    // The banner's top is the area's top plus the inset plus 8, as in 60 + 22 + 8 = 90. Its width
    // is the wider text plus 36, but at most the area's width less 6 on each side: 100 wide leaves
    // 88. At title + 48 the text just fits, and one pixel less already narrows the banner. An area
    // of 8 would give -4, so the width stops at 0 and x falls on the middle, 4.
    const std::vector<Case> cases{
        {"title only", {0, 0, 1000, 600}, 0, {}, {(1000 - title - 36) / 2, 8, title + 36, 34}},
        {"with the stop hint",
         {0, 0, 1000, 600},
         28,
         stopHint,
         {(1000 - title - 36) / 2, 36, title + 36, 49}},
        {"the wider sub-line",
         {0, 0, 1000, 600},
         0,
         longHint,
         {(1000 - longWidth - 36) / 2, 8, longWidth + 36, 49}},
        {"away from the origin",
         {100, 60, 1001, 800},
         22,
         stopHint,
         {100 + (1001 - title - 36) / 2, 90, title + 36, 49}},
        {"exactly wide enough", {0, 0, title + 48, 400}, 0, {}, {6, 8, title + 36, 34}},
        {"one pixel narrower", {0, 0, title + 47, 400}, 0, {}, {6, 8, title + 35, 34}},
        {"narrow", {10, 0, 100, 400}, 5, stopHint, {16, 13, 88, 49}},
        {"narrower than the margins", {0, 0, 8, 400}, 0, stopHint, {4, 8, 0, 49}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(captureFrame::bannerBounds(c.area, c.topInset, c.subLine), c.banner);
        EXPECT_EQ(captureFrame::bannerHeight(c.subLine), c.subLine.isEmpty() ? 34 : 49);
    }
}

TEST(CaptureFrame, TheFramePulsesFrom55PercentAndTheBannerFromNothing)
{
    const juce::Rectangle<int> area(0, 0, 480, 200);
    const auto banner = captureFrame::bannerBounds(area, 20, stopHint);
    struct Case
    {
        const char* what;
        float phase;
        int frameAlpha;
        int bannerAlpha;
    };
    // The frame never fades out: 55 percent of 255 is about 140 at phase 0. The banner starts at
    // 0, and both reach 255 at pi.
    const std::vector<Case> cases{
        {"phase 0", 0.0f, 140, 0},
        {"phase pi", pi, 255, 255},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts fully transparent, so the alpha read back comes from the painting alone.
        juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            // The inner scope ends the Graphics object before the pixels are read.
            juce::Graphics g(image);
            captureFrame::paint(g, area, 20, stopHint, captureFrame::pulseAt(c.phase));
        }
        // One point or more on each side. On the left both the outermost column, 0, and the
        // innermost, 5, are read, which with the empty pixel at 6 pins the depth.
        for (const auto& edge : {juce::Point<int>{0, 100}, {5, 100}, {240, 0}, {240, 199}, {479, 50}})
        {
            const auto pixel = image.getPixelAt(edge.x, edge.y);
            EXPECT_NEAR(pixel.getAlpha(), c.frameAlpha, 1) << edge.toString();
            // The armed colour, within what premultiplied alpha rounds away.
            const auto armed = ui::theme::captureArmed;
            EXPECT_NEAR(pixel.getRed(), armed.getRed(), 3) << edge.toString();
            EXPECT_NEAR(pixel.getGreen(), armed.getGreen(), 3) << edge.toString();
            EXPECT_NEAR(pixel.getBlue(), armed.getBlue(), 3) << edge.toString();
        }
        EXPECT_EQ(image.getPixelAt(6, 100).getAlpha(), 0) << "the frame is 6 pixels deep";
        // Inside the banner, left of its text: black at the pulse's strength.
        const auto inside = image.getPixelAt(banner.getX() + 8, banner.getCentreY());
        EXPECT_NEAR(inside.getAlpha(), c.bannerAlpha, 1);
        // A transparent pixel has no colour to compare, so black is checked only at full strength.
        if (c.bannerAlpha == 255)
        {
            EXPECT_EQ(inside, juce::Colours::black);
        }
    }
    // Halfway between the two ends the pulse has half its strength.
    EXPECT_NEAR(captureFrame::pulseAt(pi / 2), 0.5f, 1e-6f);

    // At full pulse over a window's background, as REAPER's main window shows it.
    juce::Image picture(juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g(picture);
        g.fillAll(ui::theme::windowBackground);
        captureFrame::paint(g, area, 20, stopHint, captureFrame::pulseAt(pi));
    }
    writeGalleryImage(picture, "capture-overlay-frame");
}

class CaptureOverlayTest : public ::testing::Test
{
protected:
    bool inFront = true;
    // When false, the geometry lambda reports failure and leaves the overlay's output untouched.
    bool geometryReadable = true;
    // Position, size and, last, the title bar height that titleBarHeight() is expected to return.
    host::HostWindowGeometry window{100, 60, 1280, 800, 28};
    // Only the address matters: it serves as the main window's handle, and the geometry lambda
    // checks that the overlay passes it on unchanged.
    int mainWindowToken = 0;
    // Must stay the last field. Its lambdas read the fields above, which are then initialised
    // before the overlay and destroyed after it.
    CaptureOverlay overlay{&mainWindowToken,
                           {[this] { return inFront; },
                            [this](void* handle, host::HostWindowGeometry& out)
                            {
                                EXPECT_EQ(handle, &mainWindowToken);
                                if (geometryReadable)
                                    out = window;
                                return geometryReadable;
                            }}};

    juce::Rectangle<int> frame() const { return {window.x, window.y, window.width, window.height}; }
};

TEST_F(CaptureOverlayTest, TheStopHintNamesEscapeAndTheArmKeys)
{
    struct Case
    {
        const char* what;
        std::vector<KeyBinding> armKeys;
        juce::String subLine;
    };
    // Escape always comes first in the hint and the arm keys follow in their given order: code 65
    // with command reads Cmd+A, code 116 reads F5.
    const std::vector<Case> cases{
        {"no arm key", {}, "Esc to stop"},
        {"two arm keys", {{65, KeyBinding::command, true}, {116, 0, true}}, "Esc / Cmd+A / F5 to stop"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        overlay.setArmed(true, c.armKeys);
        EXPECT_EQ(overlay.subLine(), c.subLine);
        // Disarming between cases is needed because the hint is built only on the change to armed;
        // without it the second case would still show the first hint.
        overlay.setArmed(false, {});
    }
}

TEST_F(CaptureOverlayTest, ArmingCoversTheMainWindowAndDisarmingHidesIt)
{
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(overlay.getWantsKeyboardFocus());
    // Both start as true, so reading false proves that the overlay set them.
    bool self = true;
    bool children = true;
    overlay.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_FALSE(overlay.isOpaque());

    overlay.setArmed(true, {});
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.getBounds(), frame());
    EXPECT_EQ(overlay.titleBarHeight(), 28);

    // A moved and resized window is noticed at the next tick, with no new setArmed call.
    window = {200, 80, 900, 600, 22};
    overlay.timerCallback();
    EXPECT_EQ(overlay.getBounds(), frame());
    EXPECT_EQ(overlay.titleBarHeight(), 22);
    // Arming leaves the phase at 0, so one tick makes it exactly one step.
    EXPECT_FLOAT_EQ(overlay.phase(), CaptureOverlay::phaseStep);

    overlay.setArmed(false, {});
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(overlay.isArmed());
}

TEST_F(CaptureOverlayTest, ItHidesWhileAnotherApplicationIsInFrontOrTheWindowCannotBeRead)
{
    inFront = false;
    overlay.setArmed(true, {});
    EXPECT_FALSE(overlay.isVisible()) << "armed, but nothing shows until REAPER is in front";
    // A tick alone does not show the overlay; the host has to be in front as well.
    overlay.timerCallback();
    EXPECT_FALSE(overlay.isVisible());

    inFront = true;
    overlay.timerCallback();
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.getBounds(), frame());

    inFront = false;
    overlay.timerCallback();
    EXPECT_FALSE(overlay.isVisible());
    // In front again but unreadable, so this hide can only come from the failed geometry call.
    inFront = true;
    geometryReadable = false;
    overlay.timerCallback();
    EXPECT_FALSE(overlay.isVisible());
    // Hiding did not disarm the overlay: the next good tick shows it without another setArmed.
    geometryReadable = true;
    overlay.timerCallback();
    EXPECT_TRUE(overlay.isVisible());
}

TEST_F(CaptureOverlayTest, APulseTakesAbout91TicksAndArmingAgainStartsItAtZero)
{
    overlay.setArmed(true, {});
    for (int tick = 0; tick < 90; ++tick)
        overlay.timerCallback();
    // 90 steps are still short of 2 pi, so the phase is the plain sum.
    EXPECT_NEAR(overlay.phase(), 90 * CaptureOverlay::phaseStep, 1e-4f);
    overlay.timerCallback();
    // The 91st step passes 2 pi. The phase keeps the excess instead of dropping to 0, so the pulse
    // runs on without a jump.
    EXPECT_NEAR(overlay.phase(), 91 * CaptureOverlay::phaseStep - 2 * pi, 1e-4f)
        << "past 2 pi it starts over";

    // The disarm is what allows the restart; arming while already armed leaves the phase alone.
    overlay.setArmed(false, {});
    overlay.setArmed(true, {});
    EXPECT_EQ(overlay.phase(), 0.0f);
}

TEST_F(CaptureOverlayTest, ARepeatedSetArmedChangesNothing)
{
    overlay.setArmed(true, {});
    // Moves the phase off 0, so a restart by the second setArmed would be noticed.
    overlay.timerCallback();
    const auto phase = overlay.phase();
    overlay.setArmed(true, {{65, KeyBinding::command, true}});
    EXPECT_EQ(overlay.subLine(), "Esc to stop") << "not rebuilt for new arm keys";
    EXPECT_EQ(overlay.phase(), phase);
    overlay.setArmed(false, {});
    overlay.setArmed(false, {});
    EXPECT_FALSE(overlay.isVisible());
}
} // namespace
} // namespace tvrn::testing
