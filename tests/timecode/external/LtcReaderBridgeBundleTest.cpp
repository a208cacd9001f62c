#include "sim/SimReaper.h"
#include "support/BridgeProbe.h"
#include "support/LtcBundleHost.h"
#include "support/LtcReferenceSignal.h"
#include "support/MessageLoop.h"
#include "timecode/LtcReaderBridge.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The bridge on the extension's port against the built plug-in bundle in a JUCE host, fed LTC made
// by libltc: what the plug-in sends is what the extension shows, and the answer sets the plug-in's
// frame rate. The hosted plug-in ticks on its own 20 ms timer; only the bridge's clock is ours.

namespace tvrn
{
namespace
{
using namespace std::chrono_literals;
using ltc::testing::EncodedFrame;
using ltc::testing::LtcFormat;
using ltc::testing::LtcReferenceSignal;
using testing::LtcBundleHost;

constexpr double sampleRate = 48000.0;
// One plug-in tick of audio.
constexpr std::size_t tickSamples = 960;

const LtcBundleHost host{juce::File(TVRN_LTC_MODULE_PATH)};

// One hosted plug-in instance on a named track, with the LTC its track plays.
class Track
{
public:
    Track(const std::string& trackName, LtcFormat format, int hours)
        : name(trackName), ltc(sampleRate, format)
    {
        ltc.setTime(hours, 0, 57, 0);
        ltc.appendFrames(150, -20.0);
        plugin = host.load();
        if (plugin == nullptr)
            return;
        plugin->updateTrackProperties({juce::String(name), juce::Colours::red});
        plugin->prepareToPlay(sampleRate, 512);
    }

    ~Track()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    // Plays the track's audio up to a sample, or to its end.
    void playTo(std::size_t end)
    {
        end = std::min(end, ltc.samples().size());
        LtcBundleHost::play(*plugin, ltc.samples(), played, end);
        played = std::max(played, end);
    }

    void playTick() { playTo(played + tickSamples); }

    // Plays on until the plug-in can have read one frame more.
    void playNextFrame()
    {
        for (const auto& frame : ltc.frames())
            if (frame.endSample >= played)
                return playTo(frame.endSample + 800);
    }

    // The last frame the plug-in can have read: the edge that closes a frame is the first sample
    // after its last bit cell.
    LtcTimecode lastFrame() const
    {
        const EncodedFrame* last = nullptr;
        for (const auto& frame : ltc.frames())
            if (frame.endSample < played)
                last = &frame;
        if (last == nullptr)
            return {};
        return {last->hours, last->minutes, last->seconds, last->frames, last->dropFrame, name};
    }

    const std::string name;
    LtcReferenceSignal ltc;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::size_t played = 0;
};

using Shown = std::optional<LtcTimecode>;

class LtcReaderBridgeBundleTest : public ::testing::Test
{
protected:
    LtcReaderBridgeBundleTest()
    {
        std::string path;
        project = api.currentProject(path);
    }

    void SetUp() override { ASSERT_EQ(bridge.port(), LtcReaderBridge::extensionPort); }

    std::unique_ptr<Track> track(const std::string& name, LtcFormat format, int hours)
    {
        auto made = std::make_unique<Track>(name, format, hours);
        EXPECT_NE(made->plugin, nullptr) << host.bundle().getFullPathName();
        return made;
    }

    Shown exchange() { return probe.exchange(bridge, project, frameRate); }

    // Exchanges until the bridge shows the expected reading; every other reading shown on the way
    // must be one that allowed() accepts. The plug-in sends on its own timer, so this waits for
    // its ticks, ten seconds at most.
    ::testing::AssertionResult shows(const LtcTimecode& expected,
                                     const std::function<bool(const Shown&)>& allowed)
    {
        Shown shown;
        Shown stray;
        const bool reached = testing::runMessageLoopUntil(
            [&]
            {
                shown = exchange();
                if (shown != expected && !allowed(shown) && !stray)
                    stray = shown;
                return shown == expected;
            },
            10000);
        if (stray)
            return ::testing::AssertionFailure() << "showed " << ::testing::PrintToString(stray);
        if (!reached)
            return ::testing::AssertionFailure() << "still shows " << ::testing::PrintToString(shown);
        return ::testing::AssertionSuccess();
    }

    static std::function<bool(const Shown&)> nothingOr(const Track& track)
    {
        return [name = track.name](const Shown& shown) { return !shown || shown->text == name; };
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ReaProject* project = nullptr;
    double frameRate = 25.0;
    std::chrono::nanoseconds elapsed{0};
    LtcReaderBridge bridge{api, {LtcReaderBridge::extensionPort, [this] {
                                     return std::chrono::steady_clock::time_point(1000s + elapsed);
                                 }}};
    testing::BridgeProbe probe;
};
} // namespace

TEST_F(LtcReaderBridgeBundleTest, ShowsWhatThePluginDecodesAtTheRateItAnswers)
{
    frameRate = 29.97;
    const auto stage = track("Stage | LTC 1", {29.97, true}, 10);
    ASSERT_NE(stage->plugin, nullptr);

    // Before any audio the plug-in sends no current reading, and nothing is shown.
    EXPECT_EQ(exchange(), std::nullopt);

    // The plug-in assumes 25 fps until the bridge's answer reaches it, and locks onto 29.97 fps LTC
    // only once it has that rate: the LTC plays a tick at a time until a reading shows, well before the
    // minute the table crosses.
    const auto& frames = stage->ltc.frames();
    ASSERT_TRUE(testing::runMessageLoopUntil(
        [&]
        {
            stage->playTick();
            return exchange().has_value();
        }));
    ASSERT_LT(stage->played, frames[80].endSample);

    // Across the drop-frame minute: 10:00:59:29 is followed by 10:01:00:02. A reading of frame 25
    // or later at 25 fps is out of range: 10:00:59:26 and :29 show only because the plug-in sends
    // at the 29.97 the bridge answered.
    for (std::size_t frame = 86; frame < 120; frame += 3)
    {
        stage->playTo(frames[frame].endSample + 800);
        elapsed += 60ms;
        const auto expected = stage->lastFrame();
        EXPECT_TRUE(shows(expected, nothingOr(*stage))) << "frame " << frame;
        EXPECT_TRUE(expected.dropFrame);
    }
    EXPECT_EQ(frames[86], (EncodedFrame{10, 0, 59, 26, true}));
    EXPECT_EQ(frames[90], (EncodedFrame{10, 1, 0, 2, true}));
}

TEST_F(LtcReaderBridgeBundleTest, FollowsTheFirstPluginUntilItFallsSilent)
{
    auto first = track("Stage | LTC 1", {25.0, false}, 1);
    auto second = track("Stage | LTC 2", {25.0, false}, 2);
    ASSERT_NE(first->plugin, nullptr);
    ASSERT_NE(second->plugin, nullptr);

    // The first plays alone (the second sends no current reading) until the bridge follows it.
    first->playTo(first->ltc.frames()[3].endSample + 800);
    ASSERT_TRUE(shows(first->lastFrame(), nothingOr(*first)));

    // Then both play, a tick of audio at a time, for more than half a second of the plug-ins'
    // ticks: the second's current readings never show while the first keeps sending.
    for (int ticks = 0; ticks < 60; ++ticks)
    {
        elapsed += 20ms;
        first->playTick();
        second->playTick();
        ASSERT_TRUE(shows(first->lastFrame(), nothingOr(*first))) << "tick " << ticks;
    }
    // A new frame, so that the first's last reading is taken at this very moment.
    first->playNextFrame();
    ASSERT_TRUE(shows(first->lastFrame(), nothingOr(*first)));

    // The first is removed from its track; the second keeps sending.
    const auto lastShown = first->lastFrame();
    first.reset();
    EXPECT_EQ(exchange(), lastShown);
    for (int ticks = 0; ticks < 25; ++ticks)
    {
        elapsed += 20ms;
        second->playTick();
        EXPECT_EQ(exchange(), lastShown) << ticks * 20 + 20 << " ms after the first fell silent";
    }
    elapsed += 1ns;
    second->playTick();
    EXPECT_TRUE(shows(second->lastFrame(), [&](const Shown& shown)
                      { return shown == lastShown || (shown && shown->text == second->name); }));

    // Now the second falls silent too: its reading stays 500 ms, then goes.
    const auto secondShown = second->lastFrame();
    second.reset();
    EXPECT_EQ(exchange(), secondShown);
    elapsed += 500ms;
    EXPECT_EQ(exchange(), secondShown);
    elapsed += 1ns;
    EXPECT_EQ(exchange(), std::nullopt);
}
} // namespace tvrn
