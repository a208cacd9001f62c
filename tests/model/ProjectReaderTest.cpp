/*
 * Checks how ProjectReader turns a simulated REAPER project into a snapshot, and how it answers
 * smaller questions about regions, selection, track types and the project folder. A test writes
 * records through the builder, either to the project's central extension state, to a copy on the
 * track or item, or to both, and then reads them back. The central record takes precedence, and
 * the object copy serves when there is none. Values the reader cannot use end up in diagnostics,
 * in the ignored counts or as empty fields, and the tests pin down which.
 */
#include "model/ProjectReader.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tvrn
{
namespace
{
using testing::ProjectBuilder;
using testing::Stored;

// The order of the members matters: api is built from sim, build writes into sim, and reader reads
// through api. GoogleTest makes a new fixture for each test, so no project state carries over.
class ProjectReaderTest : public ::testing::Test
{
protected:
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectBuilder build{sim};
    ProjectReader reader{api};

    // An empty tc means the track belongs to no timecode. Tests that need another type change it
    // on the returned value.
    SequenceTrack cueList(const std::string& name, double number, const std::string& tc = {})
    {
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = name;
        track.num = number;
        track.tc = tc;
        return track;
    }

    // The number is optional and separate from the position, so cue numbers need not follow time
    // order.
    static CueEvent cue(double position, double duration, std::optional<double> number,
                        const std::string& name)
    {
        CueEvent event;
        event.position = position;
        event.duration = duration;
        event.cueNumber = number;
        event.name = name;
        return event;
    }
};

// Writes one show using every kind of record and compares it field by field, so a field lost in
// encoding or decoding shows up here by name.
TEST_F(ProjectReaderTest, ReadsAShowFieldByField)
{
    build.schemaVersion("2");
    build.linkShow("show-guid-1");
    Timecode timecode;
    timecode.name = "Main";
    timecode.number = 1;
    timecode.fps = 25;
    timecode.gma3TimecodeGUID = "tc-console-1";
    timecode.gma3TimecodeAddress = "Timecode 1";
    // The returned GUID is what tracks store as tc. The builder also makes a folder track for the
    // timecode, which has no track record of its own.
    const std::string tc = build.timecode(timecode);

    SequenceTrack intro = cueList("Intro", 12, tc);
    intro.page = 1;
    intro.exec = 201;
    intro.gma3TrackGUID = "trk-1";
    intro.gma3SequenceGUID = "seq-12";
    intro.gma3SequenceAddress = "Sequence 12";
    intro.gma3TimecodeGUID = "tc-console-1";
    sim::SimTrack* introTrack = build.sequence(intro);
    CueEvent verse = cue(10, 4, 1, "Verse");
    verse.fadeTime = 1.5;
    verse.tags = {"ref"};
    // Filled by position, so reordering EventBinding's members would silently move these strings
    // into other fields. The map key repeats the role.
    verse.gma3Events["go"] = EventBinding{"go", "Event 1", "Cue 1", "cue-1", "Go+", "synced", 10.0};
    sim::SimItem* verseItem = build.cue(introTrack, verse);
    sim::SimItem* chorusItem = build.cue(introTrack, cue(20, 0.5, 2.5, "Chorus"));

    SequenceTrack commands;
    commands.type = TrackType::Command;
    commands.name = "Commands";
    commands.num = 90;
    commands.tc = tc;
    sim::SimTrack* commandTrack = build.sequence(commands);
    CueEvent fire = cue(30, 1, 1, "Fire");
    // Carries a token but no end token, so the read has to keep an absent end token distinct from
    // an empty one.
    fire.command = CueCommand{"Goto", std::nullopt, true, 5.0};
    build.cue(commandTrack, fire);

    // Tombstones describe objects that are gone, so these GUIDs match no track or timecode in the
    // project and are read purely from their records.
    DeletedTrackTombstone gone;
    gone.reaperTrackGUID = "{00000000-0000-4000-8000-0000000000AA}";
    gone.type = TrackType::Flash;
    gone.name = "Old flash";
    gone.gma3TrackGUID = "trk-9";
    gone.gma3SequenceGUID = "seq-9";
    build.trackTombstone(gone);
    DeletedTimecodeTombstone goneTimecode;
    goneTimecode.timecodeGUID = "{00000000-0000-4000-8000-0000000000BB}";
    goneTimecode.number = 4;
    goneTimecode.name = "Old timecode";
    goneTimecode.gma3TimecodeGUID = "tc-console-4";
    build.timecodeTombstone(goneTimecode);

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    EXPECT_EQ(snapshot.projectIdentity, projectIdentity(api));
    EXPECT_EQ(snapshot.schemaVersion, 2);
    EXPECT_EQ(snapshot.expectedGMA3ShowGUID, "show-guid-1");
    // The builder's count is taken after the read, so this holds only if the project did not
    // change once the reader had noted it.
    EXPECT_EQ(snapshot.stateChangeCount, build.project().changeCount());
    EXPECT_EQ(snapshot.ignoredTracks, 1); // the timecode's folder track
    EXPECT_EQ(snapshot.ignoredItems, 0);
    EXPECT_TRUE(snapshot.diagnostics.empty());

    ASSERT_EQ(snapshot.timecodes.size(), 1u);
    const Timecode& readTimecode = snapshot.timecodes[0];
    EXPECT_EQ(readTimecode.guid, tc);
    EXPECT_EQ(readTimecode.number, 1.0);
    EXPECT_EQ(readTimecode.name, "Main");
    EXPECT_EQ(readTimecode.fps, 25.0);
    EXPECT_EQ(readTimecode.gma3TimecodeGUID, "tc-console-1");
    EXPECT_EQ(readTimecode.gma3TimecodeAddress, "Timecode 1");
    // Links the timecode to the folder track that was counted as ignored above.
    EXPECT_EQ(readTimecode.folderTrackGUID, build.folderOf(tc)->guid());

    ASSERT_EQ(snapshot.tracks.size(), 2u);
    const SequenceTrack& first = snapshot.tracks[0];
    EXPECT_EQ(first.guid, introTrack->guid());
    EXPECT_EQ(first.type, TrackType::CueList);
    EXPECT_EQ(first.name, "Intro");
    EXPECT_EQ(first.num, 12.0);
    EXPECT_EQ(first.page, 1.0);
    EXPECT_EQ(first.exec, 201.0);
    EXPECT_EQ(first.tc, tc);
    EXPECT_FALSE(first.fromObjectCopy);
    EXPECT_EQ(first.gma3TrackGUID, "trk-1");
    // This address was not set when the track was written, and it comes back as empty text rather
    // than as an error.
    EXPECT_EQ(first.gma3TrackAddress, "");
    EXPECT_EQ(first.gma3SequenceGUID, "seq-12");
    EXPECT_EQ(first.gma3SequenceAddress, "Sequence 12");
    EXPECT_EQ(first.gma3TimecodeGUID, "tc-console-1");
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run if
    // it is shorter.
    ASSERT_EQ(first.items.size(), 2u);
    const CueEvent& readVerse = first.items[0];
    EXPECT_EQ(readVerse.guid, verseItem->guid());
    EXPECT_EQ(readVerse.cueNumber, 1.0);
    EXPECT_EQ(readVerse.name, "Verse");
    EXPECT_EQ(readVerse.fadeTime, 1.5);
    EXPECT_EQ(readVerse.position, 10.0);
    EXPECT_EQ(readVerse.duration, 4.0);
    EXPECT_FALSE(readVerse.fromObjectCopy);
    EXPECT_EQ(readVerse.tags, std::vector<std::string>{"ref"});
    ASSERT_EQ(readVerse.gma3Events.size(), 1u);
    const EventBinding& binding = readVerse.gma3Events.at("go");
    EXPECT_EQ(binding.role, "go");
    EXPECT_EQ(binding.gma3EventAddress, "Event 1");
    EXPECT_EQ(binding.gma3CueAddress, "Cue 1");
    EXPECT_EQ(binding.gma3CueGUID, "cue-1");
    EXPECT_EQ(binding.token, "Go+");
    EXPECT_EQ(binding.status, "synced");
    EXPECT_EQ(binding.time, 10.0);
    EXPECT_FALSE(readVerse.command.has_value());
    EXPECT_EQ(first.items[1].guid, chorusItem->guid());
    EXPECT_EQ(first.items[1].cueNumber, 2.5);
    // The second cue checks fractions: number 2.5 and length 0.5 must not be rounded to whole
    // values.
    EXPECT_EQ(first.items[1].duration, 0.5);
    EXPECT_TRUE(first.items[1].gma3Events.empty());

    const SequenceTrack& second = snapshot.tracks[1];
    EXPECT_EQ(second.type, TrackType::Command);
    ASSERT_EQ(second.items.size(), 1u);
    ASSERT_TRUE(second.items[0].command.has_value());
    EXPECT_EQ(second.items[0].command->token, "Goto");
    EXPECT_FALSE(second.items[0].command->endToken.has_value());
    EXPECT_TRUE(second.items[0].command->hasTargetCue);
    EXPECT_EQ(second.items[0].command->targetCue, 5.0);

    ASSERT_EQ(snapshot.trackTombstones.size(), 1u);
    EXPECT_EQ(snapshot.trackTombstones[0].reaperTrackGUID, gone.reaperTrackGUID);
    EXPECT_EQ(snapshot.trackTombstones[0].type, TrackType::Flash);
    EXPECT_EQ(snapshot.trackTombstones[0].name, "Old flash");
    EXPECT_EQ(snapshot.trackTombstones[0].gma3TrackGUID, "trk-9");
    EXPECT_EQ(snapshot.trackTombstones[0].gma3SequenceGUID, "seq-9");
    ASSERT_EQ(snapshot.timecodeTombstones.size(), 1u);
    EXPECT_EQ(snapshot.timecodeTombstones[0].timecodeGUID, goneTimecode.timecodeGUID);
    EXPECT_EQ(snapshot.timecodeTombstones[0].number, 4.0);
    EXPECT_EQ(snapshot.timecodeTombstones[0].name, "Old timecode");
    EXPECT_EQ(snapshot.timecodeTombstones[0].gma3TimecodeGUID, "tc-console-4");
}

// Records are stored in the reverse of key order, so insertion order cannot pass for sorting:
// {B...} before {A...}, and {0B...} before {0A...}.
TEST_F(ProjectReaderTest, ListsTimecodesAndTombstonesInKeyOrderAndTracksInTrackOrder)
{
    Timecode later;
    later.guid = "{B0000000-0000-4000-8000-000000000000}";
    later.name = "Later";
    Timecode earlier;
    earlier.guid = "{A0000000-0000-4000-8000-000000000000}";
    earlier.name = "Earlier";
    build.timecode(later);
    build.timecode(earlier);
    sim::SimTrack* inLater = build.sequence(cueList("In later", 1, later.guid));
    sim::SimTrack* inEarlier = build.sequence(cueList("In earlier", 2, earlier.guid));
    DeletedTrackTombstone b;
    b.reaperTrackGUID = "{0B000000-0000-4000-8000-000000000000}";
    DeletedTrackTombstone a;
    a.reaperTrackGUID = "{0A000000-0000-4000-8000-000000000000}";
    build.trackTombstone(b);
    build.trackTombstone(a);

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    ASSERT_EQ(snapshot.timecodes.size(), 2u);
    EXPECT_EQ(snapshot.timecodes[0].name, "Earlier");
    EXPECT_EQ(snapshot.timecodes[1].name, "Later");
    ASSERT_EQ(snapshot.tracks.size(), 2u);
    // Tracks keep their place in the project. "In later" stays first although its timecode is now
    // second in the list.
    EXPECT_EQ(snapshot.tracks[0].guid, inLater->guid());
    EXPECT_EQ(snapshot.tracks[1].guid, inEarlier->guid());
    ASSERT_EQ(snapshot.trackTombstones.size(), 2u);
    EXPECT_EQ(snapshot.trackTombstones[0].reaperTrackGUID, a.reaperTrackGUID);
    EXPECT_EQ(snapshot.trackTombstones[1].reaperTrackGUID, b.reaperTrackGUID);
}

// Each record falls back on its own: a track read from its copy can hold one cue read from a copy
// and another read from the central record.
TEST_F(ProjectReaderTest, FallsBackToObjectCopiesOfTracksAndCues)
{
    sim::SimTrack* pasted = build.sequence(cueList("Pasted", 3), Stored::CopyOnly);
    build.cue(pasted, cue(1, 1, 1, "From copy"), Stored::CopyOnly);
    build.cue(pasted, cue(2, 1, 2, "Central"), Stored::CentralOnly);

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    ASSERT_EQ(snapshot.tracks.size(), 1u);
    EXPECT_TRUE(snapshot.tracks[0].fromObjectCopy);
    EXPECT_EQ(snapshot.tracks[0].name, "Pasted");
    ASSERT_EQ(snapshot.tracks[0].items.size(), 2u);
    EXPECT_TRUE(snapshot.tracks[0].items[0].fromObjectCopy);
    EXPECT_EQ(snapshot.tracks[0].items[0].name, "From copy");
    EXPECT_FALSE(snapshot.tracks[0].items[1].fromObjectCopy);
    // Using a copy because there is no central record is normal and is not reported.
    EXPECT_TRUE(snapshot.diagnostics.empty());
}

TEST_F(ProjectReaderTest, CuesComeInREAPERsItemOrderAndRecordsAreFoundWhateverTheirKeysCase)
{
    // REAPER keeps a track's items in position order, however they were made, and may hand back
    // extension-state keys in another case than they were written with.
    sim::SimTrack* track = build.sequence(cueList("Main", 1));
    // Made at 5, 1 and 3 and expected back as 1, 3, 5, which gives Early, Middle, Late.
    build.cue(track, cue(5, 1, 3, "Late"));
    build.cue(track, cue(1, 1, 1, "Early"));
    build.cue(track, cue(3, 1, 2, "Middle"));
    auto& ext = sim.activeProject().extState();
    // Written in lower case on purpose: the reader must find this entry whatever the case of its
    // key, or the show GUID would come back empty.
    ext.set("ZOLV_Tavrin_Preferences", "gma3sync", R"({"gma3ShowGUID": "show"})");

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    ASSERT_EQ(snapshot.tracks.size(), 1u);
    std::vector<std::string> names;
    for (const auto& item : snapshot.tracks[0].items)
        names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Early", "Middle", "Late"}));
    EXPECT_EQ(snapshot.expectedGMA3ShowGUID, "show");
}

TEST_F(ProjectReaderTest, ACopyDivergingFromTheCentralRecordIsNotedAndTheCentralRecordWins)
{
    Timecode timecode;
    timecode.name = "Main";
    const std::string tc = build.timecode(timecode);
    sim::SimTrack* same = build.sequence(cueList("Same", 1, tc));
    sim::SimTrack* moved = build.sequence(cueList("Central name", 2, tc));
    sim::SimTrack* reindented = build.sequence(cueList("Indented", 3));

    // Differs from the central record in both name and timecode but keeps the same GUID, so it
    // still describes the same track.
    SequenceTrack copy = cueList("Copy name", 2, "{C0000000-0000-4000-8000-000000000000}");
    copy.guid = moved->guid();
    moved->setString(legacy::objectCopyKey, ProjectBuilder::trackRecordText(copy));
    // Same values, other bytes: the texts are compared, not the decoded records.
    const std::string central = *build.project().extState().get(legacy::tracksSection, reindented->guid());
    // Parsing the central text and writing it out again in JUCE's layout changes the bytes but
    // none of the values.
    reindented->setString(legacy::objectCopyKey,
                          juce::JSON::toString(*legacy::parseObject(central), true).toStdString());

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    // The messages follow track order, and the track with matching texts adds none. The
    // re-indented track shows equal values on both sides, because only its text differs.
    const std::vector<std::string> expected = {
        "TRACK STATE DIVERGENCE guid=" + moved->guid() + " centralTC='" + tc +
            "' objectTC='{C0000000-0000-4000-8000-000000000000}' centralName='Central name' objectName='Copy "
            "name'",
        "TRACK STATE DIVERGENCE guid=" + reindented->guid() +
            " centralTC='' objectTC='' centralName='Indented' objectName='Indented'"};
    EXPECT_EQ(snapshot.diagnostics, expected);
    ASSERT_EQ(snapshot.tracks.size(), 3u);
    EXPECT_EQ(snapshot.tracks[0].guid, same->guid());
    // Divergence is only noted: the name and timecode still come from the central record, and
    // fromObjectCopy stays false.
    EXPECT_EQ(snapshot.tracks[1].name, "Central name");
    EXPECT_EQ(snapshot.tracks[1].tc, tc);
    EXPECT_FALSE(snapshot.tracks[1].fromObjectCopy);
}

TEST_F(ProjectReaderTest, TracksAndItemsWithoutRecordsAreCountedNotListed)
{
    sim::SimTrack* plain = build.plainTrack("Audio");
    // This item must not add to ignoredItems, because the items of an ignored track are not
    // counted.
    build.item(plain, 0, 10);
    sim::SimTrack* broken = build.plainTrack("Broken copy");
    // Cut-off JSON in an object copy counts as no record at all, so the track is ignored.
    broken->setString(legacy::objectCopyKey, "{\"type\": 1, ");
    sim::SimTrack* recorded = build.sequence(cueList("Cues", 1));
    build.cue(recorded, cue(1, 1, 1, "Kept"));
    build.item(recorded, 2, 1);
    build.cue(recorded, cue(3, 1, 2, "No record"), Stored::Nowhere);
    sim::SimItem* array = build.item(recorded, 4, 1);
    // Valid JSON, but an array instead of an object, so it is not accepted as a cue record either.
    array->setString(legacy::objectCopyKey, "[1, 2]");

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    EXPECT_EQ(snapshot.ignoredTracks, 2);
    // The three are the bare item, the cue stored nowhere and the item with the array. "Kept" is
    // the one that is listed.
    EXPECT_EQ(snapshot.ignoredItems, 3);
    ASSERT_EQ(snapshot.tracks.size(), 1u);
    ASSERT_EQ(snapshot.tracks[0].items.size(), 1u);
    EXPECT_EQ(snapshot.tracks[0].items[0].name, "Kept");
    // Unreadable object copies go into the counts without a message, unlike unreadable values in
    // the central sections.
    EXPECT_TRUE(snapshot.diagnostics.empty());
}

// A bad type does not drop the track: it is listed with an empty type, so its name and cues can
// still be seen.
TEST_F(ProjectReaderTest, ATrackWithoutAValidTypeIsListedWithoutType)
{
    struct Case
    {
        const char* type;
        std::optional<TrackType> expected;
    };
    // Fractions are cut, not rounded: 3.9 gives Temp, while 4 would be GoPlus. A number inside
    // quotes is accepted, but other text, null and numbers outside the known types give no type.
    const Case cases[] = {{"0", std::nullopt},    {"9", std::nullopt},      {"\"x\"", std::nullopt},
                          {"null", std::nullopt}, {"3.9", TrackType::Temp}, {"\"4\"", TrackType::GoPlus}};
    std::vector<sim::SimTrack*> tracks;
    for (const auto& c : cases)
    {
        sim::SimTrack* track = build.plainTrack("");
        // The JSON is written by hand because most of these values cannot be expressed as a
        // TrackType.
        build.project().extState().set(legacy::tracksSection, track->guid(),
                                       std::string("{\"type\": ") + c.type + ", \"name\": \"\"}");
        tracks.push_back(track);
    }
    // The record's name is empty, so the snapshot takes the name REAPER holds for the track.
    tracks[0]->setString("P_NAME", "REAPER name");

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    ASSERT_EQ(snapshot.tracks.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(snapshot.tracks[i].type, cases[i].expected) << cases[i].type;
    EXPECT_EQ(snapshot.tracks[0].name, "REAPER name");
    // trackType must apply the same conversion as the snapshot: "0" gives no type, and 3.9 at
    // index 4 gives Temp.
    EXPECT_EQ(reader.trackType(tracks[0]->guid()), std::nullopt);
    EXPECT_EQ(reader.trackType(tracks[4]->guid()), TrackType::Temp);
}

// Either a carriage return or a line feed ends the first line, so "Solo\rrest" gives "Solo". A
// first line that is just a "[Cue: 4]" tag is used as it stands.
TEST_F(ProjectReaderTest, AnUnnamedCueTakesTheFirstLineOfItsNotes)
{
    struct Case
    {
        std::string notes;
        std::string name;
    };
    const Case cases[] = {{"Chorus\r\n[Cue: 4]", "Chorus"},
                          {"[Cue: 4]", "[Cue: 4]"},
                          {"Solo\rrest", "Solo"},
                          {"Bridge\n[Cue: 1]\n ", "Bridge"},
                          {"", ""}};
    sim::SimTrack* track = build.sequence(cueList("Cues", 1));
    // These cues share position 1, so the snapshot must keep them in the order they were made for
    // the comparison by index to work.
    for (const auto& c : cases)
        build.cue(track, cue(1, 1, 4, ""), Stored::CentralAndCopy, c.notes);
    // A stored name wins over the notes: "Label" must not appear. Position 2 puts this cue last.
    build.cue(track, cue(2, 1, 5, "Stored name"), Stored::CentralAndCopy, "Label\n[Cue: 5]");

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    ASSERT_EQ(snapshot.tracks[0].items.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(snapshot.tracks[0].items[i].name, cases[i].name) << cases[i].notes;
    EXPECT_EQ(snapshot.tracks[0].items.back().name, "Stored name");
}

// A stored duration shorter than the item can show is kept as long as the item's length is
// untouched.
TEST_F(ProjectReaderTest, ShortCueDurationsSurviveWhileTheItemHasTheMinimumLength)
{
    sim::SimTrack* track = build.sequence(cueList("Cues", 1));
    build.cue(track, cue(61.25, 0.0004, 1, "Blink"));
    sim::SimItem* stretched = build.cue(track, cue(70, 0.0004, 2, "Stretched"));
    // Once the item's own length has changed, the stored 0.0004 is out of date and the item's
    // 0.002 is used.
    stretched->setValue("D_LENGTH", 0.002);

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    ASSERT_EQ(snapshot.tracks[0].items.size(), 2u);
    EXPECT_EQ(snapshot.tracks[0].items[0].position, 61.25);
    // EXPECT_EQ compares doubles exactly, so 0.0004 must survive the trip through the stored text
    // without losing a bit.
    EXPECT_EQ(snapshot.tracks[0].items[0].duration, 0.0004);
    EXPECT_EQ(snapshot.tracks[0].items[1].duration, 0.002);
}

// The sections are filled out of order to show that the report follows the reader's own section
// order. Within a section the messages keep the order of storing, so {C2} comes before {C1}.
TEST_F(ProjectReaderTest, InvalidSectionValuesAreReportedPerKeyInSectionOrder)
{
    auto& ext = build.project().extState();
    ext.set(legacy::deletedTracksSection, "{D}", "not json");
    ext.set(legacy::cuesSection, "{C2}", "[1]");
    ext.set(legacy::cuesSection, "{C1}", "{\"cueNumber\": ");
    ext.set(legacy::timecodesSection, "{T}", "{bad");
    ext.set("ZOLV_Tavrin_Preferences", "GMA3Sync", "{\"gma3ShowGUID\": 5");
    // A bare number is valid JSON, but a record must be an object, so it is reported in the same
    // words as broken text.
    ext.set(legacy::deletedTimecodesSection, "{E}", "12");
    Timecode good;
    good.name = "Good";
    build.timecode(good, false);

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    const std::vector<std::string> expected = {"ZOLV_Tavrin_Timecodes[{T}] contains invalid JSON",
                                               "ZOLV_Tavrin_Cues[{C2}] contains invalid JSON",
                                               "ZOLV_Tavrin_Cues[{C1}] contains invalid JSON",
                                               // The key as REAPER enumerates it.
                                               "ZOLV_Tavrin_Preferences[GMA3SYNC] contains invalid JSON",
                                               "ZOLV_Tavrin_DeletedGMA3Tracks[{D}] contains invalid JSON",
                                               "ZOLV_Tavrin_DeletedGMA3Timecodes[{E}] contains invalid JSON"};
    EXPECT_EQ(snapshot.diagnostics, expected);
    // One bad value does not spoil its section: the good timecode stored beside {T} is still read.
    ASSERT_EQ(snapshot.timecodes.size(), 1u);
    EXPECT_EQ(snapshot.timecodes[0].name, "Good");
    // The unusable preference leaves the expected show GUID empty instead of stopping the read.
    EXPECT_EQ(snapshot.expectedGMA3ShowGUID, "");
    EXPECT_TRUE(snapshot.trackTombstones.empty());
    EXPECT_TRUE(snapshot.timecodeTombstones.empty());
}

TEST_F(ProjectReaderTest, RecordsNestedBeyondTheLimitAreReportedAsInvalid)
{
    // A timecode record of 256 and one of 257 levels; a mebibyte of "[" arrives cut to REAPER's buffer.
    const auto nested = [](std::size_t depth) {
        return "{\"name\": \"Deep\", \"x\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') +
               "}";
    };
    auto& ext = build.project().extState();
    ext.set(legacy::timecodesSection, "{A}", nested(256));
    ext.set(legacy::timecodesSection, "{B}", nested(257));
    ext.set(legacy::timecodesSection, "{C}", std::string(1 << 20, '['));

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    EXPECT_EQ(snapshot.diagnostics,
              (std::vector<std::string>{"ZOLV_Tavrin_Timecodes[{B}] contains invalid JSON",
                                        "ZOLV_Tavrin_Timecodes[{C}] contains invalid JSON"}));
    // Exactly 256 levels are still accepted, so {A} is the one timecode listed, and the limit
    // falls between it and {B}.
    ASSERT_EQ(snapshot.timecodes.size(), 1u);
    EXPECT_EQ(snapshot.timecodes[0].name, "Deep");
}

TEST_F(ProjectReaderTest, SchemaVersionIsReadAsAtoiDoes)
{
    struct Case
    {
        std::optional<std::string> stored;
        int version;
    };
    // Leading space is skipped and reading stops at the first character that is not a digit, so "
    // 7x" gives 7. Text without a leading number gives 0, and a minus sign is kept.
    const Case cases[] = {{std::nullopt, 0}, {"2", 2}, {"abc", 0}, {" 7x", 7}, {"-1", -1}, {"", 0}};
    for (const auto& c : cases)
    {
        build.project().extState().set(legacy::projectSection, legacy::schemaVersionKey,
                                       c.stored.value_or(""));
        // The same reader is used for each case, so the version must be read afresh on every call
        // rather than remembered.
        EXPECT_EQ(reader.readCurrentProject().schemaVersion, c.version) << c.stored.value_or("(missing)");
    }
}

TEST_F(ProjectReaderTest, WithoutACurrentProjectEverythingIsEmpty)
{
    // There is a track to find, so the empty results below come from the refused project lookup.
    build.sequence(cueList("Cues", 1));
    sim.refuse("EnumProjects");

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    EXPECT_EQ(snapshot.projectIdentity, "");
    EXPECT_TRUE(snapshot.tracks.empty());
    EXPECT_EQ(snapshot.ignoredTracks, 0);
    // The missing project is reported as the single diagnostic, which tells this case apart from a
    // project that is merely empty.
    EXPECT_EQ(snapshot.diagnostics, std::vector<std::string>{"REAPER returned no current project"});
    EXPECT_EQ(projectIdentity(api), "");
    EXPECT_TRUE(reader.listRegions().empty());
    EXPECT_TRUE(reader.selectedTrackGuids().empty());
    EXPECT_TRUE(reader.selectedItemGuids().empty());
    double start = -1.0;
    double end = -1.0;
    EXPECT_FALSE(reader.timeSelection(start, end));
    // A default-constructed juce::File stands for "no folder".
    EXPECT_EQ(reader.projectDirectory(), juce::File());
    const SelectionContext selection = reader.readSelection();
    // 3 is the reader's value for an unknown cursor context, and it is used here too when there is
    // no project.
    EXPECT_EQ(selection.cursorContext, 3);
    EXPECT_FALSE(selection.playing);
}

// The handle comes first, so two unsaved projects still get different identities. Saving under a
// path changes the identity even though the handle stays the same.
TEST_F(ProjectReaderTest, ProjectIdentityNamesTheHandleAndThePath)
{
    const auto handle = std::to_string(reinterpret_cast<std::uintptr_t>(build.project().handle()));
    EXPECT_EQ(projectIdentity(api), handle + "|<unsaved>");
    build.project().setPath("/shows/tour.rpp");
    EXPECT_EQ(projectIdentity(api), handle + "|/shows/tour.rpp");
}

TEST_F(ProjectReaderTest, ProjectDirectoryIsTheExistingFolderOfTheProjectFile)
{
    const juce::File folder = juce::File::createTempFile("reader-project");
    // createTempFile only picks an unused name, so the folder has to be created before it can
    // count as existing.
    ASSERT_TRUE(folder.createDirectory());
    build.project().setPath(folder.getChildFile("show.rpp").getFullPathName().toStdString());
    // show.rpp itself is never written: it is enough that its folder exists. A path inside the
    // absent "missing" folder gives no folder.
    EXPECT_EQ(reader.projectDirectory(), folder);
    build.project().setPath(
        folder.getChildFile("missing").getChildFile("show.rpp").getFullPathName().toStdString());
    EXPECT_EQ(reader.projectDirectory(), juce::File());
    build.project().setPath("");
    EXPECT_EQ(reader.projectDirectory(), juce::File());
    // The checks above are EXPECTs, so a failure there still reaches this line and the temporary
    // folder is removed.
    folder.deleteRecursively();
}

TEST_F(ProjectReaderTest, RegionsAreListedInMarkerOrderAndTheLastContainingOneWins)
{
    auto& markers = build.project().markers();
    markers.add(true, 0, 10, "Intro", 1, 0);
    // A plain marker inside Intro must not be listed or counted as a region.
    markers.add(false, 2, 2, "A marker", 1, 0);
    markers.add(true, 5, 15, "", 3, 0);

    const auto regions = reader.listRegions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].name, "Intro");
    EXPECT_EQ(regions[0].start, 0.0);
    EXPECT_EQ(regions[0].end, 10.0);
    EXPECT_EQ(regions[0].number, 1);
    // An unnamed region is named after its own number, 3, not after its place in the list.
    EXPECT_EQ(regions[1].name, "Region 3");
    EXPECT_EQ(regions[1].number, 3);

    struct Case
    {
        double time;
        std::optional<std::string> region;
    };
    // A region includes its start but not its end: 0 is in Intro, and 15 is in none. At 7 both
    // regions contain the time, and the later one wins.
    const Case cases[] = {{0, "Intro"},     {4.9, "Intro"},     {7, "Region 3"},
                          {10, "Region 3"}, {15, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases)
    {
        const auto found = reader.regionAt(c.time);
        EXPECT_EQ(found ? std::optional<std::string>(found->name) : std::nullopt, c.region) << c.time;
    }
}

TEST_F(ProjectReaderTest, SelectionFollowsPlayStateCursorContextAndSelectedObjects)
{
    auto& settings = build.project().settings();
    settings.editCursor = 12.5;
    settings.playPosition = 40;
    sim.host().cursorContext = -1;

    SelectionContext idle = reader.readSelection();
    EXPECT_EQ(idle.trackGUID, "");
    EXPECT_EQ(idle.itemGUID, "");
    EXPECT_EQ(idle.itemTrackGUID, "");
    // Contexts outside those the reader knows become 3: -1 here and 7 at the end, while 1 and 2
    // pass through.
    EXPECT_EQ(idle.cursorContext, 3);
    EXPECT_EQ(idle.position, 12.5);
    EXPECT_FALSE(idle.playing);

    sim::SimTrack* first = build.plainTrack("First");
    sim::SimTrack* second = build.plainTrack("Second");
    sim::SimItem* item = build.item(second, 1, 1);
    // Selected before the first track, yet the reader must report the first, since track order
    // decides and not the order of selecting.
    second->setSelected(true);
    first->setSelected(true);
    item->setValue("B_UISEL", 1);
    // REAPER's play state is a set of bits: 5 is 1 for playing plus 4 for recording, so the
    // playing bit must be tested and not the whole value.
    settings.playState = 5; // playing and recording
    sim.host().cursorContext = 1;

    SelectionContext playing = reader.readSelection();
    EXPECT_EQ(playing.trackGUID, first->guid());
    EXPECT_EQ(playing.itemGUID, item->guid());
    // The item's track is reported separately and may differ from the selected track, as it does
    // here.
    EXPECT_EQ(playing.itemTrackGUID, second->guid());
    EXPECT_EQ(playing.cursorContext, 1);
    EXPECT_EQ(playing.position, 40.0);
    EXPECT_TRUE(playing.playing);

    settings.playState = 2; // paused
    sim.host().cursorContext = 2;
    EXPECT_FALSE(reader.readSelection().playing);
    // While paused the position is the edit cursor's 12.5 again, not the play position of 40.
    EXPECT_EQ(reader.readSelection().position, 12.5);
    EXPECT_EQ(reader.readSelection().cursorContext, 2);
    sim.host().cursorContext = 7;
    EXPECT_EQ(reader.readSelection().cursorContext, 3);
}

TEST_F(ProjectReaderTest, SelectsExactlyTheNamedTracks)
{
    sim::SimTrack* a = build.plainTrack("A");
    sim::SimTrack* b = build.plainTrack("B");
    sim::SimTrack* c = build.plainTrack("C");
    a->setSelected(true);

    // Asks for C before B and adds a GUID no track has. The unknown one is skipped, A loses its
    // selection, and the result comes back in track order.
    reader.selectOnlyTracks({c->guid(), b->guid(), "{00000000-0000-0000-0000-000000000000}"});
    EXPECT_EQ(reader.selectedTrackGuids(), (std::vector<std::string>{b->guid(), c->guid()}));
    // Exact text only.
    reader.selectOnlyTracks({juce::String(a->guid()).toLowerCase().toStdString()});
    // A GUID in another case matches nothing, and the earlier selection of B and C is still
    // cleared.
    EXPECT_TRUE(reader.selectedTrackGuids().empty());
    reader.selectOnlyTracks({a->guid()});
    reader.selectOnlyTracks({});
    EXPECT_TRUE(reader.selectedTrackGuids().empty());
    // There were four calls to selectOnlyTracks, and those that end with no track selected also
    // have to refresh the arrange view.
    EXPECT_GE(sim.calls().count("UpdateArrange"), 4);
}

// Track order comes before time: the item at 9 on track A precedes the one at 5 on track B. The
// unselected item at 10 is left out.
TEST_F(ProjectReaderTest, SelectedItemsComeInTrackThenItemOrder)
{
    sim::SimTrack* a = build.plainTrack("A");
    sim::SimTrack* b = build.plainTrack("B");
    sim::SimItem* late = build.item(b, 5, 1);
    sim::SimItem* early = build.item(a, 9, 1);
    build.item(a, 10, 1);
    late->setValue("B_UISEL", 1);
    early->setValue("B_UISEL", 1);
    EXPECT_EQ(reader.selectedItemGuids(), (std::vector<std::string>{early->guid(), late->guid()}));
}

TEST_F(ProjectReaderTest, TrackTypePrefersTheCentralRecord)
{
    SequenceTrack flash = cueList("Flash", 1);
    flash.type = TrackType::Flash;
    sim::SimTrack* central = build.sequence(flash);
    SequenceTrack copy = flash;
    copy.type = TrackType::Video;
    // Replaces the track's copy with one that says Video, so that the answer shows which source
    // was used.
    central->setString(legacy::objectCopyKey, ProjectBuilder::trackRecordText(copy));
    sim::SimTrack* copyOnly = build.sequence(copy, Stored::CopyOnly);
    sim::SimTrack* none = build.plainTrack("None");

    EXPECT_EQ(reader.trackType(central->guid()), TrackType::Flash);
    EXPECT_EQ(reader.trackType(copyOnly->guid()), TrackType::Video);
    EXPECT_EQ(reader.trackType(none->guid()), std::nullopt);
    // An empty GUID and one that matches no track give no type, just like a track without a
    // record.
    EXPECT_EQ(reader.trackType(""), std::nullopt);
    EXPECT_EQ(reader.trackType("{00000000-0000-0000-0000-000000000000}"), std::nullopt);
}

TEST_F(ProjectReaderTest, TimeSelectionNeedsAnEndAfterItsStart)
{
    auto& settings = build.project().settings();
    double start = -1.0;
    double end = -1.0;
    // Nothing is selected yet, so start and end do not enclose any time and the answer is false.
    EXPECT_FALSE(reader.timeSelection(start, end));
    settings.selectionStart = 4;
    settings.selectionEnd = 9.5;
    ASSERT_TRUE(reader.timeSelection(start, end));
    EXPECT_EQ(start, 4.0);
    EXPECT_EQ(end, 9.5);
}

// Cue records are reached through the items of recorded tracks, so an entry in the cues section
// alone is never enough to list a cue.
TEST_F(ProjectReaderTest, CueRecordsOfItemsNotOnRecordedTracksNeverAppear)
{
    sim::SimTrack* plain = build.plainTrack("Audio");
    sim::SimItem* orphan = build.item(plain, 1, 1);
    build.project().extState().set(legacy::cuesSection, orphan->guid(),
                                   ProjectBuilder::cueRecordText(cue(1, 1, 1, "Orphan"), plain->guid()));
    // This key belongs to no item in the project, and its record must not create one in the
    // snapshot.
    build.project().extState().set(legacy::cuesSection, "{00000000-0000-0000-0000-00000000DEAD}", "{}");

    const ProjectSnapshot snapshot = reader.readCurrentProject();

    EXPECT_TRUE(snapshot.tracks.empty());
    EXPECT_EQ(snapshot.ignoredTracks, 1);
    // Zero, because the orphan's track is itself ignored and its items are not looked at.
    EXPECT_EQ(snapshot.ignoredItems, 0);
}
} // namespace
} // namespace tvrn
