/*
 * Checks the cue writer's create, edit and console-cue calls against a simulated REAPER project.
 * Each test builds tracks and cues, makes a call, then reads back the stored record, the item's
 * own copy and label, its length and the undo history. Cases that succeed pin down how numbers are
 * fitted between neighbours, how edits spread to cues sharing a number and how lengths are chained
 * within the same undo step. Refused cases compare the whole project image before and after. The
 * mirror fixture adds tracks that share a console sequence, to show which cues an edit reaches and
 * which it must leave alone.
 */
#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <cmath>
#include <limits>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;
using Tags = std::vector<std::string>;
// NaN compares false with everything, so a plain test for negative values would let it through.
// The refusal tables use it to show that the writer catches it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Gives the tests short forms of the writer's long argument lists. A creation leaves its GUID in
// the fixture, so `created` refers to the latest creation and must be called before the next one.
class CueWriterTest : public SimFixture
{
protected:
    CueWriter writer{api};

    // Leaves the fade time unset. The command stays optional because no command and an empty
    // command have different results on a Command track.
    WriteResult create(sim::SimTrack* track, double position, Opt number = std::nullopt,
                       const std::string& name = {}, double duration = 1.0, Tags tags = {},
                       const std::optional<CueCommand>& command = std::nullopt)
    {
        return writer.createCue(track->guid(), name, number, std::nullopt, position, duration, &createdGuid,
                                tags, command);
    }

    // Takes fade before duration, the order editCue uses, and passes no tag list.
    WriteResult edit(sim::SimTrack* track, sim::SimItem* item, const std::string& name, Opt number,
                     Opt fadeTime = std::nullopt, Opt duration = std::nullopt)
    {
        return writer.editCue(track->guid(), item->guid(), name, number, fadeTime, duration, std::nullopt);
    }

    // Searches by GUID, since two cues may stand at the same time. A miss records a test failure
    // and returns null, so callers that use the item directly rely on the creation having
    // succeeded.
    sim::SimItem* created(sim::SimTrack* track)
    {
        for (int i = 0; i < track->itemCount(); ++i)
            if (track->item(i)->guid() == createdGuid)
                return track->item(i);
        ADD_FAILURE() << "no item " << createdGuid;
        return nullptr;
    }

    std::string createdGuid;
};

// Takes the numbers as text, so the comparison also covers how the writer prints them, such as
// "2.1" or "7.999".
std::string notice(const std::string& requested, const std::string& used)
{
    return "Cue number " + requested + " does not fit here and was changed to " + used +
           " to keep the cue list in ascending order";
}
} // namespace

TEST_F(CueWriterTest, CreatesAnItemWithRecordCopyLabelAndStyle)
{
    auto* track = build.cueList();
    // Position and duration are both zero, the lowest values allowed, and the missing number
    // becomes 1 on an empty track.
    const auto result = create(track, 0.0, std::nullopt, "Intro", 0.0, {"verse"});

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Cue created");
    EXPECT_EQ(result.notice, 0);
    auto* item = created(track);
    ASSERT_NE(item, nullptr);
    // The item gets a small positive length although the cue's duration is zero. The record keeps
    // the true 0, as checked below, so a zero duration must be read from the record and not from
    // the item.
    EXPECT_DOUBLE_EQ(item->length(), 0.001);
    // The label has the name, then the number in brackets, then the tags with a hash sign.
    EXPECT_EQ(item->string("P_NOTES"), "Intro\n[Cue: 1]\n#verse");
    EXPECT_EQ(item->data().imageResourceFlags, "2");
    // The record is kept twice, in the project and on the item, and the two must be identical
    // text. A write that updates one has to update the other.
    EXPECT_EQ(item->string(legacy::objectCopyKey), build.cueRecord(item));

    const auto record = legacy::parseObject(build.cueRecord(item));
    ASSERT_TRUE(record);
    EXPECT_EQ(legacy::numericProperty(*record, "duration"), Opt(0.0));
    EXPECT_EQ(legacy::stringProperty(*record, "trackGUID"), track->guid());
    const auto cue = build.storedCue(item);
    EXPECT_EQ(cue.cueNumber, Opt(1));
    EXPECT_DOUBLE_EQ(cue.duration, 0.0);
    EXPECT_EQ(cue.tags, Tags{"verse"});
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Create cue"});
    EXPECT_EQ(sim.undo().history(sim.activeProject()).states().back()->flags, 12);
}

// Each case inserts one cue around cue 2 at 1 s and cue 3 at 3 s. A number may equal that of the
// cue before it but must stay below that of the cue after it. A request outside that gap is
// replaced and reported.
TEST_F(CueWriterTest, CreatedNumbersFitBetweenTheirNeighbours)
{
    struct Case
    {
        const char* what;
        double position;
        Opt requested;
        double number;
        std::string message;
        int notice;
    };
    // Before cue 2 there is room for 1, and after cue 3 comes 4. Between 2 and 3 no whole number
    // is left, so the choice goes to tenths and gives 2.1. Asking for 3 there is refused as the
    // next cue's number, while asking for 2 is accepted as a repeat of the previous one.
    const std::vector<Case> cases{
        {"first without request", 0.5, std::nullopt, 1.0, "Cue created", 0},
        {"between 2 and 3 without request", 2.0, std::nullopt, 2.1, "Cue created", 0},
        {"request that fits", 2.0, 2.5, 2.5, "Cue created", 0},
        {"request beyond the next cue", 2.0, 4.0, 2.1, notice("4", "2.1"), 1},
        {"request of the next cue's number", 2.0, 3.0, 2.1, notice("3", "2.1"), 1},
        {"after the last", 5.0, std::nullopt, 4.0, "Cue created", 0},
        {"request of an existing number", 2.0, 2.0, 2.0, "Cue created", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new track for each case, so the neighbours are the same two cues whatever ran before.
        auto* track = build.cueList(TrackType::CueList, c.what);
        build.cue(track, 1.0, 2.0);
        build.cue(track, 3.0, 3.0);

        const auto result = create(track, c.position, c.requested);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.notice, c.notice);
        // Two cues were built and one created, so a third number shows that nothing was added
        // twice or replaced.
        EXPECT_EQ(build.storedNumbers(track).size(), 3u);
        auto* item = created(track);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(build.storedCue(item).cueNumber, Opt(c.number));
    }
}

TEST_F(CueWriterTest, ACueThatRepeatsANumberIsTaggedAsReference)
{
    auto* track = build.cueList();
    build.cue(track, 1.0, 2.0);
    build.cue(track, 3.0, 3.0);
    EXPECT_TRUE(create(track, 2.0, 2.0).ok);
    EXPECT_EQ(build.storedCue(created(track)).tags, Tags{"ref"});
    // Without a name the number line moves to the top, and a line holding a single space fills up
    // the three lines.
    EXPECT_EQ(created(track)->string("P_NOTES"), "[Cue: 2]\n#ref\n ");
}

// The requested 5 is dropped silently: these types store 0, and the notice is for a number that
// was adjusted, not for one that does not apply. Command tracks are left out because their number
// is the target cue.
TEST_F(CueWriterTest, OnlyCueListsNumberTheirCuesAndNoOtherTypeGetsTheNumberNotice)
{
    for (const auto type : {TrackType::Flash, TrackType::Temp, TrackType::GoPlus, TrackType::Video})
    {
        SCOPED_TRACE(trackTypeName(type));
        auto* track = build.cueList(type, "Other");
        const auto result = create(track, 1.0, 5.0);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message, "Cue created");
        EXPECT_EQ(result.notice, 0);
        EXPECT_EQ(build.storedCue(created(track)).cueNumber, Opt(0));
        // With neither name nor number to show, the label falls back to the name of the track
        // type.
        EXPECT_EQ(created(track)->string("P_NOTES"), std::string(trackTypeName(type)) + "\n \n ");
    }
}

TEST_F(CueWriterTest, CommandCuesTakeTheCommandInForceWhereTheyGo)
{
    auto* track = build.cueList(TrackType::Command, "Commands");
    // Nothing is in force on an empty track, so the cue starts with a Goto to cue 1. That target
    // is in the command, while the cue number stays 0 because none was requested.
    ASSERT_TRUE(create(track, 1.0).ok);
    const auto first = build.storedCue(created(track));
    EXPECT_EQ(first.name, "Goto Cue 1");
    EXPECT_EQ(first.cueNumber, Opt(0));
    ASSERT_TRUE(first.command);
    EXPECT_EQ(first.command->token, std::optional<std::string>("Goto"));
    EXPECT_EQ(first.command->targetCue, Opt(1));

    CueCommand top;
    top.token = "Top";
    // An explicit command beats the one in force, and the 4 passed as cue number becomes its
    // target.
    ASSERT_TRUE(create(track, 2.0, 4.0, "", 1.0, {}, top).ok);
    const auto second = build.storedCue(created(track));
    EXPECT_EQ(second.name, "Top Cue 4") << "on a Command track the number is the target";
    EXPECT_EQ(second.cueNumber, Opt(4));
    ASSERT_TRUE(second.command);
    EXPECT_EQ(second.command->token, std::optional<std::string>("Top"));

    // Takes over "Top" from the cue at 2 s, not "Goto" from the one at 1 s: the nearest earlier
    // command counts. A given name is kept instead of a generated one.
    ASSERT_TRUE(create(track, 3.0, std::nullopt, "Named").ok);
    const auto third = build.storedCue(created(track));
    EXPECT_EQ(third.name, "Named");
    EXPECT_EQ(third.command->token, std::optional<std::string>("Top"));

    // An empty command is not the same as none. It stops the take-over of "Top" from the cues
    // before, and nothing is stored.
    ASSERT_TRUE(create(track, 4.0, std::nullopt, "", 1.0, {}, CueCommand{}).ok);
    EXPECT_FALSE(build.storedCue(created(track)).command) << "a command without members is dropped";
}

// The existing cue grows from 0.5 s to 3 s, from its start at 1 s to the new cue at 4 s. The
// single label shows that this belongs to the creation and needs no second undo.
TEST_F(CueWriterTest, ANewCueListCueChainsTheLengthsInItsOwnUndoStep)
{
    auto* track = build.cueList();
    auto* first = build.cue(track, 1.0, 1.0, "", {}, 0.5);
    ASSERT_TRUE(create(track, 4.0).ok);
    EXPECT_DOUBLE_EQ(first->length(), 3.0);
    EXPECT_EQ(undoLabels(sim).size(), 1u);
}

TEST_F(CueWriterTest, TopReleaseCuesLastAsLongAsTheTracksFirstCue)
{
    auto* track = build.cueList(TrackType::TopRelease, "Top release");
    // Built in reverse time order, so that the first cue in time is not the first on the track.
    // The new cue takes 0.75 s from the cue at 1 s, not 2.5 s from the one built first, and the
    // requested 4 s is ignored.
    build.cue(track, 5.0, 0.0, "", {}, 2.5);
    build.cue(track, 1.0, 0.0, "", {}, 0.75);
    ASSERT_TRUE(create(track, 8.0, std::nullopt, "", 4.0).ok);
    EXPECT_DOUBLE_EQ(created(track)->length(), 0.75);
}

TEST_F(CueWriterTest, CreatingWithoutAGuidPointerGivesTheSameResult)
{
    auto* track = build.cueList();
    // The GUID output is optional, and null is passed by callers that do not need it. The
    // requested 7 is used as it is because an empty track sets no limits.
    const auto result =
        writer.createCue(track->guid(), "A", 7.0, std::nullopt, 1.0, 1.0, nullptr, {}, std::nullopt);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Cue created");
    EXPECT_EQ(build.storedNumbers(track), std::vector<Opt>{7.0});
}

TEST_F(CueWriterTest, RefusedCreationsChangeNothingAndOpenNoBlock)
{
    auto* track = build.cueList();
    build.cue(track, 1.0, 1.0);
    // Cue 1.001 is one thousandth above cue 1, the finest step the writer uses, so a cue at 2 s
    // finds no number between them.
    build.cue(track, 3.0, 1.001);
    auto* untyped = build.track("Plain");
    struct Case
    {
        std::string trackGuid;
        double position;
        double duration;
        std::string message;
    };
    // Negative, NaN and infinite input share one message. The later rows name a track that is not
    // there, a track without a type, and the full gap at 2 s.
    const std::vector<Case> cases{
        {track->guid(), -1.0, 1.0, "Position and duration must not be negative"},
        {track->guid(), 1.0, -0.5, "Position and duration must not be negative"},
        {track->guid(), nan, 1.0, "Position and duration must not be negative"},
        {track->guid(), std::numeric_limits<double>::infinity(), 1.0,
         "Position and duration must not be negative"},
        {"{00000000-0000-0000-0000-000000000000}", 1.0, 1.0, "Selected REAPER track no longer exists"},
        {untyped->guid(), 1.0, 1.0, "Selected track has no valid TVRN type"},
        {track->guid(), 2.0, 1.0, "No cue number is available at this timeline position"},
    };
    // Taken after the setup and compared once after the loop, so a change left by any of the cases
    // would show.
    const auto before = projectImage(sim.activeProject());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        const auto result = writer.createCue(c.trackGuid, "", std::nullopt, std::nullopt, c.position,
                                             c.duration, nullptr, {}, {});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
    }
    EXPECT_EQ(projectImage(sim.activeProject()), before);
    EXPECT_TRUE(undoLabels(sim).empty());
    // The refusals must come before the undo block is opened. An empty block would otherwise put a
    // step into the user's history for a write that did nothing.
    EXPECT_EQ(sim.calls().count("Undo_BeginBlock2"), 0);
}

// Negative zero equals zero, so it must pass the check for negative values. A check of the sign
// bit instead of a comparison would refuse it.
TEST_F(CueWriterTest, ANegativeZeroPositionIsAllowed)
{
    auto* track = build.cueList();
    EXPECT_TRUE(create(track, -0.0, std::nullopt, "", -0.0).ok);
}

TEST_F(CueWriterTest, ARefusedItemClosesTheFailedBlock)
{
    auto* track = build.cueList();
    // Set after the track is built, so the refusal hits the writer's call and not the setup.
    sim.refuse("AddMediaItemToTrack");
    const auto result = create(track, 1.0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "REAPER could not create the media item");
    // By now the undo block is open and has to be closed even though the write failed. The label
    // tells the user that nothing came of it.
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Create cue (failed)"});
}

TEST_F(CueWriterTest, EditingRenamesRenumbersAndRelabels)
{
    auto* track = build.cueList();
    build.cue(track, 1.0, 1.0, "One");
    auto* item = build.cue(track, 2.0, 2.0, "Two");
    build.cue(track, 4.0, 4.0, "Four");

    // Asks for number 3, which fits between 1 and 4, a fade of 1.5 and a duration of 3. On a cue
    // list that duration does not last: the next cue stands at 4 s, so chaining sets the length to
    // 2.
    const auto result = edit(track, item, "Chorus", 3.0, 1.5, 3.0);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Cue metadata updated");
    const auto cue = build.storedCue(item);
    EXPECT_EQ(cue.name, "Chorus");
    EXPECT_EQ(cue.cueNumber, Opt(3));
    EXPECT_EQ(cue.fadeTime, Opt(1.5));
    EXPECT_EQ(item->string("P_NOTES"), "Chorus\n[Cue: 3]\n ");
    EXPECT_EQ(item->string(legacy::objectCopyKey), build.cueRecord(item));
    EXPECT_DOUBLE_EQ(item->length(), 2.0) << "cue-list lengths are chained again";
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Edit cue metadata"});
}

// In an edit a missing fade means "no fade", not "leave it as it was". A caller that wants to keep
// the fade has to pass it again.
TEST_F(CueWriterTest, EditingWithoutAFadeTimeRemovesTheStoredOne)
{
    auto* track = build.cueList();
    auto* item = build.cue(track, 1.0, 1.0, "One");
    ASSERT_TRUE(edit(track, item, "One", 1.0, 2.0).ok);
    ASSERT_EQ(build.storedCue(item).fadeTime, Opt(2.0));
    ASSERT_TRUE(edit(track, item, "One", 1.0).ok);
    // Looks for the property itself, so a fade stored as zero or null would not pass as removed.
    EXPECT_FALSE(legacy::parseObject(build.cueRecord(item))->getDynamicObject()->hasProperty("fadeTime"));
}

TEST_F(CueWriterTest, ARequestedNumberThatDoesNotFitIsReplacedWithANotice)
{
    auto* track = build.cueList();
    build.cue(track, 1.0, 1.0);
    auto* item = build.cue(track, 2.0, 2.0);
    build.cue(track, 3.0, 3.0);
    // 7 lies above the next cue's 3. The replacement is chosen from the gap between 1 and 3, and
    // since the edited cue does not block its own number, the answer is 2.
    const auto result = edit(track, item, "", 7.0);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.notice, 1);
    EXPECT_EQ(result.message, notice("7", "2"));
    EXPECT_EQ(build.storedCue(item).cueNumber, Opt(2));
}

TEST_F(CueWriterTest, EditsOnOtherTypesKeepNumberZeroWithoutANotice)
{
    auto* flash = build.cueList(TrackType::Flash, "Flash");
    auto* item = build.cue(flash, 1.0, 0.0);
    // Flash cues have no numbers, so the requested 4 is ignored, the stored 0 stays and the edit
    // still counts as a full success.
    const auto result = edit(flash, item, "Strobe", 4.0);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Cue metadata updated");
    EXPECT_EQ(result.notice, 0);
    EXPECT_EQ(build.storedCue(item).cueNumber, Opt(0));

    auto* commands = build.cueList(TrackType::Command, "Commands");
    auto* command = build.cue(commands, 1.0, 3.0, "Goto Cue 3");
    // On Command tracks a missing number means keep the target, unlike on a cue list, where the
    // writer picks a number from the neighbours. A given number replaces the target, as the step
    // from 3 to 9 shows.
    EXPECT_TRUE(edit(commands, command, "Goto Cue 3", std::nullopt).ok);
    EXPECT_EQ(build.storedCue(command).cueNumber, Opt(3))
        << "a command cue keeps its target without a request";
    EXPECT_TRUE(edit(commands, command, "Goto Cue 9", 9.0).ok);
    EXPECT_EQ(build.storedCue(command).cueNumber, Opt(9));
}

TEST_F(CueWriterTest, EditingANumberIntoACollisionMakesAReference)
{
    auto* track = build.cueList();
    build.cue(track, 1.0, 1.0, "One");
    auto* item = build.cue(track, 2.0, 2.0, "Two");
    // Stands at the same 2 s as cue 2 but was built after it, so it counts as the later of the two
    // and becomes the reference once it takes number 2.
    auto* other = build.cue(track, 2.0, 1.0, "Layered", {}, 1.0);
    ASSERT_TRUE(edit(track, other, "Layered", 2.0).ok);
    EXPECT_EQ(build.storedCue(other).tags, Tags{"ref"});
    EXPECT_EQ(build.storedCue(item).name, "Two") << "a new reference carries nothing to the cue it repeats";
    EXPECT_EQ(build.storedCue(item).tags, Tags{});
}

// Surrounds one edited cue with cues that share its number 5 in different ways. An edit may reach
// the layered cue and the cue on the sibling track, but not those on a track of another type or
// another sequence.
class CueWriterMirrorTest : public CueWriterTest
{
protected:
    // Cue 5 at 1 s and a layered cue 5 at the same time, cue 8 later, and the sibling track's cue 5.
    void SetUp() override
    {
        track = build.cueList(TrackType::CueList, "Main", "{SEQ}");
        edited = build.cue(track, 1.0, 5.0, "Old");
        // Built without the "ref" tag although it repeats the number, so a tag seen later was put
        // there by the edit.
        layered = build.cue(track, 1.0, 5.0, "Old layer");
        later = build.cue(track, 3.0, 8.0, "Eight");
        sibling = build.cueList(TrackType::CueList, "Main in TC 2", "{SEQ}");
        mirrored = build.cue(sibling, 6.0, 5.0, "Old");
        // Has the sequence in common with the main track but not the type, so it shows that the
        // sequence alone does not make a sibling.
        auto* flash = build.cueList(TrackType::Flash, "Same sequence, other type", "{SEQ}");
        otherType = build.cue(flash, 1.0, 5.0, "Old");
        unrelated = build.cueList(TrackType::CueList, "Other sequence", "{OTHER}");
        unrelatedCue = build.cue(unrelated, 1.0, 5.0, "Old");
    }

    sim::SimTrack* track = nullptr;
    sim::SimItem* edited = nullptr;
    sim::SimItem* layered = nullptr;
    sim::SimItem* later = nullptr;
    sim::SimTrack* sibling = nullptr;
    sim::SimItem* mirrored = nullptr;
    sim::SimItem* otherType = nullptr;
    sim::SimTrack* unrelated = nullptr;
    sim::SimItem* unrelatedCue = nullptr;
};

TEST_F(CueWriterMirrorTest, ANewNumberReachesEveryCueThatSharesIt)
{
    // Going from 5 to 6 carries name, number and fade to the cues that held 5. The sequence and
    // type decide between tracks, and time plays no part: the mirrored cue stands at 6 s.
    ASSERT_TRUE(edit(track, edited, "New", 6.0, 2.0).ok);
    for (auto* item : {edited, layered, mirrored})
    {
        const auto cue = build.storedCue(item);
        EXPECT_EQ(cue.name, "New");
        EXPECT_EQ(cue.cueNumber, Opt(6));
        EXPECT_EQ(cue.fadeTime, Opt(2.0));
    }
    EXPECT_EQ(build.storedCue(layered).tags, Tags{"ref"}) << "the layered cue still repeats the edited one";
    EXPECT_EQ(mirrored->string("P_NOTES"), "New\n[Cue: 6]\n ");
    for (auto* item : {otherType, unrelatedCue})
        EXPECT_EQ(build.storedCue(item).cueNumber, Opt(5));
    EXPECT_EQ(build.storedCue(later).name, "Eight");
    EXPECT_EQ(undoLabels(sim).size(), 1u);
}

// The edit starts from the layered cue and keeps number 5. As the number still ties the cues
// together, the new name goes to the cue it repeats and to the sibling track as well.
TEST_F(CueWriterMirrorTest, ARenameWithTheSameNumberReachesThemToo)
{
    ASSERT_TRUE(edit(track, layered, "Renamed", 5.0).ok);
    for (auto* item : {edited, layered, mirrored})
        EXPECT_EQ(build.storedCue(item).name, "Renamed");
}

// The counterpart to the rename: once a repeating cue gets a different number, it leaves the
// group. Neither the number nor the name is carried to the cues that keep 5.
TEST_F(CueWriterMirrorTest, AnEditedReferenceKeepsItsChangesToItself)
{
    ASSERT_TRUE(edit(track, layered, "Own", 6.0).ok);
    EXPECT_EQ(build.storedCue(layered).cueNumber, Opt(6));
    EXPECT_EQ(build.storedCue(layered).tags, Tags{}) << "a number of its own is no reference";
    for (auto* item : {edited, mirrored})
    {
        EXPECT_EQ(build.storedCue(item).cueNumber, Opt(5));
        EXPECT_EQ(build.storedCue(item).name, "Old");
    }
}

// The pasted cue shares number 5 but is tagged as a copy, and renumbering it must not drag the
// originals along. Number 4 fits because it stands at 0.5 s, before the cues at 1 s, and the tag
// goes once the number is its own.
TEST_F(CueWriterMirrorTest, ARenumberedCopyIsACopyNoMoreAndCarriesNothing)
{
    auto* pasted = build.cue(track, 0.5, 5.0, "Pasted", {"copy"});
    ASSERT_TRUE(edit(track, pasted, "Pasted", 4.0).ok);
    EXPECT_EQ(build.storedCue(pasted).cueNumber, Opt(4));
    EXPECT_EQ(build.storedCue(pasted).tags, Tags{});
    EXPECT_EQ(build.storedCue(edited).name, "Old");
    EXPECT_EQ(build.storedCue(mirrored).name, "Old");
}

// Sharing a number after the edit is not enough to receive its values. The cues already at 5 keep
// their names, since the edited cue came to them with the old number 8.
TEST_F(CueWriterMirrorTest, ANumberAlreadyInUseIsNotCarriedOver)
{
    // The cue 8 at 3 s takes the 5 of the cues before it and becomes their reference.
    const auto result = edit(track, later, "Taken", 5.0);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.notice, 0);
    EXPECT_EQ(build.storedCue(later).cueNumber, Opt(5));
    EXPECT_EQ(build.storedCue(later).tags, Tags{"ref"});
    EXPECT_EQ(build.storedCue(edited).name, "Old");
    EXPECT_EQ(build.storedCue(layered).name, "Old layer");
    EXPECT_EQ(build.storedCue(mirrored).cueNumber, Opt(5));
    EXPECT_EQ(build.storedCue(mirrored).name, "Old");
}

TEST_F(CueWriterMirrorTest, ANumberHeldByALaterCueIsNotTaken)
{
    // Taking it would make the later cue 8 the reference of an earlier one: the gap decides instead.
    const auto result = edit(track, edited, "Taken", 8.0);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.notice, WriteResult::cueNumberChanged);
    // Cue 8 at 3 s caps the edited cue at 1 s, so the writer takes the highest number below it, 8
    // less one thousandth. The request itself is near the cap, which is why the result is 7.999
    // and not a whole number.
    EXPECT_EQ(result.message, notice("8", "7.999"));
    EXPECT_EQ(build.storedCue(edited).cueNumber, Opt(7.999));
    EXPECT_EQ(build.storedCue(later).cueNumber, Opt(8));
    EXPECT_EQ(build.storedCue(later).tags, Tags{});
}

TEST_F(CueWriterTest, TheWholeEditIsOneUndoStepChainedLengthsIncluded)
{
    auto* track = build.cueList();
    auto* first = build.cue(track, 1.0, 1.0, "One", {}, 0.5);
    auto* second = build.cue(track, 2.0, 2.0, "Two", {}, 0.5);
    build.cue(track, 4.0, 3.0, "Three", {}, 0.5);
    auto& history = sim.undo().history(sim.activeProject());

    // Name and number are passed unchanged, so what the test can see moving is the chaining: the
    // first two lengths grow from 0.5 s to 1 s and 2 s.
    ASSERT_TRUE(edit(track, second, "Two", 2.0).ok);
    const auto after = projectImage(sim.activeProject());
    EXPECT_DOUBLE_EQ(first->length(), 1.0);
    EXPECT_DOUBLE_EQ(second->length(), 2.0);
    ASSERT_EQ(history.states().size(), 1u);
    // Compares the state saved with the undo step to the live project. If lengths were chained
    // after the step was saved, the two would differ and redo would lose them.
    EXPECT_EQ(history.states().back()->snapshot, sim.activeProject().snapshot())
        << "every change of the edit is in its undo state";

    // One undo must be enough to bring back the old lengths, and one redo must return the project
    // exactly to the image taken after the edit.
    ASSERT_TRUE(sim.undo().undo(sim.activeProject()));
    EXPECT_DOUBLE_EQ(first->length(), 0.5);
    ASSERT_TRUE(sim.undo().redo(sim.activeProject()));
    EXPECT_EQ(projectImage(sim.activeProject()), after);
}

TEST_F(CueWriterTest, AnEditStartsFromTheCopyWhenTheCentralRecordIsBroken)
{
    auto* track = build.cueList();
    auto* item = build.cue(track, 1.0, 1.0, "One");
    // Leaves the copy on the item intact and spoils just the project's record. The edit reads the
    // copy, then writes both anew, so the record is readable again afterwards.
    build.record(legacy::cuesSection, item->guid(), "{broken");
    ASSERT_TRUE(edit(track, item, "Fixed", 1.0).ok);
    EXPECT_EQ(build.storedCue(item).name, "Fixed");
    EXPECT_EQ(item->string(legacy::objectCopyKey), build.cueRecord(item));
}

TEST_F(CueWriterTest, ARefusedEditFromTheCopyLeavesTheProjectAsItWas)
{
    auto* track = build.cueList();
    auto* item = build.cue(track, 1.0, 1.0, "One");
    build.record(legacy::cuesSection, item->guid(), "{broken");
    const auto before = projectImage(sim.activeProject());
    // Refuses the label write. The edit must then take back what it had already changed before
    // that point.
    sim.refuse("GetSetMediaItemInfo_String", "P_NOTES");
    const auto result = edit(track, item, "Fixed", 1.0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "REAPER rejected part of the cue update; changes restored");
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Edit cue metadata (rolled back)"});
    EXPECT_EQ(projectImage(sim.activeProject()), before);
    // Restoring means the exact former text, even where it was unreadable. A rollback that put the
    // good copy in its place would leave the project different from before the edit.
    EXPECT_EQ(build.cueRecord(item), "{broken");
}

TEST_F(CueWriterTest, RefusedEditsChangeNothingAndOpenNoBlock)
{
    auto* track = build.cueList();
    build.cue(track, 1.0, 1.0);
    // Has no number of its own and stands between 1 and 1.001, so the edit without a request has
    // nothing to choose and nothing to fall back on.
    auto* item = build.cue(track, 2.0, std::nullopt);
    build.cue(track, 3.0, 1.001);
    auto* bare = build.item(track, 5.0, 1.0);
    auto* untyped = build.track("Plain");
    auto* untypedCue = build.cue(untyped, 1.0, 1.0);
    struct Case
    {
        std::string trackGuid;
        std::string itemGuid;
        Opt number;
        Opt duration;
        std::string message;
    };
    // The first two rows use the cue that has no fitting number, yet expect the duration message,
    // so the duration is checked before a number is sought. A cue on a different track than the
    // one named counts as missing.
    const std::vector<Case> cases{
        {track->guid(), item->guid(), std::nullopt, -1.0, "Duration must be a finite number of zero or more"},
        {track->guid(), item->guid(), std::nullopt, nan, "Duration must be a finite number of zero or more"},
        {"{00000000-0000-0000-0000-000000000000}", item->guid(), std::nullopt, std::nullopt,
         "Selected REAPER item no longer exists"},
        {track->guid(), untypedCue->guid(), std::nullopt, std::nullopt,
         "Selected REAPER item no longer exists"},
        {track->guid(), bare->guid(), std::nullopt, std::nullopt, "Selected item has no valid TVRN metadata"},
        {untyped->guid(), untypedCue->guid(), std::nullopt, std::nullopt,
         "Selected track has no valid TVRN type"},
        {track->guid(), item->guid(), std::nullopt, std::nullopt,
         "No cue number fits between the surrounding cues"},
    };
    const auto before = projectImage(sim.activeProject());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        const auto result =
            writer.editCue(c.trackGuid, c.itemGuid, "X", c.number, std::nullopt, c.duration, {});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
    }
    EXPECT_EQ(projectImage(sim.activeProject()), before);
    // Like creation, an edit must finish its checks before it opens an undo block, so that a
    // refusal leaves no trace in the history.
    EXPECT_EQ(sim.calls().count("Undo_BeginBlock2"), 0);
}
TEST_F(CueWriterTest, AConsoleCueWithoutTimeShiftIsOneEdit)
{
    // The console call gets an item GUID and no track, so the writer has to find the item itself.
    // An empty track in front makes sure the search goes on past it.
    build.track("Empty first");
    auto* track = build.cueList();
    build.cue(track, 1.0, 1.0);
    auto* item = build.cue(track, 3.0, 2.0, "Reaper name");
    // A shift of half a millionth of a second counts as none. Rounding noise in a console time
    // must not move the cue or change the undo label to that of a move.
    for (const Opt shift : {Opt(), Opt(0.0000005)})
    {
        const auto result = writer.takeConsoleCue(item->guid(), "Console name", 1.25, shift);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message, "Cue metadata updated");
    }
    EXPECT_DOUBLE_EQ(item->position(), 3.0);
    const auto cue = build.storedCue(item);
    EXPECT_EQ(cue.name, "Console name");
    // The call passes no number, and the cue keeps its own 2, which still fits at the unchanged
    // time.
    EXPECT_EQ(cue.cueNumber, Opt(2));
    EXPECT_EQ(cue.fadeTime, Opt(1.25));
    EXPECT_EQ(undoLabels(sim),
              (std::vector<std::string>{"TVRN: Edit cue metadata", "TVRN: Edit cue metadata"}));
}

TEST_F(CueWriterTest, AConsoleCueMovesAndTakesItsNameInOneUndoStep)
{
    auto* track = build.cueList();
    auto* first = build.cue(track, 1.0, 1.0, "", {}, 0.5);
    auto* item = build.cue(track, 3.0, 2.0, "Reaper name", {}, 1.0);
    build.cue(track, 6.0, 3.0);
    const auto before = projectImage(sim.activeProject());

    // Moves the cue from 3 s to 3.5 s. The cue before it starts at 1 s, so its length becomes 2.5.
    const auto result = writer.takeConsoleCue(item->guid(), "Console name", std::nullopt, 0.5);
    EXPECT_TRUE(result.ok);
    EXPECT_DOUBLE_EQ(item->position(), 3.5);
    EXPECT_DOUBLE_EQ(first->length(), 2.5) << "lengths are chained to the new time";
    EXPECT_EQ(build.storedCue(item).name, "Console name");
    EXPECT_EQ(build.storedCue(item).cueNumber, Opt(2));
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Move cue to the console's time"});

    // A single undo takes back position, chained length and name together. Were the move and the
    // rename separate steps, one of them would still be in place here.
    ASSERT_TRUE(sim.undo().undo(sim.activeProject()));
    EXPECT_DOUBLE_EQ(item->position(), 3.0);
    EXPECT_DOUBLE_EQ(first->length(), 0.5);
    EXPECT_EQ(item->string("P_NOTES"), "Reaper name\n[Cue: 2]\n ");
}

TEST_F(CueWriterTest, AConsoleTimeMovesTheCueNumberIntoPlace)
{
    auto* track = build.cueList();
    build.cue(track, 1.0, 1.0);
    build.cue(track, 2.0, 2.0);
    auto* item = build.cue(track, 4.0, 3.0);
    // The shift of -2.5 takes the cue from 4 s to 1.5 s, between cue 1 at 1 s and cue 2 at 2 s.
    // Its 3 would break the order there, so the neighbours at the new time decide and give 1.1
    // with a notice.
    const auto result = writer.takeConsoleCue(item->guid(), "", std::nullopt, -2.5);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.notice, 1);
    EXPECT_EQ(result.message, notice("3", "1.1"));
    EXPECT_DOUBLE_EQ(item->position(), 1.5);
    EXPECT_EQ(build.storedCue(item).cueNumber, Opt(1.1));
}

TEST_F(CueWriterTest, AConsoleTimeBeforeTheProjectStartIsRefused)
{
    auto* track = build.cueList();
    auto* item = build.cue(track, 1.0, 1.0);
    const auto before = projectImage(sim.activeProject());
    // The cue stands at 1 s, so a shift of -1.5 would put it at -0.5 s. The call is refused as a
    // whole: the cue is not moved to zero, and the new name is not stored either.
    const auto early = writer.takeConsoleCue(item->guid(), "X", std::nullopt, -1.5);
    EXPECT_FALSE(early.ok);
    EXPECT_EQ(early.message, "The console's time would move the cue before the start of the project");
    // Infinity and NaN get a message of their own, which shows that the shift is checked for being
    // finite before a new position is worked out from it.
    const auto endless =
        writer.takeConsoleCue(item->guid(), "X", std::nullopt, std::numeric_limits<double>::infinity());
    EXPECT_EQ(endless.message, "Time shift must be a finite number");
    EXPECT_EQ(writer.takeConsoleCue(item->guid(), "X", std::nullopt, nan).message,
              "Time shift must be a finite number");
    EXPECT_EQ(writer.takeConsoleCue("{MISSING}", "X", std::nullopt, 1.0).message,
              "Selected REAPER item no longer exists");
    EXPECT_EQ(projectImage(sim.activeProject()), before);
    EXPECT_EQ(sim.calls().count("Undo_BeginBlock2"), 0);
}
} // namespace tvrn::testing
