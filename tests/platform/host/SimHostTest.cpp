// The host's parts in this process, with the stand-in module.
#include "host/SimHost.h"
#include "host/X11WindowCapture.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using tvrn::sim::SimHost;

class SimHostTest : public ::testing::Test
{
protected:
    // DISPLAY is unset for these tests: the capture has no display.
    tvrn::sim::X11WindowCapture capture;
    std::ostringstream console;
    std::ostringstream report;
};

// The timer hook is handed over as a plain function address and can capture nothing, so it reaches
// the running test's vector through this pointer.
std::vector<std::string>* events = nullptr;

TEST_F(SimHostTest, ATurnRunsWhatWasPostedThenEachTimerHookOnce)
{
    SimHost host{console, report, capture};
    std::vector<std::string> seen;
    events = &seen;
    // The unary plus turns the captureless lambda into a function pointer, which the cast to void*
    // needs.
    host.simulator().registrations().add("timer",
                                         reinterpret_cast<void*>(+[] { events->push_back("timer"); }));
    juce::MessageManager::callAsync([&seen] { seen.push_back("posted"); });

    host.loop().turn();
    EXPECT_EQ(seen, (std::vector<std::string>{"posted", "timer"}));
    // A run of zero milliseconds still makes one turn: the count goes from 2 to 3 because the hook
    // runs again, while the posted call ran once and is gone.
    host.loop().runFor(std::chrono::milliseconds(0));
    EXPECT_EQ(seen.size(), 3u);
    // The vector ends with this test but the pointer outlives it, so it is cleared here.
    events = nullptr;
}

TEST_F(SimHostTest, WithoutADockedWindowThereIsNothingToPicture)
{
    SimHost host{console, report, capture};
    ASSERT_TRUE(host.start(TVRN_STAND_IN_MODULE_PATH));
    // Drops what loading reported, so that the comparison below sees the screenshot message alone.
    report.str("");
    EXPECT_TRUE(host.writeScreenshots(::testing::TempDir() + "/never-made"));
    EXPECT_EQ(report.str(), "tvrn-host: no docked window was open; no screenshot written\n");
}

TEST_F(SimHostTest, ADestroyedHostHasShutTheExtensionDownAndUnloadedIt)
{
    {
        // The inner block destroys the host before the streams are read; they belong to the
        // fixture and outlive it.
        SimHost host{console, report, capture};
        ASSERT_TRUE(host.start(TVRN_STAND_IN_MODULE_PATH));
    }
    EXPECT_EQ(console.str(), "stand-in: started\nstand-in: stopped\n");
    EXPECT_EQ(report.str(), "tvrn-host: loaded " + std::string(TVRN_STAND_IN_MODULE_PATH) +
                                "; ReaperPluginEntry answered 1\n"
                                "tvrn-host: shut the extension down and unloaded it\n");
}
} // namespace
