/*
 * Tests a harness that runs a write on a prepared project, refuses a REAPER call in it, and judges
 * what the write reports and leaves behind. The first tests put writes in the usual transaction
 * pattern through it and read the log of refusals; the later ones mostly plant a mistake and
 * expect the harness to complain. A harness is given a setup and a write, then told what to ignore
 * or how to judge, and then verified. Its refusals can be read after that, with the refused call,
 * the write's result and the undo label.
 */
#include "support/RollbackHarness.h"

#include "model/LegacySchema.h"
#include "support/SimFixture.h"
#include "writers/FolderTracks.h"
#include "writers/ItemNotes.h"
#include "writers/TrackStyle.h"
#include "writers/WriteTransaction.h"

#include <gtest/gtest-spi.h>

#include <algorithm>

namespace tvrn::testing
{
namespace
{
// The lookup also hands back the project's path, which the writes here have no use for.
ReaProject* currentProject(const ReaperApi& api)
{
    std::string path;
    return api.currentProject(path);
}

// The common setup. Lights comes first and its cue is its first item, because the writes below
// address them by index 0 and not by GUID.
void cueListWithOneCue(sim::SimReaper& sim)
{
    sim.installEffect(detail::headerEffectName, "ZOLV/TVRN Header");
    ProjectBuilder build(sim);
    auto* track = build.recordedTrack("Lights", R"({"type": 1, "name": "Lights"})");
    auto* item = build.recordedCue(track, 2, 1, R"({"cueNumber": 1, "name": "Intro"})");
    item->setString("P_NOTES", "Intro\n[Cue: 1]\n ");
    // A second track after Lights, so a folder inserted at index 1 lands between existing tracks
    // and not at the end.
    build.track("Other");
}

// A cue write in the writers' pattern over the shared label and style routines.
WriteResult styleFirstCue(const ReaperApi& api)
{
    auto* project = currentProject(api);
    auto* item = api.item(api.track(project, 0), 0);
    const auto guid = api.itemGuid(item);
    // The old record text is read before anything is written, because rememberRecord is handed
    // this text as the value to go back to.
    const auto textRead = api.projectExtState(nullptr, legacy::cuesSection, guid);

    WriteTransaction write(api, project, "TVRN: Edit cue metadata", 12);
    // The item's chunk is remembered ahead of the first change, since the style step at the end
    // rewrites the chunk as a whole.
    write.rememberItemChunk(item);
    const std::string updated = R"({"cueNumber": 1, "name": "Verse"})";
    write.setItemValue(item, "D_LENGTH", 3);
    write.rememberRecord(legacy::cuesSection, guid, textRead);
    write.setCueRecordAndLabel(item, guid, updated, detail::cueLabel("Verse", TrackType::CueList, 1, {}));
    write.applyItemStyle(item);
    // The steps do not stop at a refusal. The transaction collects the outcome, and this one
    // question at the end decides between rolling back and committing.
    if (write.failed())
        return write.rollBack("REAPER rejected part of the cue update; changes restored");
    return write.commit("Cue updated");
}

WriteResult styleFirstTrack(const ReaperApi& api)
{
    auto* project = currentProject(api);
    auto* track = api.track(project, 0);
    WriteTransaction write(api, project, "TVRN: Change sequence type", 9);
    // The shared style routine writes through the API and not through the transaction, so what it
    // may touch has to be remembered here beforehand: chunk, effects, icon, layouts, colour and
    // mixer visibility.
    write.rememberTrackChunk(track);
    write.rememberTrackEffects(track);
    for (const auto* key : {"P_ICON", "P_TCP_LAYOUT", "P_MCP_LAYOUT"})
        write.rememberTrackString(track, key);
    write.rememberTrackValue(track, "I_CUSTOMCOLOR");
    write.rememberTrackValue(track, "B_SHOWINMIXER");
    write.setTrackString(track, "P_NAME", "Flashes");
    // keep() hands the routine's own answer to the transaction; without it a refusal inside the
    // style would not show up in failed().
    write.keep(detail::applyLegacyTrackStyle(api, track, TrackType::Flash));
    if (write.failed())
        return write.rollBack("REAPER rejected the type change; the track was restored");
    return write.commit("Sequence type changed");
}

WriteResult createTimecodeFolder(const ReaperApi& api)
{
    auto* project = currentProject(api);
    WriteTransaction write(api, project, "TVRN: Create timecode", 9);
    auto* folder = detail::insertEmptyFolderTrack(api, project, 1);
    // Without a folder there is nothing of the transaction's own to take back, so the write is
    // refused outright and gets the "(failed)" label instead of "(rolled back)".
    if (folder == nullptr)
        return write.refuse("REAPER could not create the timecode's folder track");
    // From here on a rollback has to remove things, not restore old values. The track and the
    // record are therefore announced as created before the steps that can still fail.
    write.createdTrack(folder);
    write.createdRecord(legacy::timecodesSection, "{TC}");
    write.setRecord(legacy::timecodesSection, "{TC}", R"({"name": "Show"})");
    write.setTrackString(folder, "P_NAME", "Show");
    write.keep(detail::applyTimecodeGroupStyle(api, folder));
    if (write.failed())
        return write.rollBack("Timecode creation failed; partial changes were restored");
    return write.commit("Timecode created");
}

// The function and its first two arguments (up to a line feed), enough to tell a write's calls apart.
std::string callHead(const std::string& call)
{
    // Takes the text up to the second comma or the first line feed, whichever comes first, so
    // "SetMediaTrackInfo_Value(<MediaTrack>, "I_FOLDERDEPTH", 0)" loses its ", 0)". A search that
    // finds nothing gives the largest position, so the other limit wins, and a call with neither
    // stays whole.
    return call.substr(0, std::min(call.find(',', call.find(',') + 1), call.find('\n')));
}

// Keeps the order of the refusals, so an index here and in undoLabels means the same refusal.
std::vector<std::string> refusedCalls(const RollbackHarness& harness)
{
    std::vector<std::string> calls;
    for (const auto& refusal : harness.refusals())
        calls.push_back(callHead(refusal.call));
    return calls;
}

std::vector<std::string> undoLabels(const RollbackHarness& harness)
{
    std::vector<std::string> labels;
    for (const auto& refusal : harness.refusals())
        labels.push_back(refusal.undoLabel);
    return labels;
}
} // namespace

TEST(RollbackHarness, CueLabelAndItemStyleAreRestoredOnEveryRefusal)
{
    RollbackHarness harness(cueListWithOneCue, styleFirstCue);
    harness.verify("TVRN: Edit cue metadata");
    // The list follows the order of styleFirstCue: chunk remembered, length, the item's copy, the
    // central record, the label, then the style's chunk read and write. Moving a step in that
    // write changes this expectation.
    EXPECT_EQ(refusedCalls(harness),
              (std::vector<std::string>{
                  "GetItemStateChunk(<MediaItem>, <buf>", "SetMediaItemInfo_Value(<MediaItem>, \"D_LENGTH\"",
                  "GetSetMediaItemInfo_String(<MediaItem>, \"P_EXT:TVRN\"",
                  "SetProjExtState(<ReaProject>, \"ZOLV_Tavrin_Cues\"",
                  "GetSetMediaItemInfo_String(<MediaItem>, \"P_NOTES\"",
                  "GetItemStateChunk(<MediaItem>, <buf>", "SetItemStateChunk(<MediaItem>, \"<ITEM"}));
    // A chunk read that REAPER refuses (the one remembered and the style's) is read again with a
    // larger buffer, so that write copes.
    auto labels = undoLabels(harness);
    EXPECT_EQ(labels[0], "TVRN: Edit cue metadata");
    EXPECT_EQ(labels[5], "TVRN: Edit cue metadata");
    // Position 5 is erased before position 0, as the other way round would shift the second chunk
    // read to 4. Five labels remain, and those must all be roll-backs.
    labels.erase(labels.begin() + 5);
    labels.erase(labels.begin());
    EXPECT_EQ(labels, std::vector<std::string>(5, "TVRN: Edit cue metadata (rolled back)"));
}

TEST(RollbackHarness, TrackStyleIsRestoredUnlessTheHeaderEffectWasOnlyLeftOut)
{
    std::string lights;
    RollbackHarness harness(
        [&lights](sim::SimReaper& sim)
        {
            cueListWithOneCue(sim);
            // The ignore rules name the track by this GUID, so the setup has to have filled it in
            // before ignoring() is called below.
            lights = sim.activeProject().track(0)->guid();
        },
        styleFirstTrack);
    // The header effect is left out when REAPER cannot add it or show its interface.
    for (const char* function : {"TrackFX_AddByName", "GetTrackStateChunk", "SetTrackStateChunk"})
        harness.ignoring({function, "", {lights}, ""});
    harness.verify("TVRN: Change sequence type");
    // Leaving out the header effect still counts as success, so only refusals with a failed result
    // are collected. They are five of the ten, and each concerns a property the write cannot do
    // without.
    std::vector<std::string> failed;
    for (const auto& refusal : harness.refusals())
        if (!refusal.result.ok)
            failed.push_back(callHead(refusal.call));
    EXPECT_EQ(failed,
              (std::vector<std::string>{"GetSetMediaTrackInfo_String(<MediaTrack>, \"P_NAME\"",
                                        "GetSetMediaTrackInfo_String(<MediaTrack>, \"P_ICON\"",
                                        "GetSetMediaTrackInfo_String(<MediaTrack>, \"P_TCP_LAYOUT\"",
                                        "SetMediaTrackInfo_Value(<MediaTrack>, \"B_SHOWINMIXER\"",
                                        "GetSetMediaTrackInfo_String(<MediaTrack>, \"P_MCP_LAYOUT\""}));
    EXPECT_EQ(harness.refusals().size(), 10u);
}

TEST(RollbackHarness, ACreatedFolderTrackGoesAgainOrIsRefusedOutright)
{
    RollbackHarness harness(cueListWithOneCue, createTimecodeFolder);
    // The new folder's header effect, once the folder is made.
    for (const char* function : {"TrackFX_AddByName", "GetTrackStateChunk", "SetTrackStateChunk"})
        harness.ignoring({function, "", {}, "GetSetMediaTrackInfo_String(<MediaTrack>, \"P_NAME\""});
    harness.verify("TVRN: Create timecode");
    // The inserted track not handed out, then its depth refused: REAPER could not make the folder.
    ASSERT_GE(harness.refusals().size(), 3u);
    const auto& refusals = harness.refusals();
    EXPECT_EQ(refusals[0].call, "GetTrack(<ReaProject>, 1)");
    EXPECT_EQ(refusals[1].call, "SetMediaTrackInfo_Value(<MediaTrack>, \"I_FOLDERDEPTH\", 0)");
    for (int i : {0, 1})
    {
        EXPECT_EQ(refusals[i].undoLabel, "TVRN: Create timecode (failed)");
        EXPECT_EQ(refusals[i].result.message, "REAPER could not create the timecode's folder track");
    }
    // Once the folder exists, the next refusal leads to a rollback; the label shows which side of
    // that border the write was on.
    EXPECT_EQ(refusals[2].undoLabel, "TVRN: Create timecode (rolled back)");
}

// A cue edit whose follow-up relabels a second cue without looking at REAPER's answer (a repair a
// later pass makes again); planted, it may overlook the answer for the edited cue's own label too.
WriteResult relabel(const ReaperApi& api, bool ownLabelChecked)
{
    // The length goes through the transaction, which can restore it without a separate remember
    // call. The two labels are set through the API directly, so their old text must be remembered
    // first. With ownLabelChecked false the answer for the edited cue is dropped, and the write
    // commits after that refusal.
    auto* project = currentProject(api);
    auto* track = api.track(project, 0);
    auto* edited = api.item(track, 0);
    auto* other = api.item(track, 1);
    WriteTransaction write(api, project, "TVRN: Edit cue metadata", 12);
    write.setItemValue(edited, "D_LENGTH", 3);
    write.rememberItemString(edited, "P_NOTES");
    const bool own = api.setItemString(edited, "P_NOTES", "Verse\n[Cue: 1]\n ");
    if (ownLabelChecked)
        write.keep(own);
    write.rememberItemString(other, "P_NOTES");
    api.setItemString(other, "P_NOTES", "Outro\n[Cue: 1]\n#ref");
    return write.failed() ? write.rollBack("REAPER rejected part of the cue update; changes restored")
                          : write.commit("Cue metadata updated");
}

TEST(RollbackHarness, AnIgnoreCoversOnlyTheObjectsItNames)
{
    // Filled by the setup with the GUID of the second cue, so that the rules can name this one
    // item and leave the edited cue out.
    std::string other;
    const auto twoCues = [&other](sim::SimReaper& sim)
    {
        cueListWithOneCue(sim);
        other = ProjectBuilder(sim)
                    .recordedCue(sim.activeProject().track(0), 5, 1, R"({"cueNumber": 1})")
                    ->guid();
    };
    // The refusal for the second cue's label is excused, while the one for the edited cue's label
    // leads to a rollback, so this harness has nothing to report.
    RollbackHarness careful(twoCues, [](const ReaperApi& api) { return relabel(api, true); });
    careful.ignoring({"GetSetMediaItemInfo_String", "P_NOTES", {other}, ""});
    careful.verify("TVRN: Edit cue metadata");

    RollbackHarness planted(twoCues, [](const ReaperApi& api) { return relabel(api, false); });
    planted.ignoring({"GetSetMediaItemInfo_String", "P_NOTES", {other}, ""});
    // The rule is the same as before, yet it names the second cue alone, so overlooking the edited
    // cue's label is still reported. The macro accepts exactly one failure, so a second complaint
    // would fail this test as well.
    EXPECT_NONFATAL_FAILURE(planted.verify("TVRN: Edit cue metadata"),
                            "reported success although REAPER refused");
}

TEST(RollbackHarness, AnIgnoreMustNameObjectsOrAPlace)
{
    RollbackHarness harness(cueListWithOneCue, styleFirstCue);
    // An unbounded rule would excuse the call on every object and hide real mistakes. It is turned
    // down when it is added, so no verify() is needed here.
    EXPECT_NONFATAL_FAILURE(harness.ignoring({"GetSetMediaItemInfo_String", "P_NOTES", {}, ""}),
                            "names neither objects nor a place in the log");
}

TEST(RollbackHarness, CatchesAWriteThatForgetsAnOldValue)
{
    const auto forgetful = [](const ReaperApi& api)
    {
        auto* project = currentProject(api);
        auto* item = api.item(api.track(project, 0), 0);
        WriteTransaction write(api, project, "TVRN: Edit cue metadata", 12);
        // When this write is refused, the notes are still changed below. The transaction then
        // rolls back without knowing their old text, so "changed" stays on the item. When the
        // notes are refused instead, the copy is restored properly, which leaves one failure to
        // catch.
        write.setItemString(item, legacy::objectCopyKey, "{}");
        write.keep(api.setItemString(item, "P_NOTES", "changed"));
        return write.failed() ? write.rollBack("restored") : write.commit("done");
    };
    EXPECT_NONFATAL_FAILURE(RollbackHarness(cueListWithOneCue, forgetful).verify("TVRN: Edit cue metadata"),
                            "the project was not restored");
}

TEST(RollbackHarness, CatchesAWriteThatReportsSuccessAfterARefusal)
{
    const auto careless = [](const ReaperApi& api)
    {
        auto* project = currentProject(api);
        auto* item = api.item(api.track(project, 0), 0);
        WriteTransaction write(api, project, "TVRN: Edit cue metadata", 12);
        // The answer is neither kept nor checked, so the transaction has no refusal to know of and
        // commits.
        api.setItemString(item, "P_NOTES", "changed");
        return write.commit("done");
    };
    EXPECT_NONFATAL_FAILURE(RollbackHarness(cueListWithOneCue, careless).verify("TVRN: Edit cue metadata"),
                            "reported success although REAPER refused");
}
TEST(RollbackHarness, APlainLabelOnFailureOnlyForWritesWithoutARestoreForm)
{
    const auto deletion = [](const ReaperApi& api)
    {
        auto* project = currentProject(api);
        auto* item = api.item(api.track(project, 0), 0);
        WriteTransaction write(api, project, "TVRN: Delete sequence track", 13);
        // The refused call is the write's first change, so abandon() leaves the project as it was
        // without restoring anything. It keeps the plain undo label, which the harness objects to
        // unless told otherwise.
        if (!write.setItemString(item, "P_NOTES", "going"))
            return write.abandon("REAPER refused part of the deletion; the track was kept");
        return write.commit("Sequence track deleted");
    };
    EXPECT_NONFATAL_FAILURE(
        RollbackHarness(cueListWithOneCue, deletion).verify("TVRN: Delete sequence track"),
        "undo states: [TVRN: Delete sequence track]");
    // The same write passes once the harness knows it has no restore form, so the earlier failure
    // was about the label alone.
    RollbackHarness(cueListWithOneCue, deletion).withoutRestoreForm().verify("TVRN: Delete sequence track");
}

TEST(RollbackHarness, APartialCheckJudgesAWriteThatKeptPartOfItsObjects)
{
    // Two notes, each whole or not at all; the count says how many.
    const auto bulk = [](const ReaperApi& api)
    {
        auto* project = currentProject(api);
        auto* item = api.item(api.track(project, 0), 0);
        WriteTransaction write(api, project, "TVRN: Renumber cues", 12);
        int written = 0;
        for (const auto* key : {"P_NOTES", legacy::objectCopyKey})
        {
            // The savepoint is taken afresh for each key. A refusal undoes that key's part and
            // leaves a note written before it in place.
            const auto point = write.savepoint();
            if (write.setItemString(item, key, "bulk"))
                ++written;
            else
                write.rollBackTo(point);
        }
        // It commits even after a refusal, so the count in the message is the one sign of what was
        // left out.
        return write.commit("Wrote " + std::to_string(written));
    };
    std::vector<std::string> judged;
    // The callback judges the refused runs of a write that may keep part of its work, where a full
    // restoration would be the wrong demand. Two notes give two refusals, and each run reports one
    // note written.
    RollbackHarness(cueListWithOneCue, bulk)
        .partial([&judged](sim::SimReaper&, const WriteResult& result) { judged.push_back(result.message); })
        .verify("TVRN: Renumber cues");
    // Each refusal keeps the other note.
    EXPECT_EQ(judged, (std::vector<std::string>{"Wrote 1", "Wrote 1"}));
}
} // namespace tvrn::testing
