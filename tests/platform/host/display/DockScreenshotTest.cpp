// Pictures of docked windows taken from the display, as the README's first command takes them; a
// window of this process stands in for the extension's docked view.
#include "host/SimHost.h"
#include "host/X11WindowCapture.h"
#include "support/MessageLoop.h"

#include "../support/HostRun.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <sstream>

namespace
{
const juce::Colour swatchColour(0xff, 0x33, 0x66);

// A desktop window of 240 by 120 in one flat colour, so that a single pixel tells whether it has
// been painted and which window a picture shows.
class Swatch : public juce::Component
{
public:
    explicit Swatch(bool shown = true, juce::Colour colour = swatchColour) : fill(colour)
    {
        // An opaque component promises to paint its whole area; paint() keeps that by filling
        // everything.
        setOpaque(true);
        setSize(240, 120);
        // This creates the native window, and handle() has nothing to return before it. It happens
        // for a hidden swatch too, which therefore has a real handle.
        addToDesktop(0);
        setVisible(shown);
    }
    void paint(juce::Graphics& g) override { g.fillAll(fill); }
    HWND handle() const { return static_cast<HWND>(getWindowHandle()); }

private:
    juce::Colour fill;
};

class DockScreenshots : public ::testing::Test
{
protected:
    // Docks a window the way an extension does, through the function looked up by name. The ident
    // also names the picture's file, as in TVRN_SWATCH_WINDOW.png.
    void dock(HWND window, const char* name, const char* ident)
    {
        host.simulator().function<reaper::DockWindowAddEx_t>("DockWindowAddEx")(window, name, ident, true);
    }

    // X maps the window and the toolkit paints it a few turns of the loop after it is shown.
    bool showing(HWND window, juce::Colour colour = swatchColour)
    {
        // Each try takes a fresh picture. A failed capture or another colour at the centre, (120,
        // 60) of 240 by 120, lets the loop run on, so true means that the window is both mapped
        // and painted.
        return tvrn::testing::runMessageLoopUntil(
            [&]
            {
                std::string problem;
                const auto image = capture.capture(window, problem);
                return image && image->getPixelAt(120, 60) == colour;
            });
    }

    std::string folder() const
    {
        // Named after the running test, so that one test's pictures are not taken for another's.
        return ::testing::TempDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // The capture and the streams are passed to the host's constructor, so they stand before it:
    // members are built in this order and destroyed in reverse.
    tvrn::sim::X11WindowCapture capture;
    std::ostringstream console;
    std::ostringstream report;
    tvrn::sim::SimHost host{console, report, capture};
};

TEST_F(DockScreenshots, WritesEachDockedWindowAsItShowsAndSaysWhichCouldNotBeTaken)
{
    ASSERT_TRUE(capture.hasDisplay());
    Swatch swatch;
    // The address of a local variable serves as a handle that is not null and yet belongs to no
    // window.
    int notAWindow = 0;
    dock(swatch.handle(), "Swatch", "TVRN_SWATCH_WINDOW");
    dock(reinterpret_cast<HWND>(&notAWindow), "Pointer", "TVRN_POINTER_WINDOW");
    ASSERT_TRUE(showing(swatch.handle()));

    // One window without a picture makes the whole call false, though the swatch's file is still
    // written, as the checks below show.
    EXPECT_FALSE(host.writeScreenshots(folder()));

    const juce::File file(folder() + "/TVRN_SWATCH_WINDOW.png");
    const juce::Image picture = juce::ImageFileFormat::loadFrom(file);
    ASSERT_TRUE(picture.isValid()) << report.str();
    EXPECT_EQ(picture.getWidth(), 240);
    EXPECT_EQ(picture.getHeight(), 120);
    // One pixel in from two opposite corners, the last pixel being (239, 119): a picture shifted
    // by more than a pixel or taken elsewhere would miss the colour at one of them.
    EXPECT_EQ(picture.getPixelAt(1, 1), swatchColour);
    EXPECT_EQ(picture.getPixelAt(238, 118), swatchColour);
    EXPECT_EQ(
        report.str(),
        "tvrn-host: screenshot of \"Swatch\" (TVRN_SWATCH_WINDOW): " + file.getFullPathName().toStdString() +
            "\n"
            "tvrn-host: no screenshot of \"Pointer\" (TVRN_POINTER_WINDOW): its handle is no "
            "window on the display\n");
    EXPECT_FALSE(juce::File(folder() + "/TVRN_POINTER_WINDOW.png").exists());
}

TEST_F(DockScreenshots, AWindowCoveredByAnotherIsBroughtToTheFrontForItsPicture)
{
    ASSERT_TRUE(capture.hasDisplay());
    const juce::Colour covered(0x22, 0x88, 0x44);
    Swatch below(true, covered);
    // The lower window must be on the display before the upper one is created, so that the upper
    // one opens over it.
    ASSERT_TRUE(showing(below.handle(), covered));
    Swatch above;
    ASSERT_TRUE(showing(above.handle()));
    // Neither swatch is given a position, so equal bounds are checked here instead of assumed;
    // with them the upper window hides the lower one completely.
    ASSERT_EQ(above.getScreenBounds(), below.getScreenBounds()) << "the windows must overlap";
    dock(below.handle(), "Below", "TVRN_BELOW_WINDOW");
    dock(above.handle(), "Above", "TVRN_ABOVE_WINDOW");

    EXPECT_TRUE(host.writeScreenshots(folder())) << report.str();

    const auto picture = [this](const char* name)
    { return juce::ImageFileFormat::loadFrom(juce::File(folder() + "/" + name + ".png")); };
    // The two colours differ, so a picture of the covering window in place of the covered one
    // fails here.
    EXPECT_EQ(picture("TVRN_BELOW_WINDOW").getPixelAt(120, 60), covered);
    EXPECT_EQ(picture("TVRN_ABOVE_WINDOW").getPixelAt(120, 60), swatchColour);
}

TEST_F(DockScreenshots, AWindowNotShownOrDestroyedHasNoPicture)
{
    ASSERT_TRUE(capture.hasDisplay());
    HWND gone = nullptr;
    {
        // The window is seen on the display before it is destroyed, so the later failure comes
        // from its destruction and not from a window that never opened. Only the handle's value is
        // kept past the block.
        Swatch destroyed;
        gone = destroyed.handle();
        ASSERT_TRUE(showing(gone));
    }
    Swatch hidden(false);

    std::string problem;
    // The hidden window exists but is not mapped, which gets a different message from a handle
    // that no window has.
    EXPECT_FALSE(capture.capture(hidden.handle(), problem).has_value());
    EXPECT_EQ(problem, "its window is not showing");
    EXPECT_FALSE(capture.capture(gone, problem).has_value());
    EXPECT_EQ(problem, "no window on the display has its handle");
}
TEST(MainWindowPicture, TheBuiltExtensionsMainWindowIsPicturedAsItShows)
{
    const juce::TemporaryFile shots;
    const auto folder = shots.getFile().getFullPathName().toStdString();
    // The host runs as a process of its own here, so its report is read from the run's error
    // output and its picture from the folder.
    const auto run = tvrn::testing::runHost(
        {"--project", TVRN_DEMO_PROJECT, "--duration", "0.5", "--screenshots", folder});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    const juce::File file(folder + "/TVRN_TAVRIN_WINDOW.png");
    EXPECT_TRUE(tvrn::testing::has(run.err, "tvrn-host: screenshot of \"Tavrin\" (TVRN_TAVRIN_WINDOW): " +
                                                file.getFullPathName().toStdString() + "\n"))
        << run.err;
    const juce::Image picture = juce::ImageFileFormat::loadFrom(file);
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.getWidth(), 900);
    EXPECT_EQ(picture.getHeight(), 340);
    // The menu bar strip, the rule between the editor form and the View section, the background
    // below the form, and the rule that opens the footer.
    EXPECT_EQ(picture.getPixelAt(450, 10), juce::Colour(0xFF393939));
    // Columns 578 and 577 together fix the rule's left edge: the rule's colour starts at 578, and
    // the pixel beside it is still background.
    EXPECT_EQ(picture.getPixelAt(578, 150), juce::Colour(0xFF4D4D4D));
    EXPECT_EQ(picture.getPixelAt(577, 150), juce::Colour(0xFF3E3E3E));
    EXPECT_EQ(picture.getPixelAt(450, 260), juce::Colour(0xFF3E3E3E));
    EXPECT_EQ(picture.getPixelAt(450, 320), juce::Colour(0xFF4D4D4D));
    EXPECT_EQ(picture.getPixelAt(450, 330), juce::Colour(0xFF3E3E3E));
}
} // namespace
