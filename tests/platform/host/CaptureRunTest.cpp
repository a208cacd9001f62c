// Live capture end to end: the built module in the host, on a project whose stored pattern slots
// bind keys to sequences; armed by its action, keys sent through REAPER's keyboard queue while the
// project plays, Escape disarming, and the saved project read back.
#include "host/SimHost.h"
#include "host/X11WindowCapture.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using tvrn::sim::SimHost;

constexpr const char* flashes = "{472E04D7-E135-24B5-0EC8-CB9380D10559}";
constexpr const char* intro = "{1DABF260-4CAF-25D8-AA88-2C08540AAC4F}";
constexpr const char* encore = "{1521AC87-3FB5-EA03-FAA4-43B535B02AAB}";
constexpr WPARAM escape = 27;
constexpr WPARAM f5 = 116;

// "name@position+length" of each cue item of the saved track, from its record, in position order.
std::string savedCues(const juce::var& project, const char* guid)
{
    std::vector<std::pair<double, std::string>> cues;
    for (const auto& track : *project["tabs"][0]["tracks"].getArray())
    {
        if (track["guid"].toString() != guid)
            continue;
        for (const auto& item : *track["items"].getArray())
        {
            const auto record = juce::JSON::parse(item["strings"]["P_EXT:TVRN"].toString());
            const double position = item["values"]["D_POSITION"];
            const double length = item["values"]["D_LENGTH"];
            cues.emplace_back(position, record["name"].toString().toStdString() + "@" +
                                            juce::String(position, 2).toStdString() + "+" +
                                            juce::String(length, 2).toStdString());
        }
    }
    std::sort(cues.begin(), cues.end());
    std::string text;
    for (const auto& cue : cues)
        text += (text.empty() ? "" : " ") + cue.second;
    return text;
}

TEST(CaptureRun, KeysBoundInTheProjectDropCuesOnTheirTracksWhileItPlays)
{
    tvrn::sim::X11WindowCapture capture;
    std::ostringstream console;
    std::ostringstream report;
    SimHost host{console, report, capture};
    ASSERT_TRUE(host.loadProject(TVRN_CAPTURE_PROJECT)) << report.str();
    ASSERT_TRUE(host.start(TVRN_MODULE_PATH)) << report.str();
    host.loop().turn();
    auto& sim = host.simulator();
    auto& settings = sim.activeProject().settings();
    const auto key = [&](WPARAM code, UINT message)
    { return sim.drivers().sendKey(message, code, FVIRTKEY); };
    const auto press = [&](WPARAM code, double at)
    {
        settings.playPosition = at;
        const int answer = key(code, WM_KEYDOWN);
        key(code, WM_KEYUP);
        return answer;
    };

    EXPECT_EQ(press('1', 40.0), 0) << "disarmed, REAPER keeps its keys";
    ASSERT_TRUE(host.runAction("TVRN_TOGGLE_CAPTURE_ARM"));
    settings.playState = 1;
    EXPECT_EQ(press('1', 40.0), 1);
    EXPECT_EQ(press('1', 41.25), 1);
    EXPECT_EQ(press('2', 42.0), 1);
    // Key-hold slots: down at 44, up at 45.5 on a cue list, whose cues last until the next one.
    settings.playPosition = 44.0;
    EXPECT_EQ(key('3', WM_KEYDOWN), 1);
    settings.playPosition = 45.5;
    EXPECT_EQ(key('3', WM_KEYUP), 1);
    settings.playPosition = 50.0;
    EXPECT_EQ(key('4', WM_KEYDOWN), 1);
    settings.playPosition = 51.5;
    EXPECT_EQ(key('4', WM_KEYUP), 1);
    EXPECT_EQ(press(f5, 46.0), 1) << "a slot without a sequence still takes its key";
    host.loop().turn();
    EXPECT_EQ(press(escape, 47.0), 1);
    EXPECT_EQ(press('1', 48.0), 0) << "Escape disarmed";
    settings.playState = 0;

    host.saveTabs();
    host.quit();
    const juce::TemporaryFile saved(".json");
    ASSERT_TRUE(host.writeProjectFile(saved.getFile().getFullPathName().toStdString())) << report.str();
    const auto project = juce::JSON::parse(saved.getFile());
    ASSERT_TRUE(project.isObject());

    // One quarter at 120 bpm is half a second; a cue-list cue lasts until the next one.
    EXPECT_EQ(savedCues(project, flashes),
              "Strobe@10.00+0.50 Blinder@20.00+0.50 Flash@40.00+0.50 Flash@41.25+0.50 Flash@50.00+1.50");
    EXPECT_EQ(
        savedCues(project, intro),
        "House out@2.00+6.00 Opening@8.00+7.00 Verse@15.00+9.00 Chorus hit@24.00+18.00 Chorus@42.00+2.00");
    EXPECT_EQ(savedCues(project, encore),
              "Walk on@40.00+4.00 Encore@44.00+2.00 Finale@46.00+12.00 Blackout@58.00+3.00");
}
} // namespace
