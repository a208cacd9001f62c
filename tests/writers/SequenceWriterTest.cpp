/*
 * Drives SequenceWriter against a simulated REAPER project and checks what it leaves behind for
 * edits, retyping, creation, deletion and bulk writes. The fixture builds the same small show
 * before each test, and a test adds the extra lists its case needs before it calls the writer.
 * Results are read back from the project and not from the writer: decoded track records, the
 * folder nesting as text, header slots and the last undo state. Refusals are checked by message
 * and notice, and where nothing may change, by comparing project images or undo labels.
 */
#include "writers/SequenceWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <limits>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;
constexpr double infinity = std::numeric_limits<double>::infinity();

// Owns the starting show that the tests count on: cue list numbers 1, 2 and 3 are taken and no
// list is bound to the console. A test that needs a free number, a clash or a console sibling has
// to pick its values around these.
class SequenceWriterTest : public SimFixture
{
protected:
    // Timecode folders "TC 1" and "TC 2" holding cue lists, a free track after them; every typed track
    // and folder carries its header effect in step.
    void SetUp() override
    {
        // The timecodes come first because each list stores the GUID returned here as its
        // timecode.
        tc1 = build.timecode("TC 1", 1);
        tc2 = build.timecode("TC 2", 2);
        a = list("A", tc1, 1);
        b = list("B", tc1, 2);
        c = list("C", tc2, 3);
        free = build.plainTrack("Free");
        // This runs once, after the six tracks exist, so lists a test adds later through list()
        // are not reached by it.
        for (int i = 0; i < build.project().trackCount(); ++i)
            if (build.project().track(i) != free)
                build.headerEffect(build.project().track(i));
    }

    // The defaults give an unbound list: absent numbers stay absent in the record and both console
    // GUIDs are empty. Passing the same sequence GUID to two lists makes them console siblings,
    // which is how the clash and sibling tests are set up.
    sim::SimTrack* list(const std::string& name, const std::string& tc, Opt num, Opt page = std::nullopt,
                        Opt exec = std::nullopt, const std::string& sequence = {},
                        const std::string& console = {})
    {
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = name;
        track.num = num;
        track.page = page;
        track.exec = exec;
        track.tc = tc;
        track.gma3SequenceGUID = sequence;
        track.gma3TrackGUID = console;
        return build.sequence(track);
    }

    // Reading a record also checks that the copy on the track equals the central one, so each test
    // that calls this covers both places. With no parsable record it reports a failure and returns
    // an empty track, so the test goes on to its other expectations without dereferencing nothing.
    SequenceTrack stored(sim::SimTrack* track)
    {
        const auto text = build.record(legacy::tracksSection, track->guid());
        EXPECT_EQ(*track->string(legacy::objectCopyKey), text) << "the copy is the central record";
        const auto record = legacy::parseObject(text);
        if (!record)
        {
            ADD_FAILURE() << "no record for " << track->name();
            return {};
        }
        return legacy::decodeTrack(track->guid(), *record, false);
    }

    // The first match in track order wins, so this can't tell apart siblings of the same name. It
    // returns null when no track matches; assert on that before using the result.
    sim::SimTrack* named(const std::string& name)
    {
        for (int i = 0; i < build.project().trackCount(); ++i)
            if (build.project().track(i)->name() == name)
                return build.project().track(i);
        return nullptr;
    }

    // A folder's members stand in braces after its name, and a folder without members shows as the
    // bare name, as in "TC 1 TC 2 { B A C } Free".
    std::string nesting() { return trackNesting(build.project()); }

    SequenceWriter writer{api};
    std::string tc1;
    std::string tc2;
    sim::SimTrack* a = nullptr;
    sim::SimTrack* b = nullptr;
    sim::SimTrack* c = nullptr;
    sim::SimTrack* free = nullptr;
};
} // namespace

TEST_F(SequenceWriterTest, AnEditRenamesRenumbersAndMovesTheTrackIntoItsTimecodeKeepingTheFolders)
{
    ASSERT_EQ(nesting(), "TC 1 { A B } TC 2 { C } Free");
    // Number 7 is held by no other list, so the clash check lets the edit through and the move to
    // the other folder can be seen.
    const auto result = writer.editTrackMetadata(b->guid(), "Beta", 7, 2, 4, tc2);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Sequence metadata updated");
    const auto edited = stored(b);
    EXPECT_EQ(edited.name, "Beta");
    EXPECT_EQ(edited.num, Opt(7));
    EXPECT_EQ(edited.page, Opt(2));
    EXPECT_EQ(edited.exec, Opt(4));
    EXPECT_EQ(edited.tc, tc2);
    EXPECT_EQ(b->name(), "Beta");
    // B was the last track of TC 1: TC 1 keeps A, TC 2 gains B, the free track stays outside.
    EXPECT_EQ(nesting(), "TC 1 { A } TC 2 { Beta C } Free");
    EXPECT_EQ(staleHeaderSlots(build.project()), "");
    // The number after the label is the set of REAPER undo flags: 1 for track settings, 2 for
    // effects, 4 for items, 8 for other project state. 11 is 1 + 2 + 8; the edit below that moves
    // nothing gives 9, without the 2.
    EXPECT_EQ(lastUndoState(sim), "TVRN: Edit sequence metadata 11") << "slots moved: the effects bit";

    // Absent numbers leave the record; a track that stays where it is moves no slot.
    ASSERT_TRUE(
        writer.editTrackMetadata(b->guid(), "Beta", std::nullopt, std::nullopt, std::nullopt, tc2).ok);
    // The record held 7 from the first edit, so an absent argument clears a number and does not
    // mean "keep the old one".
    EXPECT_EQ(stored(b).num, std::nullopt);
    EXPECT_EQ(lastUndoState(sim), "TVRN: Edit sequence metadata 9");
}

TEST_F(SequenceWriterTest, EditsAreCheckedBeforeAnythingChanges)
{
    // Holds number 5 and executor 3 on page 1, the two things the last cases below collide with.
    list("Other", tc2, 5, 1, 3);
    // Its 6, 1 and 8 are the very values Bound takes at the end of the test.
    list("Same sequence", tc2, 6, 1, 8, "{SEQ}");
    auto* bound = list("Bound", tc1, 9, std::nullopt, std::nullopt, "{SEQ}");
    auto* unrecorded = build.plainTrack("Plain");
    struct Case
    {
        std::string track;
        std::string name;
        Opt num, page, exec;
        std::string message;
        int notice;
    };
    // Each row breaks one rule and is otherwise acceptable, so the message shows which check
    // refused it. The executor row uses number 12, which is free; with a taken number the number
    // clash could answer first. Both clashes expect notice 2, invalid values and tracks expect 0.
    const std::vector<Case> cases{
        {a->guid(), "", 1, std::nullopt, std::nullopt, "Sequence name must not be empty", 0},
        {a->guid(), "A", 1.5, std::nullopt, std::nullopt,
         "Sequence number, page and executor must be integers", 0},
        {a->guid(), "A", 1, 1, 0.5, "Sequence number, page and executor must be integers", 0},
        {"{00000000-0000-0000-0000-000000000000}", "A", 1, std::nullopt, std::nullopt,
         "Selected REAPER track no longer exists", 0},
        {unrecorded->guid(), "A", 1, std::nullopt, std::nullopt, "Selected track has no valid TVRN metadata",
         0},
        {a->guid(), "A", 5, std::nullopt, std::nullopt, "Cue list number 5 is already in use by Other", 2},
        {a->guid(), "A", 12, 1, 3, "Executor 3 on page 1 is already in use by Other", 2},
    };
    // Taken after the extra lists are added, so the comparison after the loop covers just the
    // refused edits.
    const auto before = projectImage(build.project());
    for (const auto& check : cases)
    {
        const auto result =
            writer.editTrackMetadata(check.track, check.name, check.num, check.page, check.exec, tc1);
        EXPECT_FALSE(result.ok) << check.message;
        EXPECT_EQ(result.message, check.message);
        EXPECT_EQ(result.notice, check.notice) << check.message;
    }
    EXPECT_EQ(projectImage(build.project()), before);
    EXPECT_TRUE(undoLabels(sim).empty());

    // A number held by a track of the same console sequence is no clash.
    EXPECT_TRUE(writer.editTrackMetadata(bound->guid(), "Bound", 6, 1, 8, tc1).ok);
}

TEST_F(SequenceWriterTest, ConsoleSiblingsTakeTheNameAndNumbersButKeepTheirTimecode)
{
    // The two lists share a sequence GUID but sit in different timecodes. The edit names only the
    // first, so whatever changes on the second came through that shared GUID.
    auto* first = list("Show", tc1, 4, 1, 1, "{SEQ}");
    auto* second = list("Show", tc2, 4, 1, 1, "{SEQ}");
    ASSERT_TRUE(writer.editTrackMetadata(first->guid(), "Finale", 8, 2, 5, tc1).ok);
    const auto sibling = stored(second);
    EXPECT_EQ(sibling.name, "Finale");
    EXPECT_EQ(sibling.num, Opt(8));
    EXPECT_EQ(sibling.page, Opt(2));
    EXPECT_EQ(sibling.exec, Opt(5));
    // The edit passed tc1; copying that to the sibling as well would put both in one timecode.
    EXPECT_EQ(sibling.tc, tc2);
    EXPECT_EQ(second->name(), "Finale");
}

TEST_F(SequenceWriterTest, RetypingIntoAndOutOfCommandsConvertsTheCues)
{
    // The cue numbers are 3 and 4, not 1 and 2, so the renumbering on the way back can be told
    // from the old numbers being restored.
    build.cue(a, 1.0, 3.0, "Intro");
    build.cue(a, 2.0, 4.0, "Verse");
    auto* unrecorded = build.item(a, 3.0, 1.0);
    const auto labelBefore = *unrecorded->string("P_NOTES");

    auto result = writer.setTrackType(a->guid(), TrackType::Command);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Sequence type set to Command");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Change sequence type 15") << "restyled: its effects kept too";
    EXPECT_EQ(stored(a).type, TrackType::Command);
    // The cue's number moves into the command: cue 3 becomes number 0 with a Goto whose target is
    // 3.
    const auto intro = build.storedCue(a->item(0));
    EXPECT_EQ(intro.cueNumber, Opt(0));
    ASSERT_TRUE(intro.command);
    EXPECT_EQ(intro.command->token, std::optional<std::string>("Goto"));
    EXPECT_EQ(intro.command->targetCue, Opt(3));
    EXPECT_EQ(*a->item(0)->string("P_NOTES"), "Intro\n \n ");
    EXPECT_EQ(*unrecorded->string("P_NOTES"), labelBefore) << "an item without a record is left alone";

    result = writer.setTrackType(a->guid(), TrackType::CueList);
    EXPECT_TRUE(result.ok);
    // Reads the stored cues afresh on each call, so the same check serves after each later retype.
    const auto numbers = [this] {
        return std::vector<Opt>{build.storedCue(a->item(0)).cueNumber, build.storedCue(a->item(1)).cueNumber};
    };
    // Leaving the Command type numbers the cues afresh from 1 in order; the earlier 3 and 4 do not
    // come back from the Goto targets.
    EXPECT_EQ(numbers(), (std::vector<Opt>{1.0, 2.0}));
    EXPECT_FALSE(build.storedCue(a->item(1)).command);
    EXPECT_EQ(*a->item(1)->string("P_NOTES"), "Verse\n[Cue: 2]\n ");

    // Between two types that are no Command type only the track changes.
    EXPECT_TRUE(writer.setTrackType(a->guid(), TrackType::Flash).ok);
    EXPECT_EQ(lastUndoState(sim), "TVRN: Change sequence type 11");
    EXPECT_EQ(numbers(), (std::vector<Opt>{1.0, 2.0}));

    // Counted before the repeated call, because choosing the type a track already has must succeed
    // without adding an undo step.
    const auto states = undoLabels(sim).size();
    result = writer.setTrackType(a->guid(), TrackType::Flash);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Sequence type unchanged");
    EXPECT_EQ(undoLabels(sim).size(), states);
}

TEST_F(SequenceWriterTest, AListOnTheConsoleNeverChangesToOrFromCommands)
{
    // Two ways of being on the console: this list carries a sequence GUID itself, while the next
    // has none and is held only by a cue with a bound event. Either one is enough to refuse the
    // change.
    auto* bound = list("Bound", tc1, 8, std::nullopt, std::nullopt, "{SEQ}");
    auto* plain = list("Plain", tc1, 9);
    CueEvent played;
    played.position = 1.0;
    played.cueNumber = 1.0;
    played.gma3Events["action-start"] = EventBinding{"action-start", "1.1", {}, "{CUE}", {}, {}, {}};
    build.cue(plain, played);
    const auto before = projectImage(build.project());
    for (auto* track : {bound, plain})
    {
        const auto result = writer.setTrackType(track->guid(), TrackType::Command);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.notice, WriteResult::typeCannotChange);
        EXPECT_EQ(result.message,
                  "This list is already on the console, so its type can't be changed to or from "
                  "\"Commands\" there; create a new list instead.");
    }
    EXPECT_EQ(projectImage(build.project()), before);
    EXPECT_TRUE(writer.setTrackType(bound->guid(), TrackType::Flash).ok) << "other types are no Command type";
}

TEST_F(SequenceWriterTest, ATrackWithoutAStoredTypeTakesTheNewOneWithoutConversion)
{
    // The record has a name but no type, so there is no old type to convert from. The cue keeps
    // number 3, where a stored cue list would have turned it into 0 with a Goto to 3.
    auto* untyped = build.recordedTrack("Untyped", R"({"name": "Untyped"})");
    build.cue(untyped, 1.0, 3.0, "Intro");
    ASSERT_TRUE(writer.setTrackType(untyped->guid(), TrackType::Command).ok);
    EXPECT_EQ(stored(untyped).type, TrackType::Command);
    EXPECT_EQ(build.storedNumbers(untyped), (std::vector<Opt>{3.0}));
}

TEST_F(SequenceWriterTest, ANewTrackGoesIntoItsTimecodeStyledWithEverySlotInStep)
{
    // The new track goes to the top of its folder, ahead of A and B.
    auto result = writer.createTrack(TrackType::Flash, "Flashes", 10, 1, 2, tc1);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Sequence track created");
    EXPECT_EQ(nesting(), "TC 1 { Flashes A B } TC 2 { C } Free");
    auto* made = named("Flashes");
    ASSERT_NE(made, nullptr);
    const auto record = stored(made);
    EXPECT_EQ(record.type, TrackType::Flash);
    EXPECT_EQ(record.num, Opt(10));
    EXPECT_EQ(record.tc, tc1);
    EXPECT_EQ(*made->string("P_TCP_LAYOUT"), "ZOLV - TVRN");
    EXPECT_GE(made->findEffect("TVRN Header"), 0);
    EXPECT_EQ(staleHeaderSlots(build.project()), "");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Create sequence track 15");

    result = writer.createTrack(TrackType::CueList, "Loose", std::nullopt, std::nullopt, std::nullopt, "");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(nesting(), "TC 1 { Flashes A B } TC 2 { C } Free Loose") << "no timecode: the last track";

    // Number 10 belongs to a Flash track in TC 1, yet a cue list in TC 2 can't take it: numbers
    // are unique across timecodes and types.
    result = writer.createTrack(TrackType::CueList, "Clash", 10, std::nullopt, std::nullopt, tc2);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Cue list number 10 is already in use by Flashes");
    EXPECT_EQ(result.notice, WriteResult::numberInUse);
}

TEST_F(SequenceWriterTest, ANewTrackNumberedLikeAConsoleSequenceElsewhereJoinsIt)
{
    list("Show", tc1, 5, 2, 7, "{SEQ}");
    ASSERT_TRUE(writer.createTrack(TrackType::CueList, "Requested", 5, 1, 1, tc2).ok);
    ASSERT_EQ(nesting(), "TC 1 { A B Show } TC 2 { Show C } Free");
    // Looked up by index since both tracks are now called "Show". The order is TC 1, A, B, Show,
    // TC 2, Show, C, Free, so index 5 is the new one.
    const auto joined = stored(build.project().track(5));
    // The request said "Requested", page 1 and executor 1; the name, page 2 and executor 7 come
    // from the sequence it joined.
    EXPECT_EQ(joined.name, "Show");
    EXPECT_EQ(joined.page, Opt(2));
    EXPECT_EQ(joined.exec, Opt(7));
    EXPECT_EQ(joined.tc, tc2);
    EXPECT_TRUE(joined.gma3SequenceGUID.empty()) << "no console binding of its own";

    // One of them sits in the timecode already: the pool decides, and the number is taken.
    const auto result = writer.createTrack(TrackType::CueList, "Again", 5, 1, 1, tc2);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.notice, WriteResult::numberInUse);
}

TEST_F(SequenceWriterTest, ANewTrackJoinsNoConsoleSequenceThatRunsInItsTimecodeAlready)
{
    // Here the sequence is bound in both timecodes from the start, so there is none left for the
    // new track to join and number 5 counts as taken.
    list("Show", tc1, 5, 2, 7, "{SEQ}");
    list("Show", tc2, 5, 2, 7, "{SEQ}");
    const auto before = projectImage(build.project());
    const auto result = writer.createTrack(TrackType::CueList, "Requested", 5, 1, 1, tc2);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Cue list number 5 is already in use by Show");
    EXPECT_EQ(result.notice, WriteResult::numberInUse);
    EXPECT_EQ(projectImage(build.project()), before);
}

TEST_F(SequenceWriterTest, DeletingTheLastTrackOfAFolderKeepsTheTracksAfterItOutside)
{
    build.cue(b, 1.0, 1.0, "One");
    build.cue(b, 2.0, 2.0, "Two");
    // GUIDs are copied out first, as the track and its items are gone once the deletion has run.
    const auto itemGuids = std::vector<std::string>{b->item(0)->guid(), b->item(1)->guid()};
    const auto guid = b->guid();

    const auto result = writer.deleteTrack(guid);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Sequence track deleted");
    // REAPER ends a folder at its last child, here B. That ending has to pass to A, or TC 2 and
    // the tracks after it would slide into TC 1.
    EXPECT_EQ(nesting(), "TC 1 { A } TC 2 { C } Free");
    EXPECT_EQ(build.record(legacy::tracksSection, guid), "");
    for (const auto& item : itemGuids)
        EXPECT_EQ(build.record(legacy::cuesSection, item), "");
    EXPECT_EQ(staleHeaderSlots(build.project()), "");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Delete sequence track 15");
    EXPECT_EQ(build.record(legacy::deletedTracksSection, guid), "") << "never on the console: no tombstone";
}

TEST_F(SequenceWriterTest, DeletingAConsoleBoundTrackLeavesItsTombstone)
{
    auto* bound = list("Bound", tc2, 9, std::nullopt, std::nullopt, "{SEQ}", "{CONSOLE TRACK}");
    SequenceTrack copy;
    copy.type = TrackType::CueList;
    copy.name = "Copy";
    // This track has its record only as the copy on the track, not in the central section, and
    // that is not enough for the writer to delete it.
    auto* copyOnly = build.sequence(copy, Stored::CopyOnly);
    const auto guid = bound->guid();
    ASSERT_TRUE(writer.deleteTrack(guid).ok);
    const auto tombstone = legacy::parseObject(build.record(legacy::deletedTracksSection, guid));
    ASSERT_TRUE(tombstone);
    EXPECT_EQ(legacy::stringProperty(*tombstone, legacy::keys::reaperTrackGUID), guid);
    EXPECT_EQ(legacy::decodeTombstone(guid, *tombstone).gma3SequenceGUID, "{SEQ}");

    const auto result = writer.deleteTrack(copyOnly->guid());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Selected track has no valid TVRN metadata");
}

TEST_F(SequenceWriterTest, BulkWritesNumberTheTracksTheyUpdate)
{
    const std::string missing = "{00000000-0000-0000-0000-000000000000}";
    // The missing track uses up no number: A gets 2.5 and C gets 3.5, not 4.5. A fractional start
    // is allowed here, unlike in a single edit or for executors.
    auto result = writer.renumberCueListNumbers({a->guid(), missing, c->guid()}, 2.5);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Renumbered 2 sequence(s)");
    EXPECT_EQ(stored(a).num, Opt(2.5));
    EXPECT_EQ(stored(c).num, Opt(3.5));
    EXPECT_EQ(lastUndoState(sim), "TVRN: Renumber cue list numbers 9");

    // Numbers follow the order of the list passed in, not the track order, so C gets 10 and A gets
    // 11.
    result = writer.renumberExecutors({c->guid(), a->guid()}, 10);
    EXPECT_EQ(result.message, "Renumbered executor for 2 sequence(s)");
    EXPECT_EQ(stored(c).exec, Opt(10));
    EXPECT_EQ(stored(a).exec, Opt(11));
    result = writer.setSequencePage({a->guid(), a->guid()}, 3);
    EXPECT_EQ(result.message, "Updated page for 2 sequence(s)") << "a track listed twice is written twice";
    EXPECT_EQ(stored(a).page, Opt(3));

    result = writer.setSequenceTimecode({a->guid(), b->guid()}, tc2);
    EXPECT_EQ(result.message, "Updated timecode for 2 sequence(s)");
    // Each track is put at the top of the folder in turn: A gives { A C }, then B gives { B A C }.
    // TC 1 is left empty but stays.
    EXPECT_EQ(nesting(), "TC 1 TC 2 { B A C } Free");
    EXPECT_EQ(stored(b).tc, tc2);
    EXPECT_EQ(staleHeaderSlots(build.project()), "");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Set sequence timecode 11");

    result = writer.renumberCueListNumbers({missing}, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "No selected sequence could be updated");
    // The step before was labelled "Set sequence timecode", so this label shows that the failed
    // call added its own undo state.
    EXPECT_EQ(lastUndoState(sim), "TVRN: Renumber cue list numbers 9") << "an empty step all the same";
}

TEST_F(SequenceWriterTest, BulkValuesAreCheckedFirst)
{
    struct Case
    {
        WriteResult result;
        std::string message;
    };
    // The writer calls run while this list is being built, so the undo check at the end covers
    // them all. Infinity gets the "finite" message for a cue list number but the "integer" one for
    // a page.
    const std::vector<Case> cases{
        {writer.renumberCueListNumbers({a->guid()}, infinity), "Cue list number must be a finite number"},
        {writer.renumberExecutors({a->guid()}, 2.5), "Executor must be an integer"},
        {writer.setSequencePage({a->guid()}, infinity), "Page must be an integer"},
        {writer.setSequencePage({a->guid()}, 1.5), "Page must be an integer"},
        {writer.renumberCueListNumbers({}, 1), "No sequences selected"},
        {writer.setSequenceTimecode({}, tc1), "No sequences selected"},
    };
    for (const auto& check : cases)
    {
        EXPECT_FALSE(check.result.ok);
        EXPECT_EQ(check.result.message, check.message);
    }
    EXPECT_TRUE(undoLabels(sim).empty());
}
} // namespace tvrn::testing
