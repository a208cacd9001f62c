// The Diagnostics window's panel over the simulated REAPER: the three views follow the project on
// the next tick and stay put while it is idle, the tick's repairs report their counts, the status
// colours, the clipboard comparison and the wrapped exchange file through scripted choosers.

#include "DiagnosticsFixture.h"
#include "model/CueListDataCodec.h"
#include "support/ProjectImage.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// Adds one known show to the shared fixture. A test calls `buildShow` before `open`, then edits
// the project through `user`, `writer` or the panel's buttons and lets `tick` stand in for the
// panel's timer. Status text and status colour are checked apart, because several messages change
// the text and leave the colour of an earlier one.
class MainPanelTest : public DiagnosticsFixture
{
protected:
    // Timecode "Show" (1, 25 fps) holding cue list "Lights" (1) with two cues, and a Flash list outside
    // every timecode.
    void buildShow()
    {
        Timecode timecode;
        timecode.name = "Show";
        timecode.number = 1.0;
        timecode.fps = 25.0;
        // The guid is needed at once: the next line uses it to put the cue list inside this
        // timecode.
        showGuid = build.timecode(timecode);
        lights = build.cueListIn(showGuid, "Lights", 1.0);
        intro = build.cue(lights, 12.5, 1.0, "Intro");
        build.cue(lights, 20.0, 2.0, "Verse");
        flashes = build.cueList(TrackType::Flash, "Flashes");
        // The flash cue has no cue number, unlike the cues of "Lights".
        build.cue(flashes, 3.0, std::nullopt, "Strobe");
        settle();
    }

    // Empty or null until `buildShow` has run; tests on an empty project must not use them.
    std::string showGuid;
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* flashes = nullptr;
    sim::SimItem* intro = nullptr;
};
} // namespace

TEST_F(MainPanelTest, AProjectWithoutCueListsShowsTheEmptyGroupsAndTexts)
{
    open();
    // The expected texts are formatted from a fresh read of the same project, so this checks that
    // the panel shows what the reader sees, not the format itself.
    const auto empty = reader.readCurrentProject();
    EXPECT_EQ(panel->diagnosticsText(), juce::String(formatSnapshot(empty)));
    EXPECT_EQ(panel->canonicalText(), juce::String(canonicalJson(empty)));
    const auto* root = panel->snapshotTree().getRootItem();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getNumSubItems(), 3);
    EXPECT_EQ(row("Timecodes (0)")->getNumSubItems(), 0);
    EXPECT_EQ(row("Sequences (0)")->getNumSubItems(), 0);
    EXPECT_EQ(row("GMA3 Tombstones (0)")->getNumSubItems(), 0);
    auto& tabs = panel->tabbedViews();
    EXPECT_EQ(tabs.getTabNames(), (juce::StringArray{"Browser", "Diagnostics", "Canonical JSON"}));
    EXPECT_EQ(panel->buttons().size(), 25u);
    EXPECT_EQ(status(), "");
    // Before any message the status has the muted colour; the first result or comparison replaces
    // it.
    EXPECT_EQ(statusColour(), theme::mutedText);
    EXPECT_TRUE(panel->isTimerRunning());
    EXPECT_EQ(panel->getTimerInterval(), 500);
}

TEST_F(MainPanelTest, TheViewsFollowAnEditInReaperOnTheNextTickAndKeepTheSelectionWhileIdle)
{
    buildShow();
    open();
    select(dotted("@12.500|Cue 1|Intro"));
    // The address is kept to prove that idle ticks leave the row objects alone. A rebuild that
    // reselected an equal row would show the same label and still fail the check below.
    auto* selected = panel->snapshotTree().selectedRow();
    ASSERT_NE(selected, nullptr);
    const auto canonical = panel->canonicalText();
    // Eight ticks take in two rounds of the slower repairs, which run on every fourth tick, so
    // those must not rebuild an unchanged tree either.
    tick(8);
    EXPECT_EQ(panel->snapshotTree().selectedRow(), selected) << "the same row, still selected";
    EXPECT_EQ(panel->canonicalText(), canonical);

    // Moves the cue from 12.5 to 30 seconds behind the panel's back, so only a tick can bring it
    // into the views.
    user.moveItem(intro, lights, 30.0);
    EXPECT_EQ(panel->canonicalText(), canonical) << "nothing changes between two ticks";
    tick();
    EXPECT_NE(panel->canonicalText(), canonical);
    EXPECT_EQ(panel->canonicalText(), juce::String(canonicalJson(reader.readCurrentProject())));
    EXPECT_EQ(panel->diagnosticsText(), juce::String(formatSnapshot(reader.readCurrentProject())));
    // From here on the tree is asked again for its rows; the pointer taken before the rebuild must
    // not be used any more.
    EXPECT_EQ(panel->snapshotTree().selectedRow(), nullptr) << "the rebuild drops the selection";
    EXPECT_NE(row(dotted("@30.000|Cue 1|Intro")), nullptr);
}

TEST_F(MainPanelTest, TheTickReportsItsRepairsAndRunsTheSlowOnesEveryFourthTick)
{
    buildShow();
    // One track with one cue, so its removal leaves two records, the "2" in the expected message.
    auto* spare = build.cueList(TrackType::CueList, "Spare");
    build.cue(spare, 1.0, 1.0, "Only");
    settle();
    open();
    // Sets a known text and the error colour, so the checks below can tell an untouched status
    // from a rewritten one.
    panel->showResult(WriteResult::failure("Earlier"));
    ASSERT_EQ(statusColour(), theme::error);

    // REAPER's own removal leaves the track's and its cue's records behind.
    user.removeTracks({spare});
    // Three ticks stop just short of the slow round and the single tick after them reaches it.
    // Another tick anywhere before this point would shift the count.
    tick(3);
    EXPECT_EQ(status(), "Earlier") << "the first three ticks repair nothing";
    tick();
    EXPECT_EQ(status(), "Cleaned 2 orphaned TVRN entries");
    EXPECT_EQ(statusColour(), theme::error) << "the colour of the previous message";
    // Four more ticks reach the next slow round, which finds nothing left to clean and so must
    // keep the earlier text.
    tick(4);
    EXPECT_EQ(status(), "Cleaned 2 orphaned TVRN entries") << "a tick that repairs nothing says nothing";
}

TEST_F(MainPanelTest, AnUndoneWriteIsRepairedWhileReaperCanRedo)
{
    buildShow();
    // Without cues, so only the track's own record is orphaned: "Cleaned 1" here against 2 in the
    // test above.
    auto* spare = build.cueList(TrackType::CueList, "Spare");
    settle();
    open();
    // Uses up the three quiet ticks, so the single `tick` after the undo is the fourth and does
    // both the reconciling and the cleaning.
    tick(3);
    panel->showHint("Earlier");
    // The hint sets only the text; this success is what sets the accent colour that the repair
    // message is later expected to keep.
    panel->showResult(WriteResult::success("Earlier"));

    // The removal comes before the edit, so the undo below takes back the rename alone and "Spare"
    // stays removed.
    user.removeTracks({spare});
    ASSERT_TRUE(
        writer.editTrackMetadata(lights->guid(), "Keys", 1.0, std::nullopt, std::nullopt, showGuid).ok);
    // REAPER's undo brings the track's own copy back, not the extension's records.
    ASSERT_TRUE(user.undo());
    // Makes sure the two copies really disagree before the repair: the track says "Lights" again
    // while the central record says "Keys".
    ASSERT_EQ(lights->name(), "Lights");
    tick();
    EXPECT_EQ(status(),
              "Reconciled 4 object metadata copies after undo/redo; Cleaned 1 orphaned TVRN entries");
    EXPECT_EQ(statusColour(), theme::accent) << "the colour of the previous message";
    EXPECT_EQ(lights->name(), "Keys") << "the repair follows the central record";
    EXPECT_NE(row(dotted("Seq 1|Keys")), nullptr);
    // A repair that recorded an undo step of its own would throw away the redo history, as a new
    // step after an undo does.
    EXPECT_TRUE(user.redo()) << "REAPER still has the edit to redo";
}

TEST_F(MainPanelTest, StatusColoursFollowResultsAndComparisons)
{
    buildShow();
    open();
    panel->showResult(WriteResult::success("Done"));
    EXPECT_EQ(status(), "Done");
    EXPECT_EQ(statusColour(), theme::accent);
    panel->showResult(WriteResult::failure("Refused"));
    EXPECT_EQ(statusColour(), theme::error);
    panel->showHint("Select a sequence row first");
    EXPECT_EQ(statusColour(), theme::error) << "a hint keeps the colour";

    // An empty clipboard holds no snapshot; the colour stays.
    panel->compareClipboard();
    EXPECT_EQ(status(), "Clipboard has no Lua snapshot JSON");
    EXPECT_EQ(statusColour(), theme::error);

    // The words before the first brace are skipped by the comparison, so a labelled snapshot still
    // matches.
    clipboard->held = "Lua: " + panel->canonicalText();
    panel->compareClipboard();
    EXPECT_EQ(status(), "Lua/native snapshots match");
    EXPECT_EQ(statusColour(), theme::accent);
    // Overwrites the clipboard with the native text and sets only the status text.
    panel->button("Copy Native JSON")->onClick();
    EXPECT_EQ(status(), "Native JSON copied");
    EXPECT_EQ(statusColour(), theme::accent) << "left by the comparison";
    EXPECT_EQ(clipboard->held, panel->canonicalText());

    // With the quotes included, only the complete value "Intro" is replaced, so the sides differ
    // in that cue's name and nowhere else.
    clipboard->held = panel->canonicalText().replace("\"Intro\"", "\"Outro\"");
    panel->compareClipboard();
    EXPECT_EQ(status(), "Mismatch details copied to clipboard");
    EXPECT_EQ(statusColour(), theme::error);
    // The snapshot on the clipboard has been replaced by the report. Only the start and end of the
    // path are checked, which leaves the track and cue positions open.
    EXPECT_TRUE(clipboard->held.startsWith("Mismatch: $.")) << clipboard->held;
    EXPECT_TRUE(clipboard->held.endsWith(".name: value/type mismatch")) << clipboard->held;

    panel->button("Copy Diagnostics")->onClick();
    EXPECT_EQ(status(), "Diagnostics copied");
    EXPECT_EQ(clipboard->held, panel->diagnosticsText());

    panel->button("Force Refresh")->onClick();
    EXPECT_EQ(status(), "Native snapshot force-refreshed");
    // Still the colour of the mismatch: neither copying nor refreshing sets one.
    EXPECT_EQ(statusColour(), theme::error);
}

TEST_F(MainPanelTest, AWrappedExportImportsIntoAnEmptyProjectAsTheSameCueLists)
{
    buildShow();
    open();
    TestFolder folder;
    const auto file = folder.file("Show.cueListData");
    // The answer stays set, so the import further down opens the same file that the export wrote.
    choosers->answer = file;
    panel->button("Export .cueListData...")->onClick();
    EXPECT_EQ(status(), "Exported to Show.cueListData");
    EXPECT_EQ(statusColour(), theme::accent);
    ASSERT_EQ(choosers->asked.size(), 1u);
    EXPECT_EQ(choosers->asked[0].title, "Export .cueListData");
    EXPECT_EQ(choosers->asked[0].patterns, "*.cueListData");
    EXPECT_EQ(choosers->asked[0].start.getFileName(), "Export.cueListData");
    EXPECT_TRUE(file.loadFileAsString().startsWith(legacy::headerLine()));
    const auto exported = reader.buildExportPayload();

    auto& fresh = sim.addProject();
    // The panel stays open across the switch. Export and import act on the project current at the
    // click, so the import goes into the empty one.
    sim.projects().select(&fresh);
    panel->button("Import .cueListData...")->onClick();
    EXPECT_EQ(statusColour(), theme::accent) << status();
    EXPECT_EQ(choosers->asked.back().title, "Import .cueListData");
    EXPECT_EQ(choosers->asked.back().patterns, "*.cueListData");
    EXPECT_EQ(testing::trackNesting(fresh), "Show { Lights } Flashes");
    const auto imported = reader.readCurrentProject();
    // ASSERT, not EXPECT: the lines below index into the list and must not run when it is empty.
    ASSERT_EQ(imported.timecodes.size(), 1u);
    EXPECT_EQ(imported.timecodes[0].name, "Show");
    EXPECT_EQ(imported.timecodes[0].number, 1.0);
    EXPECT_EQ(imported.timecodes[0].fps, 25.0);
    ASSERT_EQ(imported.tracks.size(), 2u);
    EXPECT_EQ(imported.tracks[0].items.size(), 2u);
    EXPECT_EQ(imported.tracks[0].items[1].name, "Verse");
    // Compared with the imported timecode's guid and not with `showGuid`: what counts is that the
    // list hangs on the timecode beside it.
    EXPECT_EQ(imported.tracks[0].tc, imported.timecodes[0].guid);
    // No `tick` has run since the import, so the import itself must refresh the tree.
    EXPECT_NE(row(dotted("Seq 1|Lights")), nullptr) << "the tree shows the import at once";
}

TEST_F(MainPanelTest, ExchangeFileFailuresSayWhatWentWrong)
{
    buildShow();
    open();
    TestFolder folder;

    // A cancelled chooser writes nothing and says nothing.
    panel->showResult(WriteResult::success("Before"));
    // No answer has been set yet, which the scripted chooser treats as cancelled. Both choosers
    // are still asked, hence the count of 2.
    panel->exportCueListData();
    panel->importCueListData();
    EXPECT_EQ(status(), "Before");
    EXPECT_EQ(choosers->asked.size(), 2u);

    // The parent folder does not exist, so the same path serves for the failed write and then for
    // the failed read.
    const auto unwritable = folder.file("missing folder").getChildFile("Show.cueListData");
    choosers->answer = unwritable;
    panel->exportCueListData();
    EXPECT_EQ(status(), "Could not write " + unwritable.getFullPathName());
    EXPECT_EQ(statusColour(), theme::error);

    // Taken before both failing imports and compared after the second, so it covers the two of
    // them.
    const auto before = testing::projectImage(sim.activeProject());
    choosers->answer = unwritable;
    panel->importCueListData();
    EXPECT_EQ(status(), "Could not read " + unwritable.getFullPathName());

    // The main window's plain export is no wrapped file.
    const auto plain = folder.file("Plain.cueListData");
    // The right extension and payload but no header line, so the refusal must come from the
    // content, not from the file name.
    ASSERT_TRUE(plain.replaceWithText(legacy::exportFileText(reader.buildExportPayload())));
    choosers->answer = plain;
    // Puts the accent colour back; otherwise the error colour checked below could be left over
    // from the failed read.
    panel->showResult(WriteResult::success("Before"));
    panel->importCueListData();
    EXPECT_EQ(status(), "Not a valid .cueListData file (unexpected header or content)");
    EXPECT_EQ(statusColour(), theme::error);
    EXPECT_EQ(testing::projectImage(sim.activeProject()), before) << "nothing written";
}

TEST_F(MainPanelTest, TheLayoutGivesTheTabsWhatTheButtonBlockLeaves)
{
    open();
    // At 820 by 728, with a margin of 24, the width is 820 - 48 = 772. The tabs end at 284 and the
    // first button row starts 8 below, at 292. Rows are 34 high with gaps of 8, so the tenth
    // starts at 292 + 9 * 42 = 670 and ends at 704, the bottom margin.
    EXPECT_EQ(panel->tabbedViews().getBounds(), juce::Rectangle<int>(24, 74, 772, 210));
    EXPECT_EQ(panel->button("Copy Native JSON")->getBounds(), juce::Rectangle<int>(24, 292, 150, 34));
    EXPECT_EQ(panel->button("Compare Lua Clipboard")->getBounds(), juce::Rectangle<int>(330, 292, 175, 34));
    EXPECT_EQ(panel->statusLabel().getBounds(), juce::Rectangle<int>(423, 334, 373, 34));
    EXPECT_EQ(panel->button("Import .cueListData...")->getBounds(), juce::Rectangle<int>(222, 670, 190, 34));

    // 728 - 518 = 210, exactly the height of the tabs: they give way completely before any button
    // shrinks.
    panel->setSize(820, 518);
    EXPECT_EQ(panel->tabbedViews().getHeight(), 0);
    EXPECT_EQ(panel->button("Import .cueListData...")->getHeight(), 34);
    // Between the top at 74 and the margin at 476 there are 402 pixels. The nine upper rows take 9
    // * 42 = 378, which leaves 24 for the last.
    panel->setSize(820, 500);
    EXPECT_EQ(panel->button("Import .cueListData...")->getHeight(), 24) << "the bottom row is cut";
    EXPECT_EQ(panel->button("Move Markers...")->getHeight(), 34);
    // Full height again, so only the width is short: 300 less both margins is a row of 252.
    // Buttons are cut or reach width 0 at the right edge and do not wrap.
    panel->setSize(300, 728);
    EXPECT_EQ(panel->button("Set Page...")->getWidth(), 252 - 180 - 8) << "what remains of the row";
    EXPECT_EQ(panel->button("Renumber Executors...")->getWidth(), 0) << "no room left";
}
} // namespace tvrn::ui
