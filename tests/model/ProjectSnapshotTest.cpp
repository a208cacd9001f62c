/*
 * Checks that a project snapshot is a plain value and pins its two renderings byte for byte. A
 * copy is read after its source is destroyed, and type names are compared through a table.
 * sampleSnapshot() then feeds both formatSnapshot(), the text layout, and canonicalJson(), a
 * shorter one-line structure, so one set of data shows what each output keeps and leaves out. A
 * field added to the sample may change both expected strings.
 */
#include "model/ProjectSnapshot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace tvrn
{
namespace
{
// Values 1 to 8 each have a name, while 0, 9 and -1 probe just outside that range on both sides
// and must give "Unknown".
TEST(ProjectSnapshotTest, TrackTypeNamesCoverEveryStoredValue)
{
    struct Case
    {
        // A plain int, so the table can hold numbers that stand for no track type; the loop casts
        // it and prints it when a row fails.
        int value;
        const char* name;
    };
    const Case cases[] = {{1, "Cue list"}, {2, "Flash"},         {3, "Temp"},    {4, "Go+"},
                          {5, "Top"},      {6, "Top + Release"}, {7, "Video"},   {8, "Command"},
                          {0, "Unknown"},  {9, "Unknown"},       {-1, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_STREQ(trackTypeName(static_cast<TrackType>(c.value)), c.name) << c.value;
}

// The source is destroyed before the first check, so a copy that still pointed into it would read
// freed memory here instead of passing by luck.
TEST(ProjectSnapshotTest, CopyOutlivesItsSource)
{
    // Held by pointer so that the test can end its lifetime with reset() while the copy stays in
    // scope.
    auto source = std::make_unique<ProjectSnapshot>();
    source->projectIdentity = "1|/shows/a.rpp";
    SequenceTrack track;
    track.guid = "{00000000-0000-0000-0000-000000000001}";
    track.type = TrackType::Command;
    CueEvent cue;
    cue.guid = "{00000000-0000-0000-0000-000000000002}";
    cue.tags = {"ref"};
    // The binding is filled by position, so the order of the fields matters: "Goto" is the fifth
    // value and is read back below as token.
    cue.gma3Events["action"] = EventBinding{"action", "a", "c", "g", "Goto", "ok", 1.5};
    // A command can say that it has a target cue while the target's number is empty. The flag and
    // the number are separate, and the copy must keep this combination.
    cue.command = CueCommand{"Goto", std::nullopt, true, std::nullopt};
    track.items.push_back(cue);
    source->tracks.push_back(track);
    source->diagnostics.push_back("warning");

    const ProjectSnapshot copy = *source;
    source.reset();

    // These size checks are ASSERTs because the next lines index into the vectors; an EXPECT would
    // carry on and read past the end.
    ASSERT_EQ(copy.tracks.size(), 1u);
    ASSERT_EQ(copy.tracks[0].items.size(), 1u);
    const CueEvent& kept = copy.tracks[0].items[0];
    EXPECT_EQ(copy.projectIdentity, "1|/shows/a.rpp");
    EXPECT_EQ(kept.tags, std::vector<std::string>{"ref"});
    EXPECT_EQ(kept.gma3Events.at("action").token, "Goto");
    // Has to stop the test when the command is missing, since the two lines after it dereference
    // the optional.
    ASSERT_TRUE(kept.command.has_value());
    EXPECT_TRUE(kept.command->hasTargetCue);
    EXPECT_FALSE(kept.command->targetCue.has_value());
    EXPECT_EQ(copy.diagnostics, std::vector<std::string>{"warning"});
}
} // namespace
} // namespace tvrn

namespace tvrn
{
namespace
{
// These identifiers are used both to build the sample and to assemble the expected strings, so the
// two cannot drift apart. Those used once are written out in place.
const std::string tcGuid = "{7A000000-0000-4000-8000-000000000001}";
const std::string folderGuid = "{7B000000-0000-4000-8000-000000000002}";
const std::string trackGuid = "{7C000000-0000-4000-8000-000000000003}";
const std::string plainTrackGuid = "{7C000000-0000-4000-8000-000000000004}";
const std::string cueGuid = "{7D000000-0000-4000-8000-000000000005}";
const std::string shortCueGuid = "{7D000000-0000-4000-8000-000000000006}";

// A linked show: one bound timecode, a bound cue list with two cues, an untyped track read from
// its own copy, both tombstone kinds and one diagnostic.
ProjectSnapshot sampleSnapshot()
{
    ProjectSnapshot snapshot;
    snapshot.projectIdentity = "140000|/shows/tour.rpp";
    snapshot.schemaVersion = 2;
    snapshot.expectedGMA3ShowGUID = "show-1";
    snapshot.stateChangeCount = 57;
    snapshot.ignoredTracks = 3;
    snapshot.ignoredItems = 1;

    Timecode timecode;
    timecode.guid = tcGuid;
    timecode.number = 3;
    timecode.name = "Main";
    // Frame rate and folder track show in the text dump only; the expected JSON for this timecode
    // has neither.
    timecode.fps = 29.97;
    timecode.gma3TimecodeAddress = "Timecode 3";
    timecode.folderTrackGUID = folderGuid;
    snapshot.timecodes.push_back(timecode);
    // Only the GUID and the name are set. The text prints "-" for the absent number, rate and
    // folder, while the JSON leaves the keys out.
    Timecode loose;
    loose.guid = "{7A000000-0000-4000-8000-00000000000F}";
    loose.name = "Spare";
    snapshot.timecodes.push_back(loose);

    SequenceTrack track;
    track.guid = trackGuid;
    track.type = TrackType::CueList;
    track.name = "Intro lights";
    track.num = 12;
    track.page = 1;
    track.exec = 201;
    // Tracks refer to their timecode by GUID, which must equal the guid of an entry in timecodes
    // for the sample to be a linked show.
    track.tc = tcGuid;
    track.gma3SequenceGUID = "seq-12";
    track.gma3SequenceAddress = "Sequence 12";
    CueEvent cue;
    cue.guid = cueGuid;
    cue.cueNumber = 1.5;
    cue.name = "Verse";
    // A whole number set on purpose: the text prints it as 2, the JSON as 2.0.
    cue.fadeTime = 2;
    cue.position = 12;
    cue.duration = 2.5;
    cue.gma3Events["go"] = EventBinding{"go", "Event 1", "Cue 1.5", "cue-guid", "Go+", "synced", 12.0};
    // The map key "a-off" differs from the role "off", so the JSON shows which is which. It is
    // inserted after "go" but expected before it, because the output follows key order. The empty
    // strings and the missing time leave only the role in its object.
    cue.gma3Events["a-off"] = EventBinding{"off", "", "", "", "", "", std::nullopt};
    // Tags and the command are set although neither expected output mentions them, which pins that
    // both renderings leave them out.
    cue.tags = {"ref"};
    cue.command = CueCommand{"Goto", std::nullopt, false, std::nullopt};
    track.items.push_back(cue);
    CueEvent shortCue;
    shortCue.guid = shortCueGuid;
    shortCue.position = 61.25;
    // Short enough to vanish at three decimals: the text gives len=0.000, while the JSON keeps
    // 0.0004.
    shortCue.duration = 0.0004;
    // Marks the line with "[P_EXT fallback]" in the text and has no trace in the JSON.
    shortCue.fromObjectCopy = true;
    track.items.push_back(shortCue);
    snapshot.tracks.push_back(track);

    // No type, number, page or executor is set. The text shows "Unknown" and dashes; the JSON
    // drops those keys but still writes an empty timecode and an empty items array.
    SequenceTrack untyped;
    untyped.guid = plainTrackGuid;
    untyped.name = "Notes";
    untyped.fromObjectCopy = true;
    untyped.gma3TrackAddress = "Track 4";
    snapshot.tracks.push_back(untyped);

    // Both kinds of tombstone, like the diagnostic, appear in the text dump and not in the
    // canonical JSON.
    DeletedTrackTombstone trackTombstone;
    trackTombstone.reaperTrackGUID = "{7E000000-0000-4000-8000-000000000007}";
    trackTombstone.type = TrackType::Flash;
    trackTombstone.name = "Old flash";
    trackTombstone.gma3TrackGUID = "trk-9";
    trackTombstone.gma3SequenceGUID = "seq-9";
    snapshot.trackTombstones.push_back(trackTombstone);
    DeletedTimecodeTombstone timecodeTombstone;
    timecodeTombstone.timecodeGUID = "{7F000000-0000-4000-8000-000000000008}";
    timecodeTombstone.name = "Gone";
    timecodeTombstone.gma3TimecodeGUID = "tc-4";
    snapshot.timecodeTombstones.push_back(timecodeTombstone);

    snapshot.diagnostics.push_back("ZOLV_Tavrin_Cues[{X}] contains invalid JSON");
    return snapshot;
}

TEST(SnapshotText, DumpsEverySectionInItsLayout)
{
    // Positions and lengths are printed with three decimals, numbers such as cue and fade in their
    // shortest form. "events" counts the items of a track and "GMA3 roles" the event bindings of
    // one cue. The second cue has no name, so the separators on both sides of it meet as four
    // spaces before the fallback mark.
    const std::string expected =
        "READ-ONLY NATIVE PROJECT SNAPSHOT\n"
        "Project: 140000|/shows/tour.rpp\n"
        "REAPER state change: 57\n"
        "Project format: 2\n"
        "Expected grandMA3 Show GUID: show-1\n"
        "Timecodes: 2   TVRN tracks: 2   GMA3 tombstones: 1/1 (tracks/timecodes)\n"
        "Ignored tracks/items without TVRN metadata: 3/1\n"
        "\n"
        "TIMECODES\n"
        "  3  Main  fps=29.97  folderTrack=" +
        folderGuid + "  [" + tcGuid +
        "]\n"
        "  -  Spare  fps=-  folderTrack=-  [{7A000000-0000-4000-8000-00000000000F}]\n"
        "\n"
        "SEQUENCES / TRACKS\n"
        "  Seq 12  Intro lights  type=Cue list  page=1  exec=201  events=2\n"
        "    REAPER " +
        trackGuid + "  TC " + tcGuid +
        "\n"
        "    @12.000  len=2.500  cue=1.5  fade=2  Verse  [GMA3 roles=2]\n"
        "    @61.250  len=0.000  cue=-  fade=-    [P_EXT fallback]\n"
        "  Seq -  Notes  type=Unknown  page=-  exec=-  events=0  [P_EXT fallback]\n"
        "    REAPER " +
        plainTrackGuid +
        "\n"
        "\n"
        "DELETED GMA3 TRACK TOMBSTONES\n"
        "  Old flash  type=Flash  REAPER {7E000000-0000-4000-8000-000000000007}  GMA3 track=trk-9 "
        "sequence=seq-9\n"
        "\n"
        "DELETED GMA3 TIMECODE TOMBSTONES\n"
        "  -  Gone  [{7F000000-0000-4000-8000-000000000008}]  GMA3 timecode=tc-4\n"
        "\n"
        "DIAGNOSTICS\n"
        "  ZOLV_Tavrin_Cues[{X}] contains invalid JSON\n";
    EXPECT_EQ(formatSnapshot(sampleSnapshot()), expected);
}

// The timecode and tombstone sections disappear when they are empty, but the tracks title stays
// even with nothing below it.
TEST(SnapshotText, EmptySnapshotShowsOnlyTheHeaderTracksLineAndDiagnostics)
{
    ProjectSnapshot snapshot;
    snapshot.diagnostics.push_back("REAPER returned no current project");
    EXPECT_EQ(formatSnapshot(snapshot),
              "READ-ONLY NATIVE PROJECT SNAPSHOT\n"
              "Project: \n"
              "REAPER state change: 0\n"
              "Project format: (pre-versioning)\n"
              "Expected grandMA3 Show GUID: -\n"
              "Timecodes: 0   TVRN tracks: 0   GMA3 tombstones: 0/0 (tracks/timecodes)\n"
              "Ignored tracks/items without TVRN metadata: 0/0\n"
              "\n"
              "SEQUENCES / TRACKS\n"
              "\n"
              "DIAGNOSTICS\n"
              "  REAPER returned no current project\n");
    // With no show GUID its key is dropped, whereas the two arrays are written even when empty.
    EXPECT_EQ(canonicalJson(snapshot), "{\"timecodes\": [], \"tracks\": []}");
}

TEST(SnapshotText, NumbersUseTwelveSignificantDigits)
{
    struct Case
    {
        std::optional<double> value;
        const char* text;
    };
    // The rows match printf's %.12g: 1/3 is cut to twelve digits, 123456789012 has exactly twelve
    // and stays plain, 1e15 needs more and turns to exponent form, as does 0.00001 for being below
    // 0.0001. No value gives "-".
    const Case cases[] = {{std::nullopt, "-"},
                          {1.0, "1"},
                          {1.5, "1.5"},
                          {0.001, "0.001"},
                          {12.345, "12.345"},
                          {-0.25, "-0.25"},
                          {1.0 / 3.0, "0.333333333333"},
                          {1e15, "1e+15"},
                          {0.00001, "1e-05"},
                          {123456789012.0, "123456789012"}};
    for (const auto& c : cases)
        EXPECT_EQ(number(c.value), c.text) << c.text;
}

TEST(SnapshotCanonicalJson, KeepsTheCueListStructureInItsKeyOrder)
{
    // Key order is part of the contract, as the comparison is on the whole string. Numbers carry a
    // decimal point even when whole (3.0, 201.0), while the track type is written as the bare
    // integer 1.
    const std::string expected =
        "{\"expectedGMA3ShowGUID\": \"show-1\", \"timecodes\": ["
        "{\"guid\": \"" +
        tcGuid +
        "\", \"number\": 3.0, \"name\": \"Main\", \"gma3\": {\"gma3TimecodeAddress\": \"Timecode 3\"}}, "
        "{\"guid\": \"{7A000000-0000-4000-8000-00000000000F}\", \"name\": \"Spare\"}], "
        "\"tracks\": ["
        "{\"reaperTrackGUID\": \"" +
        trackGuid +
        "\", \"type\": 1, \"name\": \"Intro lights\", \"sequenceNumber\": 12.0, \"page\": 1.0, "
        "\"executor\": 201.0, \"timecode\": \"" +
        tcGuid +
        "\", \"gma3\": {\"gma3SequenceGUID\": \"seq-12\", \"gma3SequenceAddress\": \"Sequence 12\"}, "
        "\"items\": ["
        "{\"reaperItemGUID\": \"" +
        cueGuid +
        "\", \"number\": 1.5, \"name\": \"Verse\", \"fadeTime\": 2.0, \"position\": 12.0, \"duration\": 2.5, "
        "\"gma3Events\": {\"a-off\": {\"role\": \"off\"}, \"go\": {\"role\": \"go\", \"gma3EventAddress\": "
        "\"Event 1\", \"gma3CueAddress\": \"Cue 1.5\", \"gma3CueGUID\": \"cue-guid\", \"token\": \"Go+\", "
        "\"status\": \"synced\", \"time\": 12.0}}}, "
        "{\"reaperItemGUID\": \"" +
        shortCueGuid +
        "\", \"name\": \"\", \"position\": 61.25, \"duration\": 0.0004}]}, "
        "{\"reaperTrackGUID\": \"" +
        plainTrackGuid + "\", \"name\": \"Notes\", \"timecode\": \"\", \"items\": []}]}";
    EXPECT_EQ(canonicalJson(sampleSnapshot()), expected);
}

TEST(SnapshotCanonicalJson, IsOneLineOfValidJsonThatRoundTripsTexts)
{
    ProjectSnapshot snapshot;
    SequenceTrack track;
    track.guid = trackGuid;
    // Covers the characters that JSON must escape, a quote, a backslash and a tab, plus one
    // two-byte UTF-8 letter. The space after \xA9 ends the hex escape.
    track.name = "Quote \" back\\slash \xC3\xA9 tab\t";
    snapshot.tracks.push_back(track);
    const std::string text = canonicalJson(snapshot);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // parse() throws on malformed text, which fails the test, so this line is the validity check
    // itself.
    const auto decoded = nlohmann::json::parse(text);
    EXPECT_EQ(decoded["tracks"][0]["name"].get<std::string>(), track.name);
    EXPECT_EQ(decoded["tracks"][0]["timecode"].get<std::string>(), "");
    EXPECT_FALSE(decoded["tracks"][0].contains("type"));
    EXPECT_FALSE(decoded["tracks"][0].contains("gma3"));
}
} // namespace
} // namespace tvrn
