/*
 * Drives the main window's refresh against a simulated REAPER, without the window itself: hooks
 * record what the editors would show, the notes and the errors. A tick runs the clock and, every
 * few ticks, a refresh pass; every eighth pass can run the batch that repairs the project. Tests
 * change the project as a user would through user, or directly through build and api, then advance
 * by tick, tickToNextPass or passes, or call refresh and runBatch themselves. The fixture
 * recognises a pass by its question to REAPER about redo, so the pass counts depend on that call
 * being made.
 */
#include "ui/MainWindowRefresh.h"

#include "model/TrackTree.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "ui/ResultReporter.h"
#include "ui/Theme.h"
#include "ui/ViewStateStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tvrn::ui
{
namespace
{
// One call of the showEditors hook, kept as guids and numbers so that it can be checked after the
// snapshot and the choice's pointers are gone. An empty guid means that the choice held none.
struct Showing
{
    bool showCue = false;
    std::string cueTrack;
    std::string cue;
    std::string listTrack;
    std::string listTimecode;
    // Cue guid to position, over all tracks of the snapshot, whatever the editors chose to show.
    std::map<std::string, double> positions;
};

struct MainWindowRefreshTest : testing::UndoHookFixture
{
    ProjectReader reader{api};
    ProjectCache cache{api, reader};
    ProjectWriter writer{api};
    TrackVisibility visibility{api};
    ViewPanel view;
    LtcReaderBridge ltc{api, LtcReaderBridge::Options{0, {}}};
    ArtNetTimecodeSender artNet;
    testing::UserEdits user{sim};
    std::vector<int> intervals;
    std::vector<Showing> shown;
    std::vector<juce::String> notes;
    std::vector<std::string> errors;
    // Called through the hook on each use, so a test can swap it after SetUp; the failing tick
    // test makes it throw.
    std::function<void()> syncStatus = [] {};
    std::unique_ptr<MainWindowClock> clock;
    std::unique_ptr<MainWindowRefresh> refresh;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        // The clock comes first because the refresh takes it by reference. Its second hook looks
        // refresh up only when it fires, so the clock must not report a region move before SetUp
        // has filled that pointer.
        clock = std::make_unique<MainWindowClock>(api, reader, view, ltc, artNet,
                                                  MainWindowClock::Hooks{[this](int ms)
                                                                         { intervals.push_back(ms); },
                                                                         [this] { refresh->refresh(true); }});
        MainWindowRefresh::Hooks hooks;
        hooks.refreshSyncStatus = [this] { syncStatus(); };
        hooks.showEditors = [this](const ProjectSnapshot& snapshot, const SelectionContext&,
                                   const EditorChoice& choice, const MainWindowRefresh::EditorPreferences&)
        {
            Showing showing;
            showing.showCue = choice.showCue;
            showing.cueTrack = choice.cueTrack ? choice.cueTrack->guid : "";
            showing.cue = choice.cue ? choice.cue->guid : "";
            showing.listTrack = choice.listTrack ? choice.listTrack->guid : "";
            showing.listTimecode = choice.listTimecode ? choice.listTimecode->guid : "";
            for (const auto& track : snapshot.tracks)
                for (const auto& cue : track.items)
                    showing.positions[cue.guid] = cue.position;
            shown.push_back(showing);
        };
        hooks.showNote = [this](const juce::String& text) { notes.push_back(text); };
        hooks.logError = [this](const std::string& text) { errors.push_back(text); };
        refresh =
            std::make_unique<MainWindowRefresh>(api, reader, cache, writer, visibility, view, *clock, hooks);
        refresh->connectView();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the refresh was given the clock, and both were given the fixture's
        // api, so they go before the base class tears down.
        refresh.reset();
        clock.reset();
        UndoHookFixture::TearDown();
    }

    // A running total, so callers compare it before and after. A test's own api.canRedo call may
    // raise it too, but does no harm between two waits.
    int canRedoAsked() { return sim.calls().count("Undo_CanRedo2"); }

    // Ticks until the next refresh pass has run; answers the ticks it took.
    int tickToNextPass()
    {
        // The count is taken afresh for each wait and looked at after every tick, so the answer
        // includes the tick that ran the pass. The limit of 100 turns a pass that never comes into
        // a failure instead of a hang.
        const int before = canRedoAsked();
        for (int ticks = 1; ticks <= 100; ++ticks)
        {
            refresh->tick();
            if (canRedoAsked() != before)
                return ticks;
        }
        ADD_FAILURE() << "no refresh pass";
        return 0;
    }

    void passes(int count)
    {
        for (int i = 0; i < count; ++i)
            tickToNextPass();
    }

    // Needs at least one showing, and at() throws for a guid that the last one did not hold.
    double positionOf(const std::string& guid) { return shown.back().positions.at(guid); }
};

TEST_F(MainWindowRefreshTest, ARefreshPassComesEveryFewTicksAtEachFrameRate)
{
    struct Case
    {
        int index;
        int interval;
        int ticksPerPass;
    };
    // The passes keep a similar pace in time: 5 ticks of 42 ms make 210 ms, 6 of 40 ms make 240 ms
    // and 7 of 33 ms make 231 ms.
    const Case cases[] = {{0, 42, 5}, {1, 40, 6}, {2, 33, 7}, {3, 33, 7}};
    // The first refresh restores the project's View choices (none stored: 25 fps).
    refresh->refresh(true);
    for (const auto& c : cases)
    {
        view.setFrameRateIndex(c.index);
        // This wait may begin partway through a count started at the previous rate, so its length
        // is not checked; the next two are whole ones.
        tickToNextPass();
        EXPECT_EQ(intervals.back(), c.interval) << c.index;
        EXPECT_EQ(tickToNextPass(), c.ticksPerPass) << c.index;
        EXPECT_EQ(tickToNextPass(), c.ticksPerPass) << c.index;
    }
}

TEST_F(MainWindowRefreshTest, AUserEditShowsInTheEditorsOnTheNextPass)
{
    sim::SimTrack* track = build.cueList(TrackType::CueList, "Lights");
    sim::SimItem* cue = build.cue(track, 4.0, 1.0, "Go");
    refresh->refresh(true);
    // The filter's first showing keeps the track out of the mixer: one change of REAPER's state.
    tickToNextPass();
    const auto settled = shown.size();
    tickToNextPass();
    EXPECT_EQ(shown.size(), settled) << "nothing changed";

    user.moveItem(cue, track, 6.0);
    // At 25 fps a pass takes six ticks. The wait above ended on a pass, so five ticks fall short
    // of the next and the sixth reaches it.
    for (int i = 0; i < 5; ++i)
        refresh->tick();
    EXPECT_EQ(shown.size(), settled) << "between passes";
    refresh->tick();
    ASSERT_EQ(shown.size(), settled + 1);
    EXPECT_EQ(positionOf(cue->guid()), 6.0);

    // Playback alone re-shows nothing; the edit cursor moved while stopped does.
    auto& settings = build.project().settings();
    settings.playState = 1;
    settings.playPosition = 9.0;
    tickToNextPass();
    settings.playPosition = 10.0;
    tickToNextPass();
    // One showing came with the edit and one more across both playback passes, so the play
    // position going from 9 to 10 did not add one for each pass.
    EXPECT_EQ(shown.size(), settled + 2);
    settings.playState = 0;
    settings.editCursor = 2.0;
    tickToNextPass();
    tickToNextPass();
    // Stopping and moving the edit cursor together cost one showing over the two passes.
    EXPECT_EQ(shown.size(), settled + 3);
}

TEST_F(MainWindowRefreshTest, TheBatchRunsOnTheEighthPassAndNeverWhileRedoIsPossible)
{
    sim::SimTrack* track = build.cueList(TrackType::CueList, "Lights");
    sim::SimItem* first = build.cue(track, 4.0, 1.0, "One");
    sim::SimItem* second = build.cue(track, 8.0, 2.0, "Two");
    sim::SimItem* third = build.cue(track, 12.0, 3.0, "Three");
    // Gets the first batch out of the way and puts the pass count at a known point; the cues lie
    // apart, so it has nothing to report.
    passes(8);
    ASSERT_TRUE(notes.empty());

    // The second cue lands on the first. The third cue's move is there only to be undone: that
    // leaves a redo open while the clash at 4.0 stays.
    user.moveItem(second, track, 4.0);
    user.moveItem(third, track, 14.0);
    user.undo();
    ASSERT_TRUE(api.canRedo(nullptr));
    // Twenty passes are more than two rounds of eight, so a batch would have come if the open redo
    // did not hold it back.
    passes(20);
    EXPECT_EQ(positionOf(second->guid()), 4.0) << "no batch while REAPER can redo";
    EXPECT_TRUE(notes.empty());

    // Once nothing is left to redo, the full eight passes count again. Had the count run on
    // through the 20 passes, the batch would have come on the fourth pass from here, since 20 + 4
    // is a multiple of 8.
    user.redo();
    passes(7);
    EXPECT_EQ(positionOf(second->guid()), 4.0);
    passes(1);
    // The cue the user moved gives way by one frame at the project's rate.
    const double frame = 1.0 / api.projectFrameRate(nullptr);
    EXPECT_EQ(positionOf(first->guid()), 4.0);
    EXPECT_NEAR(positionOf(second->guid()), 4.0 + frame, 1e-9);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.back(), "Moved a cue one frame on: another cue of its track was already at that place");
    // Seven passes stop just short of the next batch, so the note must have come once and not be
    // repeated by ordinary passes.
    passes(7);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(MainWindowRefreshTest, ANewEditAfterAnUndoLetsTheBatchRunAgain)
{
    sim::SimTrack* track = build.cueList(TrackType::CueList, "Lights");
    build.cue(track, 4.0, 1.0, "One");
    sim::SimItem* second = build.cue(track, 8.0, 2.0, "Two");
    sim::SimItem* third = build.cue(track, 12.0, 3.0, "Three");
    passes(8);
    user.moveItem(second, track, 4.0);
    user.moveItem(third, track, 14.0);
    user.undo();
    passes(20);
    EXPECT_EQ(positionOf(second->guid()), 4.0);

    // A fresh edit makes REAPER drop its redo steps, which frees the batch just as redoing them
    // does.
    user.moveItem(third, track, 16.0);
    ASSERT_FALSE(api.canRedo(nullptr));
    passes(8);
    EXPECT_GT(positionOf(second->guid()), 4.0);
}

TEST_F(MainWindowRefreshTest, TheEditorFollowsTheSelection)
{
    sim::SimTrack* track = build.cueList(TrackType::CueList, "Lights");
    sim::SimItem* cue = build.cue(track, 4.0, 1.0, "Go");
    refresh->refresh(true);
    EXPECT_FALSE(shown.back().showCue);
    EXPECT_EQ(shown.back().listTrack, "");

    track->setSelected(true);
    refresh->refresh(false);
    EXPECT_EQ(shown.back().listTrack, track->guid());
    cue->setValue("B_UISEL", 1);
    // In REAPER a cursor context of 1 means that the items have the focus. The track stays
    // selected, yet the selected cue now decides which editor shows.
    sim.host().cursorContext = 1;
    refresh->refresh(false);
    EXPECT_TRUE(shown.back().showCue);
    EXPECT_EQ(shown.back().cue, cue->guid());
    // One showing each for the forced start, the selected track and the selected cue.
    EXPECT_EQ(shown.size(), 3u);
    refresh->refresh(false);
    EXPECT_EQ(shown.size(), 3u) << "nothing changed";
    // The argument true shows the editors again even when nothing has changed.
    refresh->refresh(true);
    EXPECT_EQ(shown.size(), 4u);
}

TEST_F(MainWindowRefreshTest, TheViewFilterShowsTheTracksItChooses)
{
    const std::string act = build.timecode("Act 1", 1);
    sim::SimTrack* inAct = build.cueListIn(act, "Act lights", 1);
    build.cue(inAct, 30.0, 1.0);
    sim::SimTrack* loose = build.cueList(TrackType::CueList, "Loose");
    build.cue(loose, 12.0, 1.0);
    build.region(10.0, 20.0, "Verse");
    // A track on which the value was never set counts as shown.
    auto shows = [](sim::SimTrack* t) { return t->value("B_SHOWINTCP").value_or(1.0) != 0.0; };
    build.project().settings().editCursor = 15.0;

    // Combo box ids start at 1 while the stored filter starts at 0, so id 2 is stored as "1". The
    // cursor at 15 lies in Verse, from 10 to 20: the loose cue at 12 is inside it, the one at 30
    // is not.
    view.filterChoice().setSelectedId(2, juce::sendNotificationSync);
    EXPECT_FALSE(shows(inAct));
    EXPECT_TRUE(shows(loose));
    EXPECT_EQ(api.projectExtState(nullptr, ViewStateStore::section, "filter"), "1");
    // Gives the clock a tick inside Verse first, so that the next one is a move out of the region.
    refresh->tick();

    // The region filter follows the cursor within one tick.
    build.project().settings().editCursor = 25.0;
    refresh->tick();
    EXPECT_FALSE(shows(loose));

    view.filterChoice().setSelectedId(3, juce::sendNotificationSync);
    EXPECT_TRUE(shows(loose)) << "No Timecode shows the tracks without one";
    EXPECT_FALSE(shows(inAct));
    // Until now the choice was No Timecode; id 2 is Act 1, the project's one timecode, so the two
    // tracks change places.
    view.timecodeChoice().setSelectedId(2, juce::sendNotificationSync);
    EXPECT_TRUE(shows(inAct));
    EXPECT_FALSE(shows(loose));

    // Releasing goes back to All, shows both tracks again and stores that choice too.
    refresh->releaseViewFilter();
    EXPECT_EQ(view.filter(), ViewPanel::All);
    EXPECT_TRUE(shows(inAct));
    EXPECT_TRUE(shows(loose));
    EXPECT_EQ(api.projectExtState(nullptr, ViewStateStore::section, "filter"), "0");
}

TEST_F(MainWindowRefreshTest, ChoosingAFilterShowsWhatTrackVisibilityHid)
{
    sim::SimTrack* hidden = build.cueList(TrackType::CueList, "Hidden");
    build.cue(hidden, 12.0, 1.0);
    build.region(10.0, 20.0, "Verse");
    build.project().settings().editCursor = 15.0;
    // Stores the hidden track and then applies it, leaving the project as Track Visibility would.
    // The forced refresh below must keep it hidden while the filter is All.
    writeHiddenTracks(api, {hidden->guid()});
    applyHiddenTracks(api, {hidden->guid()}, {});
    refresh->refresh(true);
    EXPECT_EQ(hidden->value("B_SHOWINTCP"), 0.0);

    // The track has a cue in the region under the cursor, so the filter shows it, and the stored
    // list of hidden tracks is emptied along with that.
    view.filterChoice().setSelectedId(2, juce::sendNotificationSync);
    EXPECT_TRUE(readHiddenTracks(api).empty());
    EXPECT_NE(hidden->value("B_SHOWINTCP"), 0.0);
}

TEST_F(MainWindowRefreshTest, StoredViewChoicesApplyOncePerProject)
{
    const auto storeText = [this](const char* key, const char* text)
    { api.setProjectExtState(nullptr, ViewStateStore::section, key, text); };
    storeText("filter", "2");
    storeText("clock", "0");
    storeText("frameRateV2", "7");
    refresh->refresh(true);
    EXPECT_EQ(view.filter(), ViewPanel::ForTimecode);
    EXPECT_EQ(view.clockSource(), ViewPanel::RegionTime);
    EXPECT_EQ(view.frameRateIndex(), 1) << "an index out of range gives 25 fps";

    storeText("frameRateV2", "0");
    refresh->refresh(true);
    EXPECT_EQ(view.frameRateIndex(), 1) << "the same project is not restored again";

    struct Case
    {
        const char* text;
        int index;
    };
    // Only 0 to 3 are valid; text that gives no such index falls back to 1, which is 25 fps. "2.9"
    // is cut to 2, not rounded.
    const Case cases[] = {{"0", 0}, {"3", 3}, {"4", 1}, {"-1", 1}, {"x", 1}, {"", 1}, {"2.9", 2}};
    std::string path;
    ReaProject* project = api.currentProject(path);
    for (const auto& c : cases)
    {
        storeText("frameRateV2", c.text);
        // A new store for each text, because a project that was already restored is not read
        // again.
        ViewStateStore store(api);
        const auto values = store.restore(project, "any");
        ASSERT_TRUE(values);
        EXPECT_EQ(values->frameRateIndex, c.index) << c.text;
    }
}

TEST_F(MainWindowRefreshTest, UserChoicesAreKeptWithTheProject)
{
    // No refresh is needed: connectView in SetUp already tied the choices to the project. As with
    // the filter, the stored value is the combo box id less one.
    view.clockChoice().setSelectedId(3, juce::sendNotificationSync);
    view.frameRateChoice().setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(api.projectExtState(nullptr, ViewStateStore::section, "clock"), "2");
    EXPECT_EQ(api.projectExtState(nullptr, ViewStateStore::section, "frameRateV2"), "0");
    EXPECT_EQ(intervals.back(), 42);
    // At least one call for each of the two choices, so that REAPER offers to save them with the
    // project.
    EXPECT_GE(sim.calls().count("MarkProjectDirty"), 2);
}

TEST_F(MainWindowRefreshTest, TheClockCountsAtEachViewFrameRate)
{
    struct Case
    {
        int index;
        double position;
        const char* text;
        int interval;
    };
    // The frame is the part of a second times the rate, rounded down: half a second gives 12 at
    // both 24 and 25 fps, 14 at 29.97 (14.985) and 15 at 30. At 29.97 a new second still starts at
    // exactly 1.0, and 90000 s shows as 25 hours without wrapping at 24.
    const Case cases[] = {
        {0, 12.5, "00:00:12:12", 42},    {1, 12.5, "00:00:12:12", 40}, {2, 12.5, "00:00:12:14", 33},
        {2, 0.99, "00:00:00:29", 33},    {2, 1.0, "00:00:01:00", 33},  {3, 12.5, "00:00:12:15", 33},
        {3, 90000.0, "25:00:00:00", 33},
    };
    for (const auto& c : cases)
    {
        view.setFrameRateIndex(c.index);
        build.project().settings().editCursor = c.position;
        refresh->tick();
        EXPECT_EQ(view.clockText(), c.text) << c.index << " at " << c.position;
        EXPECT_EQ(clock->interval(), c.interval);
    }
}

TEST_F(MainWindowRefreshTest, AFailingTickIsLoggedAndTheNextOneRuns)
{
    syncStatus = [] { throw std::runtime_error("footer broke"); };
    refresh->tick();
    // An int is not a std::exception, so this takes the path that has no message to log.
    syncStatus = [] { throw 7; };
    refresh->tick();
    syncStatus = [] {};
    refresh->tick();
    // Exactly two entries: the third tick ran without adding one.
    const std::vector<std::string> expected{"main window tick failed: footer broke",
                                            "main window tick failed with an unknown exception"};
    EXPECT_EQ(errors, expected);
}

TEST_F(MainWindowRefreshTest, UndoRedoAndQuantizeReachReaper)
{
    sim::SimTrack* track = build.cueList(TrackType::CueList, "Lights");
    sim::SimItem* cue = build.cue(track, 4.0, 1.0, "Go");
    refresh->refresh(true);
    user.moveItem(cue, track, 6.0);
    refresh->undoLastWrite();
    // The editors show the undone project at once, without waiting for a pass.
    EXPECT_EQ(positionOf(cue->guid()), 4.0);
    refresh->undoOrRedo(true);
    EXPECT_EQ(positionOf(cue->guid()), 6.0);
    refresh->undoOrRedo(false);
    EXPECT_EQ(positionOf(cue->guid()), 4.0);

    const auto shownBefore = shown.size();
    refresh->quantizeSelectedCues();
    EXPECT_EQ(notes.back(), "Quantize Selected Cues");
    const auto commands = sim.calls().to("Main_OnCommandEx");
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().args.at(0), "40316");
    refresh->refresh(false);
    EXPECT_EQ(shown.size(), shownBefore + 1) << "the cache was dropped";
}
// A write whose cue number was replaced: the status line shows it in the accent colour, then the
// question; No takes the whole write back and the editors show the project as it was.
TEST_F(MainWindowRefreshTest, NoToTheChangedCueNumberUndoesTheWrite)
{
    sim::SimTrack* track = build.cueList(TrackType::CueList, "Lights");
    build.cue(track, 4.0, 1.0, "One");
    build.cue(track, 8.0, 2.0, "Two");
    StatusLine status;
    // The first callback shows the project after a write, the second takes the write back.
    ResultReporter reporter(status, {[this]
                                     {
                                         refresh->invalidateCache();
                                         refresh->refresh(true);
                                     },
                                     [this] { refresh->undoLastWrite(); }});
    refresh->refresh(true);
    testing::ScriptedDialogs dialogs;
    // Answer 0 keeps the write and 1 is No. From two cues, the first round goes to three and stays
    // there; the second goes to four and returns to three.
    for (const int answer : {0, 1})
    {
        dialogs.answer(answer);
        const auto result = writer.createCue(track->guid(), "Between", 2.0, std::nullopt, 6.0, 1.0, nullptr,
                                             {}, std::nullopt);
        ASSERT_EQ(result.notice, WriteResult::cueNumberChanged) << result.message;
        reporter.showResult(result);
        EXPECT_EQ(status.findColour(juce::Label::textColourId), theme::accent);
        EXPECT_EQ(shown.back().positions.size(), answer == 0 ? 3u : 4u) << "the editors show the write";
        // The question waits in the message loop, so the checks above see the write before it is
        // answered.
        testing::drainMessageLoop();
        EXPECT_EQ(shown.back().positions.size(), 3u) << "answered " << answer;
    }
    ASSERT_EQ(dialogs.questions().size(), 2u);
    EXPECT_EQ(dialogs.questions()[0].title, "Cue number changed");
}
// One way to disturb a project that the batch has already settled. The change text also names the
// case's track and its failure messages.
struct SettledBatchCase
{
    const char* change;
    std::function<void(sim::SimTrack*, sim::SimItem* first, sim::SimItem* second)> make;
    // The change leaves something for the batch to do.
    bool repaired;
};

TEST_F(MainWindowRefreshTest, ABatchAfterOneThatWroteNothingRunsOnlyWhenTheProjectChanged)
{
    // A cue 1/30 s after another is 33.3 ms on, but a frame at 24 fps lasts 41.7 ms, so changing
    // the rate alone makes work for the batch.
    const SettledBatchCase cases[] = {
        {"nothing", [](auto*, auto*, auto*) {}, false},
        {"a drag onto another cue",
         [this](auto* track, auto* first, auto* second) { user.moveItem(second, track, first->position()); },
         true},
        {"the extension's own write without an undo point",
         [this](auto*, auto* first, auto* second)
         { api.setItemValue(second->handle(), "D_POSITION", first->position()); },
         true},
        // Cues one frame apart at 30 fps are too close at 24.
        {"the project's frame rate",
         [this](auto*, auto*, auto*) { build.project().settings().frameRate = 24.0; }, true},
    };
    for (const auto& c : cases)
    {
        // Set each time because the last case leaves 24 behind. The tracks of earlier cases stay
        // in the project, and the first batch settles them together with the new one.
        build.project().settings().frameRate = 30.0;
        sim::SimTrack* track = build.cueList(TrackType::CueList, c.change);
        sim::SimItem* first = build.cue(track, 4.0, 1.0 / 30.0, "One");
        sim::SimItem* second = build.cue(track, 4.0 + 1.0 / 30.0, 2.0, "Two");
        refresh->runBatch();
        const auto writes = api.projectWrites();
        // The batch under test must follow one that wrote nothing, which this second run provides.
        refresh->runBatch();
        ASSERT_EQ(api.projectWrites(), writes) << c.change << ": settled by the first batch";

        c.make(track, first, second);
        const auto before = api.projectWrites();
        // Dropped after the change was made, so that the calls looked at below belong to the batch
        // alone.
        sim.calls().clear();
        refresh->runBatch();
        if (c.repaired)
        {
            EXPECT_GT(api.projectWrites(), before) << c.change;
            EXPECT_NE(second->position(), first->position()) << c.change;
            continue;
        }
        EXPECT_EQ(api.projectWrites(), before);
        std::set<std::string> asked;
        for (const auto& call : sim.calls().all())
            asked.insert(call.name);
        // An exact set: any call that read a track or an item would appear here, so the unchanged
        // project was left after the check.
        EXPECT_EQ(asked, (std::set<std::string>{"EnumProjects", "GetProjectStateChangeCount",
                                                "TimeMap_curFrameRate"}))
            << "only the change check";
    }
}
TEST_F(MainWindowRefreshTest, TheGhostFollowsTheLengthsTheSpacingAndChainingStepChangedInTheSameBatch)
{
    Timecode act;
    act.name = "Act 1";
    act.number = 1;
    const std::string timecode = build.timecode(act);
    sim::SimTrack* list = build.cueListIn(timecode, "Lights", 1);
    // The first cue outlasts the last one; chained, it ends where the last begins. Both have their
    // "ref" tags wrong, so the batch reads them whole before the chaining.
    build.cue(list, 10.0, 1.0, "Long", {"ref"}, 30.0);
    build.cue(list, 20.0, 1.0, "Short", {}, 1.0);
    refresh->runBatch();

    sim::SimTrack* folder = sim.activeProject().track(0);
    ASSERT_EQ(folder->itemCount(), 1);
    sim::SimItem* ghost = folder->item(0);
    EXPECT_DOUBLE_EQ(list->item(0)->length(), 10.0) << "chained";
    // Long runs from 10 to 40 before chaining and to 20 after it; Short runs from 20 to 21. The
    // ghost must therefore span 10 to 21, while lengths read before the chaining would have
    // stretched it to 40.
    EXPECT_DOUBLE_EQ(ghost->position(), 10.0);
    EXPECT_DOUBLE_EQ(ghost->position() + ghost->length(), 21.0) << "the span as chained, not as read before";
}
} // namespace
} // namespace tvrn::ui
