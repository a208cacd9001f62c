/*
 * Checks deletion and renumbering of cues, with the care both need for references, cues that
 * repeat the number of an earlier one and carry the "ref" tag. Renumbering runs either over a
 * whole track in steps of one or over a scope limited by position and selection, and has to keep
 * the numbers ascending against the cues outside that scope. The tests read numbers and tags back
 * from the stored records and labels from the items. Where a call must fail, an image of the
 * project shows that nothing changed.
 */
#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <functional>
#include <limits>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;
using Tags = std::vector<std::string>;
using Scope = CueWriter::RenumberScope;

class CueWriterRenumberTest : public SimFixture
{
protected:
    // Cues 1, 2 and 3 at 1, 2 and 3 s.
    sim::SimTrack* oneTwoThree()
    {
        auto* track = build.cueList();
        for (int i = 1; i <= 3; ++i)
            build.cue(track, i, i, "Cue " + std::to_string(i));
        return track;
    }

    CueWriter writer{api};
};

// The limits are positions in seconds, not cue numbers, and both belong to the range: from 2 to 3
// takes the cues at 2 and at 3 s. A limit without a value leaves that side open.
Scope range(Opt from, Opt to, bool selectedOnly = false)
{
    Scope scope;
    scope.from = from;
    scope.to = to;
    scope.selectedOnly = selectedOnly;
    return scope;
}
} // namespace

TEST_F(CueWriterRenumberTest, DeletingACueRemovesItsItemAndRecordAndRefreshesReferences)
{
    auto* track = build.cueList();
    auto* first = build.cue(track, 1.0, 2.0);
    // Same number 2 as the cue before it, hence the tag. Once the first is deleted nothing earlier
    // has the number, so the write must also update this record, which it was not asked to touch.
    auto* repeat = build.cue(track, 2.0, 2.0, "", {"ref"});
    // Taken before the call, because the item is gone when the record is looked up by it.
    const auto guid = first->guid();
    const auto result = writer.deleteCue(track->guid(), guid);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Cue deleted");
    EXPECT_EQ(track->itemCount(), 1);
    EXPECT_FALSE(sim.activeProject().extState().get(legacy::cuesSection, guid));
    EXPECT_EQ(build.storedCue(repeat).tags, Tags{}) << "the repeat is the first of its number now";
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Delete cue"});
}

TEST_F(CueWriterRenumberTest, DeletingTheOnlyCueOfTheProjectLeavesNothingBehind)
{
    // REAPER answers 0, the size left, when the last key of a section goes: no refusal.
    auto* track = build.cueList();
    // The only record in the section, so deleting it empties the section.
    auto* only = build.cue(track, 1.0, 1.0, "Only");
    const auto guid = only->guid();
    const auto result = writer.deleteCue(track->guid(), guid);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "Cue deleted");
    EXPECT_EQ(track->itemCount(), 0);
    EXPECT_TRUE(sim.activeProject().extState().keys(legacy::cuesSection).empty());
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Delete cue"});
}

TEST_F(CueWriterRenumberTest, ARefusedDeletionKeepsTheCueWhole)
{
    auto* track = oneTwoThree();
    auto* item = track->item(1);
    const auto before = projectImage(sim.activeProject());
    // Only the removal of the item is refused. The central record must not stay deleted then, or
    // the item would remain without it.
    sim.refuse("DeleteTrackMediaItem");
    const auto result = writer.deleteCue(track->guid(), item->guid());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "REAPER rejected cue deletion");
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Delete cue (failed)"});
    EXPECT_EQ(projectImage(sim.activeProject()), before) << "the central record is back";
    EXPECT_EQ(writer.deleteCue(track->guid(), "{MISSING}").message, "Selected REAPER item no longer exists");
}

TEST_F(CueWriterRenumberTest, EveryScopeRenumbersItsCues)
{
    struct Case
    {
        const char* what;
        Scope scope;
        double start;
        double step;
        std::vector<Opt> numbers;
        std::string message;
    };
    // Cues 1 to 5 at 1 to 5 s; the cues at 2 and 3 s are selected.
    const std::vector<Case> cases{
        {"whole track", range({}, {}), 10.0, 10.0, {10.0, 20.0, 30.0, 40.0, 50.0}, "Renumbered 5 cue(s)"},
        {"from a position", range(3.0, {}), 6.0, 0.5, {1.0, 2.0, 6.0, 6.5, 7.0}, "Renumbered 3 cue(s)"},
        {"up to a position", range({}, 2.0), 0.1, 0.1, {0.1, 0.2, 3.0, 4.0, 5.0}, "Renumbered 2 cue(s)"},
        {"between positions", range(2.0, 3.0), 2.0, 0.25, {1.0, 2.0, 2.25, 4.0, 5.0}, "Renumbered 2 cue(s)"},
        {"selected only", range({}, {}, true), 2.1, 0.5, {1.0, 2.1, 2.6, 4.0, 5.0}, "Renumbered 2 cue(s)"},
        {"selected in a range",
         range(3.0, 5.0, true),
         3.5,
         1.0,
         {1.0, 2.0, 3.5, 4.0, 5.0},
         "Renumbered 1 cue(s)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* track = build.cueList(TrackType::CueList, c.what);
        // The selection is set for each case, but only the scopes with selectedOnly look at it.
        // With positions 3 to 5 and selection combined, just the cue at 3 s is in both; it becomes
        // 3.5, which fits between 2 and 4.
        for (int i = 1; i <= 5; ++i)
            build.cue(track, i, i)->setValue("B_UISEL", i == 2 || i == 3 ? 1.0 : 0.0);
        const auto result = writer.renumberCues(track->guid(), c.start, c.step, c.scope);
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.message, c.message);
        // Compares all five numbers, so a cue outside the scope that changed would show up as
        // well.
        EXPECT_EQ(build.storedNumbers(track), c.numbers);
    }
}

TEST_F(CueWriterRenumberTest, RenumberedCuesRelabelLoseTheCopyTagAndTakeTheirReferencesAlong)
{
    auto* track = build.cueList();
    auto* one = build.cue(track, 1.0, 1.0, "One", {"copy"});
    auto* two = build.cue(track, 2.0, 2.0, "Two");
    auto* repeat = build.cue(track, 3.0, 2.0, "Two again", {"ref"});
    // The range ends at 2.5 s and so leaves out the reference at 3 s. It still goes from 2 to 10
    // with the cue it repeats; otherwise it would point to a number that no longer exists.
    ASSERT_TRUE(writer.renumberCues(track->guid(), 5.0, 5.0, range({}, 2.5)).ok);
    EXPECT_EQ(build.storedCue(one).cueNumber, Opt(5));
    // A cue with a new number of its own is no longer a copy, so that tag goes. The "ref" tag
    // further down stays, since that cue still repeats one.
    EXPECT_EQ(build.storedCue(one).tags, Tags{});
    // The label has the name, the number and the tags on a line each; without tags the last line
    // is a single space.
    EXPECT_EQ(one->string("P_NOTES"), "One\n[Cue: 5]\n ");
    EXPECT_EQ(build.storedCue(two).cueNumber, Opt(10));
    EXPECT_EQ(build.storedCue(repeat).cueNumber, Opt(10));
    EXPECT_EQ(build.storedCue(repeat).tags, Tags{"ref"});
    EXPECT_EQ(repeat->string("P_NOTES"), "Two again\n[Cue: 10]\n#ref");
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Renumber cues"});
}

TEST_F(CueWriterRenumberTest, NumbersThatDoNotFitChangeNothing)
{
    auto* track = oneTwoThree();
    // The track now reads 1, 2, 3, then 2 again as a reference at 4 s, then 6 at 5 s. The cases
    // below choose their ranges by these positions.
    auto* repeat = build.cue(track, 4.0, 2.0, "", {"ref"});
    build.cue(track, 5.0, 6.0);
    const auto before = projectImage(sim.activeProject());
    struct Case
    {
        const char* what;
        Scope scope;
        double start;
        double step;
        std::string message;
        int notice;
        double suggestedStep;
    };
    // In the first case the new number 3 is not below the 3 that follows; in the second the new
    // number 1 is not above the 1 before it. These two conflicts carry notice 2. The other two
    // cases have nothing that could be renumbered and carry 0.
    const std::vector<Case> cases{
        {"runs into the cue after", range(2.0, 2.0), 3.0, 1.0,
         "The new numbers run into the cue after the range at a step of 1", 2, 0.1},
        {"not above the cue before", range(2.0, 3.0), 1.0, 0.5,
         "The first new number is not above the cue before the range", 2, 0.0},
        {"only a reference chosen", range(4.0, 4.0), 2.5, 1.0,
         "The chosen cues repeat the numbers of earlier cues; renumber those instead", 0, 0.0},
        {"nothing in the range", range(10.0, 20.0), 1.0, 1.0, "No cues in the chosen range", 0, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto result = writer.renumberCues(track->guid(), c.start, c.step, c.scope);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.notice, c.notice);
        EXPECT_DOUBLE_EQ(result.suggestedStep, c.suggestedStep);
    }
    EXPECT_EQ(build.storedCue(repeat).cueNumber, Opt(2));
    EXPECT_EQ(projectImage(sim.activeProject()), before);
    // The numbers are checked in full before the first write, so no undo block is opened for a
    // range that does not fit.
    EXPECT_EQ(sim.calls().count("Undo_BeginBlock2"), 0);
}

TEST_F(CueWriterRenumberTest, BadArgumentsFailBeforeTheProjectIsRead)
{
    auto* track = oneTwoThree();
    auto* flash = build.cueList(TrackType::Flash, "Flash");
    const double inf = std::numeric_limits<double>::infinity();
    // Clears the calls made while building the tracks, so that the log can show whether the writer
    // itself made one.
    sim.calls().clear();
    for (const double step : {0.0, -1.0, inf, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(writer.renumberCues(track->guid(), 1.0, step, {}).message,
                  "The step must be a positive number");
    EXPECT_EQ(writer.renumberCues(track->guid(), inf, 1.0, {}).message,
              "Start cue number must be a finite number");
    EXPECT_EQ(writer.renumberCuesOnTrack(track->guid(), -inf).message,
              "Start cue number must be a finite number");
    // Has to come before the calls below: those pass good numbers, and the writer must go to the
    // project to learn the track's type or that it is missing.
    EXPECT_TRUE(sim.calls().all().empty());

    EXPECT_EQ(writer.renumberCues(flash->guid(), 1.0, 1.0, {}).message,
              "Can not renumber cues on non cue-list tracks");
    EXPECT_EQ(writer.renumberCuesOnTrack(flash->guid(), 1.0).message,
              "Can not renumber cues on non cue-list tracks");
    EXPECT_EQ(writer.renumberCues("{MISSING}", 1.0, 1.0, {}).message,
              "Selected REAPER track no longer exists");
    EXPECT_EQ(writer.renumberCuesOnTrack("{MISSING}", 1.0).message, "Selected REAPER track no longer exists");
}

TEST_F(CueWriterRenumberTest, AWholeTrackIsRenumberedByOneFromTheStart)
{
    auto* track = build.cueList();
    // Made first but placed last, at 3 s. Numbering by the order of creation would give it 100
    // instead of 101.
    auto* copy = build.cue(track, 3.0, 7.0, "", {"copy"});
    auto* first = build.cue(track, 1.0, 9.0);
    auto* reference = build.cue(track, 2.0, 9.0, "", {"ref"});
    // An item without a record: it takes no number and is not counted.
    build.item(track, 4.0, 1.0);
    const auto result = writer.renumberCuesOnTrack(track->guid(), 100.0);
    EXPECT_TRUE(result.ok);
    // The count includes the reference, although only two different numbers are given out: 100 for
    // the cue at 1 s and its repeat at 2 s, 101 for the one at 3 s.
    EXPECT_EQ(result.message, "Renumbered 3 cue(s)");
    EXPECT_EQ(build.storedCue(copy).cueNumber, Opt(101));
    EXPECT_EQ(build.storedCue(copy).tags, Tags{});
    EXPECT_EQ(build.storedCue(first).cueNumber, Opt(100));
    EXPECT_EQ(build.storedCue(reference).cueNumber, Opt(100));
    EXPECT_EQ(build.storedCue(reference).tags, Tags{"ref"});
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Renumber cues"});

    // An item is there but no cue, so the call reports a missing record and not a renumbering of 0
    // cues.
    auto* empty = build.cueList(TrackType::CueList, "Empty");
    build.item(empty, 1.0, 1.0);
    EXPECT_EQ(writer.renumberCuesOnTrack(empty->guid(), 1.0).message,
              "Selected track has no cues with valid TVRN metadata");
}
TEST_F(CueWriterRenumberTest, ReferencesFollowTheRenumberedRecordsOfCuesWithoutACopy)
{
    // Cues without an object copy keep their numbers, but their references are judged against the
    // new numbers of the others.
    auto* track = build.cueList();
    build.cue(track, 1.0, 1.0, "One");
    build.cue(track, 2.0, 2.0, "Two");
    // Makes a cue whose record is in the central section only, with no object copy on the item.
    const auto centralOnly = [&](double position, double number, std::vector<std::string> tags)
    {
        CueEvent cue;
        cue.position = position;
        cue.cueNumber = number;
        cue.name = "Kept " + std::to_string(static_cast<int>(number));
        cue.tags = std::move(tags);
        return build.cue(track, cue, Stored::CentralOnly);
    };
    // Number 6 is its own for now. Renumbering from 5 gives the two full cues 5 and 6, which makes
    // this one a repeat of the second.
    auto* nowARepeat = centralOnly(3.0, 6.0, {});
    // Repeats cue 1 for now. That cue becomes 5, so nothing earlier has the number 1 any more and
    // the tag has to go.
    auto* noLongerARepeat = centralOnly(4.0, 1.0, {"ref"});
    const auto result = writer.renumberCuesOnTrack(track->guid(), 5.0);
    ASSERT_TRUE(result.ok) << result.message;
    // Counts only the cues that got a new number, not the two whose tags and labels were
    // rewritten.
    EXPECT_EQ(result.message, "Renumbered 2 cue(s)");
    EXPECT_EQ(build.storedNumbers(track), (std::vector<Opt>{5.0, 6.0, 6.0, 1.0}));
    EXPECT_EQ(build.storedCue(nowARepeat).tags, Tags{"ref"});
    EXPECT_EQ(nowARepeat->string("P_NOTES"), "Kept 6\n[Cue: 6]\n#ref");
    EXPECT_EQ(build.storedCue(noLongerARepeat).tags, Tags{});
    EXPECT_EQ(noLongerARepeat->string("P_NOTES"), "Kept 1\n[Cue: 1]\n ");
    EXPECT_EQ(undoLabels(sim), std::vector<std::string>{"TVRN: Renumber cues"});
}

TEST_F(CueWriterRenumberTest, ARangeOnATrackWithAnItemOutOfPlaceIsRenumberedInPositionOrder)
{
    auto* track = oneTwoThree();
    // Moved past the last cue without REAPER being told: it takes its place with the write.
    auto* moved = track->item(0);
    // The cues now lie at 2, 3 and 4 s, while this one is still the first item of the track. Going
    // by item order would give it 10 instead of 30.
    moved->setValue("D_POSITION", 4.0);
    const auto result = writer.renumberCues(track->guid(), 10.0, 10.0, range({}, {}));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "Renumbered 3 cue(s)");
    EXPECT_EQ(itemAt(track, 4.0), moved);
    EXPECT_EQ(build.storedCue(moved).cueNumber, Opt(30));
    // Reads the numbers in item order; they only come out ascending if the moved item also took
    // its new place on the track.
    EXPECT_EQ(build.storedNumbers(track), (std::vector<Opt>{10.0, 20.0, 30.0}));
}
} // namespace tvrn::testing

namespace tvrn::testing
{
namespace
{
// Per item: the number and tags of its object copy and its label; then the central record's number.
std::vector<std::string> cueFaces(sim::SimProject& project, sim::SimTrack* track)
{
    // Text that does not parse, or has no number, gives "none", so a lost record shows in the
    // comparison instead of stopping it. The number is cut to five characters, so 10 reads
    // "10.00", and each tag follows it.
    const auto number = [](const std::string& text)
    {
        const auto record = legacy::parseObject(text);
        const auto value = record ? legacy::numericProperty(*record, legacy::keys::cueNumber) : std::nullopt;
        std::string face = value ? std::to_string(*value).substr(0, 5) : "none";
        if (record)
            for (const auto& tag : legacy::tagsProperty(*record))
                face += " #" + tag;
        return face;
    };
    std::vector<std::string> faces;
    for (int i = 0; i < track->itemCount(); ++i)
    {
        auto* item = track->item(i);
        // Object copy and central record stand side by side, so a write that reached only one of
        // them is seen at once.
        faces.push_back(number(item->string(legacy::objectCopyKey).value_or("")) + " | " +
                        number(project.extState().get(legacy::cuesSection, item->guid()).value_or("")) +
                        " | " + item->string("P_NOTES").value_or(""));
    }
    return faces;
}
} // namespace

TEST_F(CueWriterRenumberTest, ItemsThatShareAGuidAreRenumberedAsTheRecordsTheyShare)
{
    // A third item that took the first one's GUID: both read the one central record under it.
    struct Case
    {
        const char* what;
        // Lets both ways of renumbering run through the same set-up and checks.
        std::function<WriteResult(CueWriter&, const std::string&)> renumber;
        std::string message;
        std::vector<std::string> faces;
    };
    const std::vector<Case> cases{
        {"whole track",
         [](CueWriter& w, const std::string& track) { return w.renumberCuesOnTrack(track, 10.0); },
         "Renumbered 3 cue(s)",
         // The first number given to the GUID holds for both its items.
         {"10.00 #ref | 10.00 #ref | Cue 1\n[Cue: 10]\n#ref", "11.00 | 11.00 | Cue 2\n[Cue: 11]\n ",
          "10.00 #ref | 10.00 #ref | Cue 1\n[Cue: 10]\n#ref"}},
        {"a range",
         [](CueWriter& w, const std::string& track)
         { return w.renumberCues(track, 10.0, 1.0, range({}, {})); },
         "Renumbered 3 cue(s)",
         // The record written last holds for both.
         {"12.00 #ref | 12.00 #ref | Cue 1\n[Cue: 12]\n#ref", "11.00 | 11.00 | Cue 2\n[Cue: 11]\n ",
          "12.00 #ref | 12.00 #ref | Cue 1\n[Cue: 12]\n#ref"}},
    };
    // Over the whole track the cues would get 10, 11 and 12, but the third finds its GUID already
    // numbered and stays at 10. Over a range each item is written in turn, so the 12 of the third
    // replaces the 10 in the record it shares with the first. In both cases the two items end up
    // with one number and the "ref" tag.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* track = build.cueList(TrackType::CueList, c.what);
        for (int i = 1; i <= 3; ++i)
            build.cue(track, i, i, "Cue " + std::to_string(i));
        // From here the third item's own record is no longer found by its GUID, which is why its
        // expected label says "Cue 1". The GUID has to be changed after the cues are built, since
        // each record is stored under the GUID its item had then.
        ASSERT_TRUE(track->item(2)->setString("GUID", track->item(0)->guid()));
        const auto result = c.renumber(writer, track->guid());
        EXPECT_TRUE(result.ok) << result.message;
        // The count goes by items, so it is 3 although only two records are involved.
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(cueFaces(sim.activeProject(), track), c.faces);
    }
}
} // namespace tvrn::testing
