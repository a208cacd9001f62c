// Every operation of the write facade, each run once through the facade and once on the writer it
// names, each time in a fresh simulated REAPER built the same way: the write shows in the project,
// and the facade hands back the writer's result and leaves the project as the writer does.

#include "model/ProjectWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"
#include "writers/TrackStyle.h"

#include <gtest/gtest.h>

#include <functional>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;

// GUIDs of the objects that buildShow() creates. Calls name their targets through these strings,
// so one lambda works on any freshly built project.
struct Show
{
    std::string tc1;
    std::string tc2;
    std::string a;
    std::string b;
    std::string commands;
    std::string first;
    std::string second;
    std::string command;
};

// "TC 1" holds cue lists A (cues 1 at 1 s and 2 at 5 s, one second each) and B, "TC 2" the Command
// list "Cmds" with one Goto cue; a marker and a region; every header slot in step.
Show buildShow(sim::SimReaper& sim)
{
    // Installed before the loop at the end of the function puts the header effect on each track.
    sim.installEffect(detail::headerEffectName, "ZOLV/TVRN Header");
    ProjectBuilder build(sim);
    Show show;
    show.tc1 = build.timecode("TC 1", 1);
    show.tc2 = build.timecode("TC 2", 2);
    SequenceTrack a;
    a.type = TrackType::CueList;
    a.name = "A";
    a.num = 1;
    a.page = 1;
    a.exec = 101;
    a.tc = show.tc1;
    auto* aTrack = build.sequence(a);
    show.a = aTrack->guid();
    show.b = build.cueListIn(show.tc1, "B", 2)->guid();
    // Starts as a copy of list A, so whatever should not carry over has to be overwritten: page
    // and executor are cleared and the timecode is switched to the second one.
    SequenceTrack commands = a;
    commands.type = TrackType::Command;
    commands.name = "Cmds";
    commands.num = 3;
    commands.page.reset();
    commands.exec.reset();
    commands.tc = show.tc2;
    auto* commandTrack = build.sequence(commands);
    show.commands = commandTrack->guid();
    show.first = build.cue(aTrack, 1.0, 1, "One")->guid();
    show.second = build.cue(aTrack, 5.0, 2, "Two")->guid();
    // Belongs to the Command list and is the target of the two command operations in the table;
    // its command points at cue 1.0.
    CueEvent goTo;
    goTo.position = 2.0;
    goTo.duration = 1.0;
    goTo.cueNumber = 0;
    goTo.name = "Go";
    goTo.command = CueCommand{"Goto", std::nullopt, true, 1.0};
    show.command = build.cue(commandTrack, goTo)->guid();
    build.marker(10.0, "Drop");
    build.region(20.0, 30.0, "Verse");
    // Runs last so that it reaches every track made above. A track added after this loop would go
    // without its header effect.
    for (int i = 0; i < build.project().trackCount(); ++i)
        build.headerEffect(build.project().track(i));
    return show;
}

using Call = std::function<WriteResult(const ProjectWriter&, const Show&)>;

// What one run leaves behind: the returned result, the project image on both sides of the call and
// the undo labels. Two runs can be compared by these values alone, after their simulators are
// gone.
struct Outcome
{
    WriteResult result;
    std::string before;
    std::string after;
    std::vector<std::string> undo;
};

// Each call gets its own simulator, so no operation sees the traces of another. Comparing images
// across runs works because equal builds followed by equal calls give equal GUIDs, including those
// of newly created objects.
Outcome run(const Call& call)
{
    // Declared before the API and the writer built on it, so it is destroyed after them.
    sim::SimReaper sim;
    const ReaperApi api(sim.pluginInfo());
    const Show show = buildShow(sim);
    const ProjectWriter writer(api);
    Outcome outcome;
    // Taken once the show is complete, so any difference from the later image comes from the call
    // and not from the setup.
    outcome.before = projectImage(sim.activeProject());
    outcome.result = call(writer, show);
    outcome.after = projectImage(sim.activeProject());
    outcome.undo = undoLabels(sim);
    return outcome;
}

// One row of the table: the same operation with the same arguments, reached by two routes.
struct Case
{
    // Only used in failure messages, to tell which row of the loop went wrong.
    const char* operation;
    Call facade;
    // The same call made on the writer the operation names.
    Call writer;
};

// The result of parseObject() is dereferenced without a check, which relies on this literal being
// a valid JSON object. Broken text here would break the import row and not give a readable
// failure.
juce::var onePayload()
{
    return *legacy::parseObject(R"({"cueLists": [{"sequenceType": 2, "cueListName": "Imported",
        "cues": [{"position": 3, "name": "Flash"}]}]})");
}

// This scope and the patch below are shared by both lambdas of their rows, so the two routes
// cannot be given different values.
const CueWriter::RenumberScope wholeTrack{};
// Replaces the "Goto" that the show's command cue starts with, so the change is visible in the
// image.
const commands::Patch topPatch{std::string("Top"), std::nullopt, false, std::nullopt};

// The left lambda calls the facade and the right one the member writer that should do the work.
// Arguments must be the same in both, and they must change something in the built show, because
// the test also demands a different image afterwards. A new facade operation needs a row here and
// a new count in the test.
std::vector<Case> cases()
{
    using W = const ProjectWriter&;
    using S = const Show&;
    return {
        {"createCue",
         [](W w, S s) { return w.createCue(s.a, "New", 3, 0.5, 8.0, 1.0, nullptr, {"new"}, std::nullopt); },
         [](W w, S s)
         { return w.cueWriter.createCue(s.a, "New", 3, 0.5, 8.0, 1.0, nullptr, {"new"}, std::nullopt); }},
        {"editCue", [](W w, S s) { return w.editCue(s.a, s.first, "Renamed", 1.5, 2.0, 3.0, std::nullopt); },
         [](W w, S s) { return w.cueWriter.editCue(s.a, s.first, "Renamed", 1.5, 2.0, 3.0, std::nullopt); }},
        {"setCueDuration", [](W w, S s) { return w.setCueDuration(s.a, s.first, 2.5); },
         [](W w, S s) { return w.cueWriter.setCueDuration(s.a, s.first, 2.5); }},
        {"setCueCommand", [](W w, S s) { return w.setCueCommand(s.commands, {s.command}, topPatch); },
         [](W w, S s) { return w.cueWriter.setCueCommand(s.commands, {s.command}, topPatch); }},
        {"storeCueCommand",
         [](W w, S s) {
             // The empty braces leave both optional fields of the command without a value, and
             // false says that it has no target cue.
             return w.storeCueCommand(s.commands, s.command, CueCommand{"Off", {}, false, {}});
         },
         [](W w, S s) {
             return w.cueWriter.storeCueCommand(s.commands, s.command, CueCommand{"Off", {}, false, {}});
         }},
        {"takeConsoleCue", [](W w, S s) { return w.takeConsoleCue(s.first, "From the console", 0.5, 1.0); },
         [](W w, S s) { return w.cueWriter.takeConsoleCue(s.first, "From the console", 0.5, 1.0); }},
        {"deleteCue", [](W w, S s) { return w.deleteCue(s.a, s.second); },
         [](W w, S s) { return w.cueWriter.deleteCue(s.a, s.second); }},
        {"chainCueDurations", [](W w, S s) { return w.chainCueDurations(s.a); },
         [](W w, S s) { return w.cueWriter.chainCueDurations(s.a); }},
        {"renumberCues", [](W w, S s) { return w.renumberCues(s.a, 10, 5, wholeTrack); },
         [](W w, S s) { return w.cueWriter.renumberCues(s.a, 10, 5, wholeTrack); }},
        {"renumberCuesOnTrack", [](W w, S s) { return w.renumberCuesOnTrack(s.a, 20); },
         [](W w, S s) { return w.cueWriter.renumberCuesOnTrack(s.a, 20); }},
        {"createTrack",
         [](W w, S s) { return w.createTrack(TrackType::Flash, "New list", 9, 2, 201, s.tc2); },
         [](W w, S s)
         { return w.sequenceWriter.createTrack(TrackType::Flash, "New list", 9, 2, 201, s.tc2); }},
        {"setTrackType", [](W w, S s) { return w.setTrackType(s.b, TrackType::Temp); },
         [](W w, S s) { return w.sequenceWriter.setTrackType(s.b, TrackType::Temp); }},
        {"editTrackMetadata",
         [](W w, S s) { return w.editTrackMetadata(s.a, "A renamed", 7, 1, 102, s.tc2); },
         [](W w, S s) { return w.sequenceWriter.editTrackMetadata(s.a, "A renamed", 7, 1, 102, s.tc2); }},
        {"deleteTrack", [](W w, S s) { return w.deleteTrack(s.b); },
         [](W w, S s) { return w.sequenceWriter.deleteTrack(s.b); }},
        {"renumberCueListNumbers",
         [](W w, S s) {
             // B is passed before A, the reverse of the order in which they were created, so a
             // list handed on in another order can show in the compared image.
             return w.renumberCueListNumbers({s.b, s.a}, 40);
         },
         [](W w, S s) {
             return w.sequenceWriter.renumberCueListNumbers({s.b, s.a}, 40);
         }},
        {"setSequencePage",
         [](W w, S s) {
             // List A starts on page 1, so moving to page 4 is a real change.
             return w.setSequencePage({s.a, s.b}, 4);
         },
         [](W w, S s) {
             return w.sequenceWriter.setSequencePage({s.a, s.b}, 4);
         }},
        {"renumberExecutors",
         [](W w, S s) {
             // List A starts on executor 101, well away from the 301 given here.
             return w.renumberExecutors({s.a, s.b}, 301);
         },
         [](W w, S s) {
             return w.sequenceWriter.renumberExecutors({s.a, s.b}, 301);
         }},
        {"setSequenceTimecode", [](W w, S s) { return w.setSequenceTimecode({s.b}, s.tc2); },
         [](W w, S s) { return w.sequenceWriter.setSequenceTimecode({s.b}, s.tc2); }},
        {"createTimecode", [](W w, S) { return w.createTimecode("TC 3", 3, 30); },
         [](W w, S) { return w.timecodeWriter.createTimecode("TC 3", 3, 30); }},
        {"editTimecode", [](W w, S s) { return w.editTimecode(s.tc1, "Main", 5, 25); },
         [](W w, S s) { return w.timecodeWriter.editTimecode(s.tc1, "Main", 5, 25); }},
        {"deleteTimecode", [](W w, S s) { return w.deleteTimecode(s.tc2); },
         [](W w, S s) { return w.timecodeWriter.deleteTimecode(s.tc2); }},
        {"deleteTimecodes",
         [](W w, S s) {
             // Between them the two timecodes hold all three lists of the show, so this row covers
             // removing several at once.
             return w.deleteTimecodes({s.tc2, s.tc1});
         },
         [](W w, S s) {
             return w.timecodeWriter.deleteTimecodes({s.tc2, s.tc1});
         }},
        {"moveMarkers",
         [](W w, S) { return w.moveMarkers(MarkerMoveScope::MarkersInRange, 2.0, 5.0, 15.0, 0); },
         [](W w, S)
         { return w.markerWriter.moveMarkers(MarkerMoveScope::MarkersInRange, 2.0, 5.0, 15.0, 0); }},
        {"convertMarkersToCues",
         [](W w, S s) { return w.convertMarkersToCues(s.b, std::nullopt, std::nullopt, false); },
         [](W w, S s)
         { return w.markerWriter.convertMarkersToCues(s.b, std::nullopt, std::nullopt, false); }},
        {"convertCuesToMarkers", [](W w, S s) { return w.convertCuesToMarkers(s.a, 0.0, 3.0); },
         [](W w, S s) { return w.markerWriter.convertCuesToMarkers(s.a, 0.0, 3.0); }},
        {"importCueListData", [](W w, S) { return w.importCueListData(onePayload()); },
         [](W w, S) { return w.cueListImport.importCueListData(onePayload()); }},
    };
}

TEST(ProjectWriterTest, EveryOperationHandsBackItsWritersResult)
{
    const auto all = cases();
    // Guards against a row being lost or forgotten; it has to be raised together with the table.
    EXPECT_EQ(all.size(), 26u);
    for (const auto& c : all)
    {
        // Two separate projects rather than two calls on one, since the second call would
        // otherwise meet a project that the first had already changed.
        const Outcome facade = run(c.facade);
        const Outcome writer = run(c.writer);
        // Success and a visible change are checked first because two routes that both failed, or
        // both did nothing, would agree with each other and prove nothing.
        EXPECT_TRUE(facade.result.ok) << c.operation << ": " << facade.result.message;
        EXPECT_NE(facade.after, facade.before) << c.operation << " shows in the project";
        EXPECT_EQ(facade.after, writer.after) << c.operation;
        // The project image alone would not show a facade that opened an extra undo step or named
        // it differently.
        EXPECT_EQ(facade.undo, writer.undo) << c.operation;
        EXPECT_EQ(facade.result.ok, writer.result.ok) << c.operation;
        EXPECT_EQ(facade.result.message, writer.result.message) << c.operation;
        EXPECT_EQ(facade.result.notice, writer.result.notice) << c.operation;
        // The result is compared field by field, so a failure names the field; a field added to
        // WriteResult needs its own line here.
        EXPECT_EQ(facade.result.suggestedStep, writer.result.suggestedStep) << c.operation;
    }
}

TEST(ProjectWriterTest, ResultsTheWindowsFollowUpComeBackWhole)
{
    // A number that does not fit: success with the notice to ask; one in use: failure with its box.
    const auto changed =
        run([](const ProjectWriter& w, const Show& s)
            { return w.createCue(s.a, "Late", 1.5, std::nullopt, 8.0, 1.0, nullptr, {}, std::nullopt); });
    // The show has cue 1 at 1 s and cue 2 at 5 s. Asking for 1.5 at 8 s would place a lower number
    // after cue 2, so the cue is created under another number and the notice says so.
    EXPECT_TRUE(changed.result.ok);
    EXPECT_EQ(changed.result.notice, WriteResult::cueNumberChanged);
    const auto inUse = run([](const ProjectWriter& w, const Show& s)
                           { return w.editTrackMetadata(s.b, "B", 1, std::nullopt, std::nullopt, s.tc1); });
    // List A already holds number 1, so B, which has number 2, cannot take it.
    EXPECT_FALSE(inUse.result.ok);
    EXPECT_EQ(inUse.result.notice, WriteResult::numberInUse);
    // A refused edit must leave nothing half written, so the whole image is compared and not just
    // the number.
    EXPECT_EQ(inUse.after, inUse.before);
}

TEST(ProjectWriterTest, ACueCreatedWithoutAGuidPointerIsTheSameCue)
{
    // Captured by reference and filled while run() executes the call, so it can be read as soon as
    // run() returns.
    std::string guid;
    const auto withPointer =
        run([&guid](const ProjectWriter& w, const Show& s)
            { return w.createCue(s.a, "New", 3, std::nullopt, 8.0, 1.0, &guid, {}, std::nullopt); });
    const auto without =
        run([](const ProjectWriter& w, const Show& s)
            { return w.createCue(s.a, "New", 3, std::nullopt, 8.0, 1.0, nullptr, {}, std::nullopt); });
    EXPECT_FALSE(guid.empty());
    // Finding the GUID in the image shows that it names something really in the project and is not
    // merely a non-empty string.
    EXPECT_NE(withPointer.after.find(guid), std::string::npos);
    // The pointer is only a way to get the GUID back: leaving it out must not alter what is
    // written. This holds across two runs because each fresh simulator hands out the same GUIDs.
    EXPECT_EQ(without.after, withPointer.after);
    EXPECT_EQ(without.result.message, withPointer.result.message);
}
} // namespace
} // namespace tvrn::testing
