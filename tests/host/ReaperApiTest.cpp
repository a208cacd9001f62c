/*
 * Exercises the ReaperApi binding against a simulated REAPER: which absent functions leave it
 * incomplete, what its wrappers answer when an optional function is absent, which calls reach
 * REAPER and with what arguments, and which writes raise the projectWrites count. Two tables drive
 * the bulk of it: optionalCases pairs a withheld function with a check, and callCases pairs a
 * wrapper with the call log it must produce. The tests that run them make their own SimReaper,
 * bind a ReaperApi to its plugin info and then call buildScene, which fills the simulator directly
 * and empties the log last. A function has to be withheld before the binding is constructed,
 * because construction is when functions are looked up.
 */
#include "host/ReaperApi.h"
#include "support/BoundFunctions.h"

#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using tvrn::ReaperApi;
using tvrn::sim::SimReaper;

namespace
{
// Turns a function name into text that gtest accepts as a test name, which may hold letters,
// digits and underscores. Other characters become '_', so "a-b" gives "a_b"; a name such as
// "TrackFX_Delete" comes out unchanged. Two texts that differ just in replaced characters end up
// equal, and gtest refuses duplicate names within one instantiation.
std::string testName(const std::string& text)
{
    std::string name;
    // The cast matters because std::isalnum has undefined behaviour for a negative value, which a
    // plain char can hold for bytes above 127.
    for (char c : text)
        name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    return name;
}

// A small project: a selected track with one effect and a selected item whose take plays a section
// of a file, a marker, a tempo point, transport and view settings that differ from every neutral
// answer.
struct Scene
{
    // These four are plain handles taken from objects the simulator created. Scene does not own or
    // free them, so it is of use just as long as the SimReaper it was built from.
    ReaProject* project = nullptr;
    MediaTrack* track = nullptr;
    MediaItem* item = nullptr;
    MediaItem_Take* take = nullptr;
};

// Sets everything up through the simulator's own objects and not through ReaperApi, so the scene
// comes out the same whichever function has been withheld. The values are chosen to be told apart
// from a wrapper's neutral answer; when changing one, check that it still differs from what the
// optional cases expect.
Scene buildScene(SimReaper& sim)
{
    auto& project = sim.activeProject();
    project.setPath("/shows/Opening.rpp");
    // This is the one track of the project, at index 0. Cases rely on that count: the command case
    // expects it to stay 1, and insertTrackAtEnd is expected to insert at index 1.
    auto* track = sim.addTrack(project, "Cues");
    // Selected from the start, so that the withheld selection functions have something to get
    // wrong: a count of 0 or a null track cannot be read off this project, and a deselection that
    // went through would show.
    track->setSelected(true);
    // The single effect sits at index 0, the index the effect cases pass. The withheld delete case
    // then expects an effect count of 1.
    track->addEffect("TVRN Header", -1, "JS");
    auto* item = sim.addItem(track, 1.0, 2.0);
    // Marks the item as selected in the UI, which makes the neutral answers for the selected item
    // count and the selected item differ from the real state.
    item->setValue("B_UISEL", 1.0);
    auto* take = item->addTake();
    take->setString("P_NAME", "Intro");
    // The take plays a section that wraps a file, so finding the file takes two steps: ask the
    // section, then its parent. That is why takeSourceFile is expected to call
    // GetMediaSourceFileName twice with GetMediaSourceParent in between, and why it answers empty
    // text when the parent lookup is withheld.
    take->setSource(sim.addSectionSource(sim.addFileSource("/media/show.wav")));
    auto& settings = project.settings();
    // A withheld GetPlayPosition2Ex must give 0.0, so the position here is anything but zero.
    settings.playPosition = 12.5;
    // Serves as the witness in the cases that would move the cursor: after a withheld jump, scrub
    // or cursor move it must still read 3.0.
    settings.editCursor = 3.0;
    settings.selectionStart = 2.0;
    settings.selectionEnd = 4.0;
    // Differs from the 25.0 that projectFrameRate falls back to without TimeMap_curFrameRate, so
    // the two cannot be confused.
    settings.frameRate = 29.97;
    // The neutral answer of cursorContext is -1, not 0, hence a value that is neither.
    sim.host().cursorContext = 1;
    // The project's one tempo marker. The withheld add and delete cases expect a count of 1
    // afterwards, and the withheld read must return zeros and not this 8.0 and 90.0.
    project.tempo().set(-1, {.time = 8.0, .bpm = 90.0});
    // Has to come last. Anything logged during binding or set-up is dropped here, so a test can
    // compare the whole log with the calls of the one wrapper it runs.
    sim.calls().clear();
    return {project.handle(), track->handle(), item->handle(), take->handle()};
}

// gtest builds a new fixture object for every test, so the simulator starts fresh and nothing
// withheld in one test reaches the next.
class ReaperApiTest : public ::testing::Test
{
protected:
    // Makes a new binding on each call, from the function table as it stands at that moment. A
    // binding made earlier does not show what is withheld later, so a test that withholds
    // something has to call this again.
    ReaperApi bind() { return ReaperApi(sim.pluginInfo()); }
    // Returns a copy of the log as text, so the result does not grow with later calls.
    std::vector<std::string> calls() { return sim.calls().texts(); }

    SimReaper sim;
};

// --- Completeness -------------------------------------------------------------------------------

const std::vector<std::string> requiredFunctions = tvrn::testing::boundFunctionNames(true);

// Holds no state; it exists to carry the name parameter. The test body makes its own simulator
// because withholding changes it.
class RequiredFunction : public ::testing::TestWithParam<std::string>
{
};

// Takes away a single function and leaves the rest in place, so an incomplete result can be put
// down to that one name. The name is withheld before the binding is constructed in the same
// expression that asks isComplete.
TEST_P(RequiredFunction, WithheldItMakesTheBindingIncomplete)
{
    SimReaper sim;
    sim.withhold(GetParam());
    EXPECT_FALSE(ReaperApi(sim.pluginInfo()).isComplete());
}

// Gives one test per required name, so a failure report names the function. A name occurring twice
// in the list would lead to two tests of the same name, which gtest rejects.
INSTANTIATE_TEST_SUITE_P(All, RequiredFunction, ::testing::ValuesIn(requiredFunctions),
                         [](const auto& testInfo) { return testName(testInfo.param); });

// Guards the list that the parameterised test runs over: if it came back short or empty, those
// tests would shrink in number without a failure. Adding or dropping a required function means
// changing this number by hand.
TEST_F(ReaperApiTest, FortyNineFunctionsAreRequired)
{
    // The set merges repeated names, so this counts distinct functions and not lookups; a function
    // that is looked up twice as required still counts once.
    EXPECT_EQ(std::set<std::string>(requiredFunctions.begin(), requiredFunctions.end()).size(), 49u);
}

// Checks both ends: the full table, and the smallest table that must still do, with everything
// outside the required list withheld at once. The single-function cases further down could not
// show that the optional functions can be absent together.
TEST_F(ReaperApiTest, CompleteWithEveryFunctionAndWithOnlyOptionalOnesMissing)
{
    EXPECT_TRUE(bind().isComplete());
    const std::set<std::string> required(requiredFunctions.begin(), requiredFunctions.end());
    for (const auto& name : sim.functions().names())
        if (required.count(name) == 0)
            sim.withhold(name);
    // A second binding is needed here, since the one checked above was made while the optional
    // functions could still be found.
    EXPECT_TRUE(bind().isComplete());
}

// --- Optional functions withheld -----------------------------------------------------------------

struct OptionalCase
{
    // The function to withhold. It is also the test's name, so it must be spelled as REAPER
    // exports it and may occur once in the table.
    std::string function;
    // Receives the binding, the handles and the simulator. The simulator is passed by non-const
    // reference because many checks change its state before the wrapper call or look at it
    // afterwards, which shows that nothing happened and not just that the answer was neutral.
    std::function<void(const ReaperApi&, const Scene&, SimReaper&)> check;
};

// gtest finds this through argument-dependent lookup, so it has to live in the namespace of
// OptionalCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const OptionalCase& c, std::ostream* os)
{
    *os << c.function;
}

// Each entry is run with its function withheld and the scene already built. Where the resting
// state equals the neutral answer, the entry first sets a different state, since otherwise the
// check would pass whatever the wrapper did. To add an optional function, add an entry here and
// raise the counts in EveryOptionalFunctionHasItsCase.
const std::vector<OptionalCase> optionalCases = {
    {"CountSelectedTracks", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.selectedTrackCount(s.project), 0); }},
    {"GetSelectedTrack", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.selectedTrack(s.project, 0), nullptr); }},
    {"CountSelectedMediaItems",
     [](auto& api, auto& s, auto&) { EXPECT_EQ(api.selectedItemCount(s.project), 0); }},
    {"GetSelectedMediaItem",
     [](auto& api, auto& s, auto&) { EXPECT_EQ(api.selectedItem(s.project, 0), nullptr); }},
    {"GetItemFromPoint", [](auto& api, auto&, auto&) { EXPECT_EQ(api.itemAtScreenPoint(10, 10), nullptr); }},
    {"GetThingFromPoint",
     [](auto& api, auto&, auto&) {
         // The text starts non-empty to show that this wrapper clears its output even when it
         // cannot ask REAPER. The wrappers for musical position and time selection behave
         // differently: they leave their outputs as they were.
         std::string info = "stale";
         EXPECT_EQ(api.trackAtScreenPoint(10, 10, info), nullptr);
         EXPECT_EQ(info, "");
     }},
    {"get_config_var", [](auto& api, auto&, auto&) { EXPECT_EQ(api.intPreference("itemicons"), nullptr); }},
    {"GetSet_ArrangeView2", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.timeAtScreenX(s.project, 500), 0.0); }},
    {"GetMediaItem_Track", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.itemTrack(s.item), nullptr); }},
    {"GetPlayPosition2Ex", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.playPosition(s.project), 0.0); }},
    {"GetPlayStateEx",
     [](auto& api, auto& s, auto& sim) {
         // The resting state is 0, the same as the neutral answer, so the transport is set to 1
         // first to make the 0 below mean something.
         sim.activeProject().settings().playState = 1;
         EXPECT_EQ(api.playState(s.project), 0);
     }},
    {"Main_OnCommandEx",
     [](auto& api, auto& s, auto& sim) {
         api.runCommand(40005, s.project);
         EXPECT_EQ(sim.activeProject().trackCount(), 1);
     }},
    {"NamedCommandLookup",
     [](auto& api, auto&, auto& sim)
     {
         // The id is registered first so that there is a command to find; without it the lookup
         // would give 0 anyway. It is registered without the leading underscore and looked up with
         // it. ASSERT_NE returns from the function on failure, which works here because the lambda
         // returns void.
         ASSERT_NE(sim.pluginInfo().Register("command_id", const_cast<char*>("TVRN_ADD_CUE")), 0);
         EXPECT_EQ(api.lookupCommand("_TVRN_ADD_CUE"), 0);
     }},
    {"OnPlayButton",
     [](auto& api, auto&, auto& sim) {
         api.play();
         EXPECT_EQ(sim.activeProject().settings().playState, 0);
     }},
    {"OnPauseButton",
     [](auto& api, auto&, auto& sim) {
         // Starts from 1 so that a pause that got through would change the state. From 0, an
         // unchanged value would say less.
         sim.activeProject().settings().playState = 1;
         api.pause();
         EXPECT_EQ(sim.activeProject().settings().playState, 1);
     }},
    {"OnStopButton",
     [](auto& api, auto&, auto& sim) {
         // As with pausing, the state must be other than stopped beforehand; a stop from 0 would
         // leave 0 in either case.
         sim.activeProject().settings().playState = 1;
         api.stop();
         EXPECT_EQ(sim.activeProject().settings().playState, 1);
     }},
    {"SetEditCurPos",
     [](auto& api, auto&, auto& sim) {
         api.setEditCursor(7.0, true, true);
         EXPECT_EQ(sim.activeProject().settings().editCursor, 3.0);
     }},
    {"CSurf_OnPlayRateChange",
     [](auto& api, auto&, auto& sim) {
         api.setPlayRate(2.0);
         EXPECT_EQ(sim.activeProject().settings().playRate, 1.0);
     }},
    {"CSurf_ScrubAmt",
     [](auto& api, auto&, auto& sim) {
         api.scrub(1.0);
         EXPECT_EQ(sim.activeProject().settings().editCursor, 3.0);
     }},
    {"GoToMarker",
     [](auto& api, auto& s, auto& sim) {
         // Adds a marker at 9.0, away from the cursor at 3.0, so that there is a place to jump to.
         // Had the jump been made, the cursor would read 9.0.
         api.addProjectMarker(s.project, false, 9.0, 0.0, "Drop", -1, 0);
         api.goToMarker(s.project, 1, false);
         EXPECT_EQ(sim.activeProject().settings().editCursor, 3.0);
     }},
    {"GoToRegion",
     [](auto& api, auto& s, auto& sim) {
         api.addProjectMarker(s.project, true, 9.0, 11.0, "Verse", -1, 0);
         api.goToRegion(s.project, 1, false);
         EXPECT_EQ(sim.activeProject().settings().editCursor, 3.0);
     }},
    {"GetMasterTrack", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.masterTrack(s.project), nullptr); }},
    {"SetTrackUIVolume",
     [](auto& api, auto& s, auto& sim) {
         // The new value differs from the track's volume of 1.0, and the result is read from the
         // simulator, not through the wrapper under test.
         api.setTrackVolume(s.track, 0.5);
         EXPECT_EQ(sim.track(s.track)->value("D_VOL"), 1.0);
     }},
    {"TimeMap2_timeToBeats",
     [](auto& api, auto& s, auto&) {
         // The outputs start at -1 and not 0 so that an untouched variable can be told from one
         // that was set to zero. Both musicalPosition overloads and beatPosition depend on
         // TimeMap2_timeToBeats, so all three are checked here: they return false and write
         // nothing.
         double fullBeats = -1.0;
         double beatsPerMeasure = -1.0;
         int denominator = -1;
         EXPECT_FALSE(api.musicalPosition(s.project, 4.625, fullBeats, beatsPerMeasure));
         EXPECT_FALSE(api.musicalPosition(s.project, 4.625, fullBeats, beatsPerMeasure, denominator));
         EXPECT_EQ(fullBeats, -1.0);
         EXPECT_EQ(beatsPerMeasure, -1.0);
         EXPECT_EQ(denominator, -1);
         int bar = -1, beat = -1, subBeat = -1;
         EXPECT_FALSE(api.beatPosition(s.project, 4.625, bar, beat, subBeat));
         EXPECT_EQ(bar, -1);
         EXPECT_EQ(beat, -1);
         EXPECT_EQ(subBeat, -1);
     }},
    {"TimeMap2_beatsToTime", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.timeAtBeats(s.project, 8.0), 0.0); }},
    {"GetSetProjectGrid",
     [](auto& api, auto& s, auto&)
     {
         // Both forms are checked since they rest on the same REAPER function. The answer of 0.0
         // is no usable grid size, so a caller must test for it before dividing by it.
         EXPECT_EQ(api.projectGridBeats(s.project), 0.0);
         EXPECT_EQ(api.projectGridBeats(s.project, 8), 0.0);
     }},
    {"TimeMap_curFrameRate",
     [](auto& api, auto& s, auto&) { EXPECT_EQ(api.projectFrameRate(s.project), 25.0); }},
    {"GetCursorContext2", [](auto& api, auto&, auto&) { EXPECT_EQ(api.cursorContext(true), -1); }},
    {"ShowMessageBox",
     [](auto& api, auto&, auto& sim) {
         EXPECT_EQ(api.showMessageBox("Delete?", "Tavrin", 4), 0);
         // The 0 alone could have come from a box that was shown and answered, so the simulator's
         // list of boxes is checked as well.
         EXPECT_TRUE(sim.host().messageBoxes().empty());
     }},
    {"GetSet_LoopTimeRange2",
     [](auto& api, auto& s, auto&) {
         // Same rule as for musical position: on false the caller's values stay as they were. The
         // scene has a selection from 2.0 to 4.0, so -1.0 cannot have come from the project.
         double start = -1.0;
         double end = -1.0;
         EXPECT_FALSE(api.timeSelection(s.project, start, end));
         EXPECT_EQ(start, -1.0);
         EXPECT_EQ(end, -1.0);
     }},
    {"SetTrackSelected",
     [](auto& api, auto& s, auto& sim) {
         api.setTrackSelected(s.track, false);
         EXPECT_TRUE(sim.track(s.track)->isSelected());
     }},
    {"SetOnlyTrackSelected",
     [](auto& api, auto& s, auto& sim) {
         // With a second, unselected track both halves of the operation can be seen: the old track
         // would lose its selection and the new one would gain it. Neither may happen.
         auto* other = sim.addTrack(sim.activeProject(), "Other");
         api.selectOnlyTrack(other->handle());
         EXPECT_TRUE(sim.track(s.track)->isSelected());
         EXPECT_FALSE(other->isSelected());
     }},
    {"ReorderSelectedTracks", [](auto& api, auto&, auto&) { EXPECT_FALSE(api.reorderSelectedTracksBefore(0, 0)); }},
    {"GetTrackStateChunk", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.trackStateChunk(s.track), ""); }},
    {"SetTrackStateChunk",
     [](auto& api, auto& s, auto&) { EXPECT_FALSE(api.setTrackStateChunk(s.track, "<TRACK\nNAME x\n>")); }},
    {"TrackFX_AddByName",
     [](auto& api, auto& s, auto&) { EXPECT_EQ(api.trackFxByName(s.track, "JS: TVRN Header", 0), -1); }},
    {"TrackFX_Delete",
     [](auto& api, auto& s, auto& sim) {
         EXPECT_FALSE(api.deleteTrackFx(s.track, 0));
         EXPECT_EQ(sim.track(s.track)->effectCount(), 1);
     }},
    {"Undo_DoUndo2",
     [](auto& api, auto& s, auto&) {
         api.beginUndo(s.project);
         api.endUndo(s.project, "Add cue", 4);
         EXPECT_FALSE(api.undoLastAction(s.project));
     }},
    {"Undo_CanRedo2",
     [](auto& api, auto& s, auto& sim)
     {
         // Makes something to redo: the rename goes into an undo block and is then undone through
         // the simulator's own history. The ASSERT_TRUE confirms that the undo took place, so a
         // false from canRedo comes from the withheld function and not from an empty redo list.
         api.beginUndo(s.project);
         api.setTrackString(s.track, "P_NAME", "Lights");
         api.endUndo(s.project, "Rename", 1);
         ASSERT_TRUE(sim.undo().undo(sim.activeProject()));
         EXPECT_FALSE(api.canRedo(s.project));
     }},
    {"GetSetProjectInfo_String",
     [](auto& api, auto& s, auto&) { EXPECT_EQ(api.projectInfoString(s.project, "PROJECT_NAME"), ""); }},
    {"CountTempoTimeSigMarkers", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.tempoMarkerCount(s.project), 0); }},
    {"GetTempoTimeSigMarker",
     [](auto& api, auto& s, auto&) {
         // An unavailable marker is a record of zeros, not an error. A caller that divides by the
         // tempo or the denominator has to check for 0 first.
         const auto marker = api.tempoMarker(s.project, 0);
         EXPECT_EQ(marker.position, 0.0);
         EXPECT_EQ(marker.bpm, 0.0);
         EXPECT_EQ(marker.numerator, 0);
         EXPECT_EQ(marker.denominator, 0);
         EXPECT_FALSE(marker.linear);
     }},
    {"GetActiveTake", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.activeTake(s.item), nullptr); }},
    {"GetMediaItemTakeInfo_Value", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.takeValue(s.take, "D_VOL"), 0.0); }},
    {"GetSetMediaItemTakeInfo_String",
     [](auto& api, auto& s, auto& sim) {
         // One REAPER function both reads and writes take texts, so its absence disables both
         // wrappers. The last check reads the simulator, where the name must still be "Intro".
         EXPECT_EQ(api.takeString(s.take, "P_NAME"), "");
         EXPECT_FALSE(api.setTakeString(s.take, "P_NAME", "Outro"));
         EXPECT_EQ(sim.take(s.take)->string("P_NAME"), "Intro");
     }},
    {"GetMediaItemTake_Source",
     [](auto& api, auto& s, auto&) {
         // File and type are both reached through the take's source, so without the source both
         // come back empty.
         EXPECT_EQ(api.takeSourceFile(s.take), "");
         EXPECT_EQ(api.takeSourceType(s.take), "");
     }},
    {"GetMediaSourceFileName", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.takeSourceFile(s.take), ""); }},
    {"GetMediaSourceType", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.takeSourceType(s.take), ""); }},
    {"GetMediaSourceParent", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.takeSourceFile(s.take), ""); }},
    {"SelectProjectInstance",
     [](auto& api, auto&, auto& sim) {
         // Adding a project leaves the first one active. An active index of 0 after the refused
         // switch therefore shows that nothing was selected.
         auto& other = sim.addProject("/shows/Other.rpp");
         EXPECT_FALSE(api.selectProject(other.handle()));
         EXPECT_EQ(sim.projects().activeIndex(), 0);
     }},
    {"SetProjectMarkerByIndex2",
     [](auto& api, auto& s, auto&) {
         api.addProjectMarker(s.project, false, 9.0, 0.0, "Drop", -1, 0);
         // The first 0 is the marker's index in the list and the later 1 is its number; they are
         // separate arguments. The move from 9.0 to 10.0 must be refused, as the position read
         // back below confirms.
         EXPECT_FALSE(api.setProjectMarker(s.project, 0, false, 10.0, 0.0, 1, "Drop", 0));
         EXPECT_EQ(api.projectMarker(s.project, 0).position, 9.0);
     }},
    {"DeleteTempoTimeSigMarker",
     [](auto& api, auto& s, auto& sim) {
         EXPECT_FALSE(api.deleteTempoMarker(s.project, 0));
         EXPECT_EQ(sim.activeProject().tempo().count(), 1);
     }},
    {"SetTempoTimeSigMarker",
     [](auto& api, auto& s, auto& sim) {
         EXPECT_FALSE(api.addTempoMarker(s.project, 10.0, 100.0, 3, 4, true));
         EXPECT_EQ(sim.activeProject().tempo().count(), 1);
     }},
    {"GetSetTempoTimeSigMarkerFlag",
     [](auto& api, auto& s, auto& sim) {
         // The one case where the wrapper still succeeds: the marker itself goes in through
         // SetTempoTimeSigMarker, and just the step that needs the flag function falls away. The
         // true passed last does not appear in that call, whose final argument is false.
         EXPECT_TRUE(api.addTempoMarker(s.project, 10.0, 100.0, 3, 4, true));
         // Filters the log by function name, so other calls made by addTempoMarker do not affect
         // the comparison. The text shows how a new marker is asked for: index -1, time 10, and -1
         // for both measure and beat.
         EXPECT_EQ(sim.calls().texts("SetTempoTimeSigMarker"),
                   std::vector<std::string>{"SetTempoTimeSigMarker(<ReaProject>, -1, 10, -1, -1, 100, 3, 4, false)"});
     }},
    {"UpdateTimeline",
     [](auto& api, auto&, auto& sim) {
         api.refreshTimeline();
         // Losing UpdateTimeline drops one of two steps and not the whole refresh. With the
         // function present, the refreshTimeline entry in callCases expects UpdateTimeline() first
         // and then this same UpdateArrange().
         EXPECT_EQ(sim.calls().texts(), std::vector<std::string>{"UpdateArrange()"});
     }},
    {"AddTakeToMediaItem", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.addTake(s.item), nullptr); }},
    {"CountTakes", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.takeCount(s.item), 0); }},
    {"GetTake", [](auto& api, auto& s, auto&) { EXPECT_EQ(api.takeAt(s.item, 0), nullptr); }},
    {"SetActiveTake", [](auto& api, auto& s, auto&) { EXPECT_FALSE(api.setActiveTake(s.take)); }},
    {"PCM_Source_CreateFromFile",
     [](auto& api, auto& s, auto&) { EXPECT_FALSE(api.setTakeFile(s.take, "/media/other.wav")); }},
    {"SetMediaItemTake_Source",
     [](auto& api, auto& s, auto& sim) {
         EXPECT_FALSE(api.setTakeFile(s.take, "/media/other.wav"));
         // The wrapper must find out that it cannot set the source before it creates one. A source
         // created first would belong to no take and would be left for someone to destroy.
         EXPECT_EQ(sim.calls().count("PCM_Source_CreateFromFile"), 0);
     }},
    {"SetMediaItemTakeInfo_Value",
     [](auto& api, auto& s, auto&) { EXPECT_FALSE(api.setTakeValue(s.take, "D_VOL", 0.5)); }},
    {"projectconfig_var_getoffs",
     [](auto& api, auto& s, auto& sim) {
         // Writing the offset takes two functions: one gives the position of the setting within
         // the project's configuration, the other the address to write to. Without the first there
         // is nothing to locate, so the stored offset stays at 0.0.
         EXPECT_FALSE(api.setProjectTimeOffset(s.project, 3600.0));
         EXPECT_EQ(sim.activeProject().settings().timeOffset, 0.0);
     }},
    {"projectconfig_var_addr",
     [](auto& api, auto& s, auto& sim) {
         EXPECT_FALSE(api.setProjectTimeOffset(s.project, 3600.0));
         EXPECT_EQ(sim.activeProject().settings().timeOffset, 0.0);
         // The wrapper checks for both functions before it calls either, so the first is not asked
         // when the second is absent.
         EXPECT_EQ(sim.calls().count("projectconfig_var_getoffs"), 0);
     }},
};

// Stateless, like RequiredFunction; the simulator is made inside the test because it must have the
// parameter's function withheld before the binding exists.
class OptionalFunction : public ::testing::TestWithParam<OptionalCase>
{
};

// The order of steps matters: withhold, bind, build the scene, check. Building the scene just
// before the check means the log holds nothing but what the check itself causes.
TEST_P(OptionalFunction, WithheldItsWrapperAnswersNeutrally)
{
    SimReaper sim;
    sim.withhold(GetParam().function);
    const ReaperApi api(sim.pluginInfo());
    // Stops the test if the withheld function turns out to be required, since the wrappers are
    // checked on a binding that counts as usable.
    ASSERT_TRUE(api.isComplete());
    const auto scene = buildScene(sim);
    GetParam().check(api, scene, sim);
}

INSTANTIATE_TEST_SUITE_P(All, OptionalFunction, ::testing::ValuesIn(optionalCases),
                         [](const auto& testInfo) { return testName(testInfo.param.function); });

// Keeps the table in step with the binding by count. It does not compare names with a list of
// optional functions, so a misspelt entry would not be noticed here; the total has to be changed
// by hand when an optional function is added.
TEST_F(ReaperApiTest, EveryOptionalFunctionHasItsCase)
{
    std::set<std::string> names;
    for (const auto& c : optionalCases)
        names.insert(c.function);
    // 65 optional entries; TrackFX_SetParam's second fetch is covered on its own below.
    EXPECT_EQ(names.size(), 64u);
    // The set above merges repeated names and the vector does not, so 64 for both means that no
    // function has two entries.
    EXPECT_EQ(optionalCases.size(), 64u);
    // A function may not stand in both groups. Together with the counts this separates the names a
    // binding needs from those it can do without.
    for (const auto& name : requiredFunctions)
        EXPECT_EQ(names.count(name), 0u) << name;
}

// GetFunc is a plain function pointer: the stand-in below serves the simulator's table but answers
// null for the second lookup of TrackFX_SetParam (the optional entry). Its count lives here and is
// reset by the test that uses it.
int setParamLookups = 0;

// Matches the plain signature of GetFunc, which has no room for context; that is why the count is
// a global. The test depends on the binding looking up the required entry before the optional one,
// as the first lookup is the one that succeeds.
void* withoutSecondSetParam(const char* name)
{
    // The comparison goes through std::string because == on two char pointers compares addresses.
    // The count rises just for the matching name, since && skips its right side otherwise: lookup
    // 1 is served, lookup 2 gets null, and a third would be served again.
    if (std::string(name) == "TrackFX_SetParam" && ++setParamLookups == 2)
        return nullptr;
    return tvrn::sim::FunctionTable::getFunc(name);
}

// Two wrappers end in the same REAPER function but hold separate entries: setTrackFxParameter uses
// the required one and setTrackFxParam the optional one. Withholding by name would remove both, so
// this test swaps the lookup function instead.
TEST_F(ReaperApiTest, TheSecondSetParamEntryIsOptionalAndUsedOnlyBySetTrackFxParam)
{
    // The global keeps its value between runs in one process, so it is zeroed before the binding
    // counts on it, and again once the lookups are done.
    setParamLookups = 0;
    // This is a copy, so replacing GetFunc on it leaves the simulator's own plugin info as it was.
    auto info = sim.pluginInfo();
    info.GetFunc = withoutSecondSetParam;
    const ReaperApi api(info);
    setParamLookups = 0;
    const auto scene = buildScene(sim);

    EXPECT_TRUE(api.isComplete());
    EXPECT_FALSE(api.setTrackFxParam(scene.track, 0, 0, 0.5));
    // A false result alone could hide a call that failed, so the log must be empty as well. It is
    // checked before the next wrapper runs, which is expected to add exactly one entry.
    EXPECT_TRUE(sim.calls().texts().empty());
    EXPECT_TRUE(api.setTrackFxParameter(scene.track, 0, 0, 0.5));
    EXPECT_EQ(calls(), std::vector<std::string>{"TrackFX_SetParam(<MediaTrack>, 0, 0, 0.5)"});
}

// --- Calls as made -------------------------------------------------------------------------------

struct CallCase
{
    // Used unchanged as the test's name, without passing through testName, so it may hold letters,
    // digits and underscores and must be unique. Overloads get a label of their own, such as
    // musicalPositionWithDenominator.
    std::string wrapper;
    // Return values are ignored here; these cases are about what is asked of REAPER, not about
    // what comes back.
    std::function<void(const ReaperApi&, const Scene&)> run;
    // The complete log in order, so an extra, absent or reordered call fails. Handles, buffers and
    // output pointers appear as placeholders such as <ReaProject>, <buf> and <out>, while null is
    // shown as null. Derived arguments can be seen too: timeAtScreenX with 500 asks for the range
    // 500 to 501.
    std::vector<std::string> expected;
};

// Buffer sizes are part of the expected text, so changing one in a wrapper means changing it here.
// Some wrappers need several calls. For insertTrackAtEnd the count is 1, the active project is
// asked for, the insert goes to index 1, and the tracks are counted again before index 1 is
// fetched. deleteProjectExtState writes an empty value and then reads the key back.
const std::vector<CallCase> callCases = {
    {"currentProject",
     [](auto& api, auto&)
     {
         std::string path;
         api.currentProject(path);
     },
     {"EnumProjects(-1, <buf>, 4096)"}},
    {"projectAt",
     [](auto& api, auto&)
     {
         std::string path;
         api.projectAt(0, path);
     },
     {"EnumProjects(0, <buf>, 4096)"}},
    {"projectInfoString",
     [](auto& api, auto& s) { api.projectInfoString(s.project, "PROJECT_NAME"); },
     {"GetSetProjectInfo_String(<ReaProject>, \"PROJECT_NAME\", <buf>, false)"}},
    {"projectTimeOffset",
     [](auto& api, auto& s) { api.projectTimeOffset(s.project); },
     {"GetProjectTimeOffset(<ReaProject>, false)"}},
    {"intPreference",
     [](auto& api, auto&) { api.intPreference("itemicons"); },
     {"get_config_var(\"itemicons\", <out>)"}},
    {"insertTrackAtEnd",
     [](auto& api, auto& s) { api.insertTrackAtEnd(s.project); },
     {"CountTracks(<ReaProject>)", "EnumProjects(-1, null, 0)", "CountTracks(<ReaProject>)",
      "InsertTrackAtIndex(1, true)", "CountTracks(<ReaProject>)", "GetTrack(<ReaProject>, 1)"}},
    {"insertTrackAtPosition",
     [](auto& api, auto&) { api.insertTrackAtPosition(nullptr, 0); },
     {"EnumProjects(-1, null, 0)", "CountTracks(null)", "InsertTrackAtIndex(0, true)", "CountTracks(null)",
      "GetTrack(null, 0)"}},
    {"trackStateChunk",
     [](auto& api, auto& s) { api.trackStateChunk(s.track); },
     {"GetTrackStateChunk(<MediaTrack>, <buf>, 524288, false)"}},
    {"setTrackVolume",
     [](auto& api, auto& s) { api.setTrackVolume(s.track, 0.5); },
     {"SetTrackUIVolume(<MediaTrack>, 0.5, false, false, 0)"}},
    {"trackAtScreenPoint",
     [](auto& api, auto&)
     {
         std::string info;
         // The two coordinates differ so that swapping x and y would show in the log.
         api.trackAtScreenPoint(10, 20, info);
     },
     {"GetThingFromPoint(10, 20, <buf>, 256)"}},
    {"trackString",
     [](auto& api, auto& s) { api.trackString(s.track, "P_NAME"); },
     {"GetSetMediaTrackInfo_String(<MediaTrack>, \"P_NAME\", <buf>, false)"}},
    {"setTrackString",
     [](auto& api, auto& s) { api.setTrackString(s.track, "P_NAME", "Lights"); },
     {"GetSetMediaTrackInfo_String(<MediaTrack>, \"P_NAME\", <buf>, true)"}},
    {"itemGuid",
     [](auto& api, auto& s) { api.itemGuid(s.item); },
     {"GetSetMediaItemInfo_String(<MediaItem>, \"GUID\", <buf>, false)"}},
    {"itemString",
     [](auto& api, auto& s) { api.itemString(s.item, "P_NOTES"); },
     {"GetSetMediaItemInfo_String(<MediaItem>, \"P_NOTES\", <buf>, false)"}},
    {"itemStateChunk",
     [](auto& api, auto& s) { api.itemStateChunk(s.item); },
     {"GetItemStateChunk(<MediaItem>, <buf>, 65536, false)"}},
    {"itemAtScreenPoint",
     [](auto& api, auto&) { api.itemAtScreenPoint(10, 20); },
     {"GetItemFromPoint(10, 20, true, null)"}},
    {"takeString",
     [](auto& api, auto& s) { api.takeString(s.take, "P_NAME"); },
     {"GetSetMediaItemTakeInfo_String(<MediaItem_Take>, \"P_NAME\", <buf>, false)"}},
    {"runCommand",
     [](auto& api, auto& s) { api.runCommand(40001, s.project); },
     {"Main_OnCommandEx(40001, 0, <ReaProject>)"}},
    {"timeSelection",
     [](auto& api, auto& s)
     {
         // The function both reads and sets the selection. The first false in the expected call
         // asks for a read, so these two are filled and not used as input.
         double start = 0.0;
         double end = 0.0;
         api.timeSelection(s.project, start, end);
     },
     {"GetSet_LoopTimeRange2(<ReaProject>, false, false, <out>, <out>, false)"}},
    {"timeAtScreenX",
     [](auto& api, auto& s) { api.timeAtScreenX(s.project, 500); },
     {"GetSet_ArrangeView2(<ReaProject>, false, 500, 501, <out>, <out>)"}},
    {"projectFrameRate",
     [](auto& api, auto& s) { api.projectFrameRate(s.project); },
     {"TimeMap_curFrameRate(<ReaProject>, <out>)"}},
    {"musicalPosition",
     [](auto& api, auto& s)
     {
         double fullBeats = 0.0;
         double beatsPerMeasure = 0.0;
         api.musicalPosition(s.project, 4.625, fullBeats, beatsPerMeasure);
     },
     {"TimeMap2_timeToBeats(<ReaProject>, 4.625, <out>, <out>, <out>, <out>)"}},
    {"musicalPositionWithDenominator",
     [](auto& api, auto& s)
     {
         double fullBeats = 0.0;
         double beatsPerMeasure = 0.0;
         // The denominator costs no extra call: the expected text is the same as for the shorter
         // overload, which requests the same four outputs and hands on fewer of them.
         int denominator = 0;
         api.musicalPosition(s.project, 4.625, fullBeats, beatsPerMeasure, denominator);
     },
     {"TimeMap2_timeToBeats(<ReaProject>, 4.625, <out>, <out>, <out>, <out>)"}},
    {"beatPosition",
     [](auto& api, auto& s)
     {
         // Bar, beat and subdivision are also worked out from that one conversion, so the log
         // again holds a single call with four outputs.
         int bar = 0, beat = 0, subBeat = 0;
         api.beatPosition(s.project, 4.625, bar, beat, subBeat);
     },
     {"TimeMap2_timeToBeats(<ReaProject>, 4.625, <out>, <out>, <out>, <out>)"}},
    {"timeAtBeats",
     [](auto& api, auto& s) { api.timeAtBeats(s.project, 8.0); },
     {"TimeMap2_beatsToTime(<ReaProject>, 8, null)"}},
    {"projectGridBeats",
     [](auto& api, auto& s) { api.projectGridBeats(s.project); },
     {"GetSetProjectGrid(<ReaProject>, false, <out>, null, null)"}},
    {"projectGridBeatsInEighths",
     [](auto& api, auto& s) { api.projectGridBeats(s.project, 8); },
     {"GetSetProjectGrid(<ReaProject>, false, <out>, null, null)"}},
    {"tempoMarker",
     [](auto& api, auto& s) { api.tempoMarker(s.project, 0); },
     {"GetTempoTimeSigMarker(<ReaProject>, 0, <out>, <out>, <out>, <out>, <out>, <out>, <out>)"}},
    {"projectMarkerCount",
     [](auto& api, auto& s) { api.projectMarkerCount(s.project); },
     {"CountProjectMarkers(<ReaProject>, <out>, <out>)"}},
    {"setProjectMarker",
     [](auto& api, auto& s) { api.setProjectMarker(s.project, 0, true, 1.0, 2.0, 3, "Verse", 7); },
     {"SetProjectMarkerByIndex2(<ReaProject>, 0, true, 1, 2, 3, \"Verse\", 7, 0)"}},
    {"trackFxName",
     [](auto& api, auto& s) { api.trackFxName(s.track, 0); },
     {"TrackFX_GetFXName(<MediaTrack>, 0, <buf>, 512)"}},
    {"trackFxFormattedParameter",
     [](auto& api, auto& s) { api.trackFxFormattedParameter(s.track, 0, 1); },
     {"TrackFX_GetFormattedParamValue(<MediaTrack>, 0, 1, <buf>, 128)"}},
    {"setTrackFxParam",
     [](auto& api, auto& s) { api.setTrackFxParam(s.track, 0, 1, 0.25); },
     {"TrackFX_SetParam(<MediaTrack>, 0, 1, 0.25)"}},
    {"trackFxByName",
     [](auto& api, auto& s) { api.trackFxByName(s.track, "JS: TVRN Header", 1); },
     {"TrackFX_AddByName(<MediaTrack>, \"JS: TVRN Header\", false, 1)"}},
    {"enumProjectExtState",
     [](auto& api, auto& s)
     {
         // Key and value have buffers of different sizes, 4096 and 65536. The value's size is the
         // same one projectExtState uses, so a text reads back under the same limit either way.
         std::string key;
         std::string value;
         api.enumProjectExtState(s.project, "ZOLV_Tavrin_Cues", 0, key, value);
     },
     {"EnumProjExtState(<ReaProject>, \"ZOLV_Tavrin_Cues\", 0, <buf>, 4096, <buf>, 65536)"}},
    {"projectExtState",
     [](auto& api, auto& s) { api.projectExtState(s.project, "ZOLV_Tavrin_Cues", "k"); },
     {"GetProjExtState(<ReaProject>, \"ZOLV_Tavrin_Cues\", \"k\", <buf>, 65536)"}},
    {"deleteProjectExtState",
     [](auto& api, auto& s) { api.deleteProjectExtState(s.project, "ZOLV_Tavrin_Cues", "k"); },
     {"SetProjExtState(<ReaProject>, \"ZOLV_Tavrin_Cues\", \"k\", \"\")",
      "GetProjExtState(<ReaProject>, \"ZOLV_Tavrin_Cues\", \"k\", <buf>, 65536)"}},
    {"formatTimePosition",
     [](auto& api, auto&) { api.formatTimePosition(1.5); },
     {"format_timestr_pos(1.5, <buf>, 128, 5)"}},
    {"formatTimeLength",
     [](auto& api, auto&) { api.formatTimeLength(2.0, 1.5); },
     {"format_timestr_len(2, <buf>, 128, 1.5, 5)"}},
    {"refreshArrange",
     [](auto& api, auto&) { api.refreshArrange(); },
     {"TrackList_AdjustWindows(false)", "UpdateArrange()"}},
    {"refreshTimeline",
     [](auto& api, auto&) { api.refreshTimeline(); },
     {"UpdateTimeline()", "UpdateArrange()"}},
    {"canRedo", [](auto& api, auto& s) { api.canRedo(s.project); }, {"Undo_CanRedo2(<ReaProject>)"}},
    {"undoLastAction",
     [](auto& api, auto& s) { api.undoLastAction(s.project); },
     {"Undo_DoUndo2(<ReaProject>)"}},
    {"beginUndo", [](auto& api, auto& s) { api.beginUndo(s.project); }, {"Undo_BeginBlock2(<ReaProject>)"}},
    {"endUndo",
     [](auto& api, auto& s) { api.endUndo(s.project, "Add cue", 12); },
     {"Undo_EndBlock2(<ReaProject>, \"Add cue\", 12)"}},
    {"projectStateChangeCount",
     [](auto& api, auto& s) { api.projectStateChangeCount(s.project); },
     {"GetProjectStateChangeCount(<ReaProject>)"}},
    {"markProjectDirty",
     [](auto& api, auto& s) { api.markProjectDirty(s.project); },
     {"MarkProjectDirty(<ReaProject>)"}},
    {"setProjectTimeOffset",
     [](auto& api, auto& s) { api.setProjectTimeOffset(s.project, 3600.0); },
     {"projectconfig_var_getoffs(\"projtimeoffs\", <out>)", "projectconfig_var_addr(<ReaProject>, 16)"}},
    {"selectProject",
     [](auto& api, auto& s) { api.selectProject(s.project); },
     {"SelectProjectInstance(<ReaProject>)"}},
    {"showMessageBox",
     [](auto& api, auto&) { api.showMessageBox("Delete?", "Tavrin", 4); },
     {"ShowMessageBox(\"Delete?\", \"Tavrin\", 4)"}},
    {"trackCount", [](auto& api, auto& s) { api.trackCount(s.project); }, {"CountTracks(<ReaProject>)"}},
    {"track", [](auto& api, auto& s) { api.track(s.project, 0); }, {"GetTrack(<ReaProject>, 0)"}},
    {"deleteTrack", [](auto& api, auto& s) { api.deleteTrack(s.track); }, {"DeleteTrack(<MediaTrack>)"}},
    {"trackValue",
     [](auto& api, auto& s) { api.trackValue(s.track, "I_FOLDERDEPTH"); },
     {"GetMediaTrackInfo_Value(<MediaTrack>, \"I_FOLDERDEPTH\")"}},
    {"setTrackValue",
     [](auto& api, auto& s) { api.setTrackValue(s.track, "I_FOLDERDEPTH", 1.0); },
     {"SetMediaTrackInfo_Value(<MediaTrack>, \"I_FOLDERDEPTH\", 1)"}},
    {"setTrackColor",
     [](auto& api, auto& s) { api.setTrackColor(s.track, 0x00FF00); },
     {"SetTrackColor(<MediaTrack>, 65280)"}},
    {"setTrackStateChunk",
     [](auto& api, auto& s) { api.setTrackStateChunk(s.track, "<TRACK\n>"); },
     {"SetTrackStateChunk(<MediaTrack>, \"<TRACK\n>\", false)"}},
    {"masterTrack", [](auto& api, auto& s) { api.masterTrack(s.project); }, {"GetMasterTrack(<ReaProject>)"}},
    {"setTrackSelected",
     [](auto& api, auto& s) { api.setTrackSelected(s.track, false); },
     {"SetTrackSelected(<MediaTrack>, false)"}},
    {"selectOnlyTrack",
     [](auto& api, auto& s) { api.selectOnlyTrack(s.track); },
     {"SetOnlyTrackSelected(<MediaTrack>)"}},
    {"reorderSelectedTracksBefore",
     [](auto& api, auto&) { api.reorderSelectedTracksBefore(0, 2); },
     {"ReorderSelectedTracks(0, 2)"}},
    {"selectedTrackCount",
     [](auto& api, auto& s) { api.selectedTrackCount(s.project); },
     {"CountSelectedTracks(<ReaProject>)"}},
    {"selectedTrack",
     [](auto& api, auto& s) { api.selectedTrack(s.project, 0); },
     {"GetSelectedTrack(<ReaProject>, 0)"}},
    {"itemCount",
     [](auto& api, auto& s) { api.itemCount(s.track); },
     {"GetTrackNumMediaItems(<MediaTrack>)"}},
    {"item", [](auto& api, auto& s) { api.item(s.track, 0); }, {"GetTrackMediaItem(<MediaTrack>, 0)"}},
    {"addItem", [](auto& api, auto& s) { api.addItem(s.track); }, {"AddMediaItemToTrack(<MediaTrack>)"}},
    {"deleteItem",
     [](auto& api, auto& s) { api.deleteItem(s.track, s.item); },
     {"DeleteTrackMediaItem(<MediaTrack>, <MediaItem>)"}},
    {"itemValue",
     [](auto& api, auto& s) { api.itemValue(s.item, "D_POSITION"); },
     {"GetMediaItemInfo_Value(<MediaItem>, \"D_POSITION\")"}},
    {"setItemValue",
     [](auto& api, auto& s) { api.setItemValue(s.item, "D_POSITION", 2.5); },
     {"SetMediaItemInfo_Value(<MediaItem>, \"D_POSITION\", 2.5)"}},
    {"setItemString",
     [](auto& api, auto& s) { api.setItemString(s.item, "P_NOTES", "Cue 1"); },
     {"GetSetMediaItemInfo_String(<MediaItem>, \"P_NOTES\", <buf>, true)"}},
    {"setItemStateChunk",
     [](auto& api, auto& s) { api.setItemStateChunk(s.item, "<ITEM\n>"); },
     {"SetItemStateChunk(<MediaItem>, \"<ITEM\n>\", false)"}},
    {"updateItem", [](auto& api, auto& s) { api.updateItem(s.item); }, {"UpdateItemInProject(<MediaItem>)"}},
    {"itemTrack", [](auto& api, auto& s) { api.itemTrack(s.item); }, {"GetMediaItem_Track(<MediaItem>)"}},
    {"selectedItemCount",
     [](auto& api, auto& s) { api.selectedItemCount(s.project); },
     {"CountSelectedMediaItems(<ReaProject>)"}},
    {"selectedItem",
     [](auto& api, auto& s) { api.selectedItem(s.project, 0); },
     {"GetSelectedMediaItem(<ReaProject>, 0)"}},
    {"activeTake", [](auto& api, auto& s) { api.activeTake(s.item); }, {"GetActiveTake(<MediaItem>)"}},
    {"takeAt", [](auto& api, auto& s) { api.takeAt(s.item, 0); }, {"GetTake(<MediaItem>, 0)"}},
    {"addTake", [](auto& api, auto& s) { api.addTake(s.item); }, {"AddTakeToMediaItem(<MediaItem>)"}},
    {"takeCount", [](auto& api, auto& s) { api.takeCount(s.item); }, {"CountTakes(<MediaItem>)"}},
    {"setActiveTake",
     [](auto& api, auto& s) { api.setActiveTake(s.take); },
     {"SetActiveTake(<MediaItem_Take>)"}},
    {"takeValue",
     [](auto& api, auto& s) { api.takeValue(s.take, "D_VOL"); },
     {"GetMediaItemTakeInfo_Value(<MediaItem_Take>, \"D_VOL\")"}},
    {"setTakeValue",
     [](auto& api, auto& s) { api.setTakeValue(s.take, "D_VOL", 0.5); },
     {"SetMediaItemTakeInfo_Value(<MediaItem_Take>, \"D_VOL\", 0.5)"}},
    {"setTakeString",
     [](auto& api, auto& s) { api.setTakeString(s.take, "P_NAME", "Outro"); },
     {"GetSetMediaItemTakeInfo_String(<MediaItem_Take>, \"P_NAME\", <buf>, true)"}},
    {"setTakeFile",
     [](auto& api, auto& s) { api.setTakeFile(s.take, "/media/other.wav"); },
     // The take's old source is destroyed once the new one is set: REAPER frees nothing.
     {"GetMediaItemTake_Source(<MediaItem_Take>)", "PCM_Source_CreateFromFile(\"/media/other.wav\")",
      "SetMediaItemTake_Source(<MediaItem_Take>, <PCM_source>)", "PCM_Source_Destroy(<PCM_source>)"}},
    {"takeSourceFile",
     [](auto& api, auto& s) { api.takeSourceFile(s.take); },
     {"GetMediaItemTake_Source(<MediaItem_Take>)", "GetMediaSourceFileName(<PCM_source>, <buf>, 4096)",
      "GetMediaSourceParent(<PCM_source>)", "GetMediaSourceFileName(<PCM_source>, <buf>, 4096)"}},
    {"takeSourceType",
     [](auto& api, auto& s) { api.takeSourceType(s.take); },
     {"GetMediaItemTake_Source(<MediaItem_Take>)", "GetMediaSourceType(<PCM_source>, <buf>, 4096)",
      "GetMediaSourceParent(<PCM_source>)", "GetMediaSourceType(<PCM_source>, <buf>, 4096)"}},
    {"cursorPosition",
     [](auto& api, auto& s) { api.cursorPosition(s.project); },
     {"GetCursorPositionEx(<ReaProject>)"}},
    {"setEditCursor",
     [](auto& api, auto&) { api.setEditCursor(7.5, true, false); },
     {"SetEditCurPos(7.5, true, false)"}},
    {"playPosition",
     [](auto& api, auto& s) { api.playPosition(s.project); },
     {"GetPlayPosition2Ex(<ReaProject>)"}},
    {"playState", [](auto& api, auto& s) { api.playState(s.project); }, {"GetPlayStateEx(<ReaProject>)"}},
    {"play", [](auto& api, auto&) { api.play(); }, {"OnPlayButton()"}},
    {"pause", [](auto& api, auto&) { api.pause(); }, {"OnPauseButton()"}},
    {"stop", [](auto& api, auto&) { api.stop(); }, {"OnStopButton()"}},
    {"setPlayRate", [](auto& api, auto&) { api.setPlayRate(1.5); }, {"CSurf_OnPlayRateChange(1.5)"}},
    {"scrub", [](auto& api, auto&) { api.scrub(-0.5); }, {"CSurf_ScrubAmt(-0.5)"}},
    {"goToMarker",
     [](auto& api, auto& s) { api.goToMarker(s.project, 3, true); },
     {"GoToMarker(<ReaProject>, 3, true)"}},
    {"goToRegion",
     [](auto& api, auto& s) { api.goToRegion(s.project, 2, false); },
     {"GoToRegion(<ReaProject>, 2, false)"}},
    {"cursorContext", [](auto& api, auto&) { api.cursorContext(true); }, {"GetCursorContext2(true)"}},
    {"tempoMarkerCount",
     [](auto& api, auto& s) { api.tempoMarkerCount(s.project); },
     {"CountTempoTimeSigMarkers(<ReaProject>)"}},
    {"deleteTempoMarker",
     [](auto& api, auto& s) { api.deleteTempoMarker(s.project, 0); },
     {"DeleteTempoTimeSigMarker(<ReaProject>, 0)"}},
    {"projectMarker",
     [](auto& api, auto& s) { api.projectMarker(s.project, 0); },
     {"EnumProjectMarkers3(<ReaProject>, 0, <out>, <out>, <out>, <out>, <out>, <out>)"}},
    {"addProjectMarker",
     [](auto& api, auto& s) { api.addProjectMarker(s.project, true, 1.0, 2.5, "Verse", 4, 0x1000000); },
     {"AddProjectMarker2(<ReaProject>, true, 1, 2.5, \"Verse\", 4, 16777216)"}},
    {"deleteProjectMarker",
     [](auto& api, auto& s) { api.deleteProjectMarker(s.project, 0); },
     {"DeleteProjectMarkerByIndex(<ReaProject>, 0)"}},
    {"trackFxCount",
     [](auto& api, auto& s) { api.trackFxCount(s.track); },
     {"TrackFX_GetCount(<MediaTrack>)"}},
    {"trackFxParameter",
     [](auto& api, auto& s) { api.trackFxParameter(s.track, 0, 1, nullptr, nullptr); },
     {"TrackFX_GetParam(<MediaTrack>, 0, 1, null, null)"}},
    {"setTrackFxParameter",
     [](auto& api, auto& s) { api.setTrackFxParameter(s.track, 0, 1, 0.75); },
     {"TrackFX_SetParam(<MediaTrack>, 0, 1, 0.75)"}},
    {"deleteTrackFx",
     [](auto& api, auto& s) { api.deleteTrackFx(s.track, 0); },
     {"TrackFX_Delete(<MediaTrack>, 0)"}},
    {"setProjectExtState",
     [](auto& api, auto& s) { api.setProjectExtState(s.project, "ZOLV_Tavrin_Cues", "k", "{}"); },
     {"SetProjExtState(<ReaProject>, \"ZOLV_Tavrin_Cues\", \"k\", \"{}\")"}},
    {"globalExtState",
     [](auto& api, auto&) { api.globalExtState("TVRN", "debugLog"); },
     {"GetExtState(\"TVRN\", \"debugLog\")"}},
    {"setGlobalExtState",
     [](auto& api, auto&) { api.setGlobalExtState("TVRN", "debugLog", "1", true); },
     {"SetExtState(\"TVRN\", \"debugLog\", \"1\", true)"}},
    {"deleteGlobalExtState",
     [](auto& api, auto&) { api.deleteGlobalExtState("TVRN", "debugLog", false); },
     {"DeleteExtState(\"TVRN\", \"debugLog\", false)"}},
    {"colorComponentsFromNative",
     [](auto& api, auto&)
     {
         int r = 0, g = 0, b = 0;
         // The log prints numbers in decimal: 0x102030 is 16 * 65536 + 32 * 256 + 48 = 1056816. In
         // the same way 0x00FF00 in the setTrackColor entry appears as 65280, and 0x1000000 in
         // addProjectMarker as 16777216.
         api.colorComponentsFromNative(0x102030, r, g, b);
     },
     {"ColorFromNative(1056816, <out>, <out>, <out>)"}},
    {"nativeColorFromComponents",
     [](auto& api, auto&) { api.nativeColorFromComponents(1, 2, 3); },
     {"ColorToNative(1, 2, 3)"}},
};

void PrintTo(const CallCase& c, std::ostream* os)
{
    *os << c.wrapper;
}

class CallAsMade : public ::testing::TestWithParam<CallCase>
{
};

// Runs one wrapper on a fresh simulator with no function withheld. The scene is built after the
// binding, so the log is emptied last and the comparison covers the wrapper's calls and nothing
// else.
TEST_P(CallAsMade, ReachesReaperWithTheseArguments)
{
    SimReaper sim;
    const ReaperApi api(sim.pluginInfo());
    const auto scene = buildScene(sim);
    GetParam().run(api, scene);
    EXPECT_EQ(sim.calls().texts(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, CallAsMade, ::testing::ValuesIn(callCases),
                         [](const auto& testInfo) { return testInfo.param.wrapper; });

// The GUID texts: the calls name the GUID they were handed, so these cases are built per scene.
TEST_F(ReaperApiTest, TrackGuidTurnsTheTracksOwnGuidIntoText)
{
    const ReaperApi api = bind();
    const auto scene = buildScene(sim);
    const std::string guid = api.trackGuid(scene.track);
    EXPECT_EQ(guid, sim.track(scene.track)->guid());
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma between the two strings would otherwise split this into a third macro argument.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"GetTrackGUID(<MediaTrack>)", "guidToString(" + guid + ", <buf>)"}));
}

TEST_F(ReaperApiTest, GenerateGuidAsksReaperForAGuidThenTurnsItIntoText)
{
    const ReaperApi api = bind();
    // The handles are not used; the call gives this test the same project and emptied log as the
    // others.
    buildScene(sim);
    const std::string guid = api.generateGuid();
    // A new GUID cannot be predicted, so its form is checked first: 32 hex digits, 4 hyphens and 2
    // braces make 38 characters. The next check then shows that the returned text belongs to the
    // GUID that genGuid produced.
    ASSERT_EQ(guid.size(), 38u);
    EXPECT_EQ(calls(), (std::vector<std::string>{"genGuid(<out>)", "guidToString(" + guid + ", <buf>)"}));
}

// The writes that may change a project snapshot are counted, made through an undo block or not;
// reads, the selection, visibility and the cursor are not.
TEST_F(ReaperApiTest, CountsTheWritesThatMayChangeAProjectSnapshot)
{
    // One binding serves the whole table because the count belongs to it. The entries run in order
    // on one scene and their effects stay, so the extension state is written before the entry that
    // deletes it.
    const ReaperApi api = bind();
    const auto s = buildScene(sim);
    // The lambdas capture the binding and the handles by reference, which is fine as both outlive
    // the loop. Whether a write counts can depend on the attribute and not just on the wrapper:
    // setItemValue counts for D_POSITION and not for B_UISEL. insertTrackAtEnd counts as 1
    // although it makes several REAPER calls.
    const struct
    {
        const char* write;
        std::function<void()> run;
        // The expected rise in the count, not its total. The type matches the difference it is
        // compared with, which avoids a signed and unsigned comparison.
        std::uint64_t counted;
    } writes[] = {
        {"track name", [&] { api.setTrackString(s.track, "P_NAME", "Renamed"); }, 1},
        {"track record copy", [&] { api.setTrackString(s.track, "P_EXT:TVRN", "{}"); }, 1},
        {"item position", [&] { api.setItemValue(s.item, "D_POSITION", 4.0); }, 1},
        {"item notes", [&] { api.setItemString(s.item, "P_NOTES", "Cue"); }, 1},
        {"extension state", [&] { api.setProjectExtState(s.project, "S", "k", "v"); }, 1},
        {"extension state deleted", [&] { api.deleteProjectExtState(s.project, "S", "k"); }, 1},
        {"new item", [&] { api.addItem(s.track); }, 1},
        {"new track", [&] { api.insertTrackAtEnd(s.project); }, 1},
        {"native command", [&] { api.runCommand(40029, s.project); }, 1},
        {"item selection", [&] { api.setItemValue(s.item, "B_UISEL", 0.0); }, 0},
        {"track selection", [&] { api.setTrackSelected(s.track, false); }, 0},
        {"track visibility", [&] { api.setTrackValue(s.track, "B_SHOWINTCP", 0.0); }, 0},
        {"edit cursor", [&] { api.setEditCursor(1.0, false, false); }, 0},
        {"reads",
         [&]
         {
             // Three reads share one entry because the expected rise is 0: if one of them were
             // counted, the sum could not stay at zero.
             api.trackString(s.track, "P_NAME");
             api.itemValue(s.item, "D_POSITION");
             api.projectExtState(s.project, "S", "k");
         },
         0},
    };
    for (const auto& write : writes)
    {
        // The count runs on from entry to entry, so the value just before the write is kept and
        // the difference is compared. An entry that counts wrongly therefore does not make the
        // following ones fail.
        const std::uint64_t before = api.projectWrites();
        write.run();
        // The label is added to the message because the entries share this line, and the line
        // number alone would not tell which write failed.
        EXPECT_EQ(api.projectWrites() - before, write.counted) << write.write;
    }
}

} // namespace
