// Object copies following their central records, duplicated tracks and pasted or moved cues made
// objects of their own, and the command a cue carries onto another track.

#include "writers/Reconciler.h"

#include "model/LegacySchema.h"
#include "model/PreferencesStore.h"
#include "support/ReconcilerFixture.h"
#include "writers/TrackStyle.h"

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;
using Tags = std::vector<std::string>;

// The tests put a simulated project into a state that a user's undo, duplicate, paste or move
// leaves behind, run one reconciler step or a whole batch, and read the stored records back.
// Tracks and cues are first described as plain values and enter the project only through build.
// The raw central records are read where a test must see that a property is absent, the decoded
// cue where only its values matter.
class ReconcilerCopiesTest : public ReconcilerFixture
{
protected:
    // The paste note is reached through free functions and is no member of the fixture, so one
    // left over here could decide how a paste in the next test is numbered.
    void TearDown() override { clearPasteNote(); }

    SequenceTrack list(const std::string& name, Opt num = std::nullopt, Opt exec = std::nullopt,
                       TrackType type = TrackType::CueList)
    {
        SequenceTrack track;
        track.type = type;
        track.name = name;
        track.num = num;
        // The page depends on the executor: with exec 5 the track gets page 1, without one both
        // stay empty.
        track.page = exec ? Opt(1.0) : std::nullopt;
        track.exec = exec;
        return track;
    }

    // Filling both console GUIDs is what binds the track. They are derived from its name, so
    // "Lights" gets "{SEQ Lights}" and "{TRK Lights}", and two lists of different names never
    // share a binding. The track is taken by value, which leaves the caller's own unbound.
    SequenceTrack bound(SequenceTrack track)
    {
        track.gma3SequenceGUID = "{SEQ " + track.name + "}";
        track.gma3TrackGUID = "{TRK " + track.name + "}";
        return track;
    }

    // The single gma3Events entry gives the cue a console binding. Without it a copy lacking
    // gma3Sync would prove nothing, because the original would have had none to lose.
    CueEvent boundCue(double position, Opt number, const std::string& name = {})
    {
        CueEvent cue;
        cue.position = position;
        cue.duration = 1.0;
        cue.cueNumber = number;
        cue.name = name;
        cue.gma3Events["action-start"] = {"action-start", "event 1", "cue 1", "{CUE}", "Goto", "synced", 1.0};
        return cue;
    }

    // A record that does not parse comes back as a void var, so a test can ask isVoid() or
    // hasProperty() without unwrapping an optional first.
    juce::var centralTrack(sim::SimTrack* track)
    {
        return legacy::parseObject(build.record(legacy::tracksSection, track->guid())).value_or(juce::var());
    }

    // Returns the raw record, since gma3Sync and trackGUID are checked as properties of the stored
    // object itself.
    juce::var centralCue(sim::SimItem* item)
    {
        return legacy::parseObject(build.cueRecord(item)).value_or(juce::var());
    }

    // Keeps lines in the order they were logged over the whole test, so a test that loops must
    // narrow its prefix to the object of the current round.
    LogLines log;
};
} // namespace

TEST_F(ReconcilerCopiesTest, CopiesNamesLooksAndLabelsFollowTheCentralRecords)
{
    auto* track = build.sequence(list("Lights", 1.0));
    auto* cue = build.cue(track, 2.0, 4.0, "Intro", {"verse"});
    auto* copyOnly = build.cue(track, 5.0, 5.0, "Chorus", {}, 1.0);
    // After an undo the objects' copies and the central records disagree.
    track->setString("P_EXT:TVRN", "{\"name\": \"old\"}");
    track->setString("P_NAME", "Old name");
    cue->setString("P_EXT:TVRN", "{}");
    // Blanks the central record, which leaves the copy on the item as the only source its label
    // can be rebuilt from.
    build.record(legacy::cuesSection, copyOnly->guid(), "");
    copyOnly->setString("P_NOTES", "stale");

    // The track counts three times (copy, name, look), the first cue twice (copy, label) and the
    // second once (label), which makes 6. The look is one change although it covers several
    // settings and an effect.
    EXPECT_EQ(reconciler.reconcileObjectStateCopies(), 6)
        << "copy, name and look, the cue's copy and label, the label from the copy alone";
    EXPECT_EQ(track->string("P_EXT:TVRN"), build.record(legacy::tracksSection, track->guid()));
    EXPECT_EQ(track->name(), "Lights");
    EXPECT_EQ(*track->string("P_TCP_LAYOUT"), detail::trackLayout);
    EXPECT_GE(track->findEffect(detail::headerEffectName), 0);
    EXPECT_EQ(cue->string("P_EXT:TVRN"), build.cueRecord(cue));
    EXPECT_EQ(*cue->string("P_NOTES"), "Intro\n[Cue: 4]\n#verse");
    // The last line of a label is the tag line. Without tags it still exists and holds a single
    // space, so the comparison has to include it.
    EXPECT_EQ(*copyOnly->string("P_NOTES"), "Chorus\n[Cue: 5]\n ");

    // A pass must write exactly what its own comparison expects. Otherwise every batch would find
    // the same differences again and keep touching the project.
    EXPECT_EQ(reconciler.reconcileObjectStateCopies(), 0) << "everything agrees now";

    // Only an icon drifted: the look is applied again. A write REAPER refuses is not counted.
    track->setString("P_ICON", "x.png");
    sim.refuse("GetSetMediaTrackInfo_String", "P_MCP_LAYOUT");
    EXPECT_EQ(reconciler.reconcileObjectStateCopies(), 0);
    // The refused layout does not stop the icon from being cleared. Only the count stays at 0,
    // because the look as a whole was not applied.
    EXPECT_EQ(*track->string("P_ICON"), "");
}

TEST_F(ReconcilerCopiesTest, ADuplicatedTrackBecomesACueListOfItsOwn)
{
    auto* source = build.sequence(bound(list("Lights", 3.0, 5.0)));
    // This list tells two numbering rules apart. The copy ends up with 8 and 10, one above the
    // numbers here, and not with 4 and 6, which would be one above its source and also free.
    build.sequence(list("Other", 7.0, 9.0));
    build.cue(source, boundCue(1.0, 1.0, "One"));
    build.cue(source, boundCue(2.0, 2.0, "Two"));
    user.duplicate(source);
    // The duplicate stands directly below its source, which pushes "Other" from index 1 to 2.
    auto* copy = sim.activeProject().track(1);

    // The result counts the track alone; its two cues are handled along with it but not added.
    EXPECT_EQ(reconciler.markCopiedCues(), 1);

    const auto record = centralTrack(copy);
    EXPECT_EQ(legacy::stringProperty(record, "name"), "Lights (copy)");
    EXPECT_EQ(legacy::numericProperty(record, "num"), 8.0);
    EXPECT_EQ(legacy::numericProperty(record, "exec"), 10.0);
    EXPECT_EQ(legacy::numericProperty(record, "page"), 1.0);
    // The guid is a field inside the record as well as its key. A record taken over from the
    // source must have both changed, or it would still name the source.
    EXPECT_EQ(legacy::stringProperty(record, "guid"), copy->guid());
    // One console sequence can belong to only one of the two tracks, and the source keeps it.
    EXPECT_FALSE(record.hasProperty("gma3Sync"));
    EXPECT_EQ(copy->string("P_EXT:TVRN"), build.record(legacy::tracksSection, copy->guid()));
    ASSERT_EQ(copy->itemCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const auto cue = centralCue(copy->item(i));
        EXPECT_EQ(legacy::stringProperty(cue, "trackGUID"), copy->guid());
        // The cues keep 1 and 2. Their numbers need to be unique only within a list, and the copy
        // is a list of its own.
        EXPECT_EQ(legacy::numericProperty(cue, "cueNumber"), i + 1.0);
        EXPECT_FALSE(cue.hasProperty("gma3Sync"));
    }
    EXPECT_EQ(log.starting("marked track "),
              std::vector<std::string>{"marked track " + copy->guid() + " as a copy of " + source->guid()});
    EXPECT_EQ(log.starting("pasted cue ").size(), 2u);
    EXPECT_EQ(log.starting("pasted cue ").front(),
              "pasted cue " + copy->item(0)->guid() + " is a cue of the duplicated track");
    EXPECT_FALSE(centralTrack(source).isVoid()) << "the source keeps its record";
    EXPECT_TRUE(centralTrack(source).hasProperty("gma3Sync"));

    // Its name reaches the track with the next batch's copies; nothing more to mark.
    const auto next = batch();
    EXPECT_EQ(next.copiedTracks, 0);
    EXPECT_EQ(copy->name(), "Lights (copy)");
}

// The name already ends in the suffix, so it does not grow to "Lights (copy) (copy)". With no num
// or exec on the source there is nothing to renumber, and the properties are left out instead of
// being filled with a default.
TEST_F(ReconcilerCopiesTest, ACopyOfACopyIsNotRenamedTwiceAndMissingNumbersStayMissing)
{
    auto* source = build.sequence(list("Lights (copy)"));
    user.duplicate(source);

    EXPECT_EQ(reconciler.markCopiedCues(), 1);

    const auto record = centralTrack(sim.activeProject().track(1));
    EXPECT_EQ(legacy::stringProperty(record, "name"), "Lights (copy)");
    EXPECT_FALSE(record.hasProperty("num"));
    EXPECT_FALSE(record.hasProperty("exec"));
}

TEST_F(ReconcilerCopiesTest, ACuePastedOnItsOwnListTakesANumberOrRepeatsItsCueByThePaste)
{
    struct Case
    {
        bool plainPasteMakesNewCue;
        bool optionV;
        bool ownNumber;
    };
    // Option+V turns the preference round, so ownNumber is true exactly when the other two flags
    // differ. The four rows are all combinations.
    const Case cases[] = {
        {true, false, true}, {true, true, false}, {false, false, false}, {false, true, true}};
    double number = 1.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.optionV ? "Option+V" : "Command+V") +
                     (c.plainPasteMakesNewCue ? "" : ", plain paste keeps references"));
        setPlainPasteMakesNewCue(PreferencesStore(api), c.plainPasteMakesNewCue);
        // The project is not reset between rounds, so every round works on a new list with the
        // next number, 1 to 4, and earlier pastes cannot affect it.
        auto* track = build.sequence(list("List", number++));
        auto* one = build.cue(track, boundCue(0.0, 1.0, "One"));
        build.cue(track, boundCue(10.0, 2.0, "Two"));
        user.copy({one});
        if (c.optionV)
            user.pasteWithOptionV(track, 5.0);
        else
            user.pasteWithCommandV(track, 5.0);
        // Position 5 lies between cue 1 at 0 and cue 2 at 10, which is what the new number is
        // derived from.
        auto* pasted = itemAt(track, 5.0);

        batch();

        const auto cue = build.storedCue(pasted);
        EXPECT_FALSE(centralCue(pasted).hasProperty("gma3Sync")) << "the binding is the original's";
        // A number of its own must sort between the neighbours 1 and 2, which gives 1.1. A repeat
        // keeps 1.0 and carries the tag "ref" to show that the double number is intended.
        EXPECT_EQ(cue.cueNumber, c.ownNumber ? 1.1 : 1.0);
        EXPECT_EQ(cue.tags, c.ownNumber ? Tags{} : Tags{"ref"});
        // The prefix includes the item's guid because the log still holds the lines of earlier
        // rounds.
        EXPECT_EQ(
            log.starting("pasted cue " + pasted->guid()),
            std::vector<std::string>{"pasted cue " + pasted->guid() +
                                     (c.ownNumber ? " got a number of its own" : " fires its cue again")});
        EXPECT_EQ(build.storedCue(one).cueNumber, 1.0);
        // The note is used up: the same paste made now follows the preference.
        notePaste(false);
        EXPECT_EQ(pastedCuesGetOwnNumber(PreferencesStore(api)), c.plainPasteMakesNewCue);
    }
}

TEST_F(ReconcilerCopiesTest, ACueMovedToAnotherTrackIsNumberedByItsNewPlace)
{
    auto* from = build.sequence(list("From", 1.0));
    auto* to = build.sequence(list("To", 2.0));
    auto* flash = build.sequence(list("Flash", 3.0, std::nullopt, TrackType::Flash));
    auto* moving = build.cue(from, boundCue(10.0, 2.0, "Two"));
    auto* taken = build.cue(from, boundCue(20.0, 4.0, "Four"));
    auto* toFlash = build.cue(from, boundCue(30.0, 6.0, "Six"));
    build.cue(to, 0.0, 1.0, "One");
    build.cue(to, 15.0, 4.0, "Four here");
    build.cue(to, 30.0, 5.0, "Five");

    // Each cue is cut and pasted separately so that it lands at a chosen position. One batch then
    // has to sort out all three moves, two of them onto the same list.
    user.cut({moving});
    user.pasteWithCommandV(to, 10.0);
    user.cut({taken});
    user.pasteWithCommandV(to, 20.0);
    user.cut({toFlash});
    user.pasteWithCommandV(flash, 30.0);
    batch();

    // Its old number fits between 1 and 4; 4 is taken here, so the place decides between 4 and 5.
    EXPECT_EQ(build.storedNumbers(to), (std::vector<Opt>{1.0, 2.0, 4.0, 4.1, 5.0}));
    // Cutting takes the old item away, so the pasted one is looked up by position and the pointer
    // from before the cut is not used again.
    auto* pasted = itemAt(to, 10.0);
    EXPECT_FALSE(centralCue(pasted).hasProperty("gma3Sync"));
    EXPECT_EQ(legacy::stringProperty(centralCue(pasted), "trackGUID"), to->guid());
    EXPECT_EQ(build.storedCue(flash->item(0)).cueNumber, 0.0) << "only cue lists number their cues";
    const auto lines = log.starting("cue ");
    // Every move logs one line, including the one onto the Flash track where the cue loses its
    // number.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "cue " + pasted->guid() + " pasted from track " + from->guid() + " is a cue of its own here");
}

TEST_F(ReconcilerCopiesTest, ACueTakesItsCommandOntoACommandTrackAndLeavesItElsewhere)
{
    auto* lights = build.sequence(list("Lights", 1.0));
    auto* commands = build.sequence(list("Commands", 2.0, std::nullopt, TrackType::Command));
    auto* numbered = build.cue(lights, 1.0, 3.0, "Three");
    auto* unnumbered = build.cue(lights, 2.0, std::nullopt, "None");
    CueEvent fires;
    fires.position = 3.0;
    fires.duration = 1.0;
    // The command has a start token, an end token and a target, so a leftover of any part would
    // show after the move to the cue list.
    fires.command = CueCommand{std::string("Go+"), std::string("Off"), true, 7.0};
    auto* command = build.cue(commands, fires);

    user.cut({numbered, unnumbered});
    // Both cues were cut together and keep their distance: the first lands at 1.0, the second at
    // 2.0.
    user.pasteWithCommandV(commands, 1.0);
    user.cut({command});
    user.pasteWithCommandV(lights, 3.0);
    batch();
    numbered = itemAt(commands, 1.0);
    unnumbered = itemAt(commands, 2.0);
    command = itemAt(lights, 3.0);

    const auto goesTo = [&](sim::SimItem* item) { return build.storedCue(item).command; };
    ASSERT_TRUE(goesTo(numbered));
    EXPECT_EQ(goesTo(numbered)->token, "Goto");
    EXPECT_EQ(goesTo(numbered)->targetCue, 3.0) << "a cue that fired nothing goes to the number it had";
    EXPECT_FALSE(goesTo(numbered)->endToken);
    // The number 3 has moved into the command as its target, and the cue itself is left with 0.
    EXPECT_EQ(build.storedCue(numbered).cueNumber, 0.0);
    // With no number to go to, the command falls back to cue 1.
    EXPECT_EQ(goesTo(unnumbered)->targetCue, 1.0);
    EXPECT_FALSE(goesTo(command)) << "off a Command track a cue fires no command";
}

TEST_F(ReconcilerCopiesTest, ACopyTaggedCueKeepsOnlyABindingOfItsOwnItem)
{
    auto* track = build.sequence(list("Lights", 1.0));
    auto* own = build.cue(track, 1.0, 1.0, "Own", {"copy"});
    auto* other = build.cue(track, 2.0, 2.0, "Other", {"copy"});
    // Rewrites the central record only. The parsed var shares its object by reference, so setting
    // the property through getDynamicObject() changes the record that is then written back.
    const auto withBinding = [&](sim::SimItem* item, const std::string& boundItem)
    {
        auto record = centralCue(item);
        auto sync = juce::DynamicObject::Ptr(new juce::DynamicObject());
        sync->setProperty("reaperItemGUID", juce::String(boundItem));
        record.getDynamicObject()->setProperty("gma3Sync", sync.get());
        build.record(legacy::cuesSection, item->guid(), legacy::recordText(record));
    };
    withBinding(own, own->guid());
    withBinding(other, "{ELSEWHERE}");

    reconciler.markCopiedCues();

    // The tag goes in both cases. The binding stays only where its reaperItemGUID names the very
    // item that holds it, since any other guid shows it was copied along from elsewhere.
    EXPECT_EQ(build.storedCue(own).tags, Tags{});
    EXPECT_TRUE(centralCue(own).hasProperty("gma3Sync"));
    EXPECT_EQ(build.storedCue(other).tags, Tags{});
    EXPECT_FALSE(centralCue(other).hasProperty("gma3Sync"));
    EXPECT_EQ(log.starting("pasted cue "),
              (std::vector<std::string>{"pasted cue " + own->guid() + " is no copy any more",
                                        "pasted cue " + other->guid() +
                                            " is no copy any more (binding of {ELSEWHERE} removed)"}));
}

// carryCommand needs just a cue, the record it had before the move and the type of the new track,
// so no project is built here.
TEST(CarryCommandTest, OntoACommandTrackACueFiresWhatItFiredOrGoesToItsNumber)
{
    struct Case
    {
        const char* record;
        const char* token;
        bool hasTarget;
        Opt target;
    };
    // A command's own target wins (Go+ keeps 3), then the cue number (4), then 1 when the number
    // is 0 or missing. Top and Off end without a target, even where the record stores 5.
    const Case cases[] = {
        {R"({"cueNumber": 4})", "Goto", true, 4.0},
        {R"({"cueNumber": 0})", "Goto", true, 1.0},
        {R"({})", "Goto", true, 1.0},
        {R"({"command": {"token": "Go+", "targetCue": 3, "endToken": "Off"}})", "Go+", true, 3.0},
        {R"({"command": {"token": "Load"}})", "Load", true, 1.0},
        {R"({"command": {"token": "Top"}})", "Top", true, std::nullopt},
        {R"({"cueNumber": 2, "command": {"token": "Off", "targetCue": 5}})", "Off", true, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.record);
        CueEvent cue;
        // The 9 appears in no expected target, which shows that the number is read from the record
        // and not from the cue. It must also be reset to 0 afterwards.
        cue.cueNumber = 9.0;
        carryCommand(cue, *legacy::parseObject(c.record), TrackType::Command);
        ASSERT_TRUE(cue.command);
        EXPECT_EQ(cue.command->token, c.token);
        EXPECT_FALSE(cue.command->endToken);
        // The flag stays true even for Top and Off, whose target is empty, so the two fields have
        // to be checked separately.
        EXPECT_EQ(cue.command->hasTargetCue, c.hasTarget);
        EXPECT_EQ(cue.command->targetCue, c.target);
        EXPECT_EQ(cue.cueNumber, 0.0);
    }
    CueEvent elsewhere;
    elsewhere.command = CueCommand{std::string("Goto"), std::nullopt, true, 1.0};
    carryCommand(elsewhere, *legacy::parseObject("{}"), TrackType::Flash);
    EXPECT_FALSE(elsewhere.command);
}
} // namespace tvrn::testing
