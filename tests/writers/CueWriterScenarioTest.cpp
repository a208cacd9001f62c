// A lighting programmer's session with the cue writer in the simulated REAPER, the extension's
// undo-state hook installed: after every step one undo brings the project back exactly as it was before
// the step, and one redo brings the step back whole.

#include "writers/CueWriter.h"

#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <functional>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;
using Tags = std::vector<std::string>;

// Holds two tracks bound to one console sequence and the helpers that run a write as a checked
// step. What SetUp builds comes before the first step and is not counted among the undo steps.
class CueWriterScenarioTest : public UndoHookFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, so that the tracks are built in a simulated project that is
        // already prepared.
        UndoHookFixture::SetUp();
        main = build.cueList(TrackType::CueList, "Show", "{SEQ}");
        sibling = build.cueList(TrackType::CueList, "Show in TC 2", "{SEQ}");
        // Standing at 30 s, far from the main track's cues, it can be reached by its number and
        // not by its time. It exists before the first step, so undoing a step does not remove it
        // and the pointer can be kept.
        siblingSix = build.cue(sibling, 30.0, 6.0, "Six");
    }

    // One user step under the cue writes' undo flags.
    WriteResult step(const std::string& label, const std::function<WriteResult()>& write)
    {
        // The write goes in as a callable because the helper needs the project's state from before
        // it. The result of the write is handed back for the caller's checks.
        return stepWithUndoAndRedo(sim, label, CueWriter::undoFlags, write);
    }

    // Creates on the main track with a length of 1 s and no fade, GUID, tags or command. Leaving
    // out the number lets the writer choose one from the neighbours.
    WriteResult add(double position, Opt number, const std::string& name = {})
    {
        return writer.createCue(main->guid(), name, number, std::nullopt, position, 1.0, nullptr, {},
                                std::nullopt);
    }

    // The main track's numbers in time order.
    std::vector<Opt> numbersInTime()
    {
        // Positions are kept beside the numbers because items are read in track order, which need
        // not be time order.
        std::vector<std::pair<double, Opt>> timed;
        for (int i = 0; i < main->itemCount(); ++i)
            timed.emplace_back(main->item(i)->position(), build.storedCue(main->item(i)).cueNumber);
        // Compares positions alone and is stable, so cues at the same time keep their track order
        // and the result stays predictable.
        std::stable_sort(timed.begin(), timed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Opt> numbers;
        for (const auto& [position, number] : timed)
            numbers.push_back(number);
        return numbers;
    }

    // Built from the base class's api, which is initialised before this member.
    CueWriter writer{api};
    sim::SimTrack* main = nullptr;
    sim::SimTrack* sibling = nullptr;
    sim::SimItem* siblingSix = nullptr;
};
} // namespace

// One long session in which each step starts from what the last one left, so the order matters.
// Main-track cues are looked up by time for each use, since a step's undo can remove and bring
// back items.
TEST_F(CueWriterScenarioTest, BuildingACueListOutOfOrderAndReworkingIt)
{
    // Cues added out of time order keep the list ascending.
    step("TVRN: Create cue", [&] { return add(10.0, 10.0, "Finale"); });
    step("TVRN: Create cue", [&] { return add(2.0, 2.0, "Opening"); });
    step("TVRN: Create cue", [&] { return add(6.0, 6.0, "Six"); });
    step("TVRN: Create cue", [&] { return add(4.0, std::nullopt); });
    // Cue 6 stands at 6 s and cue 10 at 10 s, so 20 at 8 s would break the order. The writer takes
    // 7 instead and reports it with notice 1.
    const auto adjusted = step("TVRN: Create cue", [&] { return add(8.0, 20.0); });
    EXPECT_EQ(adjusted.notice, 1);
    // The cue at 4 s was created without a number and got 3, the next whole number after 2 that is
    // still below 6.
    EXPECT_EQ(numbersInTime(), (std::vector<Opt>{2.0, 3.0, 6.0, 7.0, 10.0}));
    // The cue at 2 s was created 1 s long and now runs to the next start at 4 s, which gives 2.
    EXPECT_DOUBLE_EQ(itemAt(main, 2.0)->length(), 2.0) << "each new cue chains the lengths";
    EXPECT_DOUBLE_EQ(itemAt(main, 6.0)->length(), 2.0);

    // A number edited into a collision makes the cue a reference of the earlier one.
    step("TVRN: Edit cue metadata",
         [&]
         {
             return writer.editCue(main->guid(), itemAt(main, 4.0)->guid(), "Opening again", 2.0,
                                   std::nullopt, std::nullopt, std::nullopt);
         });
    // The cue at 4 s had 3 and now repeats the 2 of the cue at 2 s. The later of the two gets the
    // tag.
    EXPECT_EQ(build.storedCue(itemAt(main, 4.0)).tags, Tags{"ref"});

    // A renumbered cue carries its new number, name and fade to its console sibling.
    step("TVRN: Edit cue metadata",
         [&]
         {
             return writer.editCue(main->guid(), itemAt(main, 6.0)->guid(), "Drop", 6.5, 0.5, std::nullopt,
                                   std::nullopt);
         });
    // The link is the old number: the sibling held 6, so it follows to 6.5 although it stands at
    // another time.
    EXPECT_EQ(build.storedCue(siblingSix).cueNumber, Opt(6.5));
    EXPECT_EQ(build.storedCue(siblingSix).name, "Drop");
    EXPECT_EQ(build.storedCue(siblingSix).fadeTime, Opt(0.5));

    // A longer last cue, with the others chained in the same step.
    step("TVRN: Set cue length",
         [&] { return writer.setCueDuration(main->guid(), itemAt(main, 10.0)->guid(), 5.0); });
    // No cue follows the one at 10 s, so chaining has no next start to cut its 5 s to.
    EXPECT_DOUBLE_EQ(itemAt(main, 10.0)->length(), 5.0);

    // Renumbering in each scope.
    CueWriter::RenumberScope later;
    // Counts in timeline seconds: the cues at 6, 8 and 10 s become 20, 30 and 40, while those at 2
    // and 4 s keep their 2.
    later.from = 5.0;
    step("TVRN: Renumber cues", [&] { return writer.renumberCues(main->guid(), 20.0, 10.0, later); });
    EXPECT_EQ(numbersInTime(), (std::vector<Opt>{2.0, 2.0, 20.0, 30.0, 40.0}));
    EXPECT_EQ(build.storedCue(siblingSix).cueNumber, Opt(6.5)) << "renumbering stays on its own track";

    CueWriter::RenumberScope window;
    // Both ends belong to the window. The cues standing exactly at 6 s and 8 s become 21 and 22,
    // and the one at 10 s keeps 40.
    window.from = 6.0;
    window.to = 8.0;
    step("TVRN: Renumber cues", [&] { return writer.renumberCues(main->guid(), 21.0, 1.0, window); });
    EXPECT_EQ(numbersInTime(), (std::vector<Opt>{2.0, 2.0, 21.0, 22.0, 40.0}));

    CueWriter::RenumberScope selected;
    selected.selectedOnly = true;
    // Set outside a step, so the selection is already part of the state that the step's undo must
    // return to. Just the cue at 10 s is selected, and it goes from 40 to 23.
    itemAt(main, 10.0)->setValue("B_UISEL", 1.0);
    step("TVRN: Renumber cues", [&] { return writer.renumberCues(main->guid(), 23.0, 1.0, selected); });
    EXPECT_EQ(numbersInTime(), (std::vector<Opt>{2.0, 2.0, 21.0, 22.0, 23.0}));

    step("TVRN: Renumber cues", [&] { return writer.renumberCuesOnTrack(main->guid(), 1.0); });
    // Numbers are counted afresh rather than shifted: 2, 2, 21, 22, 23 become 1, 1, 2, 3, 4. The
    // repeated cue shares its predecessor's number and uses up none.
    EXPECT_EQ(numbersInTime(), (std::vector<Opt>{1.0, 1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(build.storedCue(itemAt(main, 4.0)).tags, Tags{"ref"}) << "the reference follows its cue";

    // The console's time for a cue, then a deletion.
    step("TVRN: Move cue to the console's time",
         [&] { return writer.takeConsoleCue(itemAt(main, 8.0)->guid(), "From console", 1.0, 0.5); });
    // The cue at 8 s moved to 8.5 s, so the cue at 6 s now lasts 2.5 s.
    EXPECT_DOUBLE_EQ(itemAt(main, 6.0)->length(), 2.5);
    step("TVRN: Delete cue", [&] { return writer.deleteCue(main->guid(), itemAt(main, 2.0)->guid()); });
    EXPECT_EQ(build.storedCue(itemAt(main, 4.0)).tags, Tags{})
        << "with its cue gone the repeat is a reference no more";
    // Five creations, two edits, one length, four renumberings, one move and one deletion make 14,
    // so each step left a single label.
    EXPECT_EQ(undoLabels(sim).size(), 14u);
}

// Follows commands through create, patch, create and store. The GUIDs from the creations are used
// in later steps, so they must still name the same items after the undo and redo in between.
TEST_F(CueWriterScenarioTest, WorkingOnACommandTrack)
{
    auto* commands = build.cueList(TrackType::Command, "Commands");
    std::string first;
    step("TVRN: Create cue",
         [&]
         {
             return writer.createCue(commands->guid(), "", std::nullopt, std::nullopt, 1.0, 1.0, &first, {},
                                     std::nullopt);
         });
    // The first cue began as a Goto with target 1. Patching just the token keeps that target and
    // refreshes the generated name, giving "Top Cue 1".
    commands::Patch patch;
    patch.token = "Top";
    step("TVRN: Set command action", [&] { return writer.setCueCommand(commands->guid(), {first}, patch); });
    std::string second;
    step("TVRN: Create cue",
         [&]
         {
             return writer.createCue(commands->guid(), "", std::nullopt, std::nullopt, 2.0, 1.0, &second, {},
                                     std::nullopt);
         });
    CueCommand off;
    off.token = "Off";
    step("TVRN: Set command action", [&] { return writer.storeCueCommand(commands->guid(), second, off); });

    const auto firstCue = build.storedCue(itemAt(commands, 1.0));
    EXPECT_EQ(firstCue.name, "Top Cue 1");
    const auto secondCue = build.storedCue(itemAt(commands, 2.0));
    // The name still shows the command taken over at creation. Storing "Off" replaced the command
    // and left the name alone, which is why name and token differ here.
    EXPECT_EQ(secondCue.name, "Top Cue 1") << "a new command cue takes the command in force";
    ASSERT_TRUE(secondCue.command);
    EXPECT_EQ(secondCue.command->token, std::optional<std::string>("Off"));
}
} // namespace tvrn::testing
