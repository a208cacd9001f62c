/*
 * Builds the snapshot of a simulated REAPER project and compares it with the expected JSON, mostly
 * as whole lines of text, so that key order and number forms count as much as the values. The
 * tests write records into a project's stored state, keyed by the GUID of a track or item, and
 * then read them back through the snapshot. Some use the fixture's current project, others add a
 * tab of their own so that nothing from another case can show up. Between them they fix which
 * tracks appear, which stored values pass through untouched and which are normalised, and which
 * keys are left out when there is nothing to say.
 */
#include "sync/Gma3Snapshot.h"

#include "model/LegacySchema.h"
#include "shared/JsonLine.h"
#include "support/SimFixture.h"

#include <cstdint>

namespace tvrn::sync
{
namespace
{
class Gma3SnapshotTest : public testing::SimFixture
{
protected:
    Gma3Snapshot snapshot{api};

    // The project identity starts with the handle's address written as a decimal number, so the
    // expected text has to be made from the live handle.
    std::string handleText(sim::SimProject& project)
    {
        return std::to_string(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(project.handle())));
    }

    // A raw typed track with one cue whose record is given, as the snapshot shows that cue.
    std::string itemLine(const std::string& cueRecord, double length = 1.0)
    {
        // Each call gets a tab of its own, so the cue is the only item of the only track. The
        // track record needs its type 1, since a track without a usable type would be left out
        // together with the cue.
        sim::SimProject& tab = sim.addProject();
        auto* track = tab.addTrack("T");
        tab.extState().set(legacy::tracksSection, track->guid(), R"({"type": 1})");
        auto* item = track->addItem(2.0, length);
        tab.extState().set(legacy::cuesSection, item->guid(), cueRecord);
        const auto built = snapshot.build(tab.handle(), "");
        const auto items = legacy::objectProperty(
            legacy::collectionValues(legacy::objectProperty(built, "tracks"))[0], "items");
        auto entry = legacy::collectionValues(items)[0];
        // The item's GUID is not known when the expected texts are written, so it is taken out and
        // the rest can be compared with a literal.
        entry.getDynamicObject()->removeProperty("reaperItemGUID");
        return json::toLine(entry);
    }
};
} // namespace

TEST_F(Gma3SnapshotTest, TheWholePictureInItsKeyOrder)
{
    Timecode show;
    show.name = "Show";
    show.number = 2;
    show.gma3TimecodeGUID = "G-TC";
    const auto timecode = build.timecode(show);
    // The record mixes what must be carried over with what must not: "num" is text and stays text
    // under its new key sequenceNumber, while "extra" must not appear in the snapshot at all.
    auto* track = build.recordedTrack(
        "Lights", R"({"type": 1, "name": "Lights", "num": "7", "page": 1, "exec": 201, "tc": ")" + timecode +
                      R"(", "gma3Sync": {"gma3": {"gma3SequenceGUID": "G-SEQ"}}, "extra": 5})");
    auto* item = build.recordedCue(track, 1.5, 2.0,
                                   R"({"cueNumber": 3, "name": "Go", "fadeTime": "1.5", "duration": 2,
                                       "gma3Sync": {"events": {}}, "command": {"token": "Goto", "targetCue": 4}})");
    // A track without a record of its own; the expected text has no entry for it.
    build.plainTrack("Audio");
    // The tombstone points at the live timecode, so its entry gets that timecode's number and name
    // as a live track's does.
    build.record(legacy::deletedTracksSection, "{GONE}",
                 R"({"type": 2, "num": 4, "name": "Old", "page": 3, "exec": 12, "tc": ")" + timecode +
                     R"(", "gma3Sync": {"gma3": {}}})");
    build.record(legacy::deletedTimecodesSection, "{TCGONE}",
                 R"({"number": 9, "name": "Gone", "gma3Sync": {"gma3TimecodeGUID": "G-OLD"}})");
    build.linkShow("G-SHOW");
    build.project().setPath("/shows/a.rpp");
    build.project().settings().timeOffset = 3600.0;

    // Number forms are part of the comparison: the timecode's number read from the project appears
    // as 2.0, the tombstone's stored 9 stays 9, and the fade stored as the text "1.5" becomes the
    // number 1.5. The tombstone has no stored timecode sync, and its entry has no gma3TimecodeSync
    // key either.
    const auto expected =
        R"({"projectIdentity":")" + handleText(build.project()) +
        R"(|/shows/a.rpp","expectedGMA3ShowGUID":"G-SHOW","tracks":[{"reaperTrackGUID":")" + track->guid() +
        R"(","type":1,"name":"Lights","sequenceNumber":"7","page":1,"executor":201,"timecode":")" + timecode +
        R"(","timecodeNumber":2.0,"timecodeName":"Show","gma3TimecodeSync":{"gma3TimecodeGUID":"G-TC"},)"
        R"("gma3Sync":{"gma3":{"gma3SequenceGUID":"G-SEQ"}},"items":[{"reaperItemGUID":")" +
        item->guid() +
        R"(","number":3,"name":"Go","fadeTime":1.5,"position":1.5,"duration":2.0,"gma3Sync":{"events":{}},)"
        R"("command":{"token":"Goto","targetCueNumber":4.0}}]}],"deletedTracks":[{"reaperTrackGUID":"{GONE}",)"
        R"("sequenceNumber":4,"type":2,"name":"Old","page":3,"executor":12,"timecode":")" +
        timecode +
        R"(","timecodeNumber":2.0,"timecodeName":"Show","gma3Sync":{"gma3":{}},"items":[]}],)"
        R"("deletedTimecodes":[{"timecode":"{TCGONE}","timecodeNumber":9,"timecodeName":"Gone",)"
        R"("gma3TimecodeSync":{"gma3TimecodeGUID":"G-OLD"}}],"projectTimeOffset":3600.0,"commandTracks":true})";
    EXPECT_EQ(snapshot.buildLine(), expected);
}

TEST_F(Gma3SnapshotTest, WithoutAProjectThreeKeys)
{
    // The cue list is there so that the empty track list shows the missing project and not merely
    // an empty one.
    build.cueList();
    sim.refuse("EnumProjects");
    EXPECT_EQ(snapshot.buildLine(), R"({"projectIdentity":"","tracks":[],"deletedTracks":[]})");
}

TEST_F(Gma3SnapshotTest, AnotherTabIsUnsavedAndNamesNoShow)
{
    // The link is stored in the current project only. The other tab has none, so its snapshot must
    // lack expectedGMA3ShowGUID instead of borrowing this one.
    build.linkShow("G-SHOW");
    sim::SimProject& other = sim.addProject();
    EXPECT_EQ(
        json::toLine(snapshot.build(other.handle(), "")),
        R"({"projectIdentity":")" + handleText(other) +
            R"(|<unsaved>","tracks":[],"deletedTracks":[],"projectTimeOffset":0.0,"commandTracks":true})");
}

TEST_F(Gma3SnapshotTest, OnlyTracksWithAUsableTypeAppear)
{
    struct Case
    {
        const char* central;
        const char* copy;
        const char* nameShown; // empty: the track is left out
    };
    // Types 0 and 9, a type in words and a missing type leave the track out. "8" and 2.9 are read
    // as numbers and accepted. In the last row the central record cannot be parsed, so the copy
    // kept on the track itself supplies both type and name.
    const Case cases[] = {
        {R"({"type": 0, "name": "zero"})", "", ""},
        {R"({"type": 9, "name": "nine"})", "", ""},
        {R"({"type": "cue list", "name": "text"})", "", ""},
        {R"({"name": "untyped"})", "", ""},
        {R"({"type": "8", "name": "text eight"})", "", "text eight"},
        {R"({"type": 2.9, "name": "two"})", "", "two"},
        {"{broken", R"({"type": 3, "name": "from the copy"})", "from the copy"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.central);
        sim::SimProject& tab = sim.addProject();
        auto* track = tab.addTrack("T");
        tab.extState().set(legacy::tracksSection, track->guid(), c.central);
        track->setString(legacy::objectCopyKey, c.copy);
        auto* item = track->addItem(0.0, 1.0);
        tab.extState().set(legacy::cuesSection, item->guid(), R"({"name": "cue"})");
        const auto tracks =
            legacy::collectionValues(legacy::objectProperty(snapshot.build(tab.handle(), ""), "tracks"));
        // Stops the test here on a wrong count, so that the reads of tracks[0] below have an entry
        // to read.
        ASSERT_EQ(tracks.size(), *c.nameShown == '\0' ? 0u : 1u);
        if (!tracks.empty())
        {
            EXPECT_EQ(legacy::stringProperty(tracks[0], "name"), c.nameShown);
            EXPECT_EQ(legacy::collectionValues(legacy::objectProperty(tracks[0], "items")).size(), 1u);
        }
    }
}

TEST_F(Gma3SnapshotTest, ItemEntriesPassStoredValuesOnAndNormaliseTimesFadeAndCommand)
{
    struct Case
    {
        const char* record;
        double length;
        const char* entry;
    };
    // The first two rows show the tolerance on the duration: a recorded 0.0004 is kept beside an
    // item length of 0.001, a difference of 0.0006, but gives way to a length of 0.002, a
    // difference of 0.0016. A fade that is no number is left out, as is a null name, while true
    // becomes 1.0. An empty token is dropped, and a command with nothing else in it goes too. A
    // target cue that is present but is no number becomes null instead of vanishing.
    const Case cases[] = {
        {R"({"duration": 0.0004})", 0.001, R"({"position":2.0,"duration":0.0004})"},
        {R"({"duration": 0.0004})", 0.002, R"({"position":2.0,"duration":0.002})"},
        {R"({"fadeTime": "1.5", "cueNumber": "2.50"})", 1.0,
         R"({"number":"2.50","fadeTime":1.5,"position":2.0,"duration":1.0})"},
        {R"({"fadeTime": "abc", "name": null})", 1.0, R"({"position":2.0,"duration":1.0})"},
        {R"({"fadeTime": true})", 1.0, R"({"fadeTime":1.0,"position":2.0,"duration":1.0})"},
        {R"({"command": {"targetCue": null}})", 1.0,
         R"({"position":2.0,"duration":1.0,"command":{"targetCueNumber":null}})"},
        {R"({"command": {"token": "", "endToken": "Off", "targetCue": "x"}})", 1.0,
         R"({"position":2.0,"duration":1.0,"command":{"endToken":"Off","targetCueNumber":null}})"},
        {R"({"command": {"token": ""}})", 1.0, R"({"position":2.0,"duration":1.0})"},
        {R"({"gma3Sync": [1, {"a": 2}]})", 1.0, R"({"position":2.0,"duration":1.0,"gma3Sync":[1,{"a":2}]})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemLine(c.record, c.length), c.entry) << c.record;
}

TEST_F(Gma3SnapshotTest, TimecodesAndTombstonesAsStored)
{
    // No timecode with this GUID exists, so the entries pass the GUID on but carry no
    // timecodeNumber or timecodeName. Two tracks share it, and both must still appear.
    auto* track = build.recordedTrack("T", R"({"type": 1, "tc": "{NO-SUCH-TC}"})");
    build.recordedTrack("U", R"({"type": 1, "tc": "{NO-SUCH-TC}"})");
    // A tombstone needs no type, unlike a live track: this one appears with just its key and name.
    // The broken one below cannot be parsed and is skipped.
    build.record(legacy::deletedTracksSection, "{KEY}", R"({"name": "Old"})");
    build.record(legacy::deletedTracksSection, "{BROKEN}", "{");
    const auto built = snapshot.build();
    const auto tracks = legacy::collectionValues(legacy::objectProperty(built, "tracks"));
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(json::toLine(tracks[0]), R"({"reaperTrackGUID":")" + track->guid() +
                                           R"(","type":1,"timecode":"{NO-SUCH-TC}","items":[]})");
    EXPECT_EQ(json::toLine(legacy::objectProperty(built, "deletedTracks")),
              R"([{"reaperTrackGUID":"{KEY}","name":"Old","items":[]}])");
    // With nothing to report these two keys are absent, whereas deletedTracks is written even when
    // it is empty.
    EXPECT_FALSE(built.getDynamicObject()->hasProperty("deletedTimecodes"));
    EXPECT_FALSE(built.getDynamicObject()->hasProperty("expectedGMA3ShowGUID"));
}
} // namespace tvrn::sync
