/*
 * Checks the export payload that ProjectReader builds from a simulated REAPER project. Each test
 * writes track, cue or timecode records through the builder, asks for the payload, and compares
 * key lists, single values or whole JSON lines. Key order is part of what is checked, because both
 * the key lists and the JSON text depend on it. Records supply most of the values, while GUIDs,
 * positions, lengths and custom colours come from the live REAPER objects.
 */
#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "shared/JsonLine.h"
#include "support/SimFixture.h"

namespace tvrn::testing
{
namespace
{
class ProjectReaderExportTest : public SimFixture
{
protected:
    ProjectReader reader{api};

    // Builds a new payload on each call, so a test has to finish its changes to the project before
    // calling this.
    juce::var payload() const { return reader.buildExportPayload(); }

    // Returns property names in the order the object holds them, so comparing with Keys checks
    // order as well as presence. A value that is not an object gives an empty list.
    static std::vector<std::string> keys(const juce::var& object)
    {
        std::vector<std::string> names;
        if (auto* dynamic = object.getDynamicObject())
            for (const auto& property : dynamic->getProperties())
                names.push_back(property.name.toString().toStdString());
        return names;
    }

    // The index must be in range, since juce::var's integer subscript expects an existing element.
    // The caller therefore asserts the list's size first.
    static juce::var entry(const juce::var& payload, const char* list, int index)
    {
        return payload[list][index];
    }
};

using Keys = std::vector<std::string>;

// Tracks without a record still take a slot: the three tracks give three entries, and the plain
// ones at 0 and 2 hold just their trackIndex.
TEST_F(ProjectReaderExportTest, OnlyTypedTracksCarryTheirCueList)
{
    build.plainTrack("Audio");
    auto* lights = build.recordedTrack(
        "Lights",
        R"({"guid":"x","type":1,"name":"Lights","num":12,"page":1,"exec":201,"tc":"{TC}","extra":"kept"})");
    // The 99s are decoys: the item lies at 10.0 and lasts 2.0, and those values must replace the
    // ones in the record.
    build.recordedCue(
        lights, 10.0, 2.0,
        R"({"cueNumber":1,"name":"Verse","position":99,"duration":99,"trackGUID":"x","extra":1})");
    build.recordedCue(lights, 20.0, 1.5, R"({"cueNumber":2,"name":"Chorus"})");
    build.plainTrack("Video");

    const juce::var exported = payload();

    EXPECT_EQ(keys(exported), (Keys{"name", "version", "type", "timecodes", "cueLists"}));
    EXPECT_EQ(exported["name"], juce::var("Tavrin Reaper Plugin"));
    EXPECT_EQ(exported["version"], juce::var("3"));
    EXPECT_EQ(exported["type"], juce::var("CueLists+Timecode"));
    ASSERT_EQ(exported["cueLists"].size(), 3);
    EXPECT_EQ(json::toLine(entry(exported, "cueLists", 0)), R"({"trackIndex":0})");
    EXPECT_EQ(json::toLine(entry(exported, "cueLists", 2)), R"({"trackIndex":2})");

    const juce::var list = entry(exported, "cueLists", 1);
    // At track level the fields are picked and renamed, so the record's "extra" is dropped, and id
    // is the live track's GUID rather than the record's "x".
    EXPECT_EQ(keys(list), (Keys{"trackIndex", "sequenceType", "cueListName", "cueListNumber", "pageNumber",
                                "executorNumber", "timecodeID", "id", "trigger", "cues"}));
    EXPECT_EQ(list["trackIndex"], juce::var(1));
    EXPECT_EQ(list["sequenceType"], juce::var(1));
    EXPECT_EQ(list["cueListName"], juce::var("Lights"));
    EXPECT_EQ(list["cueListNumber"], juce::var(12.0));
    EXPECT_EQ(list["pageNumber"], juce::var(1.0));
    EXPECT_EQ(list["executorNumber"], juce::var(201.0));
    EXPECT_EQ(list["timecodeID"], juce::var("{TC}"));
    EXPECT_EQ(list["id"], juce::var(lights->guid()));
    EXPECT_EQ(list["trigger"], juce::var("Go"));
    ASSERT_EQ(list["cues"].size(), 2);
    const juce::var verse = list["cues"][0];
    // At cue level the whole record is copied, "extra" included. position and duration are
    // overwritten where they stand, and keys the record lacks are appended at the end.
    EXPECT_EQ(keys(verse), (Keys{"cueNumber", "name", "position", "duration", "trackGUID", "extra",
                                 "startTimeSMPTE", "durationSMPTE", "id"}));
    EXPECT_EQ(verse["position"], juce::var(10.0));
    EXPECT_EQ(verse["duration"], juce::var(2.0));
    EXPECT_EQ(verse["startTimeSMPTE"], juce::var(api.formatTimePosition(10.0)));
    // The length is formatted together with its start, 10.0, because a length in musical units
    // depends on where it begins.
    EXPECT_EQ(verse["durationSMPTE"], juce::var(api.formatTimeLength(2.0, 10.0)));
    EXPECT_EQ(verse["id"], juce::var(lights->item(0)->guid()));
    EXPECT_EQ(list["cues"][1]["name"], juce::var("Chorus"));
}

TEST_F(ProjectReaderExportTest, LeavesOutWhatATrackRecordLacks)
{
    // An empty name is exported as it is, without falling back to the REAPER track name, while an
    // empty tc leaves out timecodeID altogether.
    build.recordedTrack("Flash track name", R"({"type":2,"name":"","tc":""})");
    // Type 9 is not a known type, so this track is exported like one without a record, although
    // its JSON is valid.
    build.recordedTrack("Broken", R"({"type":9,"name":"Nine"})");
    // With no central record, the copy kept on the track itself supplies the type and name.
    auto* copyOnly = build.track("Copy only");
    copyOnly->setString(legacy::objectCopyKey, R"({"type":7,"name":"Clips"})");

    const juce::var lists = payload()["cueLists"];

    ASSERT_EQ(lists.size(), 3);
    EXPECT_EQ(json::toLine(lists[0]), R"({"trackIndex":0,"sequenceType":2,"cueListName":"","id":")" +
                                          build.project().track(0)->guid() + R"(","cues":[]})");
    EXPECT_EQ(json::toLine(lists[1]), R"({"trackIndex":1})");
    EXPECT_EQ(lists[2]["sequenceType"], juce::var(7));
    EXPECT_EQ(lists[2]["cueListName"], juce::var("Clips"));
}

TEST_F(ProjectReaderExportTest, CuesComeFromTheirRecordsAndTheirItems)
{
    // The project offset is added to the numeric position, so an item at 10 exports 3610. The
    // SMPTE text is made from the plain 10.0.
    sim.activeProject().settings().timeOffset = 3600.0;
    auto* track = build.recordedTrack("Lights", R"({"type":1,"name":"Lights"})");
    // An item at 0 with length 0 is left out. The next one, at 0 with length 1, stays, so a zero
    // position alone does not exclude a cue.
    build.recordedCue(track, 0.0, 0.0, R"({"name":"Nothing"})");
    build.recordedCue(track, 0.0, 1.0, R"({"name":"At zero"})");
    auto* copyOnly = build.item(track, 10.0, 4.0);
    copyOnly->setString(legacy::objectCopyKey, R"({"name":"Copy","color":123})");
    build.item(track, 12.0, 1.0); // no record
    auto* coloured = build.recordedCue(track, 14.0, 1.0, R"({"name":"Red","color":5})");
    // 0x1000000 is REAPER's flag for a custom colour in use. With red as 0xFF0000 the native value
    // is 0x1FF0000, which is the 33488896 expected below.
    coloured->setValue("I_CUSTOMCOLOR", api.nativeColorFromComponents(255, 0, 0) | 0x1000000);

    const juce::var cues = payload()["cueLists"][0]["cues"];

    ASSERT_EQ(cues.size(), 3);
    EXPECT_EQ(cues[0]["name"], juce::var("At zero"));
    EXPECT_EQ(cues[0]["position"], juce::var(3600.0));
    EXPECT_EQ(cues[1]["name"], juce::var("Copy"));
    EXPECT_EQ(cues[1]["position"], juce::var(3610.0));
    EXPECT_EQ(cues[1]["startTimeSMPTE"], juce::var(api.formatTimePosition(10.0)));
    // This item has no custom colour, so the number in its record passes through unchanged. The
    // red item's stored 5 gives way to a colour object.
    EXPECT_EQ(cues[1]["color"], juce::var(123));
    EXPECT_EQ(json::toLine(cues[2]["color"]), R"({"r":255,"g":0,"b":0,"a":1,"reaperNative":33488896})");
    EXPECT_EQ(keys(cues[2]),
              (Keys{"name", "color", "position", "startTimeSMPTE", "duration", "durationSMPTE", "id"}));
}

TEST_F(ProjectReaderExportTest, TimecodesAreCopiedInKeyOrderWithTheirGuid)
{
    // Stored before {A...} but expected after it. Its "stale" guid must be replaced by the
    // record's key, in the same place among the properties.
    build.record(legacy::timecodesSection, "{B0000000-0000-0000-0000-000000000000}",
                 R"({"name":"Second","number":2,"guid":"stale","gma3Sync":{"gma3TimecodeGUID":"c2"}})");
    build.record(legacy::timecodesSection, "{A0000000-0000-0000-0000-000000000000}",
                 R"({"name":"First","number":1})");
    // A value that does not parse is left out without disturbing the others, hence two entries
    // from three records.
    build.record(legacy::timecodesSection, "{C0000000-0000-0000-0000-000000000000}", "not json");

    const juce::var timecodes = payload()["timecodes"];

    ASSERT_EQ(timecodes.size(), 2);
    EXPECT_EQ(json::toLine(timecodes[0]),
              R"({"name":"First","number":1,"guid":"{A0000000-0000-0000-0000-000000000000}"})");
    EXPECT_EQ(json::toLine(timecodes[1]), R"({"name":"Second","number":2,)"
                                          R"("guid":"{B0000000-0000-0000-0000-000000000000}",)"
                                          R"("gma3Sync":{"gma3TimecodeGUID":"c2"}})");
}

// juce::var shares objects by reference, so a reader that handed out objects it kept would show
// the edit in the next payload. The second payload must still say "First".
TEST_F(ProjectReaderExportTest, ThePayloadSharesNothingWithTheStoredRecords)
{
    build.record(legacy::timecodesSection, "{A0000000-0000-0000-0000-000000000000}", R"({"name":"First"})");
    juce::var first = payload();
    first["timecodes"][0].getDynamicObject()->setProperty("name", "Changed");
    EXPECT_EQ(payload()["timecodes"][0]["name"], juce::var("First"));
}

// The track is recorded before the project becomes unavailable, so the missing keys come from the
// refusal and not from an empty project. timecodes and cueLists are absent, not empty arrays.
TEST_F(ProjectReaderExportTest, WithoutAProjectOnlyTheHeaderKeys)
{
    build.recordedTrack("Lights", R"({"type":1,"name":"Lights"})");
    sim.refuse("EnumProjects");
    EXPECT_EQ(keys(payload()), (Keys{"name", "version", "type"}));
}
} // namespace
} // namespace tvrn::testing
