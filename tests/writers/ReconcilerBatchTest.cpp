// The reconciliation batch as a whole: its order, its status texts, what it costs a project in order,
// and when it runs.

#include "writers/Reconciler.h"

#include "model/LegacySchema.h"
#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "support/ProjectImage.h"
#include "support/ReconcilerFixture.h"
#include "writers/ParsedRecords.h"
#include "writers/ReconcileSchedule.h"

#include <map>
#include <set>

namespace tvrn::testing
{
namespace
{
class ReconcilerBatchTest : public ReconcilerFixture
{
protected:
    // A show as the writers leave it, settled by one batch.
    void settledShow()
    {
        build.show({2, 3, 4});
        // The builder leaves out the tracks' looks, the ghosts and the schema version.
        Reconciler::BatchReport first;
        EXPECT_FALSE(changesOf([&] { first = batch(); }).empty());
        EXPECT_EQ(first.ghostChanges, 4) << "each ghost made, then fitted";
        EXPECT_EQ(first.stateCopies, 6);
    }

    // Renames the cue in its central record, as another script would; answers the record's new text.
    std::string renameBehindTheBatch(sim::SimItem* cue)
    {
        const auto record = legacy::parseObject(build.cueRecord(cue));
        if (!record)
            return {};
        record->getDynamicObject()->setProperty(legacy::keys::name, "Renamed");
        const auto text = juce::JSON::toString(*record, true).toStdString();
        return api.setProjectExtState(nullptr, legacy::cuesSection, cue->guid(), text) ? text : std::string{};
    }
};
} // namespace

TEST_F(ReconcilerBatchTest, AProjectInOrderCostsNoWriteAndOneReadingOfIt)
{
    settledShow();
    const auto before = projectImage(sim.activeProject());

    Reconciler::BatchReport report;
    EXPECT_EQ(changesOf([&] { report = batch(); }), std::vector<std::string>{});
    EXPECT_EQ(projectImage(sim.activeProject()), before);
    EXPECT_EQ(report.statusText(), "");

    // One full reading of the project: each track, item, value and record text comes once (records with
    // their section's listing), and each record is parsed once. Only look-ups that read no project
    // (colours, GUID texts, the header effect's name) come again.
    const std::set<std::string> lookUps{"ColorToNative", "guidToString", "TrackFX_AddByName"};
    std::map<std::string, int> reads;
    for (const auto& call : sim.calls().all())
        if (lookUps.count(call.name) == 0)
            ++reads[call.text() + " " + (call.objects.empty() ? "" : call.objects.front())];
    for (const auto& [read, count] : reads)
        EXPECT_EQ(count, 1) << read;
    EXPECT_EQ(sim.calls().count("GetTrackMediaItem"), 2 * 3 * 4 + 2) << "the cues and the ghosts";
    const int records = 2 + 2 * 3 + 2 * 3 * 4;
    EXPECT_EQ(report.recordsParsed, records);
    EXPECT_EQ(sim.calls().count("GetProjExtState"), 1)
        << "the schema version; records come with the listings";
}

TEST_F(ReconcilerBatchTest, RecordsKeptParsedFromTheLastBatchAreParsedAgainOnlyWhenTheirTextChanged)
{
    settledShow();
    const int records = 2 + 2 * 3 + 2 * 3 * 4;
    ParsedRecords parsed;
    EXPECT_EQ(reconciler.runBatch({}, &parsed).recordsParsed, records);
    EXPECT_EQ(parsed.size(), static_cast<std::size_t>(records));
    EXPECT_EQ(reconciler.runBatch({}, &parsed).recordsParsed, 0);

    // A cue record changed behind the object's back: its copy follows, from the one new parse.
    sim::SimItem* cue = sim.activeProject().track(1)->item(0);
    const auto text = renameBehindTheBatch(cue);
    ASSERT_FALSE(text.empty());
    const auto report = reconciler.runBatch({}, &parsed);
    EXPECT_EQ(report.recordsParsed, 1);
    EXPECT_EQ(report.stateCopies, 2) << "the copy and the label";
    EXPECT_EQ(cue->string(legacy::objectCopyKey), text);
    EXPECT_EQ(parsed.size(), static_cast<std::size_t>(records)) << "the old text dropped";
}

TEST_F(ReconcilerBatchTest, CueRecordsTheProjectReadDecodedAreNotParsedAgain)
{
    settledShow();
    const ProjectReader reader(api);
    ProjectCache cache(api, reader);
    cache.snapshot();
    ParsedRecords parsed;
    parsed.takeCuesFrom([&](const std::string& key, const std::string& text)
                        { return cache.keptCue(key, text); });
    const int trackAndTimecodeRecords = 2 + 2 * 3;
    EXPECT_EQ(reconciler.runBatch({}, &parsed).recordsParsed, trackAndTimecodeRecords);
    EXPECT_EQ(parsed.size(), static_cast<std::size_t>(trackAndTimecodeRecords));

    // A record the read did not see: decoded here, and its label follows it.
    sim::SimItem* cue = sim.activeProject().track(1)->item(0);
    const auto text = renameBehindTheBatch(cue);
    ASSERT_FALSE(text.empty());
    const auto report = reconciler.runBatch({}, &parsed);
    EXPECT_EQ(report.recordsParsed, 1);
    EXPECT_EQ(report.stateCopies, 2) << "the copy and the label";
    const auto notes = cue->string("P_NOTES").value_or("");
    EXPECT_NE(notes.find("Renamed"), std::string::npos) << notes;
}

TEST_F(ReconcilerBatchTest, StepsRunInTheirOrderAndTheLastStatusTextShows)
{
    // An older project: a timecode without a folder, a pasted item on another timecode's folder.
    Timecode old;
    old.name = "Old";
    old.number = 2;
    build.timecode(old, false);
    Timecode current;
    current.name = "Current";
    current.number = 1;
    const auto currentGuid = build.timecode(current);
    build.cue(build.folderOf(currentGuid), 3.0, 1.0, "Stray");

    std::vector<std::string> seen;
    const auto report = batch(
        [&]
        {
            seen.push_back("main window step");
            return 0;
        });

    EXPECT_EQ(seen, std::vector<std::string>{"main window step"});
    EXPECT_EQ(report.migratedFolders, 1);
    EXPECT_TRUE(report.schema.versioned);
    EXPECT_EQ(report.schema.fromVersion, 1);
    EXPECT_EQ(report.schema.toVersion, 2);
    EXPECT_EQ(report.purgedItems, 1);
    EXPECT_EQ(report.statusText(), "Removed an item from a timecode track - it can only hold sequences");

    Reconciler::BatchReport converted;
    converted.schema = {true, 1, 2};
    converted.migratedFolders = 1;
    EXPECT_EQ(converted.statusText(),
              "Converted this project from format 1 to 2. Save it to keep the conversion.");
    converted.schema = {true, 2, 2};
    EXPECT_EQ(converted.statusText(), "Gave a timecode from an older project its own folder track");
    Reconciler::BatchReport removed;
    removed.copiedTracks = 1;
    EXPECT_EQ(removed.statusText(), "The duplicated track is a cue list of its own now, with the next free "
                                    "sequence number and executor.");
    removed.removedTimecodes = 1;
    EXPECT_EQ(removed.statusText(),
              "A timecode was removed with its folder track; its sequences are now top-level tracks");
}

TEST_F(ReconcilerBatchTest, TheGhostsFollowWhatTheMainWindowStepMoved)
{
    settledShow();
    auto* list = sim.activeProject().track(1);
    auto* last = list->item(list->itemCount() - 1);

    const auto report = batch(
        [&]
        {
            last->setValue("D_POSITION", 40.0);
            return 1;
        });

    EXPECT_EQ(report.ghostChanges, 1);
    auto* ghost = sim.activeProject().track(0)->item(0);
    EXPECT_DOUBLE_EQ(ghost->position() + ghost->length(), 42.0);
}

TEST_F(ReconcilerBatchTest, NothingRunsWhileReaperCanRedo)
{
    build.show({1, 1, 2});
    sim.activeProject().track(1)->item(0)->setString("P_NOTES", "drifted");
    const auto before = projectImage(sim.activeProject());
    sim.undo().beginBlock(sim.activeProject());
    sim.undo().endBlock(sim.activeProject(), "Edit", UNDO_STATE_ITEMS);
    sim.undo().undo(sim.activeProject());

    Reconciler::BatchReport report;
    EXPECT_EQ(changesOf([&] { report = reconciler.runBatch(); }), std::vector<std::string>{});
    EXPECT_FALSE(report.ran);
    EXPECT_EQ(projectImage(sim.activeProject()), before);
}

TEST(ReconcileScheduleTest, ABatchOnEveryEighthPassWhileNothingCanBeRedone)
{
    struct Case
    {
        int intervalMs;
        int ticksPerPass;
    };
    for (const auto& c : {Case{100, 2}, Case{30, 8}, Case{8, 31}, Case{1, 250}, Case{0, 250}, Case{400, 1}})
    {
        SCOPED_TRACE(c.intervalMs);
        ReconcileSchedule schedule;
        bool redo = false;
        int passes = 0;
        std::vector<int> batches;
        for (int tick = 1; tick <= c.ticksPerPass * 20; ++tick)
        {
            redo = tick > c.ticksPerPass * 9 && tick <= c.ticksPerPass * 12;
            const auto due = schedule.tick(c.intervalMs, [&] { return redo; });
            passes += due.pass ? 1 : 0;
            if (due.batch)
                batches.push_back(tick / c.ticksPerPass);
        }
        EXPECT_EQ(passes, 20);
        // Passes 10 to 12 fall while REAPER can redo and count for nothing.
        EXPECT_EQ(batches, (std::vector<int>{8, 19}));
    }
}
} // namespace tvrn::testing
