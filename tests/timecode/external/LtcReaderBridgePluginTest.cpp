#include "LtcPluginProcessor.h"
#include "sim/SimReaper.h"
#include "support/LtcReferenceSignal.h"
#include "timecode/LtcReaderBridge.h"
#include "support/BridgeProbe.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// The bridge against the real plug-in processor, fed LTC made by libltc: what the plug-in sends
// is what the extension shows, and the answer sets the plug-in's frame rate.

namespace tvrn
{
namespace
{
using namespace std::chrono_literals;
using ltc::LtcPluginProcessor;
using ltc::testing::EncodedFrame;
using ltc::testing::LtcFormat;
using ltc::testing::LtcReferenceSignal;

constexpr double sampleRate = 48000.0;
// One plug-in tick of audio.
constexpr std::size_t tickSamples = 960;

// One plug-in instance on a track, with the LTC its track plays.
class Instance
{
public:
    Instance(int bridgePort, std::function<double()> clock, LtcFormat format, int hours,
             std::size_t leadIn = 0)
        : ltc(sampleRate, format)
    {
        ltc.appendSilence(leadIn);
        ltc.setTime(hours, 0, 59, 20);
        ltc.appendFrames(100, -20.0);
        processor =
            std::make_unique<LtcPluginProcessor>(LtcPluginProcessor::Options{bridgePort, std::move(clock)});
        processor->prepareToPlay(sampleRate, 480);
    }

    // Plays the track's audio up to a sample, in the host's blocks of 480.
    void playTo(std::size_t end)
    {
        juce::AudioBuffer<float> buffer(2, 480);
        juce::MidiBuffer midi;
        for (; played < end; played += static_cast<std::size_t>(buffer.getNumSamples()))
        {
            const auto count = static_cast<int>(std::min<std::size_t>(480, end - played));
            buffer.setSize(2, count, false, false, true);
            buffer.clear();
            buffer.copyFrom(0, 0, ltc.samples().data() + played, count);
            processor->processBlock(buffer, midi);
        }
    }

    // The last frame the plug-in can have read: the edge that closes a frame is the first sample
    // after its last bit cell.
    LtcTimecode lastFrame(const std::string& track) const
    {
        const EncodedFrame* last = nullptr;
        for (const auto& frame : ltc.frames())
            if (frame.endSample < played)
                last = &frame;
        if (last == nullptr)
            return {};
        return {last->hours, last->minutes, last->seconds, last->frames, last->dropFrame, track};
    }

    LtcReferenceSignal ltc;
    std::unique_ptr<LtcPluginProcessor> processor;
    std::size_t played = 0;
};

class LtcReaderBridgePluginTest : public ::testing::Test
{
protected:
    LtcReaderBridgePluginTest()
    {
        std::string path;
        project = api.currentProject(path);
    }

    std::unique_ptr<Instance> instance(LtcFormat format, int hours, std::size_t leadIn = 0)
    {
        return std::make_unique<Instance>(
            bridge.port(), [this] { return pluginMilliseconds(); }, format, hours, leadIn);
    }

    double pluginMilliseconds() const
    {
        return 1000.0 + std::chrono::duration<double, std::milli>(elapsed).count();
    }

    std::optional<LtcTimecode> exchange(double frameRate = 25.0)
    {
        return probe.exchange(bridge, project, frameRate);
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ReaProject* project = nullptr;
    // One time line for both sides, each reading it on its own clock.
    std::chrono::nanoseconds elapsed{0};
    LtcReaderBridge bridge{api,
                           {0, [this] { return std::chrono::steady_clock::time_point(1000s + elapsed); }}};
    testing::BridgeProbe probe;
};
} // namespace

TEST_F(LtcReaderBridgePluginTest, ShowsWhatThePluginDecodesAtTheRateItAnswers)
{
    auto track = instance({29.97, true}, 10);
    track->processor->updateTrackProperties({"Stage | LTC 1", juce::Colours::red});

    // Before any audio: nothing current, and the answer tells the plug-in the clock's rate.
    track->processor->timerCallback();
    EXPECT_EQ(exchange(29.97), std::nullopt);
    track->processor->timerCallback();
    EXPECT_DOUBLE_EQ(track->processor->decoder().frameRate(), 29.97);

    // Across the drop-frame minute: 10:00:59:29 is followed by 10:01:00:02.
    for (std::size_t frame = 6; frame < 40; frame += 3)
    {
        track->playTo(track->ltc.frames()[frame].endSample + 800);
        elapsed += 60ms;
        track->processor->timerCallback();
        const auto expected = track->lastFrame("Stage | LTC 1");
        EXPECT_EQ(exchange(29.97), expected) << "frame " << frame;
        EXPECT_TRUE(expected.dropFrame);
    }
}

TEST_F(LtcReaderBridgePluginTest, FollowsTheFirstPluginUntilItFallsSilent)
{
    auto first = instance({25.0, false}, 1);
    // The second track's LTC starts a fifth of a second later.
    auto second = instance({25.0, false}, 2, 9600);
    auto tick = [this](Instance& track)
    {
        track.playTo(track.played + tickSamples);
        track.processor->timerCallback();
    };
    auto bothTick = [&]
    {
        elapsed += 20ms;
        tick(*first);
        tick(*second);
    };

    std::optional<LtcTimecode> shown;
    for (int ticks = 0; ticks < 10 && !shown; ++ticks)
    {
        bothTick();
        shown = exchange();
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, first->lastFrame("Unnamed LTC Track"));
    for (int ticks = 0; ticks < 30; ++ticks)
    {
        bothTick();
        EXPECT_EQ(exchange(), first->lastFrame("Unnamed LTC Track"));
    }

    // All the while the second was sending current readings of its own.
    EXPECT_GT(second->processor->decoder().sequence(), 10u);
    EXPECT_NE(second->lastFrame("Unnamed LTC Track"), first->lastFrame("Unnamed LTC Track"));

    // The first is removed from its track; the second keeps sending.
    const auto lastShown = first->lastFrame("Unnamed LTC Track");
    first.reset();
    for (int ticks = 0; ticks < 25; ++ticks)
    {
        elapsed += 20ms;
        tick(*second);
        EXPECT_EQ(exchange(), lastShown) << ticks * 20 + 20 << " ms after the first fell silent";
    }
    elapsed += 1ns;
    tick(*second);
    EXPECT_EQ(exchange(), second->lastFrame("Unnamed LTC Track"));

    // Now the second falls silent too: its reading stays 500 ms, then goes.
    const auto secondShown = second->lastFrame("Unnamed LTC Track");
    second.reset();
    elapsed += 500ms;
    EXPECT_EQ(exchange(), secondShown);
    elapsed += 1ns;
    EXPECT_EQ(exchange(), std::nullopt);
}
} // namespace tvrn
