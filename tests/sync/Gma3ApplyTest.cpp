// Plans of the Tavrin app applied to a project in the simulated REAPER, with the extension's undo-state
// hook installed, so that one undo of each block can be checked.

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
using testing::itemAt;
using testing::projectImage;

// The fixture holds a cue list track bound to sequence G-SEQ with cues at 1 and 3 seconds, a
// command track with one item at 5 seconds, and an audio track that carries no metadata. The tests
// count on these positions and lengths, so a change here shifts their expected numbers.
class Gma3ApplyTest : public testing::UndoHookFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because build comes from it. The timecode is then made before the
        // track, which stores the returned key in its tc field.
        UndoHookFixture::SetUp();
        Timecode show;
        show.name = "Show";
        show.number = 1;
        timecode = build.timecode(show);
        SequenceTrack lights;
        lights.type = TrackType::CueList;
        lights.name = "Main";
        lights.tc = timecode;
        lights.gma3SequenceGUID = "G-SEQ";
        main = build.sequence(lights);
        // The word focus is there to survive an update: TheStructureIsOneUndoStep expects it as
        // #focus in the notes after a plan has replaced the cue's name and number.
        one = build.cue(main, 1.0, 1.0, "One", {"focus"});
        two = build.cue(main, 3.0, 2.0, "Two");
        commands = build.cueList(TrackType::Command, "Commands");
        // This item is stored with a command still pending, which shows as the command property of
        // its record. AConfirmedEventSettlesTheCommandPendingOnACommandTrack expects that property
        // to be gone once the console's event arrives.
        CueEvent pending;
        pending.position = 5.0;
        pending.duration = 1.0;
        pending.name = "Goto Cue 3";
        pending.command = CueCommand{"Goto", {}, true, 3.0};
        command = build.cue(commands, pending);
        audio = build.plainTrack("Audio");
        audioItem = build.item(audio, 0.0, 60.0);
    }

    // Runs the two stages in a row: planGma3Apply turns the JSON into a plan, and Gma3Apply
    // carries it out on the simulated project. A plan that is not valid JSON fails the test with
    // its text but does not stop it, so later failures in the same test may just follow from that.
    ApplyResult apply(const std::string& plan)
    {
        juce::var parsed;
        EXPECT_TRUE(
            parseJson(juce::String::fromUTF8(plan.data(), static_cast<int>(plan.size())), parsed).wasOk())
            << plan;
        return Gma3Apply(api).apply(planGma3Apply(parsed));
    }

    // Lists the undo states added since an earlier undoStates() call, oldest first, as label and
    // numeric flags. Take the count before the first apply; with 3 states before and 5 now, the
    // entries at index 3 and 4 are returned.
    std::vector<std::string> newUndoStates(std::size_t before)
    {
        std::vector<std::string> states;
        const auto all = sim.undo().history(sim.activeProject()).states();
        for (auto i = before; i < all.size(); ++i)
            states.push_back(all[i]->label + " " + std::to_string(all[i]->flags));
        return states;
    }

    std::size_t undoStates() { return sim.undo().history(sim.activeProject()).states().size(); }
    // Dereferences the parse result without a check, so it is meant for records that must exist. A
    // test that expects a record to be missing asks build.record(...).empty() instead.
    juce::var record(const char* section, const std::string& key)
    {
        return *legacy::parseObject(build.record(section, key));
    }
    std::string line(const juce::var& value) { return json::toLine(value); }

    // Wraps entries as the list of a single mutation kind, so entry("deleteItems", "{}") gives
    // {"reaperMutations": {"deleteItems": [{}]}}. Several entries are passed as one string with
    // commas between them.
    static std::string entry(const std::string& key, const std::string& entries)
    {
        return R"({"reaperMutations": {")" + key + R"(": [)" + entries + "]}}";
    }

    std::string timecode;
    sim::SimTrack* main = nullptr;
    sim::SimItem* one = nullptr;
    sim::SimItem* two = nullptr;
    sim::SimTrack* commands = nullptr;
    sim::SimItem* command = nullptr;
    sim::SimTrack* audio = nullptr;
    sim::SimItem* audioItem = nullptr;
};

// Puts the nine counters into one string so that a single comparison also proves the others stayed
// at zero. The order is tracks, timecodes, renamed, updated, deleted, created, bound, retimed,
// removed tombstones: "1 0 0 0 0 0 1 0 0" is one track and one bound event.
std::string counts(const ApplyResult& r)
{
    return std::to_string(r.tracks) + " " + std::to_string(r.timecodes) + " " +
           std::to_string(r.renamedTracks) + " " + std::to_string(r.updatedItems) + " " +
           std::to_string(r.deletedItems) + " " + std::to_string(r.createdItems) + " " +
           std::to_string(r.boundEvents) + " " + std::to_string(r.retimedItems) + " " +
           std::to_string(r.removedTombstones);
}
} // namespace

// An undo block may be opened only when there is something to write, yet bindings count as
// something to write even though no item moves.
TEST_F(Gma3ApplyTest, BindingsAloneAreOneStructureBlockAndAPlanThatChangesNothingOpensNone)
{
    const auto states = undoStates();
    // The binding names no track, so parsing drops it with a message and leaves a plan without
    // work. The message must still reach the result.
    const auto empty = apply(R"({"gma3TrackBindings": [{}]})");
    EXPECT_EQ(counts(empty), "0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(empty.messages, Messages{"track binding without a REAPER track GUID"});
    EXPECT_TRUE(newUndoStates(states).empty());

    const auto bindings =
        apply(R"({"gma3TrackBindings": [{"reaperTrackGUID": ")" + main->guid() +
              R"("}], "cueEvents": [{"reaperItemGUID": ")" + one->guid() + R"(", "gma3CueGUID": "C1"}]})");
    EXPECT_EQ(counts(bindings), "1 0 0 0 0 0 1 0 0");
    EXPECT_TRUE(bindings.messages.empty());
    // The item already starts at 1.0 and lasts 1.0. The asked start is off by half a microsecond
    // and the asked length by 0.4 milliseconds, both small enough to count as equal, so the two
    // events are bound but nothing is retimed and no block for the times appears.
    const auto timings = apply(R"({"sequenceEvents": {"x": [{"reaperItemGUID": ")" + one->guid() +
                               R"(", "role": "action-start", "time": 1.0000005}, {"reaperItemGUID": ")" +
                               one->guid() + R"(", "role": "action-trigger", "releaseDuration": 1.0004}]}})");
    EXPECT_EQ(counts(timings), "0 0 0 0 0 0 2 0 0") << "already at the console's times";
    // Bindings written outside any block would be in no undo state: the next undo would drop them.
    EXPECT_EQ(newUndoStates(states),
              (std::vector<std::string>{"Sync grandMA3 event structure to REAPER 12",
                                        "Sync grandMA3 event structure to REAPER 12"}));
}

// The empty entry produces a parse error before the project is looked up, so both messages are
// expected, the parse error first.
TEST_F(Gma3ApplyTest, WithoutAProjectOnlyTheParseErrorsAndThatAreReported)
{
    sim.refuse("EnumProjects");
    const auto result = apply(entry("deleteItems", "{}"));
    EXPECT_EQ(result.messages, (Messages{"delete without a REAPER item GUID", "no active REAPER project"}));
}

// The binding names just the track; the timecode to update is found through the track's own tc.
// The console's number 4 and name Act 1 then replace the 1 and Show that SetUp stored.
TEST_F(Gma3ApplyTest, ATrackBindingStoresTheConsoleSideWithItsNumbersAndTimecode)
{
    const auto result =
        apply(R"({"gma3TrackBindings": [{"reaperTrackGUID": ")" + main->guid() +
              R"(", "sequenceNumber": 7, "page": 2, "executor": 301, "gma3TrackGUID": "G-TRACK",
                 "gma3TimecodeGUID": "G-TC", "gma3TimecodeNumber": 4, "gma3TimecodeAddress": "TC 4",
                 "gma3TimecodeName": "Act 1"}],
                "sequenceEvents": {")" +
              main->guid() + R"(": [{"reaperItemGUID": "{none}", "role": "cue"}]}})");
    EXPECT_EQ(counts(result), "1 1 0 0 0 0 0 0 0");
    EXPECT_EQ(result.messages, Messages{"event binding target {none} is gone"});

    const auto track = record(legacy::tracksSection, main->guid());
    EXPECT_EQ(legacy::numericProperty(track, "num"), 7.0);
    EXPECT_EQ(legacy::numericProperty(track, "page"), 2.0);
    EXPECT_EQ(legacy::numericProperty(track, "exec"), 301.0);
    const auto sync = legacy::objectProperty(track, "gma3Sync");
    // Compared as a JSON line, so the order of the properties counts as well as their values. The
    // plan's whole numbers come back as 7.0, 2.0 and 301.0 because they are stored as doubles.
    EXPECT_EQ(line(legacy::objectProperty(sync, "sequence")),
              R"({"timecode":")" + timecode + R"(","number":7.0,"page":2.0,"executor":301.0})");
    const auto gma3 = legacy::objectProperty(sync, "gma3");
    EXPECT_EQ(legacy::stringProperty(gma3, "gma3TrackGUID"), "G-TRACK");
    // The events listed under the track's GUID are kept on the track as they came, including one
    // whose item does not exist. That event is reported and not counted as bound, but it is not
    // filtered out here.
    EXPECT_EQ(line(legacy::objectProperty(gma3, "sequenceEvents")),
              R"([{"reaperItemGUID":"{none}","role":"cue"}])");
    // The track carries a copy of its project record, and the two must be the same text. A write
    // that changes one has to change the other.
    EXPECT_EQ(*main->string(legacy::objectCopyKey), build.record(legacy::tracksSection, main->guid()));

    const auto tc = record(legacy::timecodesSection, timecode);
    EXPECT_EQ(legacy::numericProperty(tc, "number"), 4.0);
    EXPECT_EQ(legacy::stringProperty(tc, "name"), "Act 1");
    EXPECT_EQ(line(legacy::objectProperty(tc, "gma3Sync")),
              R"({"gma3TimecodeGUID":"G-TC","gma3TimecodeAddress":"TC 4"})");
}

TEST_F(Gma3ApplyTest, TheStructureIsOneUndoStep)
{
    ApplyResult result;
    // The track flag is expected on top of the plan's usual flags because this plan also renames,
    // deletes and creates; bindings and cue updates alone give 12, where that bit is not set. The
    // assertions after this call read the applied state, so the helper has to leave the step done,
    // not undone.
    testing::stepWithUndoAndRedo(
        sim, Gma3Apply::structureLabel, Gma3Apply::planUndoFlags | UNDO_STATE_TRACKCFG,
        [&]
        {
            result = apply(
                R"({"reaperMutations": {
            "renameTracks": [{"reaperTrackGUID": ")" +
                main->guid() + R"(", "name": "Act 1", "gma3SequenceGUID": "G-SEQ"}],
            "updateCues": [{"reaperItemGUID": ")" +
                one->guid() + R"(", "position": 1.5, "duration": 0, "cueNumber": 1.5, "fadeTime": 2,
                            "name": "Intro", "cueEventAddress": "E1", "cueAddress": "C1", "cueGUID": "G1"}],
            "deleteItems": [{"reaperItemGUID": ")" +
                two->guid() + R"("}],
            "createItems": [{"reaperTrackGUID": ")" +
                main->guid() + R"(", "position": 8, "duration": 2, "cueNumber": 3, "name": "Finale",
                            "cueEventAddress": "E3", "cueAddress": "C3"}]}})");
            return WriteResult::success(counts(result));
        });
    // One entry of each of the four mutation kinds was carried out. The console addresses that
    // come with the update and the new item are stored too, but they do not count as bound events,
    // which stay at 0.
    EXPECT_EQ(counts(result), "0 0 1 1 1 1 0 0 0");
    EXPECT_TRUE(result.messages.empty());

    EXPECT_EQ(main->name(), "Act 1");
    EXPECT_EQ(legacy::stringProperty(record(legacy::tracksSection, main->guid()), "name"), "Act 1");
    EXPECT_EQ(one->position(), 1.5);
    // A duration of 0 gives the item a length of one millisecond, while the record keeps the exact
    // 0. The two therefore differ here on purpose, and the item's length must not be read back as
    // the cue's duration.
    EXPECT_EQ(one->length(), 0.001);
    const auto updated = record(legacy::cuesSection, one->guid());
    EXPECT_EQ(legacy::numericProperty(updated, "duration"), 0.0);
    EXPECT_EQ(legacy::stringProperty(updated, "name"), "Intro");
    EXPECT_EQ(line(legacy::objectProperty(
                  legacy::objectProperty(legacy::objectProperty(updated, "gma3Sync"), "events"), "cue")),
              R"({"role":"cue","gma3EventAddress":"E1","gma3CueAddress":"C1","gma3CueGUID":"G1"})");
    // The notes are built from name, cue number and tags, one line each. The third line of a cue
    // without tags is a single space, as the created item shows below.
    EXPECT_EQ(one->string("P_NOTES"), "Intro\n[Cue: 1.5]\n#focus");
    EXPECT_TRUE(build.record(legacy::cuesSection, two->guid()).empty());
    // Two cues minus the deleted one plus the created one is two again, so the count alone proves
    // little; the lookup at 8 seconds and the empty record of the deleted cue tell the items
    // apart.
    ASSERT_EQ(main->itemCount(), 2);
    auto* created = itemAt(main, 8.0);
    EXPECT_EQ(created->position(), 8.0);
    EXPECT_EQ(created->string("P_NOTES"), "Finale\n[Cue: 3]\n ");
    const auto made = record(legacy::cuesSection, created->guid());
    // The whole record is pinned, property order included. The entry had no fadeTime, which is
    // stored as 0.0, and no cueGUID, for which no property is written at all.
    EXPECT_EQ(
        line(made),
        R"({"name":"Finale","cueNumber":3.0,"fadeTime":0.0,"position":8.0,"duration":2.0,"trackGUID":")" +
            main->guid() + R"(","gma3Sync":{"schemaVersion":1,"reaperItemGUID":")" + created->guid() +
            R"(","reaperTrackGUID":")" + main->guid() +
            R"(","events":{"cue":{"role":"cue","gma3EventAddress":"E3","gma3CueAddress":"C3"}}}})");
    EXPECT_EQ(*created->string(legacy::objectCopyKey), build.record(legacy::cuesSection, created->guid()));
}

// Structure and times are written in two blocks, so the user can take back the new times and keep
// the structure.
TEST_F(Gma3ApplyTest, TheTimesAreASecondUndoStep)
{
    auto& project = sim.activeProject();
    const auto states = undoStates();
    const auto guid = [](sim::SimItem* item) { return item->guid(); };
    const auto result = apply(
        R"({"reaperMutations": {"updateCues": [{"reaperItemGUID": ")" + guid(two) +
        R"(", "position": 3, "duration": 2, "cueNumber": 2, "fadeTime": 0, "name": "Two", "cueEventAddress": "E2",
            "cueAddress": "C2"}]},
           "sequenceEvents": {"t": [
              {"reaperItemGUID": ")" +
        guid(one) + R"(", "role": "action-start", "time": 4}, {"reaperItemGUID": ")" + guid(one) +
        R"(", "role": "action-end", "time": 6.5},
              {"reaperItemGUID": ")" +
        guid(two) + R"(", "role": "action-trigger", "time": 10, "releaseDuration": 0.25},
              {"reaperItemGUID": ")" +
        guid(command) + R"(", "role": "action-start", "time": 9}, {"reaperItemGUID": ")" + guid(command) +
        R"(", "role": "action-end", "time": 8}]}})");
    // The update repeats the values cue Two already has and is still counted. All five events are
    // bound, but just two items are retimed, since the command's start of 9 lies after its end of
    // 8; that pair is skipped without a message.
    EXPECT_EQ(counts(result), "0 0 0 1 0 0 5 2 0");
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(newUndoStates(states), (std::vector<std::string>{"Sync grandMA3 event structure to REAPER 12",
                                                               "Sync grandMA3 event times to REAPER 12"}));
    EXPECT_EQ(one->position(), 4.0);
    // The length comes from the two events together: an end of 6.5 minus a start of 4 gives 2.5.
    EXPECT_EQ(one->length(), 2.5);
    EXPECT_EQ(two->position(), 10.0);
    EXPECT_EQ(two->length(), 0.25) << "the release duration wins";
    EXPECT_EQ(legacy::numericProperty(record(legacy::cuesSection, two->guid()), "duration"), 0.25);
    EXPECT_EQ(command->position(), 5.0) << "a start after its end is no time";

    // One undo takes back the times alone. Cue Two returns to 3 seconds with a length of 2, and
    // its record has to follow with a duration of 2, or item and record would disagree after an
    // undo.
    ASSERT_TRUE(sim.undo().undo(project));
    EXPECT_EQ(one->position(), 1.0);
    EXPECT_EQ(two->position(), 3.0);
    EXPECT_EQ(two->length(), 2.0);
    EXPECT_EQ(legacy::numericProperty(record(legacy::cuesSection, two->guid()), "duration"), 2.0);
}

// The plan aims every kind of entry at the user's own track and item. Each one must be refused by
// itself, so that a refusal early in the plan does not hide a later one.
TEST_F(Gma3ApplyTest, APlainAudioTrackAndItsItemsAreNeverTouched)
{
    auto& project = sim.activeProject();
    const auto before = projectImage(project);
    const auto track = audio->guid();
    const auto item = audioItem->guid();
    const auto result =
        apply(R"({"gma3TrackBindings": [{"reaperTrackGUID": ")" + track + R"(", "sequenceNumber": 4}],
            "reaperMutations": {
              "renameTracks": [{"reaperTrackGUID": ")" +
              track + R"(", "name": "Renamed", "gma3SequenceGUID": "G-SEQ"}],
              "updateCues": [{"reaperItemGUID": ")" +
              item + R"(", "position": 9, "duration": 1, "cueNumber": 1, "fadeTime": 0, "name": "X",
                              "cueEventAddress": "", "cueAddress": ""}],
              "deleteItems": [{"reaperItemGUID": ")" +
              item + R"("}],
              "createItems": [{"reaperTrackGUID": ")" +
              track + R"(", "position": 2, "cueNumber": 1}]},
            "cueEvents": [{"reaperItemGUID": ")" +
              item + R"("}],
            "sequenceEvents": {"t": [{"reaperItemGUID": ")" +
              item + R"(", "role": "action-trigger", "time": 30}]}})");
    EXPECT_EQ(counts(result), "0 0 0 0 0 0 0 0 0");
    // The messages follow the order of the work: track bindings, renames, updates, deletes,
    // creates, event bindings, then times. The last sequence event yields two messages, one for
    // its binding and one for its time.
    EXPECT_EQ(
        result.messages,
        (Messages{"track " + track + " has no TVRN metadata",
                  "rename target " + track + " is not a TVRN track", "cue " + item + " has no TVRN metadata",
                  "item " + item + " is not a TVRN cue", "create target " + track + " is not a TVRN track",
                  "item " + item + " has no TVRN metadata", "item " + item + " has no TVRN metadata",
                  "timing target " + item + " is not a TVRN cue"}));
    // Compares the image of the whole project with the one taken before, which also catches writes
    // that no counter or message would show.
    EXPECT_EQ(projectImage(project), before);
}

// A plan can name objects that have been deleted in the meantime. The order is the same as for the
// audio track, but the wording differs from that of an object that exists without metadata.
TEST_F(Gma3ApplyTest, EntriesWhoseObjectsAreGoneAreReported)
{
    const auto result = apply(
        R"({"gma3TrackBindings": [{"reaperTrackGUID": "{T}"}],
            "reaperMutations": {"renameTracks": [{"reaperTrackGUID": "{T}", "name": "N", "gma3SequenceGUID": "S"}],
              "updateCues": [{"reaperItemGUID": "{I}", "position": 1, "duration": 1, "cueNumber": 1, "fadeTime": 0,
                              "name": "", "cueEventAddress": "", "cueAddress": ""}],
              "deleteItems": [{"reaperItemGUID": "{I}"}], "createItems": [{"reaperTrackGUID": "{T}", "position": 1}]},
            "cueEvents": [{"reaperItemGUID": "{I}"}],
            "sequenceEvents": {"t": [{"reaperItemGUID": "{I}", "role": "action-start", "time": 1}]}})");
    EXPECT_EQ(result.messages, (Messages{"track {T} no longer exists", "rename target {T} is gone",
                                         "cue {I} is gone", "item {I} was already gone",
                                         "create target {T} is gone", "event binding target {I} is gone",
                                         "event binding target {I} is gone", "timing target {I} is gone"}));
}

// Covers both ends of the range: a negative position, a duration of 1e300, a position of 2e9 and a
// negative event time. An entry with one such value is refused as a whole, so a cue is not left
// half updated.
TEST_F(Gma3ApplyTest, TimesOutsideWhatAProjectHoldsAreRefused)
{
    const std::string g = one->guid();
    const auto result = apply(
        R"({"reaperMutations": {
              "updateCues": [{"reaperItemGUID": ")" +
        g +
        R"(", "position": -1, "duration": 1, "cueNumber": 1, "fadeTime": 0, "name": "", "cueEventAddress": "",
                              "cueAddress": ""},
                             {"reaperItemGUID": ")" +
        g +
        R"(", "position": 1, "duration": 1e300, "cueNumber": 1, "fadeTime": 0, "name": "", "cueEventAddress": "",
                              "cueAddress": ""}],
              "createItems": [{"reaperTrackGUID": ")" +
        main->guid() + R"(", "position": 2e9}]},
            "sequenceEvents": {"t": [{"reaperItemGUID": ")" +
        g + R"(", "role": "action-trigger", "time": -0.5}]}})");
    EXPECT_EQ(result.messages, (Messages{"cue " + g + " has a time outside the project",
                                         "cue " + g + " has a time outside the project",
                                         "create on " + main->guid() + " has a time outside the project",
                                         "timing for " + g + " has a time outside the project"}));
    EXPECT_EQ(counts(result), "0 0 0 0 0 0 1 0 0") << "the event itself is bound";
    EXPECT_EQ(one->position(), 1.0);
    EXPECT_EQ(one->length(), 1.0);
    EXPECT_EQ(main->itemCount(), 2);
}

// A rename needs two things to take effect: the sequence GUID must match the one bound to the
// track, and the name must differ. If either is missing, the entry is skipped without a message.
TEST_F(Gma3ApplyTest, RenamesOnlyOfTheBoundSequenceAndOnlyWhenTheNameChanges)
{
    const auto rename = [&](const std::string& name, const std::string& sequence)
    {
        return apply(entry("renameTracks", R"({"reaperTrackGUID": ")" + main->guid() + R"(", "name": ")" +
                                               name + R"(", "gma3SequenceGUID": ")" + sequence + R"("})"));
    };
    // The track is bound to G-SEQ, and GUIDs are compared with their case, so g-seq counts as
    // another sequence.
    const auto otherCase = rename("Act 1", "g-seq");
    EXPECT_EQ(otherCase.renamedTracks, 0);
    EXPECT_TRUE(otherCase.messages.empty());
    const auto same = rename("Main", "G-SEQ");
    EXPECT_EQ(same.renamedTracks, 0);
    EXPECT_TRUE(same.messages.empty());
    EXPECT_EQ(main->name(), "Main");

    // The refusal holds for one call, so the same rename succeeds on the last line. The failed
    // attempt must not leave the new name stored anywhere that would make the retry look
    // unnecessary.
    sim.refuse("GetSetMediaTrackInfo_String", "P_NAME", sim::RefuseMode::once);
    const auto refused = rename("Act 1", "G-SEQ");
    EXPECT_EQ(refused.renamedTracks, 0);
    EXPECT_EQ(refused.messages, Messages{"track " + main->guid() + " could not be renamed"});
    EXPECT_EQ(rename("Act 1", "G-SEQ").renamedTracks, 1);
}

// Neither entry has a name, so both items are labelled with their token. What else is stored
// depends on the type of the track they are created on.
TEST_F(Gma3ApplyTest, CreatedItemsOfEveryKindAndTheirLabels)
{
    auto* flash = build.cueList(TrackType::Flash, "Flash");
    const auto result = apply(
        entry("createItems", R"({"reaperTrackGUID": ")" + commands->guid() +
                                 R"(", "position": 1, "command": true, "token": "Goto", "targetCueNumber": 4,
                               "startEventAddress": "S1"},
                          {"reaperTrackGUID": ")" +
                                 flash->guid() +
                                 R"(", "position": 2, "duration": 1, "token": "Flash", "fadeTime": 3})"));
    EXPECT_EQ(result.createdItems, 2);
    ASSERT_EQ(flash->itemCount(), 1);
    auto* flashed = itemAt(flash, 2.0);
    EXPECT_EQ(flashed->string("P_NOTES"), "Flash");
    const auto flashRecord = record(legacy::cuesSection, flashed->guid());
    EXPECT_EQ(legacy::numericProperty(flashRecord, "cueNumber"), 0.0);
    // The entry asks for a fade time of 3, which a flash does not store. It has no pending command
    // either, as the event already exists on the console.
    EXPECT_FALSE(flashRecord.getDynamicObject()->hasProperty("fadeTime"));
    EXPECT_FALSE(flashRecord.getDynamicObject()->hasProperty("command"));
    EXPECT_EQ(flashed->value("IMGRESOURCEFLAGS").value_or(2), 2);

    ASSERT_EQ(commands->itemCount(), 2);
    auto* goTo = itemAt(commands, 1.0);
    EXPECT_EQ(goTo->string("P_NOTES"), "Goto\n \n ");
    // The entry gives no duration, so the item gets 5 seconds. It runs from 1 to 6 and overlaps
    // the pending command at 5; the length is not cut to fit the gap.
    EXPECT_EQ(goTo->length(), 5.0);
    const auto commandRecord = record(legacy::cuesSection, goTo->guid());
    // The cue number of a command is the number of the cue it aims at, taken from targetCueNumber.
    EXPECT_EQ(legacy::numericProperty(commandRecord, "cueNumber"), 4.0);
    EXPECT_EQ(line(legacy::objectProperty(legacy::objectProperty(commandRecord, "gma3Sync"), "events")),
              R"({"action-start":{"role":"action-start","gma3EventAddress":"S1","token":"Goto"}})");
}

TEST_F(Gma3ApplyTest, AConfirmedEventSettlesTheCommandPendingOnACommandTrack)
{
    const auto result = apply(R"({"sequenceEvents": {"t": [{"reaperItemGUID": ")" + command->guid() +
                              R"(", "role": "action-start", "token": "Goto", "cueNumber": 3}]}})");
    EXPECT_EQ(result.boundEvents, 1);
    const auto stored = record(legacy::cuesSection, command->guid());
    EXPECT_FALSE(stored.getDynamicObject()->hasProperty("command")) << "nothing is left pending";
    EXPECT_EQ(legacy::numericProperty(stored, "cueNumber"), 3.0);
    EXPECT_EQ(command->string("P_NOTES"), "Goto Cue 3\n \n ");
    // The event is kept as parsed, so its number stays 3, while the record's own cueNumber is
    // written as a double.
    EXPECT_EQ(
        line(legacy::objectProperty(
            legacy::objectProperty(legacy::objectProperty(stored, "gma3Sync"), "events"), "action-start")),
        R"({"reaperItemGUID":")" + command->guid() +
            R"(","role":"action-start","token":"Goto","cueNumber":3})");
}

TEST_F(Gma3ApplyTest, ARefusalIsReportedAndTheEntryNotCounted)
{
    sim.refuse("DeleteTrackMediaItem");
    sim.refuse("SetProjExtState", one->guid());
    const auto result = apply(
        R"({"reaperMutations": {"deleteItems": [{"reaperItemGUID": ")" + two->guid() +
        R"("}], "updateCues": [{"reaperItemGUID": ")" + one->guid() +
        R"(", "position": 1, "duration": 1, "cueNumber": 1, "fadeTime": 0, "name": "One", "cueEventAddress": "E",
            "cueAddress": "C"}]}})");
    EXPECT_EQ(counts(result), "0 0 0 0 0 0 0 0 0");
    // Updates run before deletes whatever their order in the plan, which lists the delete first
    // here.
    EXPECT_EQ(result.messages, (Messages{"cue " + one->guid() + " has no TVRN metadata",
                                         "item " + two->guid() + " could not be deleted"}));
    EXPECT_EQ(main->itemCount(), 2);
    // A record may go only together with its item. Had it been removed although REAPER kept the
    // item, the cue would have turned into a plain item.
    EXPECT_FALSE(build.record(legacy::cuesSection, two->guid()).empty()) << "the record stays with its item";
}
} // namespace tvrn::sync
