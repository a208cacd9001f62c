// The reconciliation batch as the main window runs it (skipped while the project is as a batch that
// wrote nothing left it; spacing and chaining decided from the pass's snapshot) against the full
// batch (every step, spacing and chaining read through REAPER again): the same seeded run of user
// edits, undos and redos and the extension's own writes, once each way, the projects compared after
// every step.

#include "host/UndoConfig.h"
#include "model/LegacySchema.h"
#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/UserEdits.h"
#include "ui/MainWindowRefresh.h"
#include "writers/Reconciler.h"
#include "writers/TrackStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tvrn::ui
{
namespace
{
// The main window's step as written for REAPER: every track read and spaced, then chained, through
// REAPER; the step reports a change whenever it wrote.
class FullChaining
{
public:
    FullChaining(const ReaperApi& reaperApi, const ProjectWriter& projectWriter)
        : api(reaperApi), reader(reaperApi), writer(projectWriter)
    {
    }

    int run()
    {
        const auto writesBefore = api.projectWrites();
        const ProjectSnapshot snapshot = reader.readCurrentProject();
        const double rate = api.projectFrameRate(nullptr);
        const double projectFps = rate > 0.0 ? rate : 25.0;
        std::map<std::string, double> seen;
        int moved = 0;
        for (const auto& track : snapshot.tracks)
        {
            std::set<std::string> changed;
            for (const auto& cue : track.items)
            {
                const auto last = lastPositions.find(cue.guid);
                if (last == lastPositions.end() || std::abs(last->second - cue.position) > 1e-9)
                    changed.insert(cue.guid);
                seen[cue.guid] = cue.position;
            }
            if (track.type && *track.type != TrackType::Command && track.items.size() >= 2)
                moved +=
                    writer.cueWriter.spaceCues(track.guid, 1.0 / fps(track, snapshot, projectFps), changed);
        }
        lastPositions = std::move(seen);
        for (const auto& track : snapshot.tracks)
            if (track.type == TrackType::CueList || track.type == TrackType::GoPlus)
                writer.chainCueDurations(track.guid);
        return moved + (api.projectWrites() != writesBefore ? 1 : 0);
    }

private:
    static double fps(const SequenceTrack& track, const ProjectSnapshot& snapshot, double projectFps)
    {
        for (const auto& timecode : snapshot.timecodes)
            if (timecode.guid == track.tc && timecode.fps && *timecode.fps > 0.0)
                return *timecode.fps;
        return projectFps;
    }

    const ReaperApi& api;
    ProjectReader reader;
    const ProjectWriter& writer;
    std::map<std::string, double> lastPositions;
};

// One simulated REAPER with the extension's undo hook and the main window's refresh over a small
// synced show: two timecodes of three cue lists of six cues, a loose cue list and a loose Go+ list.
class Session
{
public:
    explicit Session(bool asTheWindowRunsIt) : incremental(asTheWindowRunsIt)
    {
        sim.installEffect(detail::headerEffectName, "ZOLV/TVRN Header");
        EXPECT_TRUE(host::registerUndoConfig(sim.pluginInfo(), api));
        build.show({2, 3, 6, true});
        sim::SimTrack* loose = build.cueList(TrackType::CueList, "Loose");
        for (int i = 0; i < 6; ++i)
            build.cue(loose, 3.0 * i, 1.0, "Loose " + std::to_string(i));
        // Go+ lengths follow the cue numbers, which the batch's repairs change.
        sim::SimTrack* goPlus = build.cueList(TrackType::GoPlus, "Loose Go+");
        for (int i = 0; i < 6; ++i)
            build.cue(goPlus, 2.0 * i, 3.0, "Go " + std::to_string(i));
        sim.calls().setRecording(false);
        clock = std::make_unique<MainWindowClock>(api, reader, view, ltc, artNet,
                                                  MainWindowClock::Hooks{[](int) {}, [] {}});
        refresh = std::make_unique<MainWindowRefresh>(api, reader, cache, writer, visibility, view, *clock,
                                                      MainWindowRefresh::Hooks{});
    }

    ~Session()
    {
        refresh.reset();
        clock.reset();
        host::unregisterUndoConfig(sim.pluginInfo());
    }

    // The full batch's report; an empty one for the window's batch, which reports nothing.
    Reconciler::BatchReport batch()
    {
        if (!incremental)
            return writer.reconciler.runBatch([this] { return full.run(); });
        refresh->runBatch();
        return {};
    }

    sim::SimTrack* track(int index) { return sim.activeProject().track(index); }

    std::string image() { return testing::projectImage(sim.activeProject()); }

    // Another script's edit of the track's central record.
    void setTrackRecord(sim::SimTrack* track, const char* key, const juce::var& value)
    {
        auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::tracksSection, track->guid()));
        ASSERT_TRUE(record);
        record->getDynamicObject()->setProperty(key, value);
        api.setProjectExtState(nullptr, legacy::tracksSection, track->guid(),
                               juce::JSON::toString(*record, true).toStdString());
    }

    // The cue-list tracks whose items a batch read or wrote, by index, after a refresh pass read the
    // project (the timecode folders' ghosts are looked at in every batch).
    std::set<int> tracksWhoseItemsTheBatchUsed()
    {
        refresh->refresh(false);
        auto& project = sim.activeProject();
        std::map<std::string, int> trackOf;
        for (int i = 0; i < project.trackCount(); ++i)
            for (int j = 0; j < project.track(i)->itemCount(); ++j)
                trackOf[project.track(i)->item(j)->guid()] = i;
        sim.calls().clear();
        sim.calls().setRecording(true);
        batch();
        sim.calls().setRecording(false);
        std::set<int> used;
        for (const auto& call : sim.calls().all())
            for (const auto& object : call.objects)
                if (const auto found = trackOf.find(object);
                    found != trackOf.end() && found->second != 0 && found->second != 4)
                    used.insert(found->second);
        return used;
    }

    // One edit drawn from random; answers what it was.
    std::string step(std::mt19937& random)
    {
        const auto pick = [&random](int count)
        { return std::uniform_int_distribution<int>(0, count - 1)(random); };
        auto& project = sim.activeProject();
        std::vector<sim::SimItem*> cues;
        std::vector<sim::SimTrack*> lists;
        for (int i = 0; i < project.trackCount(); ++i)
            if (auto* track = project.track(i);
                track->itemCount() > 0 && track->item(0)->string("P_EXT:TVRN_GHOST").value_or("") != "1")
            {
                lists.push_back(track);
                for (int j = 0; j < track->itemCount(); ++j)
                    cues.push_back(track->item(j));
            }
        if (cues.empty())
            return "no cue left";
        auto* cue = cues[static_cast<std::size_t>(pick(static_cast<int>(cues.size())))];
        auto* other = cues[static_cast<std::size_t>(pick(static_cast<int>(cues.size())))];
        auto* list = lists[static_cast<std::size_t>(pick(static_cast<int>(lists.size())))];
        auto* home = &cue->track();
        const double time = 0.5 * pick(80);
        switch (pick(13))
        {
        case 0:
            user.moveItem(cue, home, time);
            return "drag a cue along its track";
        case 1:
            user.moveItem(cue, home, other->position());
            return "drag a cue onto another";
        case 2:
            user.moveItem(cue, list, time);
            return "drag a cue to another track";
        case 3:
            user.duplicate(list);
            return "duplicate a track";
        case 4:
            user.copy({cue, other});
            user.pasteWithCommandV(list, time);
            return "copy and paste two cues";
        case 5:
            user.cut({cue});
            user.pasteWithOptionV(list, time);
            return "cut and paste a cue";
        case 6:
            user.removeItems({cue});
            return "delete a cue";
        case 7:
            user.undo();
            return "undo";
        case 8:
            user.redo();
            return "redo";
        case 9:
            writer.editCue(home->guid(), cue->guid(), "Renamed " + std::to_string(time), std::nullopt,
                           std::nullopt, std::nullopt, std::nullopt);
            return "the extension renames a cue";
        case 10:
            writer.createCue(list->guid(), "New", std::nullopt, std::nullopt, time, 1.0, nullptr, {},
                             std::nullopt);
            return "the extension creates a cue";
        case 11:
            // A write of the extension's own that makes no undo point, as the spacing's are.
            api.setItemValue(cue->handle(), "D_POSITION", other->position());
            return "the extension moves a cue without an undo point";
        default:
            return "nothing";
        }
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    testing::UserEdits user{sim};

private:
    bool incremental;
    testing::ProjectBuilder build{sim};
    ProjectReader reader{api};
    ProjectCache cache{api, reader};
    ProjectWriter writer{api};
    FullChaining full{api, writer};
    TrackVisibility visibility{api};
    ViewPanel view;
    LtcReaderBridge ltc{api, LtcReaderBridge::Options{0, {}}};
    ArtNetTimecodeSender artNet;
    std::unique_ptr<MainWindowClock> clock;
    std::unique_ptr<MainWindowRefresh> refresh;
};

// The project after every step of one seeded run, the batch run after each (twice after some).
std::vector<std::string> images(bool incremental, unsigned seed, int steps, std::vector<std::string>& edits)
{
    Session session(incremental);
    std::mt19937 random(seed);
    std::vector<std::string> seen;
    session.batch();
    seen.push_back(session.image());
    edits.assign(1, "the first batch");
    for (int i = 0; i < steps; ++i)
    {
        edits.push_back(session.step(random));
        session.batch();
        if (random() % 4 == 0)
            session.batch();
        seen.push_back(session.image());
    }
    return seen;
}

TEST(BatchDifferentialTest, TheWindowsBatchLeavesEveryProjectAsTheFullBatchDoes)
{
    for (const unsigned seed : {1u, 2u, 3u, 17u, 4242u, 90210u})
    {
        std::vector<std::string> edits;
        const auto full = images(false, seed, 40, edits);
        std::vector<std::string> windowEdits;
        const auto window = images(true, seed, 40, windowEdits);
        ASSERT_EQ(full.size(), window.size());
        for (std::size_t i = 0; i < full.size(); ++i)
        {
            ASSERT_EQ(edits[i], windowEdits[i]) << "seed " << seed << " step " << i;
            ASSERT_EQ(full[i], window[i]) << "seed " << seed << " step " << i << ": " << edits[i];
        }
    }
}
// One user edit of the show (folder 0 with lists 1 to 3, folder 4 with lists 5 to 7, the loose list
// 8) and the count of the full batch's report that shows the step repairing it (none: only writes).
struct RepairCase
{
    const char* edit;
    std::function<void(Session&)> make;
    int Reconciler::BatchReport::*step;
};

TEST(BatchDifferentialTest, EachStepRepairsItsUserEditInTheWindowsBatchAsInTheFullBatch)
{
    using Report = Reconciler::BatchReport;
    const RepairCase cases[] = {
        {"duplicate a cue list", [](Session& s) { s.user.duplicate(s.track(1)); }, &Report::copiedTracks},
        {"paste a cue into its own list",
         [](Session& s)
         {
             s.user.copy({s.track(1)->item(2)});
             s.user.pasteWithCommandV(s.track(1), 300.0);
         },
         nullptr},
        {"drag a cue onto another",
         [](Session& s)
         { s.user.moveItem(s.track(1)->item(1), s.track(1), s.track(1)->item(0)->position()); },
         &Report::mainWindowStep},
        {"drag a cue along its list",
         [](Session& s)
         { s.user.moveItem(s.track(1)->item(1), s.track(1), s.track(1)->item(1)->position() + 0.25); },
         &Report::mainWindowStep},
        {"delete a cue list", [](Session& s) { s.user.removeTracks({s.track(2)}); }, &Report::deletedRecords},
        {"delete a timecode folder", [](Session& s) { s.user.removeTracks({s.track(4)}); },
         &Report::removedTimecodes},
        {"drag a cue list out of its folder", [](Session& s) { s.user.dragToTopLevel(s.track(3)); },
         &Report::migrationChanges},
        {"paste a cue onto a timecode folder",
         [](Session& s)
         {
             s.user.copy({s.track(1)->item(0)});
             s.user.pasteWithCommandV(s.track(0), 300.0);
         },
         &Report::purgedItems},
        {"drag the last cue far beyond its timecode's span",
         [](Session& s)
         {
             auto* list = s.track(1);
             s.user.moveItem(list->item(list->itemCount() - 1), list, 900.0);
         },
         &Report::ghostChanges},
        {"a cue record changed without its copy",
         [](Session& s)
         {
             auto* cue = s.track(5)->item(0);
             auto record =
                 legacy::parseObject(s.api.projectExtState(nullptr, legacy::cuesSection, cue->guid()));
             ASSERT_TRUE(record);
             record->getDynamicObject()->setProperty(legacy::keys::name, "Renamed");
             s.api.setProjectExtState(nullptr, legacy::cuesSection, cue->guid(),
                                      juce::JSON::toString(*record, true).toStdString());
         },
         &Report::stateCopies},
        // The list's own values changed, its cues not: their labels follow the type.
        {"a cue list's record made a Go+ list without its copy",
         [](Session& s)
         { s.setTrackRecord(s.track(5), legacy::keys::type, static_cast<int>(TrackType::GoPlus)); },
         &Report::stateCopies},
        {"a cue's length changed without an undo point",
         [](Session& s) { s.api.setItemValue(s.track(6)->item(2)->handle(), "D_LENGTH", 0.25); },
         &Report::mainWindowStep},
    };
    for (const auto& c : cases)
    {
        std::string full;
        {
            Session session(false);
            session.batch();
            session.batch();
            c.make(session);
            const auto report = session.batch();
            if (c.step != nullptr)
            {
                EXPECT_GT(report.*(c.step), 0) << c.edit;
            }
            full = session.image();
        }
        Session session(true);
        session.batch();
        session.batch();
        c.make(session);
        const auto writes = session.api.projectWrites();
        session.batch();
        EXPECT_GT(session.api.projectWrites(), writes) << c.edit << ": repaired";
        EXPECT_EQ(session.image(), full) << c.edit;
    }
}
// After one edit the window's batch goes through the items of the edited list and of the one track
// whose turn it is, not through the other settled lists' (ten tracks: one turn each batch).
TEST(BatchDifferentialTest, ABatchAfterOneEditUsesTheItemsOfTheEditedTrackAndOfTheTurnsTrackOnly)
{
    const RepairCase cases[] = {
        {"drag a cue along its list",
         [](Session& s)
         { s.user.moveItem(s.track(6)->item(1), s.track(6), s.track(6)->item(1)->position() + 0.25); },
         nullptr},
        {"the extension renames a cue",
         [](Session& s)
         {
             s.api.setProjectExtState(nullptr, legacy::cuesSection, s.track(6)->item(2)->guid(),
                                      "{\"name\": \"Renamed\", \"cueNumber\": 3}");
         },
         nullptr},
        {"a cue's length changed without an undo point",
         [](Session& s) { s.api.setItemValue(s.track(6)->item(2)->handle(), "D_LENGTH", 0.25); }, nullptr},
        {"the list's number changed in its record",
         [](Session& s) { s.setTrackRecord(s.track(6), legacy::keys::num, 77); }, nullptr},
    };
    for (const auto& c : cases)
    {
        Session session(true);
        session.batch();
        session.batch();
        // Every list's turn comes within eight batches; the dragged one is looked at anyway.
        std::set<int> turns;
        for (int i = 0; i < 8; ++i)
        {
            session.user.moveItem(session.track(2)->item(0), session.track(2), 100.0 + i);
            const auto used = session.tracksWhoseItemsTheBatchUsed();
            EXPECT_EQ(used.count(2), 1u) << c.edit << ": the dragged list";
            EXPECT_LE(used.size(), 2u) << c.edit << ": batch " << i;
            turns.insert(used.begin(), used.end());
        }
        EXPECT_EQ(turns.size(), 8u) << c.edit << ": each list in turn";
        c.make(session);
        const auto used = session.tracksWhoseItemsTheBatchUsed();
        EXPECT_EQ(used.count(6), 1u) << c.edit;
        // The dragged list again, its items written by the last batch, and the turn's.
        EXPECT_LE(used.size(), 3u) << c.edit;
    }
}
// A label or an object copy changed where no snapshot shows it (another script's edit) is repaired
// when its track's turn comes round, in one of the batches that later edits elsewhere run; an undo
// makes the next batch look at everything.
TEST(BatchDifferentialTest, AChangeNoSnapshotShowsIsRepairedWhenItsTracksTurnComes)
{
    for (const bool undo : {false, true})
    {
        Session session(true);
        session.batch();
        session.batch();
        auto* cue = session.track(6)->item(3);
        const std::string label = cue->string("P_NOTES").value_or("");
        auto* copied = session.track(2)->item(1);
        const std::string copy = copied->string("P_EXT:TVRN").value_or("");
        session.api.setItemString(cue->handle(), "P_NOTES", "Changed");
        session.api.setItemString(copied->handle(), "P_EXT:TVRN", "{}");
        int batches = 0;
        auto* dragged = session.track(7)->item(0);
        const auto repaired = [&] {
            return cue->string("P_NOTES").value_or("") == label &&
                   copied->string("P_EXT:TVRN").value_or("") == copy;
        };
        for (; batches < 12 && !repaired(); ++batches)
        {
            if (undo)
            {
                session.user.moveItem(dragged, &dragged->track(), dragged->position() + 0.5);
                session.batch();
                session.user.undo();
                session.batch();
                session.user.redo();
            }
            else
                session.user.moveItem(dragged, &dragged->track(), dragged->position() + 0.5);
            session.batch();
        }
        EXPECT_TRUE(repaired()) << (undo ? "after an undo" : "in turn");
        // One of the show's ten tracks looked at again in each batch.
        EXPECT_LE(batches, undo ? 1 : 10);
    }
}
} // namespace
} // namespace tvrn::ui
