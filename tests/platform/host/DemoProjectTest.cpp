// The demo project the README's first command runs: records as the extension stores them.
#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "sim/ProjectFile.h"
#include "sim/SimReaper.h"
#include "timecode/LtcReaderPlacement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
// The file is opened in binary mode so that its line ends and bytes arrive unchanged; the first
// test compares this text with the saver's output, character for character. A file that cannot be
// opened gives an empty string.
std::string demoText()
{
    std::ifstream in(TVRN_DEMO_PROJECT, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DemoProject, ReadsAsTwoTimecodesWithTheirCueListsAndCues)
{
    tvrn::sim::SimReaper sim;
    std::string error;
    ASSERT_TRUE(tvrn::sim::ProjectFile(sim).load(demoText(), error)) << error;
    const tvrn::ReaperApi api(sim.pluginInfo());
    const auto snapshot = tvrn::ProjectReader(api).readCurrentProject();

    EXPECT_TRUE(snapshot.diagnostics.empty());
    EXPECT_EQ(snapshot.schemaVersion, 2);
    // Ignored tracks are counted apart from the cue lists: 2 folders here and the 4 lists below
    // make up the project's 6 tracks.
    EXPECT_EQ(snapshot.ignoredTracks, 2); // the timecodes' folder tracks
    ASSERT_EQ(snapshot.timecodes.size(), 2u);
    EXPECT_EQ(snapshot.timecodes[0].name, "Main Show");
    EXPECT_EQ(snapshot.timecodes[1].name, "Encore");
    std::vector<std::pair<std::string, std::size_t>> lists;
    for (const auto& track : snapshot.tracks)
    {
        lists.emplace_back(track.name, track.items.size());
        EXPECT_FALSE(track.tc.empty()) << track.name;
        for (const auto& cue : track.items)
            EXPECT_FALSE(cue.fromObjectCopy) << cue.name;
    }
    // One comparison covers the names, the track order and the number of cues in each list: 4 + 2
    // + 1 + 3 = 10 cues in all.
    EXPECT_EQ(lists, (std::vector<std::pair<std::string, std::size_t>>{
                         {"Intro", 4}, {"Flashes", 2}, {"Commands", 1}, {"Encore", 3}}));
    // The file is kept in the form the saver writes.
    EXPECT_EQ(tvrn::sim::ProjectFile(sim).save(error), demoText());
}

// The demo's machine has the built plug-in, as REAPER's scan finds it, and the extension's JSFX.
TEST(DemoProject, InstallsTheLtcReaderSoThatItCanBePlacedOnATrack)
{
    tvrn::sim::SimReaper sim;
    std::string error;
    ASSERT_TRUE(tvrn::sim::ProjectFile(sim).load(demoText(), error)) << error;
    const tvrn::ReaperApi api(sim.pluginInfo());
    const tvrn::ProjectReader reader(api);
    const tvrn::LtcReaderPlacement placement(api, reader);
    const auto candidates = placement.candidates();
    ASSERT_FALSE(candidates.empty());

    // The placement writes through the same api that the checks below read, so the effect is
    // looked up in the simulated project and not taken from the result alone.
    const auto result = placement.assign(candidates.front().trackGuid);
    EXPECT_TRUE(result.ok) << result.message;
    auto& project = sim.activeProject();
    // A candidate is known here only by its GUID, while the effect is read by track handle, so the
    // loop finds the track first. Slot 0 means the reader has to be the first effect on that
    // track.
    for (int i = 0; i < project.trackCount(); ++i)
        if (project.track(i)->guid() == candidates.front().trackGuid)
        {
            EXPECT_EQ(api.trackFxName(project.track(i)->handle(), 0), "VST3: TVRN LTC Reader");
        }
    EXPECT_GE(api.trackFxByName(project.track(0)->handle(), "JS: TVRN Header", 1), 0);
}
} // namespace
