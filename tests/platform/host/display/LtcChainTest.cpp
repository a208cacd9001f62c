// The LTC chain end to end, each side a program of its own: the built TVRN LTC Reader bundle in a
// JUCE plug-in host plays libltc's LTC while the built extension runs in tvrn-host on a project
// whose View section counts LTC at 30 fps and whose Art-Net output sends the LTC time on loopback.
// tshark watches loopback from outside: the plug-in's readings, the extension's frame-rate answers
// and the Art-Net packets. The main window is pictured while the LTC plays, and its clock is read
// off the picture against the View section drawn here for each reading the plug-in sent. The
// Art-Net Timecode window opens with it and is pictured too.
#include "support/GalleryImage.h"
#include "support/TsharkCapture.h"
#include "ui/MainLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"
#include "ui/ViewPanel.h"

#include "../support/HostRun.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tvrn
{
namespace
{
using testing::TsharkCapture;

constexpr int extensionPort = 49171;
constexpr const char* trackName = "Show LTC";
// The player outlasts the host, its pictures included, with seconds to spare for a loaded machine;
// tshark outlasts both.
constexpr const char* playSeconds = "12";
constexpr const char* hostSeconds = "5";
constexpr const char* captureSeconds = "duration:15";

struct Reading
{
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
    bool valid = false;
    double rate = 0.0;
    std::string track;

    auto time() const { return std::make_tuple(hours, minutes, seconds, frames); }
};

std::string textOf(const std::string& hex)
{
    std::string text;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return text;
}

std::optional<Reading> readingOf(const std::string& text)
{
    Reading r;
    char instance[80] = {};
    unsigned long long sequence = 0;
    int drop = 0, valid = 0, consumed = 0;
    if (std::sscanf(text.c_str(), "TVRN_LTC/2 %79s %llu %d %d %d %d %d %d %lf|%n", instance, &sequence,
                    &r.hours, &r.minutes, &r.seconds, &r.frames, &drop, &valid, &r.rate, &consumed) != 9 ||
        consumed == 0)
        return std::nullopt;
    r.valid = valid != 0;
    r.track = text.substr(static_cast<std::size_t>(consumed));
    return r;
}

// What loopback carried, in capture order.
struct Traffic
{
    std::vector<Reading> readings;
    std::vector<std::string> answers;
    // Hours, minutes, seconds, frames and type of each ArtTimeCode packet.
    std::vector<std::vector<int>> artNet;
    // Readings the plug-in sent before the first answer reached it, and after.
    std::vector<Reading> beforeAnswer, afterAnswer;
};

Traffic sorted(const std::vector<TsharkCapture::Row>& rows)
{
    Traffic traffic;
    for (const auto& row : rows)
    {
        if (row.size() < 3)
            continue;
        const auto text = textOf(row[2]);
        if (row[1] == std::to_string(extensionPort))
        {
            traffic.readings.push_back(readingOf(text).value_or(Reading{}));
            (traffic.answers.empty() ? traffic.beforeAnswer : traffic.afterAnswer)
                .push_back(traffic.readings.back());
        }
        else if (row[0] == std::to_string(extensionPort))
            traffic.answers.push_back(text);
        else if (text.size() == 19 && text.compare(0, 8, std::string("Art-Net\0", 8)) == 0)
            traffic.artNet.push_back({text[17], text[16], text[15], text[14], text[18]});
    }
    return traffic;
}

// The View section as the main window lays it out in its docked window (900 wide, the footer row
// of 20 below), showing one LTC reading at 30 fps.
class ViewSection
{
public:
    ViewSection()
    {
        panel.setLookAndFeel(&ui::sharedLookAndFeel());
        panel.setBounds(ui::layoutMainWindow({0, 0, 900, 320}, false).view);
        panel.setClockSource(ui::ViewPanel::Ltc);
        panel.setFrameRateIndex(3);
        panel.setLtcReaderTracks({{"{3C1F7A52-94D0-4B8E-A6C2-5E0B8D71F4A3}", trackName}},
                                 "{3C1F7A52-94D0-4B8E-A6C2-5E0B8D71F4A3}");
    }
    ~ViewSection() { panel.setLookAndFeel(nullptr); }

    // The clock's area, drawn over the window's background.
    juce::Image clockShowing(const Reading& reading)
    {
        panel.setLtcTimecode(LtcTimecode{reading.hours, reading.minutes, reading.seconds, reading.frames,
                                         false, reading.track});
        panel.resized();
        return drawn(clockArea());
    }

    // The section's header and rule, which nothing changes.
    juce::Image header() { return drawn({0, 0, panel.getWidth(), 30}); }

    juce::Rectangle<int> clockArea() const
    {
        for (auto* child : panel.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child);
                label != nullptr && label->getText() == panel.clockText())
                return label->getBounds();
        return {};
    }

    juce::Point<int> expectedOrigin() const { return panel.getPosition(); }

private:
    juce::Image drawn(juce::Rectangle<int> area)
    {
        juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g(image);
        g.fillAll(ui::theme::windowBackground);
        g.drawImageAt(panel.createComponentSnapshot(area, true), 0, 0);
        return image;
    }

    ui::ViewPanel panel;
};

bool sameAt(const juce::Image& picture, const juce::Image& part, juce::Point<int> at)
{
    if (at.x < 0 || at.y < 0 || at.x + part.getWidth() > picture.getWidth() ||
        at.y + part.getHeight() > picture.getHeight())
        return false;
    for (int y = 0; y < part.getHeight(); ++y)
        for (int x = 0; x < part.getWidth(); ++x)
            if (picture.getPixelAt(at.x + x, at.y + y).withAlpha(1.0f) !=
                part.getPixelAt(x, y).withAlpha(1.0f))
                return false;
    return true;
}

// Where the View section's header sits in the picture, looked for around where the layout puts it.
std::optional<juce::Point<int>> findSection(const juce::Image& picture, ViewSection& section)
{
    const auto header = section.header();
    const auto around = section.expectedOrigin();
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx)
            if (sameAt(picture, header, around + juce::Point<int>(dx, dy)))
                return around + juce::Point<int>(dx, dy);
    return std::nullopt;
}

class LtcChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tshark = TsharkCapture::find();
        if (!tshark)
            GTEST_SKIP() << "tshark is not installed (scripts/install-deps.sh installs it)";
    }

    std::optional<std::string> tshark;
};

TEST_F(LtcChain, ThePlayedLtcShowsOnTheMainWindowsClockAtTheRateTheExtensionAnswers)
{
    TsharkCapture capture(*tshark, "udp port " + juce::String(extensionPort) + " or udp dst port 6454",
                          {"udp.srcport", "udp.dstport", "udp.payload"}, {"-a", captureSeconds});
    ASSERT_TRUE(capture.waitUntilCapturing()) << capture.text();

    juce::ChildProcess player;
    ASSERT_TRUE(player.start(juce::StringArray{TVRN_LTC_PLAYER_PATH, "--track", trackName, "--rate", "30",
                                               "--start", "10:00:00:00", "--seconds", playSeconds}));
    // The plug-in is loaded and sending once the player says what it plays: the host starts after,
    // so that the plug-in is seen at its own rate first.
    juce::String played;
    for (char c = 0; !played.endsWithChar('\n') && player.readProcessOutput(&c, 1) == 1;)
        played += c;
    juce::Thread::sleep(100);
    const juce::TemporaryFile shots;
    const auto folder = shots.getFile().getFullPathName().toStdString();
    const auto run = testing::runHost({"--project", TVRN_LTC_PROJECT, "--duration", hostSeconds,
                                       "--screenshots", folder, "--save", folder + "/project.json"});
    played += player.readAllProcessOutput();
    const auto traffic = sorted(capture.finish());

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(played.contains("tvrn_ltc_player: played 360 frames")) << played;

    // The plug-in starts at 25 fps; the extension answers every datagram with the View section's 30,
    // and from then on the plug-in decodes at 30: frames 25 to 29 exist only there.
    ASSERT_FALSE(traffic.beforeAnswer.empty());
    EXPECT_EQ(traffic.beforeAnswer.front().rate, 25.0);
    ASSERT_FALSE(traffic.answers.empty());
    for (const auto& answer : traffic.answers)
        ASSERT_EQ(answer, "TVRN_FPS/2 30.000000");
    std::set<std::tuple<int, int, int, int>> sent;
    for (const auto& reading : traffic.readings)
    {
        EXPECT_EQ(reading.track, trackName);
        if (reading.valid)
            sent.insert(reading.time());
    }
    int highFrames = 0;
    for (const auto& reading : traffic.afterAnswer)
        highFrames += reading.valid && reading.frames >= 25 ? 1 : 0;
    ASSERT_FALSE(traffic.afterAnswer.empty());
    EXPECT_EQ(traffic.afterAnswer.back().rate, 30.0);
    EXPECT_GT(highFrames, 10);

    // The clock's LTC time goes out as Art-Net at 30 fps (type 3), each a reading the plug-in sent,
    // in playing order.
    ASSERT_GT(traffic.artNet.size(), 30u);
    std::tuple<int, int, int, int> previous{};
    int highArtNet = 0;
    for (const auto& packet : traffic.artNet)
    {
        const auto time = std::make_tuple(packet[0], packet[1], packet[2], packet[3]);
        EXPECT_EQ(packet[4], 3);
        EXPECT_EQ(sent.count(time), 1u)
            << packet[0] << ":" << packet[1] << ":" << packet[2] << ":" << packet[3];
        EXPECT_GE(time, previous);
        previous = time;
        highArtNet += packet[3] >= 25 ? 1 : 0;
    }
    EXPECT_GT(highArtNet, 0);

    // The picture shows one of the plug-in's readings on the clock, with its track's caption.
    const juce::Image picture =
        juce::ImageFileFormat::loadFrom(juce::File(folder + "/TVRN_TAVRIN_WINDOW.png"));
    ASSERT_TRUE(picture.isValid()) << run.err;
    testing::writeGalleryImage(picture, "main-window-ltc");
    ViewSection section;
    const auto origin = findSection(picture, section);
    ASSERT_TRUE(origin.has_value());
    std::vector<std::string> shown;
    for (const auto& time : sent)
    {
        Reading reading;
        std::tie(reading.hours, reading.minutes, reading.seconds, reading.frames) = time;
        reading.track = trackName;
        const auto clock = section.clockShowing(reading);
        if (sameAt(picture, clock, *origin + section.clockArea().getPosition()))
            shown.push_back(std::to_string(reading.seconds) + ":" + std::to_string(reading.frames));
    }
    EXPECT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);

    // The Art-Net Timecode window was open at the last exit, so it opened again, on the settings the
    // project keeps; they are saved back as they were.
    const juce::Image window =
        juce::ImageFileFormat::loadFrom(juce::File(folder + "/TVRN_ARTNET_TIMECODE_WINDOW.png"));
    ASSERT_TRUE(window.isValid()) << run.err;
    testing::writeGalleryImage(window, "artnet-window-host");
    const auto artNetSettings = [](const std::string& file)
    {
        const auto tabs = juce::JSON::parse(juce::File(file).loadFileAsString()).getProperty("tabs", {});
        if (!tabs.isArray() || tabs.size() != 1)
            return juce::String("no tab in ") + file;
        return juce::JSON::toString(
            tabs[0].getProperty("extState", {}).getProperty("ZOLV_Tavrin_ArtNet", {}));
    };
    EXPECT_EQ(artNetSettings(folder + "/project.json"), artNetSettings(TVRN_LTC_PROJECT)) << run.err;
    EXPECT_TRUE(artNetSettings(TVRN_LTC_PROJECT).contains("localhost"));
}
} // namespace
} // namespace tvrn
