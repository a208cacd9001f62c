// TrackFX_AddByName adds only what is installed: JS effects in the Effects folder and the plug-ins
// REAPER's scan found. A type prefix restricts the match to that type; instantiate 0 only looks on
// the track, where an effect from a loaded project is found even when it is not installed here.
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tvrn::sim;

namespace
{
class TrackFxAddByName : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
        ASSERT_TRUE(sim.installPlugin("VST3", "TVRN LTC Reader"));
        // Both kinds of one plug-in, VST first: a name without prefix adds the first installed.
        ASSERT_TRUE(sim.installPlugin("VST", "ReaEQ"));
        ASSERT_TRUE(sim.installPlugin("VST3", "ReaEQ"));
        ASSERT_TRUE(sim.installPlugin("CLAP", "Surge"));
        ASSERT_TRUE(sim.installPlugin("AU", "AUDelay"));
        track = sim.addTrack(sim.activeProject(), "A");
        // As a loaded project brings it: on the track, not installed here.
        track->addEffect("Old Synth");
    }

    int add(const std::string& name, int instantiate, bool recFX = false)
    {
        return sim.function<reaper::TrackFX_AddByName_t>("TrackFX_AddByName")(track->handle(), name.c_str(),
                                                                              recFX, instantiate);
    }

    // The track's effects as TrackFX_GetFXName shows them.
    std::vector<std::string> shown()
    {
        std::vector<std::string> names;
        char name[128];
        for (int fx = 0; fx < track->effectCount(); ++fx)
            if (sim.function<reaper::TrackFX_GetFXName_t>("TrackFX_GetFXName")(track->handle(), fx, name,
                                                                               sizeof(name)))
                names.emplace_back(name);
        return names;
    }

    SimReaper sim;
    SimTrack* track = nullptr;
};

struct Ask
{
    std::string name;
    int instantiate;
    int answer;
    // The effect it added at that index, as shown; empty when it adds nothing.
    std::string added;
};

TEST_F(TrackFxAddByName, AddsOnlyWhatIsInstalledOfTheTypeItsPrefixNames)
{
    const std::vector<Ask> asks{
        // Installed, with and without prefix, each instantiate that adds.
        {"TVRN Header", 1, 1, "JS: TVRN Header"},
        {"JS: TVRN Header", 1, 1, "JS: TVRN Header"},
        {"JS:TVRN Header", -1, 1, "JS: TVRN Header"},
        {"TVRN LTC Reader", 1, 1, "VST3: TVRN LTC Reader"},
        {"VST3: TVRN LTC Reader", -1, 1, "VST3: TVRN LTC Reader"},
        {"VST3: TVRN LTC Reader", -1000, 0, "VST3: TVRN LTC Reader"},
        {"TVRN LTC Reader", -1001, 1, "VST3: TVRN LTC Reader"},
        {"TVRN LTC Reader", -1005, 1, "VST3: TVRN LTC Reader"},
        {"ReaEQ", 1, 1, "VST: ReaEQ"},
        {"VST2: ReaEQ", 1, 1, "VST: ReaEQ"},
        {"VST: ReaEQ", -1, 1, "VST: ReaEQ"},
        {"VST3: ReaEQ", 1, 1, "VST3: ReaEQ"},
        {"CLAP: Surge", -1, 1, "CLAP: Surge"},
        {"Surge", 1, 1, "CLAP: Surge"},
        {"AU: AUDelay", 1, 1, "AU: AUDelay"},
        // Installed, but instantiate 0 only looks on the track.
        {"TVRN Header", 0, -1, ""},
        {"VST3: TVRN LTC Reader", 0, -1, ""},
        // Installed, but not of the type the prefix names ("VST:" is never a VST3).
        {"VST3: TVRN Header", 1, -1, ""},
        {"JS: TVRN LTC Reader", -1, -1, ""},
        {"VST: TVRN LTC Reader", 1, -1, ""},
        {"VST2: TVRN LTC Reader", -1000, -1, ""},
        {"AU: Surge", 1, -1, ""},
        {"DX: ReaEQ", 1, -1, ""},
        // Not installed, with and without prefix.
        {"Missing", 1, -1, ""},
        {"Missing", -1, -1, ""},
        {"Missing", -1000, -1, ""},
        {"Missing", 0, -1, ""},
        {"VST3: Missing", 1, -1, ""},
        {"JS: Missing", -1, -1, ""},
        // Names compare exactly: another case, a file name or a part is another name.
        {"tvrn ltc reader", 1, -1, ""},
        {"ZOLV/TVRN Header", 1, -1, ""},
        {"TVRN LTC", -1, -1, ""},
        {"", 1, -1, ""},
        {"VST3:", 1, -1, ""},
        // On the track though not installed: found, never added again.
        {"Old Synth", 0, 0, ""},
        {"VST3: Old Synth", 0, 0, ""},
        {"Old Synth", 1, 0, ""},
        {"JS: Old Synth", 0, -1, ""},
        {"Old Synth", -1, -1, ""},
        {"JS: Old Synth", 1, -1, ""},
    };
    for (const auto& ask : asks)
    {
        SCOPED_TRACE(ask.name + " " + std::to_string(ask.instantiate));
        while (track->effectCount() > 0)
            track->removeEffect(0);
        track->addEffect("Old Synth");
        ASSERT_EQ(shown(), std::vector<std::string>{"VST3: Old Synth"});

        EXPECT_EQ(add(ask.name, ask.instantiate), ask.answer);
        auto expected = std::vector<std::string>{"VST3: Old Synth"};
        if (!ask.added.empty())
            expected.insert(expected.begin() + ask.answer, ask.added);
        EXPECT_EQ(shown(), expected);
    }
}

TEST_F(TrackFxAddByName, FindsTheFirstInstanceOfItsTypeAndAddsWhenAskedTo)
{
    EXPECT_EQ(add("TVRN LTC Reader", 1), 1);
    EXPECT_EQ(add("TVRN LTC Reader", 1), 1) << "found, not added again";
    EXPECT_EQ(add("VST3: TVRN LTC Reader", -1), 2) << "< 0 always adds";
    EXPECT_EQ(add("TVRN LTC Reader", 0), 1);
    EXPECT_EQ(add("VST3: TVRN LTC Reader", 0), 1);
    EXPECT_EQ(add("JS: TVRN LTC Reader", 0), -1);
    EXPECT_EQ(add("VST: TVRN LTC Reader", 1), -1) << "no VST of that name to add";
    EXPECT_EQ(add("ReaEQ", 1), 3);
    EXPECT_EQ(add("VST3: ReaEQ", 1), 4) << "the VST there is not a VST3";
    EXPECT_EQ(add("VST3: ReaEQ", 0), 4);
    EXPECT_EQ(add("ReaEQ", 0), 3);
    // The record-input chain is not simulated: nothing goes there, nor on the track instead.
    EXPECT_EQ(add("TVRN Header", 1, true), -1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"VST3: Old Synth", "VST3: TVRN LTC Reader",
                                                 "VST3: TVRN LTC Reader", "VST: ReaEQ", "VST3: ReaEQ"}));
}

TEST(TrackFxAddByNameInstalling, NothingIsInstalledOfAnotherTypeOrWithoutAName)
{
    SimReaper bare;
    auto* t = bare.addTrack(bare.activeProject(), "B");
    auto addByName = bare.function<reaper::TrackFX_AddByName_t>("TrackFX_AddByName");
    for (const auto& [type, name] : std::vector<std::pair<std::string, std::string>>{
             {"JS", "Gate"}, {"DX", "Gate"}, {"vst3", "Gate"}, {"VST3i", "Gate"}, {"", "Gate"}, {"VST3", ""}})
    {
        SCOPED_TRACE(type + " " + name);
        EXPECT_FALSE(bare.installPlugin(type, name));
        EXPECT_EQ(addByName(t->handle(), "Gate", false, -1), -1);
        EXPECT_EQ(addByName(t->handle(), (type + ": Gate").c_str(), false, 1), -1);
    }
    EXPECT_TRUE(bare.world().effects.installed().empty());
    EXPECT_EQ(t->effectCount(), 0);
    // Installed twice is installed once.
    EXPECT_TRUE(bare.installPlugin("VST3", "Gate"));
    EXPECT_TRUE(bare.installPlugin("VST3", "Gate"));
    EXPECT_EQ(bare.world().effects.installed().size(), 1u);
    EXPECT_EQ(addByName(t->handle(), "Gate", false, -1), 0);
}
} // namespace
