// Console timecodes imported into a project in the simulated REAPER with the extension's undo-state
// hook installed: existing tracks stay, every source lands in the timecode its console timecode maps
// to, one undo point, undone through REAPER's undo on failure.

#include "sync/Gma3Apply.h"

#include "model/LegacySchema.h"
#include "shared/JsonLine.h"
#include "shared/JsonParse.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

namespace tvrn::sync
{
namespace
{
using Messages = std::vector<std::string>;
using testing::projectImage;
using testing::trackNesting;

class Gma3ApplyImportTest : public testing::UndoHookFixture
{
protected:
    // Takes the track objects as comma-separated JSON text and wraps them in the payload, so an
    // empty string gives an empty track list. Each call uses a new Gma3Apply, so what carries over
    // between two imports is in the project.
    ApplyResult import(const std::string& tracks)
    {
        return Gma3Apply(api).applyImport(
            parseJson(juce::String::fromUTF8(("{\"tracks\": [" + tracks + "]}").c_str())));
    }

    // Gives a void var when the stored text does not parse as an object, so a property read from
    // it comes out as missing instead of stopping the test.
    juce::var record(const char* section, const std::string& key)
    {
        return legacy::parseObject(build.record(section, key)).value_or(juce::var());
    }

    std::vector<std::string> keys(const char* section) { return build.project().extState().keys(section); }

    // The timecode the named track runs in.
    std::string timecodeOf(const std::string& name)
    {
        // Goes from the name to the track's GUID and from there to its stored record, whose "tc"
        // holds the timecode key. The first track of that name wins, so names within a test should
        // differ.
        for (int i = 0; i < build.project().trackCount(); ++i)
            if (auto* track = build.project().track(i); track->name() == name)
                return legacy::stringProperty(record(legacy::tracksSection, track->guid()), "tc");
        // ADD_FAILURE records the failure but does not return, hence the empty key after it.
        ADD_FAILURE() << "no track " << name;
        return {};
    }

    // key names the tombstone's own record; consoleGuid is what an import compares with the
    // timecode GUID of its sources.
    void timecodeTombstone(const std::string& key, const std::string& consoleGuid)
    {
        build.timecodeTombstone({key, 9, "Gone", consoleGuid, ""});
    }
};

// fields is pasted straight after the name, so it must be empty or begin with a comma, while items
// must not. Nothing is escaped: a quote in name would break the JSON.
std::string source(const std::string& name, const std::string& fields, const std::string& items = {})
{
    return R"({"type": 1, "name": ")" + name + "\"" + fields + R"(, "items": [)" + items + "]}";
}
} // namespace

TEST_F(Gma3ApplyImportTest, ConsoleTimecodesMapToStoredOnesWhateverTheirCaseAndSpaces)
{
    const auto stored = build.timecode("Act 1", 1, "{ABC-DEF}");
    build.cueListIn(stored, "Existing", 1, "G-EXISTING");
    const auto result = import(
        source("Mapped", R"(, "gma3TimecodeGUID": "  {abc-def} ", "gma3SequenceGUID": "G-NEW",
                                   "sequenceNumber": 2)",
               R"({"position": 1, "cueNumber": 1, "name": "Go"})") +
        "," +
        source("New A",
               R"(, "gma3TimecodeGUID": "{NEW}", "gma3TimecodeNumber": 5, "gma3TimecodeName": "Act 5")") +
        "," + source("New B", R"(, "gma3TimecodeGUID": "{new}")") + "," + source("No timecode 1", "") + "," +
        source("No timecode 2", R"(, "gma3TimecodeAddress": "")"));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
    EXPECT_EQ(result.tracks, 5);
    // Counts new timecodes only: "Mapped" joins the stored one and adds nothing. A missing address
    // and an empty one give the same key, so both "No timecode" sources share one timecode.
    EXPECT_EQ(result.timecodes, 2) << "one for {NEW}, one for the key \"address:\"";
    EXPECT_EQ(result.createdItems, 1);
    EXPECT_EQ(timecodeOf("Mapped"), stored);
    EXPECT_EQ(timecodeOf("New A"), timecodeOf("New B"));
    EXPECT_EQ(timecodeOf("No timecode 1"), timecodeOf("No timecode 2"));
    EXPECT_NE(timecodeOf("No timecode 1"), timecodeOf("New A"));
    // Braces enclose the tracks of the timecode named before them. The imported "Mapped" goes
    // ahead of the track that was already there.
    EXPECT_EQ(trackNesting(build.project()),
              "{ No timecode 1 No timecode 2 } Act 1 { Mapped Existing } Act 5 { New A New B }")
        << "the timecode without a name or number first";
}

TEST_F(Gma3ApplyImportTest, AnUnboundTimecodeOfTheNumberIsAdoptedWhenItIsTheOnlyOne)
{
    // Has a name and number but no console GUID, which is what makes it open to adoption.
    Timecode three;
    three.name = "Three";
    three.number = 3;
    const auto unbound = build.timecode(three);
    const auto adopting = import(source("A", R"(, "gma3TimecodeGUID": "{C3}", "gma3TimecodeAddress": "TC 3",
                                            "gma3TimecodeNumber": 3)"));
    EXPECT_EQ(adopting.timecodes, 0);
    EXPECT_EQ(timecodeOf("A"), unbound);
    // Adoption writes the console's GUID and address into the stored record, so this timecode no
    // longer counts as unbound in the second half of the test.
    EXPECT_EQ(json::toLine(legacy::objectProperty(record(legacy::timecodesSection, unbound), "gma3Sync")),
              R"({"gma3TimecodeGUID":"{C3}","gma3TimecodeAddress":"TC 3"})");

    // The first timecode is bound to {C3} by now, so these two are the only candidates for number
    // 3, and neither is preferred.
    build.timecode(three);
    build.timecode(three);
    const auto two = import(source("B", R"(, "gma3TimecodeGUID": "{C3B}", "gma3TimecodeNumber": 3)"));
    EXPECT_EQ(two.timecodes, 1) << "two unbound timecodes numbered 3: a new one";
    // One adopted, two unbound and one new make four.
    EXPECT_EQ(keys(legacy::timecodesSection).size(), 4u);
}

TEST_F(Gma3ApplyImportTest, ASequenceNumberHeldByAnotherConsoleSequenceIsRefused)
{
    const auto timecode = build.timecode("TC", 1, "{TC}");
    // No sequence GUID is given here. Unlike an unbound timecode, an unbound track is not adopted
    // by number: it blocks number 5 for the source "Five".
    build.cueListIn(timecode, "Unbound five", 5);
    build.cueListIn(timecode, "Bound six", 6, "G-SIX");
    const auto result =
        import(source("Five", R"(, "sequenceNumber": 5, "gma3SequenceGUID": "G-FIVE")") + "," +
               source("Six", R"(, "sequenceNumber": 6, "gma3SequenceGUID": " g-six")") + "," +
               source("Seven", R"(, "sequenceNumber": 7, "gma3SequenceGUID": "G-SEVEN")") + "," +
               source("Seven again", R"(, "sequenceNumber": 7, "gma3SequenceGUID": "G-OTHER")") + "," +
               source("Untyped", R"(, "type": 0)"));
    // " g-six" matches G-SIX once trimmed and compared without case, so "Six" passes. "Seven
    // again" collides with a track made earlier in the same import, so the check covers new tracks
    // as well as stored ones. "Untyped" carries "type" twice, 1 from source() and then 0, and the
    // later value counts.
    EXPECT_EQ(result.messages,
              (Messages{"Five: sequence number already used in REAPER",
                        "Seven again: sequence number already used in REAPER", "Untyped: no usable type"}));
    EXPECT_EQ(result.tracks, 2) << "Six, of the same console sequence as the track numbered 6, and Seven";
}

TEST_F(Gma3ApplyImportTest, TombstonesGoOnlyWhenTheyAreRestored)
{
    // This timecode is live, so the tombstone with the same console GUID stays. {NEW} has no live
    // timecode; importing it creates one and clears its tombstone.
    const auto stored = build.timecode("Kept", 1, "{KEPT}");
    timecodeTombstone("{T-KEPT}", "{KEPT}");
    timecodeTombstone("{T-NEW}", "{NEW}");
    build.trackTombstone({"{TRACK-GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    const auto result = import(source("Kept track", R"(, "gma3TimecodeGUID": "{KEPT}",
                                          "clearedTombstones": ["{TRACK-GONE}", "{NOT-THERE}", 5])") +
                               "," + source("New", R"(, "gma3TimecodeGUID": "{new}")"));
    EXPECT_TRUE(result.messages.empty());
    // {T-NEW} and {TRACK-GONE}. The unknown key and the number 5 in clearedTombstones are passed
    // over without a message.
    EXPECT_EQ(result.removedTombstones, 2);
    EXPECT_EQ(keys(legacy::deletedTimecodesSection), Messages{"{T-KEPT}"})
        << "an existing timecode restores none";
    EXPECT_TRUE(keys(legacy::deletedTracksSection).empty());
    EXPECT_EQ(timecodeOf("Kept track"), stored);
}

TEST_F(Gma3ApplyImportTest, AnEmptyPayloadIsStillOneUndoPoint)
{
    // Taken as a baseline, so the check holds whatever undo points the fixture has already made.
    const auto states = testing::undoLabels(sim).size();
    const auto result = import("");
    EXPECT_TRUE(result.messages.empty());
    ASSERT_EQ(testing::undoLabels(sim).size(), states + 1);
    EXPECT_EQ(testing::undoLabels(sim).back(), "Import grandMA3 timecodes");
}

TEST_F(Gma3ApplyImportTest, AFailedImportIsUndoneWithTheTombstonesItRemoved)
{
    timecodeTombstone("{T-NEW}", "{NEW}");
    build.trackTombstone({"{TRACK-GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
    auto& project = build.project();
    // Taken after the tombstones are in place, so the comparison at the end expects them back.
    const auto before = projectImage(project);
    // "First" has no items and goes through; "Second" gets its track and then fails on its item,
    // which ends the import before "Third".
    sim.refuse("AddMediaItemToTrack");
    const auto result =
        import(source("First", R"(, "gma3TimecodeGUID": "{NEW}", "clearedTombstones": ["{TRACK-GONE}"])") +
               "," + source("Second", R"(, "gma3TimecodeGUID": "{NEW}")", R"({"position": 1})") + "," +
               source("Third", ""));
    EXPECT_EQ(result.messages, Messages{"import failed and was rolled back: REAPER refused a new item"});
    // The counts tell what was done before the failure and are not reset by the rollback: two
    // tracks and two tombstones, although the project holds none of those changes.
    EXPECT_EQ(result.tracks, 2);
    EXPECT_EQ(result.removedTombstones, 2);
    EXPECT_EQ(projectImage(project), before);
    EXPECT_EQ(keys(legacy::deletedTimecodesSection), Messages{"{T-NEW}"});
}

TEST_F(Gma3ApplyImportTest, ACueOutsideTheProjectSkipsItsSource)
{
    // Position -2 lies before the project start. Such a cue costs only its own source, which gets
    // no track; the import goes on with the next one and is not rolled back as it is when REAPER
    // refuses an item.
    const auto result = import(source("Late", "", R"({"position": -2})") + "," + source("On time", ""));
    EXPECT_EQ(result.messages, Messages{"Late: a cue lies outside the project"});
    EXPECT_EQ(result.tracks, 1);
}
} // namespace tvrn::sync
