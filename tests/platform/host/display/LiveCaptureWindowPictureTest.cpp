// The built extension's Live Capture window as the host pictures it, disarmed and armed, on the
// capture project (the window was open at its last exit); the pictures join the UI gallery.
#include "host/SimHost.h"
#include "host/X11WindowCapture.h"
#include "support/GalleryImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <sstream>

namespace
{
const juce::Colour armedHintColour(0xFF21A999);

// Pixels of the armed hint's colour in the arm row, right of the arm button.
int armedHintPixels(const juce::Image& picture)
{
    int count = 0;
    for (int y = 40; y < 66 && y < picture.getHeight(); ++y)
        for (int x = 180; x < picture.getWidth(); ++x)
            if (picture.getPixelAt(x, y) == armedHintColour)
                ++count;
    return count;
}

TEST(LiveCaptureWindowPicture, TheWindowIsPicturedDisarmedAndArmed)
{
    tvrn::sim::X11WindowCapture capture;
    ASSERT_TRUE(capture.hasDisplay());
    std::ostringstream console;
    std::ostringstream report;
    tvrn::sim::SimHost host{console, report, capture};
    ASSERT_TRUE(host.loadProject(TVRN_CAPTURE_PROJECT)) << report.str();
    ASSERT_TRUE(host.start(TVRN_MODULE_PATH)) << report.str();
    host.loop().turn();
    // REAPER's main window below the docked windows, so that the armed overlay covers none of them
    // (on a display without a compositor its see-through parts show black).
    auto& sim = host.simulator();
    sim.host().windows.place(sim.host().mainWindow(), {{0, 420, 1280, 800}, 1280, 356, true});
    host.loop().runFor(std::chrono::milliseconds(300));

    const juce::TemporaryFile shots;
    const auto folder = shots.getFile().getFullPathName().toStdString();
    const auto picture = [&](const std::string& step)
    {
        EXPECT_TRUE(host.writeScreenshots(folder + "/" + step)) << report.str();
        return juce::ImageFileFormat::loadFrom(
            juce::File(folder + "/" + step + "/TVRN_LIVE_CAPTURE_WINDOW.png"));
    };

    const auto disarmed = picture("disarmed");
    ASSERT_TRUE(disarmed.isValid()) << report.str();
    tvrn::testing::writeGalleryImage(disarmed, "live-capture-window");
    EXPECT_EQ(armedHintPixels(disarmed), 0);

    ASSERT_TRUE(host.runAction("TVRN_TOGGLE_CAPTURE_ARM"));
    host.loop().runFor(std::chrono::milliseconds(300));
    const auto armed = picture("armed");
    ASSERT_TRUE(armed.isValid()) << report.str();
    tvrn::testing::writeGalleryImage(armed, "live-capture-window-armed");
    EXPECT_GT(armedHintPixels(armed), 20) << "the armed hint shows in the accent colour";
    EXPECT_EQ(armed.getWidth(), disarmed.getWidth());
}
} // namespace
