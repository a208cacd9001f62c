#include "ui/MainWindowClock.h"

#include "shared/LtcLinkCodec.h"
#include "support/LoopbackFlood.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tvrn::ui
{
namespace
{
// The clock over the simulated REAPER, with a console on a loopback port as the Art-Net receiver.
struct MainWindowClockTest : testing::SimFixture
{
    juce::DatagramSocket console{false};
    ProjectReader reader{api};
    ViewPanel view;
    LtcReaderBridge ltc{api, LtcReaderBridge::Options{0, {}}};
    std::optional<ArtNetTimecodeSender> artNet;
    std::vector<int> intervals;
    int regionMoves = 0;
    std::optional<MainWindowClock> clock;

    void SetUp() override
    {
        ASSERT_TRUE(console.bindToPort(0, "127.0.0.1"));
        artNet.emplace(ArtNetTimecodeSender::Options{console.getBoundPort(), [](const std::string&) {}});
        clock.emplace(
            api, reader, view, ltc, *artNet,
            MainWindowClock::Hooks{[this](int ms) { intervals.push_back(ms); }, [this] { ++regionMoves; }});
    }

    void sendAs(int source, double frameRate)
    {
        ArtNetTimecodeSender::Config config;
        config.enabled = true;
        config.broadcast = false;
        config.bindAddress = "127.0.0.1";
        config.unicastAddress = "127.0.0.1";
        config.frameRate = frameRate;
        config.source = source;
        artNet->setConfig(config);
    }

    void at(double position, const std::vector<RegionInfo>& regions = {})
    {
        build.project().settings().editCursor = position;
        clock->refresh(regions);
    }

    // hours, minutes, seconds, frames of the next packet; a marker sent straight from the sender
    // stands for "nothing went out".
    std::vector<int> received()
    {
        if (console.waitUntilReady(true, 5000) != 1)
            return {};
        std::uint8_t bytes[64];
        juce::String address;
        int port = 0;
        if (console.read(bytes, sizeof(bytes), false, address, port) < 19)
            return {};
        return {bytes[17], bytes[16], bytes[15], bytes[14]};
    }

    std::vector<int> nextAfterMarker()
    {
        artNet->send(ArtNetTimecode{9, 9, 9, 9});
        return received();
    }
};

const std::vector<int> marker{9, 9, 9, 9};

TEST_F(MainWindowClockTest, ProjectTimeShowsHoursPast24WhileArtNetWrapsThem)
{
    sendAs(0, 25.0);
    at(90000.0);
    EXPECT_EQ(view.clockText(), "25:00:00:00");
    EXPECT_EQ(received(), (std::vector<int>{1, 0, 0, 0}));

    // Art-Net's project time counts from the project's start time.
    build.project().settings().timeOffset = 3600.0;
    at(12.5);
    EXPECT_EQ(view.clockText(), "00:00:12:12");
    EXPECT_EQ(received(), (std::vector<int>{1, 0, 12, 12}));
}

TEST_F(MainWindowClockTest, RegionTimeOutsideEveryRegionShowsAndSendsNothing)
{
    sendAs(1, 25.0);
    view.setClockSource(ViewPanel::RegionTime);
    const std::vector<RegionInfo> regions{{"Verse", 10.0, 20.0, 1}};
    at(5.0, regions);
    EXPECT_EQ(view.clockText(), "--:--:--:--");
    EXPECT_EQ(view.regionText(), "No Region at Cursor Position");
    EXPECT_EQ(nextAfterMarker(), marker);

    at(12.5, regions);
    EXPECT_EQ(view.clockText(), "00:00:02:12");
    EXPECT_EQ(view.regionText(), "Verse");
    EXPECT_EQ(received(), (std::vector<int>{0, 0, 2, 12}));
}

TEST_F(MainWindowClockTest, ArtNetAt2997CountsFramesUpTo29)
{
    sendAs(0, 29.97);
    view.setFrameRateIndex(2);
    at(0.99);
    EXPECT_EQ(view.clockText(), "00:00:00:29");
    EXPECT_EQ(received(), (std::vector<int>{0, 0, 0, 29}));
    at(1.0);
    EXPECT_EQ(view.clockText(), "00:00:01:00");
    EXPECT_EQ(received(), (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(MainWindowClockTest, NothingGoesOutWithoutAReadingOrWithOutputOff)
{
    sendAs(2, 25.0);
    at(12.5);
    EXPECT_EQ(nextAfterMarker(), marker);
    artNet->setConfig({});
    at(13.0);
    EXPECT_EQ(console.waitUntilReady(true, 100), 0) << "output off";
}

TEST_F(MainWindowClockTest, TheIntervalFollowsTheFrameRateOnlyWhenItChanges)
{
    at(0.0);
    view.setFrameRateIndex(0);
    at(0.0);
    at(0.0);
    view.setFrameRateIndex(3);
    at(0.0);
    view.setFrameRateIndex(2);
    at(0.0);
    EXPECT_EQ(intervals, (std::vector<int>{40, 42, 33, 33}));
    EXPECT_EQ(clock->frameRate(), 29.97);
}

TEST_F(MainWindowClockTest, TheRegionFilterFollowsTheCursorFromRegionToRegion)
{
    const std::vector<RegionInfo> regions{{"Verse", 10.0, 20.0, 1}, {"Chorus", 20.0, 30.0, 2}};
    at(12.0, regions);
    EXPECT_EQ(regionMoves, 0) << "filter All";
    view.setFilter(ViewPanel::InRegion);
    at(14.0, regions);
    EXPECT_EQ(regionMoves, 0) << "the same region";
    at(22.0, regions);
    EXPECT_EQ(regionMoves, 1);
    at(35.0, regions);
    EXPECT_EQ(regionMoves, 2);
    at(36.0, regions);
    EXPECT_EQ(regionMoves, 2);
}

// The CPU time this thread has used: a tick's work by its own clock, whatever else the machine runs.
std::chrono::nanoseconds threadTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::string pluginReading(int frames, const std::string& text)
{
    LtcLinkReading reading;
    reading.token = "0123456789abcdef0123456789abcdef";
    reading.hours = 1;
    reading.frames = frames;
    reading.valid = true;
    reading.text = text;
    return LtcLinkCodec::formatReading(reading);
}

// Local programs sending the LTC port junk as fast as they can: each tick's work stays short, Art-Net
// goes on with every tick, and the clock follows the plug-in again right after the flood.
TEST_F(MainWindowClockTest, ADatagramFloodHoldsNoTickAndArtNetGoesOn)
{
    sendAs(0, 25.0);
    juce::DatagramSocket plugin{false};
    ASSERT_TRUE(plugin.bindToPort(0, "127.0.0.1"));
    auto sendReading = [&](int frames, const std::string& text)
    {
        const auto bytes = pluginReading(frames, text);
        plugin.write("127.0.0.1", ltc.port(), bytes.data(), static_cast<int>(bytes.size()));
    };

    auto longest = std::chrono::nanoseconds::zero();
    int ticks = 0;
    std::uint64_t flooded = 0;
    {
        testing::LoopbackFlood flood(ltc.port(), std::string(120, '#'), {});
        ASSERT_TRUE(flood.waitUntilSending());
        for (; ticks < 40; ++ticks)
        {
            sendReading(ticks % 25, "during");
            const auto started = threadTime();
            at(ticks * 0.04);
            longest = std::max(longest, threadTime() - started);
            EXPECT_EQ(received(), (std::vector<int>{0, 0, ticks / 25, ticks % 25})) << ticks;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        flood.stop();
        flooded = flood.sent();
    }
    EXPECT_GT(flooded, 40u * LtcReaderBridge::datagramsPerPoll) << "not a flood";
    EXPECT_LT(longest, std::chrono::milliseconds(2));

    // The flood leaves the socket's buffer full, so the plug-in's next reading is lost; the first tick
    // empties the buffer and the second shows the reading sent after it.
    for (int after = 0; after < 2; ++after)
    {
        sendReading(7, "after");
        at(++ticks * 0.04);
    }
    EXPECT_EQ(view.ltcText(), "LTC Track: after");
}
} // namespace
} // namespace tvrn::ui
