// The LTC reader put on the track the user chose, over the simulated REAPER with the undo-state hook:
// one undo step, every other effect kept, the reader's channel kept or carried along, and the track
// stored only once the reader is on it.

#include "timecode/LtcReaderPlacement.h"

#include "support/ProjectImage.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "timecode/ArtNetSettingsStore.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tvrn::testing
{
namespace
{
class LtcReaderPlacementTest : public UndoHookFixture
{
protected:
    void SetUp() override
    {
        UndoHookFixture::SetUp();
        if (pluginInstalled)
        {
            ASSERT_TRUE(sim.installPlugin("VST3", LtcReaderPlacement::pluginName));
        }
        audio = build.plainTrack("Audio");
        ltcIn = build.plainTrack("LTC In");
        audio->addEffect("ReaEQ");
        const int ltcReader = audio->addEffect(LtcReaderPlacement::pluginName);
        audio->effect(ltcReader)->params[LtcReaderPlacement::channelParameter] = 0.5;
        audio->addEffect("ReaComp");
        ltcIn->addEffect("ReaGate");
    }

    // The track's effects by name, with the reader's channel.
    static std::string effects(sim::SimTrack* track)
    {
        std::string text;
        for (int fx = 0; fx < track->effectCount(); ++fx)
        {
            const auto* effect = track->effect(fx);
            text += (text.empty() ? "" : " ") + effect->name;
            if (effect->name == LtcReaderPlacement::pluginName)
                text += "(" +
                        std::to_string(effect->params[LtcReaderPlacement::channelParameter]).substr(0, 3) +
                        ")";
        }
        return text;
    }

    // The project without the Art-Net section, which REAPER's undo history does not keep.
    std::string effectsImage()
    {
        std::string image;
        std::istringstream lines(projectImage(sim.activeProject()));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("ext ZOLV_TAVRIN_ARTNET", 0) != 0)
                image += line + "\n";
        return image;
    }

    // One new undo state; undo and redo bring the effects back as before and after it.
    WriteResult oneUndoStep(const std::string& trackGuid)
    {
        const auto before = effectsImage();
        const auto position = undoPosition(sim);
        const auto result = placement.assign(trackGuid);
        const auto after = effectsImage();
        EXPECT_EQ(undoPosition(sim), position + 1);
        UserEdits user(sim);
        EXPECT_TRUE(user.undo());
        EXPECT_EQ(effectsImage(), before);
        EXPECT_TRUE(user.redo());
        EXPECT_EQ(effectsImage(), after);
        return result;
    }

    std::string storedTrack()
    {
        return api.projectExtState(nullptr, ArtNetSettingsStore::section, "ltcTrack");
    }

    // As on a machine with the built plug-in, which REAPER's scan found.
    bool pluginInstalled = true;
    ProjectReader reader{api};
    LtcReaderPlacement placement{api, reader};
    sim::SimTrack* audio = nullptr;
    sim::SimTrack* ltcIn = nullptr;
};

TEST_F(LtcReaderPlacementTest, MovingTheReaderKeepsEveryOtherEffectAndItsChannelInOneUndoStep)
{
    const auto result = oneUndoStep(ltcIn->guid());
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(lastUndoState(sim), std::string(LtcReaderPlacement::undoLabel) + " 2");
    EXPECT_EQ(effects(audio), "ReaEQ ReaComp");
    EXPECT_EQ(effects(ltcIn), "ReaGate TVRN LTC Reader(0.5)");
    EXPECT_EQ(api.trackFxName(ltcIn->handle(), 1), "VST3: TVRN LTC Reader");
    EXPECT_EQ(storedTrack(), ltcIn->guid());
}

TEST_F(LtcReaderPlacementTest, AReaderAlreadyOnTheTrackStaysWithItsStateAndOthersGo)
{
    const int second = ltcIn->addEffect(LtcReaderPlacement::pluginName);
    ltcIn->effect(second)->params[LtcReaderPlacement::channelParameter] = 1.0;
    ltcIn->effect(second)->params[5] = 0.25;
    ltcIn->addEffect(LtcReaderPlacement::pluginName);
    const auto kept = ltcIn->effect(second)->trailer;

    EXPECT_TRUE(placement.assign(ltcIn->guid()).ok);
    EXPECT_EQ(effects(audio), "ReaEQ ReaComp");
    EXPECT_EQ(effects(ltcIn), "ReaGate TVRN LTC Reader(1.0)");
    EXPECT_EQ(ltcIn->effect(1)->trailer, kept) << "the same instance";
    EXPECT_DOUBLE_EQ(ltcIn->effect(1)->params[5], 0.25);
}

TEST_F(LtcReaderPlacementTest, ARefusedInsertChangesNothingAndStoresNoTrack)
{
    ASSERT_TRUE(api.setProjectExtState(nullptr, ArtNetSettingsStore::section, "ltcTrack", audio->guid()));
    sim.refuse("TrackFX_AddByName");
    const auto image = projectImage(sim.activeProject());
    const auto result = placement.assign(ltcIn->guid());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "TVRN LTC Reader VST3 could not be inserted");
    EXPECT_EQ(projectImage(sim.activeProject()), image);
    EXPECT_EQ(effects(audio), "ReaEQ TVRN LTC Reader(0.5) ReaComp");
    EXPECT_EQ(storedTrack(), audio->guid());
}

// A machine without the plug-in: REAPER has no "TVRN LTC Reader" to add, under either name.
class LtcReaderNotInstalledTest : public LtcReaderPlacementTest
{
protected:
    LtcReaderNotInstalledTest() { pluginInstalled = false; }
};

TEST_F(LtcReaderNotInstalledTest, AssigningAnotherTrackSaysSoAndChangesNothing)
{
    ASSERT_TRUE(api.setProjectExtState(nullptr, ArtNetSettingsStore::section, "ltcTrack", audio->guid()));
    const auto image = projectImage(sim.activeProject());
    sim.calls().clear();
    const auto result = placement.assign(ltcIn->guid());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "TVRN LTC Reader VST3 could not be inserted");
    EXPECT_EQ(projectImage(sim.activeProject()), image);
    EXPECT_EQ(effects(audio), "ReaEQ TVRN LTC Reader(0.5) ReaComp");
    EXPECT_EQ(effects(ltcIn), "ReaGate");
    EXPECT_EQ(storedTrack(), audio->guid());
    EXPECT_EQ(sim.calls().count("TrackFX_AddByName"), 2) << "both names asked";
}

// The reader the project already holds is found on its track, installed or not, and can be removed.
TEST_F(LtcReaderNotInstalledTest, TheReaderAlreadyInTheProjectStaysOrGoes)
{
    auto result = placement.assign(audio->guid());
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(effects(audio), "ReaEQ TVRN LTC Reader(0.5) ReaComp");
    EXPECT_EQ(storedTrack(), audio->guid());

    result = placement.assign("");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(effects(audio), "ReaEQ ReaComp");
    EXPECT_EQ(storedTrack(), "");
}

// No track, a GUID of no track, or a cue-list track: the reader goes from every track.
TEST_F(LtcReaderPlacementTest, NoTrackOrACueListTrackRemovesTheReaderEverywhere)
{
    SequenceTrack list;
    list.type = TrackType::CueList;
    list.name = "Lights";
    auto* lights = build.sequence(list);
    for (const std::string& guid : {std::string(), std::string("{0000}"), lights->guid()})
    {
        SCOPED_TRACE(guid);
        audio->addEffect(LtcReaderPlacement::pluginName);
        lights->addEffect(LtcReaderPlacement::pluginName);
        // The readers above were added without an undo point: undo is checked on the first round only.
        const auto result = guid.empty() ? oneUndoStep(guid) : placement.assign(guid);
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_EQ(effects(audio).find(LtcReaderPlacement::pluginName), std::string::npos);
        EXPECT_EQ(effects(lights), "");
        EXPECT_EQ(effects(ltcIn), "ReaGate");
        EXPECT_EQ(storedTrack(), "");
    }
}
TEST_F(LtcReaderPlacementTest, EveryTrackButTheCueListTracksIsOffered)
{
    SequenceTrack list;
    list.type = TrackType::CueList;
    list.name = "Lights";
    build.sequence(list);
    auto* unnamed = build.plainTrack("");
    const auto offered = [](const std::vector<LtcReaderPlacement::Candidate>& candidates)
    {
        std::vector<std::string> texts;
        for (const auto& candidate : candidates)
            texts.push_back(candidate.trackGuid + " " + candidate.label);
        return texts;
    };
    const std::vector<std::string> expected{audio->guid() + " Audio", ltcIn->guid() + " LTC In",
                                            unnamed->guid() + " Track 4"};
    EXPECT_EQ(offered(placement.candidates()), expected);
    // The refresh pass hands over the snapshot it read.
    EXPECT_EQ(offered(placement.candidates(reader.readCurrentProject())), expected);
}
} // namespace
} // namespace tvrn::testing
