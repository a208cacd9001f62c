/*
 * Sends media and clip operations as JSON text through the fixture and checks two things: the
 * result object that comes back, and the tracks, items and takes that the simulated REAPER then
 * holds. A test builds its starting state directly in the simulator, so a failure points at the
 * operation and not at the setup. Refusals by REAPER are staged with sim.refuse before the
 * operation is sent. Where an operation must change nothing, a project image taken after the setup
 * is compared with one taken at the end, and the simulator's call log shows whether a file was
 * reopened.
 */
#include "BatchFixture.h"

#include "support/ProjectImage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace tvrn::link
{
namespace
{
// Letters are upper case on purpose of comparison: itemWithGuid and the GUID checks below compare
// the text exactly, so a GUID written back in another case would fail them.
constexpr const char* newTrackGuid = "{0A1B2C3D-0000-4000-8000-00000000000A}";
constexpr const char* newClipGuid = "{0A1B2C3D-0000-4000-8000-00000000000C}";
constexpr const char* takeOne = "{0A1B2C3D-0000-4000-8000-0000000000E1}";
constexpr const char* takeTwo = "{0A1B2C3D-0000-4000-8000-0000000000E2}";

std::string fileOf(const sim::SimTake* take)
{
    // A missing take and a take without a source give the same text, so a test can compare the
    // result without first checking for null.
    return take != nullptr && take->source() != nullptr ? take->source()->file : "(none)";
}

class MediaOperationsTest : public BatchFixture
{
protected:
    // Bound once, when the fixture is built, to the project active at that moment. The base class
    // provides sim, so it exists before this member is initialised.
    sim::SimProject& project = sim.activeProject();

    // An audio track with one clip of one take playing the file.
    sim::SimItem* clipOn(sim::SimTrack* track, const std::string& file, double position = 0.0)
    {
        // The length is fixed at 10 s, and item, take and source are set in the simulator itself,
        // without passing through a clip operation.
        sim::SimItem* item = track->addItem(position, 10.0);
        item->addTake()->setSource(sim.addFileSource(file));
        return item;
    }
    sim::SimItem* itemWithGuid(const std::string& guid)
    {
        // Searches the whole project, so a clip is found on whichever track it landed. A rebuilt
        // clip is a new item under the same GUID, so tests must look it up again after an edit
        // that may rebuild it.
        for (int t = 0; t < project.trackCount(); ++t)
            for (int i = 0; i < project.track(t)->itemCount(); ++i)
                if (project.track(t)->item(i)->guid() == guid)
                    return project.track(t)->item(i);
        return nullptr;
    }
    // Puts together the text of one operation. The extra members are raw JSON without a leading
    // comma, and nothing is escaped, so a quote or backslash in an argument would break the text.
    // For example, op("clip.delete", "X") gives {"op": "clip.delete", "guid": "X"}.
    static std::string op(const std::string& name, const std::string& guid, const std::string& more = {})
    {
        return R"({"op": ")" + name + R"(", "guid": ")" + guid + "\"" + (more.empty() ? "" : ", " + more) +
               "}";
    }
};

TEST_F(MediaOperationsTest, AMediaTrackIsMadeUnderTheGuidTheEditorChoseAndWrittenWhole)
{
    // With one track already there, finding the new one at index 1 shows that it is added after
    // the existing tracks.
    build.plainTrack("Existing");
    EXPECT_EQ(applyOne(op("media.create", newTrackGuid,
                          R"("name": "Click", "volume": 0.5, "pan": -0.25, "muted": true, "solo": 1)")),
              ok(0, "media.create"));
    ASSERT_EQ(project.trackCount(), 2);
    sim::SimTrack* track = project.track(1);
    EXPECT_EQ(track->guid(), newTrackGuid);
    EXPECT_EQ(*track->string("P_NAME"), "Click");
    EXPECT_EQ(*track->value("D_VOL"), 0.5);
    EXPECT_EQ(*track->value("D_PAN"), -0.25);
    // The JSON true is stored as the number 1.0, since REAPER's track values are read as doubles.
    EXPECT_EQ(*track->value("B_MUTE"), 1.0);
    EXPECT_EQ(*track->value("I_SOLO"), 1.0);

    // An edit that sends only a name resets the rest.
    EXPECT_EQ(applyOne(op("media.edit", newTrackGuid, R"("name": "Clicks")")), ok(0, "media.edit"));
    EXPECT_EQ(*track->string("P_NAME"), "Clicks");
    // The values of fields left out are unity volume, centre pan, not muted and not soloed. A
    // sender that wants to keep the 0.5 volume has to send it again with the name.
    EXPECT_EQ(*track->value("D_VOL"), 1.0);
    EXPECT_EQ(*track->value("D_PAN"), 0.0);
    EXPECT_EQ(*track->value("B_MUTE"), 0.0);
    EXPECT_EQ(*track->value("I_SOLO"), 0.0);

    EXPECT_EQ(applyOne(op("media.delete", newTrackGuid)), ok(0, "media.delete"));
    // The track that was there before the test is the one left.
    EXPECT_EQ(project.trackCount(), 1);
}

TEST_F(MediaOperationsTest, GuidsFromTheEditorAreCheckedBeforeAnythingIsMade)
{
    sim::SimTrack* audio = build.plainTrack("Audio");
    sim::SimItem* song = clipOn(audio, "/audio/song.wav");
    const std::string takeGuid = *song->take(0)->string("GUID");
    // The same GUID in lower case has to be recognised as taken, so the check may not compare the
    // text byte by byte. The cast to unsigned char is needed because tolower is undefined for
    // negative char values.
    std::string lower = audio->guid();
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A deleted console-bound track's tombstone and a timecode's record: GUIDs the model still holds.
    const std::string tombstone = "{0A1B2C3D-0000-4000-8000-0000000000B1}";
    const std::string timecode = "{0A1B2C3D-0000-4000-8000-0000000000B2}";
    // Both records are stored under the GUID as their key with an empty object as value, and no
    // track or item carries these GUIDs. The clash can therefore be found only by looking at the
    // stored keys.
    ASSERT_TRUE(api.setProjectExtState(project.handle(), "ZOLV_Tavrin_DeletedGMA3Tracks", tombstone, "{}"));
    ASSERT_TRUE(api.setProjectExtState(project.handle(), "ZOLV_Tavrin_Timecodes", timecode, "{}"));
    struct Case
    {
        std::string guid;
        std::string message;
    };
    // The malformed ones are an empty text, one without braces, one with a G that is no hex digit,
    // and one with an underscore where the last hyphen belongs. Their message puts the GUID in
    // quotes, while the message for a GUID in use does not.
    const std::vector<Case> cases{
        {"", "the GUID \"\" is not well-formed"},
        {"0A1B2C3D-0000-4000-8000-00000000000A",
         "the GUID \"0A1B2C3D-0000-4000-8000-00000000000A\" is not well-formed"},
        {"{0A1B2C3D-0000-4000-8000-00000000000G}",
         "the GUID \"{0A1B2C3D-0000-4000-8000-00000000000G}\" is not well-formed"},
        {"{0A1B2C3D-0000-4000-8000_00000000000A}",
         "the GUID \"{0A1B2C3D-0000-4000-8000_00000000000A}\" is not well-formed"},
        {audio->guid(), "the GUID " + audio->guid() + " is already in use"},
        {lower, "the GUID " + lower + " is already in use"},
        {song->guid(), "the GUID " + song->guid() + " is already in use"},
        {takeGuid, "the GUID " + takeGuid + " is already in use"},
        {tombstone, "the GUID " + tombstone + " is already in use"},
        {timecode, "the GUID " + timecode + " is already in use"},
    };
    for (const auto& test : cases)
    {
        // Both kinds of creation have to give the same message for the same GUID.
        EXPECT_EQ(applyOne(op("media.create", test.guid)), failed(0, "media.create", test.message))
            << test.guid;
        // The track named here exists, so the GUID is what the refusal is about.
        EXPECT_EQ(applyOne(op("clip.create", test.guid,
                              R"("track": ")" + audio->guid() + R"(", "file": "/a.wav")")),
                  failed(0, "clip.create", test.message))
            << test.guid;
    }
    // Ten cases sent through two operations make twenty refusals, and none of them may leave a
    // track or an item behind.
    EXPECT_EQ(project.trackCount(), 1);
    EXPECT_EQ(audio->itemCount(), 1);
    // Lower case by itself is well-formed; the lower-case case above failed because its GUID was
    // taken.
    EXPECT_EQ(applyOne(op("media.create", "{0a1b2c3d-0000-4000-8000-00000000000f}")), ok(0, "media.create"));
}

TEST_F(MediaOperationsTest, MediaAndClipOperationsLeaveTheCueListModelAlone)
{
    const std::string timecode = build.timecode("Show", 1);
    sim::SimTrack* lights = build.cueListIn(timecode, "Lights", 1);
    sim::SimItem* cue = build.cue(lights, 1.0, 1.0, "Go");
    // The folder track comes with the timecode and is protected like a cue list, although it holds
    // a ghost item instead of cues.
    sim::SimTrack* folder = build.folderOf(timecode);
    sim::SimItem* ghost = build.ghostItem(folder, 0.0, 5.0, "Show");
    sim::SimTrack* audio = build.plainTrack("Audio");
    // A cue the user moved onto an audio track keeps its record.
    sim::SimItem* moved = build.recordedCue(audio, 2.0, 1.0, R"({"name": "Moved"})");
    // Taken after the whole setup, so one comparison at the end covers every refused operation of
    // this test.
    const std::string image = testing::projectImage(project);

    const char* belongs = "the track belongs to the cue lists";
    const char* isCue = "the item belongs to the cue lists";
    for (sim::SimTrack* track : {lights, folder})
    {
        EXPECT_EQ(applyOne(op("media.edit", track->guid(), R"("name": "X")")),
                  failed(0, "media.edit", belongs));
        EXPECT_EQ(applyOne(op("media.delete", track->guid())), failed(0, "media.delete", belongs));
        // The new GUID is free and well-formed, so the owner of the target track is what decides.
        EXPECT_EQ(applyOne(op("clip.create", newClipGuid,
                              R"("track": ")" + track->guid() + R"(", "file": "/a.wav")")),
                  failed(0, "clip.create", belongs));
    }
    for (sim::SimItem* item : {cue, ghost})
    {
        EXPECT_EQ(applyOne(op("clip.edit", item->guid(), R"("file": "/a.wav")")),
                  failed(0, "clip.edit", isCue));
        EXPECT_EQ(applyOne(op("clip.delete", item->guid())), failed(0, "clip.delete", isCue));
    }
    // The track under this item is a plain audio track. The refusal shows that the item's own
    // record is looked at, and not just the track it lies on.
    EXPECT_EQ(applyOne(op("clip.delete", moved->guid())), failed(0, "clip.delete", isCue));
    EXPECT_EQ(testing::projectImage(project), image);
}

TEST_F(MediaOperationsTest, ObjectsThatAreGoneFailWithTheirMessages)
{
    // Well-formed, but carried by no object, so the lookup fails and not the format check.
    const std::string none = "{00000000-0000-0000-0000-000000000009}";
    // The creation is given a free GUID and a missing track, so its message is about the track. An
    // empty GUID in a deletion is told as a clip that is gone, not as a malformed GUID: the format
    // matters where something is made, while the other operations just look the object up.
    const std::vector<std::pair<std::string, const char*>> cases{
        {op("media.edit", none), "the track is gone"},
        {op("media.delete", none), "the track is gone"},
        {op("clip.create", newClipGuid, R"("track": ")" + none + "\""), "the track is gone"},
        {op("clip.edit", none), "the clip is gone"},
        {op("clip.delete", none), "the clip is gone"},
        {op("clip.delete", ""), "the clip is gone"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(applyOne(text)["message"], message) << text;
}

TEST_F(MediaOperationsTest, AClipIsMadeOnItsTrackWithItsSourceTimesGainAndMute)
{
    sim::SimTrack* audio = build.plainTrack("Audio");
    // The values are spread over two objects: position, length and mute belong to the item, offset
    // and gain to its take.
    EXPECT_EQ(applyOne(op("clip.create", newClipGuid,
                          R"("track": ")" + audio->guid() + R"(", "file": "/audio/song.wav", "position": 12.5,
                          "length": 30, "offset": 1.5, "gain": 0.8, "muted": true)")),
              ok(0, "clip.create"));
    sim::SimItem* clip = itemWithGuid(newClipGuid);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(&clip->track(), audio);
    ASSERT_EQ(clip->takeCount(), 1);
    EXPECT_EQ(fileOf(clip->activeTake()), "/audio/song.wav");
    EXPECT_EQ(clip->position(), 12.5);
    EXPECT_EQ(clip->length(), 30.0);
    EXPECT_EQ(*clip->activeTake()->value("D_STARTOFFS"), 1.5);
    EXPECT_EQ(*clip->activeTake()->value("D_VOL"), 0.8);
    // The gain of 0.8 sits on the take, so the item volume stays at unity. Setting it on both
    // would play the clip at 0.8 × 0.8 = 0.64.
    EXPECT_EQ(*clip->value("D_VOL"), 1.0);
    EXPECT_EQ(*clip->value("B_MUTE"), 1.0);

    // Without the fields: at 0 s for 1 s, full gain, playing.
    EXPECT_EQ(applyOne(op("clip.create", "{0A1B2C3D-0000-4000-8000-00000000000D}",
                          R"("track": ")" + audio->guid() + R"(", "file": "/audio/b.wav")")),
              ok(0, "clip.create"));
    sim::SimItem* plain = itemWithGuid("{0A1B2C3D-0000-4000-8000-00000000000D}");
    EXPECT_EQ(plain->position(), 0.0);
    EXPECT_EQ(plain->length(), 1.0);
    EXPECT_EQ(*plain->value("B_MUTE"), 0.0);
}

TEST_F(MediaOperationsTest, AClipWhoseFileCannotBeOpenedLeavesItsEmptyItem)
{
    sim::SimTrack* audio = build.plainTrack("Audio");
    sim.refuse("PCM_Source_CreateFromFile", "/missing.wav");

    EXPECT_EQ(applyOne(op("clip.create", newClipGuid,
                          R"("track": ")" + audio->guid() + R"(", "file": "/missing.wav", "position": 4)")),
              failed(0, "clip.create", "REAPER could not open /missing.wav"));
    // The failure does not take the item back: it stays on the track under the chosen GUID, with
    // no source.
    sim::SimItem* empty = itemWithGuid(newClipGuid);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(fileOf(empty->activeTake()), "(none)");
    // Position 4 was sent but is not applied, because the operation ends when the file cannot be
    // opened, before the times are written.
    EXPECT_EQ(empty->position(), 0.0);
}

TEST_F(MediaOperationsTest, GainIsSplitOverTheItemVolume)
{
    sim::SimTrack* audio = build.plainTrack("Audio");
    // What is heard is item volume times take volume, so the take gets the gain divided by the
    // item volume: 0.5 / 2.0 = 0.25 and 0.5 / 0.5 = 1.0. An item volume of 0 cannot be divided by,
    // and the take then gets the gain itself, 0.5.
    for (const auto& [itemVolume, takeVolume] :
         std::vector<std::pair<double, double>>{{2.0, 0.25}, {0.0, 0.5}, {0.5, 1.0}})
    {
        sim::SimItem* clip = clipOn(audio, "/audio/song.wav");
        clip->setValue("D_VOL", itemVolume);
        EXPECT_EQ(applyOne(op("clip.edit", clip->guid(), R"("file": "/audio/song.wav", "gain": 0.5)")),
                  ok(0, "clip.edit"));
        EXPECT_EQ(*clip->activeTake()->value("D_VOL"), takeVolume) << itemVolume;
        // The item volume is read for the calculation but never rewritten by the edit.
        EXPECT_EQ(*clip->value("D_VOL"), itemVolume);
    }
}

TEST_F(MediaOperationsTest, AnEditReloadsTheSourceOnlyForAnotherFile)
{
    sim::SimItem* clip = clipOn(build.plainTrack("Audio"), "/audio/song.wav");
    // Empties the call log, so that the counts below hold just the calls made by the edits.
    sim.calls().clear();
    EXPECT_EQ(applyOne(op("clip.edit", clip->guid(), R"("file": "/audio/song.wav", "position": 3)")),
              ok(0, "clip.edit"));
    // The file name equals that of the loaded source, so the source is kept while the position
    // still changes.
    EXPECT_EQ(sim.calls().count("PCM_Source_CreateFromFile"), 0u);
    EXPECT_EQ(clip->position(), 3.0);

    EXPECT_EQ(applyOne(op("clip.edit", clip->guid(), R"("file": "/audio/mix.wav")")), ok(0, "clip.edit"));
    EXPECT_EQ(sim.calls().count("PCM_Source_CreateFromFile"), 1u);
    EXPECT_EQ(fileOf(clip->activeTake()), "/audio/mix.wav");
}

TEST_F(MediaOperationsTest, TakesAreMadeUnderTheirGuidsFoundByThemAgainAndTheNamedOneActivated)
{
    sim::SimTrack* audio = build.plainTrack("Audio");
    // The clip's own offset of 0.5 and the second take's 7 disagree on purpose, and the active
    // take is the second, not the first that was made. This shows which value wins and that the
    // GUID picks the take.
    const std::string takes = std::string(R"("track": ")") + audio->guid() +
                              R"(", "file": "/audio/b.wav", "offset": 0.5, "activeTake": ")" + takeTwo +
                              R"(", "takes": [{"guid": ")" + takeOne +
                              R"(", "file": "/audio/a.wav", "offset": 2, "name": "A"},
                              {"guid": ")" +
                              takeTwo + R"(", "file": "/audio/b.wav", "offset": 7, "name": "B"}])";
    EXPECT_EQ(applyOne(op("clip.create", newClipGuid, takes)), ok(0, "clip.create"));
    sim::SimItem* clip = itemWithGuid(newClipGuid);
    ASSERT_EQ(clip->takeCount(), 2);
    sim::SimTake* first = clip->take(0);
    EXPECT_EQ(*first->string("GUID"), takeOne);
    EXPECT_EQ(*first->string("P_NAME"), "A");
    EXPECT_EQ(*first->value("D_STARTOFFS"), 2.0);
    EXPECT_EQ(fileOf(first), "/audio/a.wav");
    EXPECT_EQ(*clip->take(1)->string("GUID"), takeTwo);
    EXPECT_EQ(clip->activeTake(), clip->take(1));
    // The clip's own offset is the active take's.
    EXPECT_EQ(*clip->take(1)->value("D_STARTOFFS"), 0.5);
    // Looping of the source is switched off on the item.
    EXPECT_EQ(*clip->value("B_LOOPSRC"), 0.0);

    // The same takes again: nothing new is made, no file reopened, the item kept.
    sim.calls().clear();
    EXPECT_EQ(applyOne(op("clip.edit", newClipGuid, takes)), ok(0, "clip.edit"));
    // The same pointer means that the item was edited in place and not rebuilt. That needs the
    // takes to be matched by GUID; a match that failed would add takes or rebuild the clip.
    EXPECT_EQ(itemWithGuid(newClipGuid), clip);
    EXPECT_EQ(clip->takeCount(), 2);
    EXPECT_EQ(sim.calls().count("PCM_Source_CreateFromFile"), 0u);
    EXPECT_EQ(sim.calls().count("AddTakeToMediaItem"), 0u);
}

TEST_F(MediaOperationsTest, ATakeWithoutAFileKeepsItsGuidWhenTheNextTakeIsMade)
{
    sim::SimTrack* audio = build.plainTrack("Audio");
    // The first take has an empty file name, so it is made without a source. It must still count
    // as a take with its own GUID when the second is added after it.
    const std::string takes = std::string(R"("track": ")") + audio->guid() + R"(", "file": "/audio/b.wav",
                              "takes": [{"guid": ")" +
                              takeOne + R"(", "file": ""},
                              {"guid": ")" +
                              takeTwo + R"(", "file": "/audio/b.wav"}])";
    EXPECT_EQ(applyOne(op("clip.create", newClipGuid, takes)), ok(0, "clip.create"));
    sim::SimItem* clip = itemWithGuid(newClipGuid);
    ASSERT_EQ(clip->takeCount(), 2);
    // The takes stand in the order of the list, and the second creation neither replaces the first
    // take nor renames it.
    EXPECT_EQ(*clip->take(0)->string("GUID"), takeOne);
    EXPECT_EQ(*clip->take(1)->string("GUID"), takeTwo);
}

TEST_F(MediaOperationsTest, AClipThatDropsATakeIsRebuiltUnderItsGuid)
{
    sim::SimTrack* audio = build.plainTrack("Audio");
    const std::string clip = std::string(R"({"op": "clip.create", "guid": ")") + newClipGuid +
                             R"(", "track": ")" + audio->guid() +
                             R"(", "file": "/audio/b.wav", "activeTake": ")" + takeTwo +
                             R"(", "takes": [{"guid": ")" + takeOne + R"(", "file": "/audio/a.wav"},
                             {"guid": ")" +
                             takeTwo + R"(", "file": "/audio/b.wav"}]})";
    ASSERT_EQ(applyOne(clip), ok(0, "clip.create"));
    sim::SimItem* before = itemWithGuid(newClipGuid);
    ASSERT_EQ(before->takeCount(), 2);

    // Leaves out the first take, which the clip still has. That is what forces the rebuild; a list
    // naming both takes would be handled in place.
    const std::string onlyTwo = std::string(R"("file": "/audio/b.wav", "position": 5, "activeTake": ")") +
                                takeTwo + R"(", "takes": [{"guid": ")" + takeTwo +
                                R"(", "file": "/audio/b.wav", "name": "B"}])";
    EXPECT_EQ(applyOne(op("clip.edit", newClipGuid, onlyTwo)), ok(0, "clip.edit"));
    sim::SimItem* after = itemWithGuid(newClipGuid);
    ASSERT_NE(after, nullptr);
    // The old pointer is compared but not followed, since its item has been removed from the
    // project.
    EXPECT_NE(after, before);
    // One item on the track shows that the old clip went when its replacement was ready.
    EXPECT_EQ(audio->itemCount(), 1);
    ASSERT_EQ(after->takeCount(), 1);
    EXPECT_EQ(*after->take(0)->string("GUID"), takeTwo);
    EXPECT_EQ(fileOf(after->take(0)), "/audio/b.wav");
    // The position of the edit is applied to the new item.
    EXPECT_EQ(after->position(), 5.0);
}

TEST_F(MediaOperationsTest, ARebuildThatReaperRefusesLeavesTheOldClipAsItWas)
{
    sim::SimTrack* audio = build.plainTrack("Audio");
    sim::SimItem* clip = clipOn(audio, "/audio/a.wav", 2.0);
    // Neither of the two takes carries the GUID takeOne, so the edits below would drop both and
    // have to rebuild the clip.
    clip->addTake()->setSource(sim.addFileSource("/audio/b.wav"));
    const std::string image = testing::projectImage(project);
    // The first stage fails when the source of the new item is opened. The old clip may be removed
    // only after the new one is complete, or this failure would lose it.
    sim.refuse("PCM_Source_CreateFromFile", "/audio/c.wav");

    const std::string onlyNew = std::string(R"("file": "/audio/c.wav", "takes": [{"guid": ")") + takeOne +
                                R"(", "file": "/audio/c.wav"}])";
    EXPECT_EQ(applyOne(op("clip.edit", clip->guid(), onlyNew)),
              failed(0, "clip.edit", "REAPER could not open /audio/c.wav"));
    EXPECT_EQ(testing::projectImage(project), image);

    // The second stage uses a file that opens, so the rebuild gets as far as giving the new item
    // the clip's GUID, and that one write is refused. The unchanged image shows that the half-made
    // item is removed and that the old clip still has its GUID.
    sim.refuse("GetSetMediaItemInfo_String", "GUID", sim::RefuseMode::once);
    const std::string onlyB = std::string(R"("file": "/audio/b.wav", "takes": [{"guid": ")") + takeOne +
                              R"(", "file": "/audio/b.wav"}])";
    EXPECT_EQ(applyOne(op("clip.edit", clip->guid(), onlyB)),
              failed(0, "clip.edit", "REAPER refused the clip GUID " + clip->guid()));
    EXPECT_EQ(testing::projectImage(project), image);

    // In the third stage no new item can be made at all. The message then says that the clip is
    // gone, although the old clip is still in the project as before.
    sim.refuse("AddMediaItemToTrack");
    EXPECT_EQ(applyOne(op("clip.edit", clip->guid(), onlyNew)), failed(0, "clip.edit", "the clip is gone"));
    EXPECT_EQ(testing::projectImage(project), image);
}

TEST_F(MediaOperationsTest, DeletingAMediaFolderKeepsTheNestingOfTheOthers)
{
    // REAPER keeps nesting as a depth change per track: Stems opens a level and Bass closes it.
    // Removing Stems alone would leave Bass closing a level that nobody opened, so the deletion
    // has to adjust the depths of the tracks that stay.
    sim::SimTrack* stems = build.plainTrack("Stems");
    build.plainTrack("Drums", stems);
    build.plainTrack("Bass", stems);
    build.plainTrack("After");
    ASSERT_EQ(testing::trackNesting(project), "Stems { Drums Bass } After");

    EXPECT_EQ(applyOne(op("media.delete", stems->guid())), ok(0, "media.delete"));
    // Both children move to the top level, and After is not drawn into a folder.
    EXPECT_EQ(testing::trackNesting(project), "Drums Bass After");
}

TEST_F(MediaOperationsTest, AClipIsDeletedFromItsTrack)
{
    sim::SimTrack* audio = build.plainTrack("Audio");
    sim::SimItem* clip = clipOn(audio, "/audio/a.wav");
    EXPECT_EQ(applyOne(op("clip.delete", clip->guid())), ok(0, "clip.delete"));
    // The clip goes, while its track stays.
    EXPECT_EQ(audio->itemCount(), 0);
}
} // namespace
} // namespace tvrn::link
