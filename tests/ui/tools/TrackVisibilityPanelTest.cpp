// The Track Visibility window's content driven headless over the simulated REAPER: the rows and their
// check boxes, clicks and the three buttons, what is stored with the project, the View filter
// released, and closed folders kept across the poll's rebuilds.

#include "ui/tools/TrackVisibilityPanel.h"

#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "ui/ViewStateStore.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using ui::TrackVisibilityItem;
using ui::TrackVisibilityPanel;

// Name and GUID are the same text, so a signature shows it twice, as in "A|A|". Kind and detail
// keep their defaults.
TrackNode node(const std::string& guid, bool visible, std::vector<TrackNode> children = {})
{
    TrackNode n;
    n.guid = guid;
    n.name = guid;
    n.visible = visible;
    n.children = std::move(children);
    return n;
}

// checkOf gives 0 when the row and its whole subtree are shown, 1 when they are all hidden and 2
// for a mixture. The row's own flag counts like a child's, so a hidden folder over a shown track
// gives 2, not 1.
TEST(TrackVisibilityRows, TheCheckBoxSumsTheRowAndEverythingBelowIt)
{
    struct Case
    {
        const char* what;
        TrackNode row;
        int check;
    };
    const std::vector<Case> cases{
        {"a shown track", node("A", true), 0},
        {"a hidden track", node("A", false), 1},
        {"all shown", node("F", true, {node("A", true), node("B", true)}), 0},
        {"all hidden", node("F", false, {node("A", false)}), 1},
        {"a hidden child", node("F", true, {node("A", true), node("B", false)}), 2},
        {"a hidden folder over shown children", node("F", false, {node("A", true)}), 2},
        {"deep down", node("F", true, {node("G", true, {node("A", false)})}), 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::checkOf(c.row), c.check);
    }
}

// A row is written as GUID, name and detail, then its children in brackets, with + or - before the
// bracket if visibility is asked for. Hiding a track therefore changes the full text but not the
// structure text, while a rename changes both.
TEST(TrackVisibilityRows, TheSignatureNamesEveryRowWithOrWithoutItsVisibility)
{
    auto folder = node("F", true, {node("A", false)});
    folder.name = "Band";
    folder.detail = "Timecode 1";
    const std::vector<TrackNode> nodes{folder, node("B", true)};
    std::string structure;
    ui::appendSignature(nodes, structure, false);
    EXPECT_EQ(structure, "F|Band|Timecode 1(A|A|())B|B|()");
    std::string full;
    ui::appendSignature(nodes, full, true);
    EXPECT_EQ(full, "F|Band|Timecode 1+(A|A|-())B|B|+()");
}

class TrackVisibilityPanelTest : public UndoHookFixture
{
protected:
    // The reader is built from the base fixture's api, which exists by then because base classes
    // are constructed before members.
    ProjectReader reader{api};
    std::string act;
    // These point at the tracks that SetUp creates in the simulated project. The fixture does not
    // delete them.
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* spots = nullptr;
    sim::SimTrack* band = nullptr;
    sim::SimTrack* drums = nullptr;
    sim::SimTrack* bass = nullptr;
    sim::SimTrack* click = nullptr;

    // The times are chosen for the test of the current time: the cues span 10 to 22 s (the last
    // starts at 20 and lasts 2), the Drums item 5 to 8 s and the Click item 30 to 35 s. Band and
    // Bass hold no items, and the ghost item spans 0 to 100 s so that counting it would show up.
    void SetUp() override
    {
        UndoHookFixture::SetUp();
        act = build.timecode("Act 1", 1);
        lights = build.cueListIn(act, "Lights", 1);
        build.cue(lights, 10.0, 1, "Intro");
        spots = build.cueListIn(act, "Spots", 2);
        build.cue(spots, 20.0, 1, "Intro", {}, 2.0);
        build.ghostItem(build.folderOf(act), 0.0, 100.0, "Act 1");
        band = build.plainTrack("Band");
        drums = build.plainTrack("Drums", band);
        bass = build.plainTrack("Bass", band);
        build.item(drums, 5.0, 3.0);
        click = build.plainTrack("Click");
        build.item(click, 30.0, 5.0);
    }

    // The constructor already reads the project, so whatever a test wants in the first rows must
    // be set before this call.
    std::unique_ptr<TrackVisibilityPanel> makePanel()
    {
        auto panel = std::make_unique<TrackVisibilityPanel>(api, reader);
        panel->setSize(300, 400);
        return panel;
    }

    // The path holds child indices from the invisible root: {1, 0} is Drums inside Band. An index
    // past the end gives null, which the rest of the path hands on. The pointer lasts only as long
    // as the row, so tests look it up again after anything that may rebuild the tree.
    static TrackVisibilityItem* row(TrackVisibilityPanel& panel, std::initializer_list<int> path)
    {
        juce::TreeViewItem* item = panel.tree().getRootItem();
        for (const auto index : path)
            item = item == nullptr ? nullptr : item->getSubItem(index);
        return static_cast<TrackVisibilityItem*>(item);
    }

    // The handler is called directly with a handmade event: a single click at (5, 5), no modifier
    // keys, no drag. No window or real mouse is needed. The loop is drained so that work posted by
    // the click has run before the test looks.
    static void clickRow(TrackVisibilityItem& item)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at{5.0f, 5.0f};
        auto* tree = item.getOwnerView();
        item.itemClicked({source, at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, tree, tree, now, at, now, 1, false});
        drainMessageLoop();
    }

    static bool shown(sim::SimTrack* track) { return *track->value("B_SHOWINTCP") > 0.5; }

    // The order matches the lists of expected values in the tests: timecode folder, Lights, Spots,
    // Band, Drums, Bass, Click.
    std::vector<bool> shownTracks() const
    {
        std::vector<bool> out;
        for (auto* track : {build.folderOf(act), lights, spots, band, drums, bass, click})
            out.push_back(shown(track));
        return out;
    }

    // With two arguments record() reads the stored text; the tests that pass a third argument
    // write it.
    std::string storedHidden() { return build.record("ZOLV_Tavrin_Visibility", "hiddenTracks"); }

    // currentProject() wants somewhere to put the project's path, which is not used here.
    std::string storedFilter()
    {
        std::string path;
        return api.projectExtState(api.currentProject(path), ui::ViewStateStore::section,
                                   ui::ViewStateStore::filterKey);
    }
};

TEST_F(TrackVisibilityPanelTest, ShowsTimecodesFoldersAndTracksAsATree)
{
    auto panel = makePanel();
    auto* root = panel->tree().getRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(panel->tree().isRootItemVisible());
    // The three top rows are Act 1, Band and Click; the other four tracks sit below the first two.
    ASSERT_EQ(root->getNumSubItems(), 3);
    const auto& timecode = row(*panel, {0})->trackNode();
    EXPECT_EQ(timecode.name, "Act 1");
    EXPECT_EQ(timecode.kind, TrackNode::Kind::TimecodeFolder);
    EXPECT_EQ(row(*panel, {0})->getNumSubItems(), 2);
    EXPECT_EQ(row(*panel, {0, 1})->trackNode().name, "Spots");
    EXPECT_EQ(row(*panel, {1})->trackNode().name, "Band");
    EXPECT_EQ(row(*panel, {1, 0})->trackNode().name, "Drums");
    EXPECT_EQ(row(*panel, {2})->trackNode().name, "Click");
    EXPECT_TRUE(row(*panel, {0})->isOpen());
    EXPECT_TRUE(row(*panel, {1})->isOpen());
    EXPECT_FALSE(panel->emptyLabel().isVisible());
}

TEST_F(TrackVisibilityPanelTest, AClickShowsAPartlyHiddenFolderWholeAndTheNextHidesItWhole)
{
    // Hidden before the panel exists, so that its first reading already finds Band partly hidden.
    drums->setValue("B_SHOWINTCP", 0);
    auto panel = makePanel();
    auto* folder = row(*panel, {1});
    ASSERT_EQ(ui::checkOf(folder->trackNode()), 2);

    clickRow(*folder);
    EXPECT_TRUE(shown(band) && shown(drums) && shown(bass));
    EXPECT_EQ(storedHidden(), "");
    EXPECT_EQ(ui::checkOf(row(*panel, {1})->trackNode()), 0);

    // The row is fetched anew rather than reusing the pointer from before the click. Band is now
    // wholly shown, so this click hides it with its children.
    clickRow(*row(*panel, {1}));
    EXPECT_FALSE(shown(band) || shown(drums) || shown(bass));
    EXPECT_TRUE(shown(lights) && shown(click));
    // The stored text is split at its commas and searched, so the test does not depend on the
    // order of the GUIDs.
    const auto stored = juce::StringArray::fromTokens(storedHidden(), ",", "");
    EXPECT_EQ(stored.size(), 3);
    for (auto* track : {band, drums, bass})
        EXPECT_TRUE(stored.contains(track->guid())) << track->name();
    EXPECT_EQ(ui::checkOf(row(*panel, {1})->trackNode()), 1);
}

TEST_F(TrackVisibilityPanelTest, HideAllThenShowAllGivesEveryTrackBackAndStoresNothing)
{
    click->setValue("B_SHOWINTCP", 0); // hidden in REAPER itself
    auto panel = makePanel();
    EXPECT_EQ(ui::checkOf(row(*panel, {2})->trackNode()), 1);
    // triggerClick() only posts the click, so the loop must turn before the tracks change. The
    // same goes for each button press in these tests.
    panel->hideAllButton().triggerClick();
    drainMessageLoop();
    EXPECT_EQ(shownTracks(), std::vector<bool>(7, false));
    panel->showAllButton().triggerClick();
    drainMessageLoop();
    EXPECT_EQ(shownTracks(), std::vector<bool>(7, true));
    EXPECT_EQ(storedHidden(), "");
    EXPECT_TRUE(panel->hiddenTracks().empty());
}

TEST_F(TrackVisibilityPanelTest, ShowAllAtCurrentTimeKeepsWhatHasContentThere)
{
    // One panel serves all the cases, so each starts from what the one before left hidden. The
    // button therefore has to show tracks again as well as hide them.
    auto panel = makePanel();
    struct Case
    {
        const char* what;
        int playState;
        double playPosition;
        double cursor;
        std::vector<bool> shown; // folder, lights, spots, band, drums, bass, click
    };
    // At 6 s Drums has an item and brings its folder Band along, but not its sibling Bass. A
    // timecode still counts at the very end of its last cue (22 s), whereas a plain item no longer
    // counts at its end (35 s). While playing, 31 s decides and the edit cursor at 6 s is ignored.
    const std::vector<Case> cases{
        // The timecode counts from its first cue's start to its last cue's end; its ghost item not at all.
        {"the timecode's first cue starts here",
         0,
         0.0,
         10.0,
         {true, true, true, false, false, false, false}},
        {"the timecode's last cue ends here", 0, 0.0, 22.0, {true, true, true, false, false, false, false}},
        {"before the timecode", 0, 0.0, 6.0, {false, false, false, true, true, false, false}},
        {"a plain track's item ends here", 0, 0.0, 35.0, {false, false, false, false, false, false, false}},
        {"inside the click's item", 0, 0.0, 34.9, {false, false, false, false, false, false, true}},
        {"the play position while playing", 1, 31.0, 6.0, {false, false, false, false, false, false, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        build.project().settings().playState = c.playState;
        build.project().settings().playPosition = c.playPosition;
        build.project().settings().editCursor = c.cursor;
        panel->showAtTimeButton().triggerClick();
        drainMessageLoop();
        EXPECT_EQ(shownTracks(), c.shown);
    }
}

TEST_F(TrackVisibilityPanelTest, EveryChangeReleasesTheViewFilterThroughTheMainWindowWhenItIsOpen)
{
    auto panel = makePanel();
    build.record(ui::ViewStateStore::section, ui::ViewStateStore::filterKey, "2");
    panel->hideAllButton().triggerClick();
    drainMessageLoop();
    // No handler is set yet, so the panel itself stores "0" for the filter.
    EXPECT_EQ(storedFilter(), "0");

    int released = 0;
    // The handler is shared by all panels rather than held by this one, and it captures a local by
    // reference. It must be cleared before the test returns, or a later change would call it with
    // a dead reference.
    TrackVisibilityPanel::showAllCueListsHandler() = [&released] { ++released; };
    build.record(ui::ViewStateStore::section, ui::ViewStateStore::filterKey, "2");
    panel->showAllButton().triggerClick();
    drainMessageLoop();
    clickRow(*row(*panel, {2}));
    panel->showAtTimeButton().triggerClick();
    drainMessageLoop();
    TrackVisibilityPanel::showAllCueListsHandler() = nullptr;
    // One call each for Show All, the click on a row and the button for the current time. The
    // stored filter keeps its "2", because with a handler set the panel leaves the writing to it.
    EXPECT_EQ(released, 3);
    EXPECT_EQ(storedFilter(), "2");
}

TEST_F(TrackVisibilityPanelTest, AClosedFolderStaysClosedAcrossRebuildsOfTheSameProject)
{
    auto panel = makePanel();
    row(*panel, {1})->setOpen(false);
    // A visibility change elsewhere updates the rows in place.
    clickRow(*row(*panel, {2}));
    // The poll is called by hand, so the test need not wait for the timer.
    panel->timerCallback();
    EXPECT_FALSE(row(*panel, {1})->isOpen());
    // A rename changes the structure: new rows, the folder still closed.
    api.beginUndo(nullptr);
    // The new name changes the structure text, so the rows are built anew and Band's closed state
    // has to be carried over from the old ones.
    api.setTrackString(bass->handle(), "P_NAME", "Bass 2");
    api.endUndo(nullptr, "Track name", 1);
    panel->timerCallback();
    EXPECT_EQ(row(*panel, {1, 1})->trackNode().name, "Bass 2");
    EXPECT_FALSE(row(*panel, {1})->isOpen());
    EXPECT_TRUE(row(*panel, {0})->isOpen());
}

TEST_F(TrackVisibilityPanelTest, AnotherProjectTabOpensEveryFolderAgain)
{
    auto panel = makePanel();
    row(*panel, {1})->setOpen(false);
    auto& first = build.project();
    // The added project has no tracks, so the tree empties and the label takes its place.
    sim.projects().select(&sim.addProject());
    panel->timerCallback();
    EXPECT_TRUE(panel->emptyLabel().isVisible());
    EXPECT_EQ(panel->tree().getRootItem()->getNumSubItems(), 0);
    sim.projects().select(&first);
    panel->timerCallback();
    // Band was closed before the switch; its state is dropped with the change of project, not kept
    // for the return.
    EXPECT_TRUE(row(*panel, {1})->isOpen());
    EXPECT_FALSE(panel->emptyLabel().isVisible());
}

TEST_F(TrackVisibilityPanelTest, APollWithNothingChangedKeepsTheRows)
{
    auto panel = makePanel();
    // The address of the row is compared, so rows rebuilt with equal content would fail. A rebuild
    // on each poll would replace items the user may be working with.
    auto* before = row(*panel, {1, 0});
    panel->timerCallback();
    EXPECT_EQ(row(*panel, {1, 0}), before);
    drums->setValue("B_SHOWINTCP", 0);
    panel->timerCallback();
    // A change of visibility alone must update the existing row, so the pointer taken at the start
    // is still the right one.
    EXPECT_EQ(row(*panel, {1, 0}), before);
    EXPECT_FALSE(row(*panel, {1, 0})->trackNode().visible);
}

TEST_F(TrackVisibilityPanelTest, Picture)
{
    spots->setValue("B_SHOWINTCP", 0);
    auto panel = makePanel();
    panel->setSize(280, 300);
    // The tree lays its rows out on a later turn of the loop.
    drainMessageLoop();
    writeGalleryImage(panel->createComponentSnapshot(panel->getLocalBounds()), "track-visibility");
    // The layout is checked by how the parts lie to each other: the lower button ends flush with
    // Hide All, and the tree starts at or below its bottom edge.
    EXPECT_EQ(panel->showAtTimeButton().getRight(), panel->hideAllButton().getRight());
    EXPECT_LE(panel->showAtTimeButton().getBottom(), panel->tree().getY());
}
} // namespace
} // namespace tvrn::testing
