// The Extensions menu's "Tavrin" submenu and the context menus over the extension's items and lanes,
// as REAPER builds and shows them through the menu hook.

#include "host/ExtensionsMenu.h"

#include "host/HostState.h"
#include "host/PluginHost.h"
#include "sim/SimReaper.h"
#include "support/MessageLoop.h"
#include "support/ProjectBuilder.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace tvrn::testing
{
namespace
{
using Entry = sim::SimMenus::Entry;
using Lines = std::vector<std::string>;

// Lane i starts at y = 100 + 50 * i, so the track at index 2 covers 200 to 249. laneY and the
// cursor helpers rely on these numbers matching what SetUp gives the simulated screen.
constexpr int laneTop = 100;
constexpr int laneHeight = 50;
constexpr int arrangeLeft = 200;

class ExtensionsMenuTest : public ::testing::Test
{
protected:
    // Sets up a screen where 1000 pixels (200 to 1200) show 100 seconds, which is 10 pixels per
    // second. pointAtLane multiplies by that same 10.0, so a change to the view range or the
    // arrange width has to be made there too.
    void SetUp() override
    {
        auto& screen = sim.activeProject().settings();
        screen.trackPanelLeft = 0;
        screen.arrangeLeft = arrangeLeft;
        screen.arrangeRight = 1200;
        screen.viewStart = 0.0;
        screen.viewEnd = 100.0;
        screen.laneTop = laneTop;
        screen.laneHeight = laneHeight;
    }

    // Kept apart from SetUp so that a test can first arrange a refused registration or fill the
    // project. The ASSERT leaves just this helper when it fails; the test body runs on.
    void start()
    {
        ASSERT_EQ(host::pluginEntry(nullptr, &sim.pluginInfo()), 1);
        drainMessageLoop();
    }

    void TearDown() override
    {
        // A null plugin info is REAPER's unload call. It runs here, while sim is still alive,
        // because the fixture's members are destroyed after TearDown.
        host::pluginEntry(nullptr, nullptr);
        drainMessageLoop();
    }

    // Command ids are handed out at registration, so tests look them up by name after start()
    // instead of writing numbers down.
    int id(const char* name) { return sim.registrations().commandId(name); }

    // REAPER's Extensions menu, built and then shown.
    HMENU extensionsMenu()
    {
        HMENU menu = menus.create();
        // An entry that is already there lets the tests see that the extension appends its submenu
        // and leaves earlier entries alone.
        menus.append(menu, {900, MFT_STRING, 0, nullptr, "Another extension"});
        // The last argument is the hook's flag: 0 while the menu is being built, 1 each time it is
        // about to be shown. The submenu's entries and its check marks are compared after both
        // calls.
        sim.drivers().buildMenu("Main extensions", menu, 0);
        sim.drivers().buildMenu("Main extensions", menu, 1);
        return menu;
    }

    // An entry as "id text", "---" for a separator, "[sub] text" for a submenu; "+checked", "+greyed".
    Lines lines(HMENU menu)
    {
        Lines out;
        for (const auto& e : *menus.entries(menu))
        {
            // The separator test comes first and the submenu test second, because both kinds carry
            // id 0 in itemMenu and would otherwise print as a plain "0 ..." line. A checked
            // submenu reads "[sub] Take +checked".
            std::string line = (e.type & MFT_SEPARATOR) != 0 ? "---"
                               : e.submenu != nullptr        ? "[sub] " + e.text
                                                             : std::to_string(e.id) + " " + e.text;
            if (e.state & MF_CHECKED)
                line += " +checked";
            if (e.state & MF_GRAYED)
                line += " +greyed";
            out.push_back(line);
        }
        return out;
    }

    // Takes the last entry, so it holds as long as the extension's submenu is appended at the end;
    // for any other last entry the result may be null.
    HMENU tavrinSubmenu(HMENU extensions) { return menus.entries(extensions)->back().submenu; }

    // REAPER's item context menu: commands, a separator, submenus with entries of their own.
    HMENU itemMenu()
    {
        // The entries mix checked, greyed and plain states, with a separator and two submenus, so
        // that a restore which loses an order, a state or a submenu shows up when lines() is
        // compared.
        HMENU menu = menus.create();
        HMENU take = menus.create();
        menus.append(take, {41000, MFT_STRING, 0, nullptr, "Next take"});
        HMENU colour = menus.create();
        menus.append(colour, {41001, MFT_STRING, 0, nullptr, "Random colour"});
        menus.append(menu, {40001, MFT_STRING, 0, nullptr, "Item properties..."});
        menus.append(menu, {0, MFT_SEPARATOR, 0, nullptr, ""});
        menus.append(menu, {0, MFT_STRING, MF_CHECKED, take, "Take"});
        menus.append(menu, {40002, MFT_STRING, MF_GRAYED, nullptr, "Glue items"});
        menus.append(menu, {0, MFT_STRING, 0, colour, "Item and take colors"});
        menus.append(menu, {40003, MFT_STRING, MF_CHECKED, nullptr, "Lock item"});
        return menu;
    }

    // Sends the shown call alone, without a build call before it.
    void show(HMENU menu) { sim.drivers().buildMenu("Media item context", menu, 1); }
    void pointAtLane(sim::SimTrack* track, double time)
    {
        // Time 2.5 gives x = 200 + 25 = 225. On the track at index 1 the y is 100 + 50 + 5 = 155.
        sim.host().windows.cursor = {arrangeLeft + static_cast<int>(time * 10.0), laneY(track)};
    }
    // x = 50 lies between the panel's left edge at 0 and the arrange view's at 200, so the same
    // lane height is hit on the track panel side.
    void pointAtPanel(sim::SimTrack* track) { sim.host().windows.cursor = {50, laneY(track)}; }
    // The 5 extra pixels put the point inside the lane and clear of its top edge.
    int laneY(sim::SimTrack* track) { return laneTop + laneHeight * sim.activeProject().indexOf(track) + 5; }

    // sim has to stay the first member: menus refers into it and build is constructed from it.
    sim::SimReaper sim;
    sim::SimMenus& menus = sim.host().menus;
    ProjectBuilder build{sim};
};

TEST_F(ExtensionsMenuTest, TheSubmenuIsAppendedToTheExtensionsMenuEntryByEntry)
{
    start();
    HMENU extensions = extensionsMenu();
    ASSERT_EQ(lines(extensions), (Lines{"900 Another extension", "[sub] Tavrin"}));
    const auto n = [&](const char* name) { return std::to_string(id(name)) + " "; };
    // Compares the whole submenu at once, so order, separators, texts and initial marks are all
    // pinned. The dock entry is already checked here because its toggle state is on right after
    // start().
    EXPECT_EQ(
        lines(tavrinSubmenu(extensions)),
        (Lines{n("TVRN_ADD_CUE") + "Add Cue...", n("TVRN_TOGGLE_CAPTURE_ARM") + "Arm/Disarm Live Capture",
               "---", n("TVRN_JUCE_DOCK_SPIKE") + "Show/hide Tavrin +checked",
               n("TVRN_OPEN_GMA3_SYNC") + "Show/hide grandMA3 Sync",
               n("TVRN_OPEN_LIVE_CAPTURE") + "Show/hide Live Capture",
               n("TVRN_OPEN_TRACK_VISIBILITY") + "Show/hide Track Visibility", "---",
               n("TVRN_OPEN_ONLINE_MANUAL") + "Online Manual", n("TVRN_SHOW_ABOUT") + "About"}));
}

TEST_F(ExtensionsMenuTest, AnActionREAPERRefusedIsLeftOutAndTheSeparatorsStay)
{
    // The refusal has to be in place before start(), since the actions are registered while the
    // entry point runs.
    sim.refuse("Register", "TVRN_TOGGLE_CAPTURE_ARM");
    start();
    const Lines entries = lines(tavrinSubmenu(extensionsMenu()));
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], std::to_string(id("TVRN_ADD_CUE")) + " Add Cue...");
    EXPECT_EQ(entries[1], "---");
    // The full submenu has ten entries with its two separators; one refused action leaves nine,
    // and the separator that followed it moves up to index 1.
    EXPECT_EQ(entries.size(), 9u);
}

TEST_F(ExtensionsMenuTest, CheckMarksFollowTheToggleStatesEachTimeTheMenuIsShown)
{
    start();
    HMENU extensions = extensionsMenu();
    HMENU submenu = tavrinSubmenu(extensions);
    // Reads the entries anew on each call, so it reports the mark as it is now. A missing command
    // is recorded as a failure instead of passing for an unchecked one.
    const auto checked = [&](const char* name)
    {
        for (const auto& e : *menus.entries(submenu))
            if (static_cast<int>(e.id) == id(name))
                return (e.state & MF_CHECKED) != 0;
        ADD_FAILURE() << name;
        return false;
    };
    EXPECT_TRUE(checked("TVRN_JUCE_DOCK_SPIKE"));
    EXPECT_FALSE(checked("TVRN_OPEN_LIVE_CAPTURE"));

    // Changes three toggle states while the menu is not being shown. Live Capture goes on and the
    // dock goes off; messages are drained before the marks are read, so a mark that moved by
    // itself would be caught.
    sim.drivers().runAction(id("TVRN_OPEN_LIVE_CAPTURE"));
    sim.drivers().runAction(id("TVRN_TOGGLE_CAPTURE_ARM"));
    sim.drivers().runAction(id("TVRN_JUCE_DOCK_SPIKE"));
    drainMessageLoop();
    EXPECT_FALSE(checked("TVRN_OPEN_LIVE_CAPTURE")) << "marks change only when REAPER shows the menu";
    sim.drivers().buildMenu("Main extensions", extensions, 1);
    // These two are compared with the state REAPER would be told, not with a fixed value; the
    // lines below pin the marks whose value is known.
    for (const char* name : {"TVRN_OPEN_LIVE_CAPTURE", "TVRN_TOGGLE_CAPTURE_ARM"})
        EXPECT_EQ(checked(name), sim.drivers().toggleState(id(name)) == 1) << name;
    EXPECT_TRUE(checked("TVRN_OPEN_LIVE_CAPTURE"));
    EXPECT_FALSE(checked("TVRN_JUCE_DOCK_SPIKE"));
    EXPECT_FALSE(checked("TVRN_OPEN_GMA3_SYNC"));

    // A second run switches Live Capture off again, which shows that a mark is cleared as well as
    // set on the next show.
    sim.drivers().runAction(id("TVRN_OPEN_LIVE_CAPTURE"));
    drainMessageLoop();
    sim.drivers().buildMenu("Main extensions", extensions, 1);
    EXPECT_FALSE(checked("TVRN_OPEN_LIVE_CAPTURE"));
}

TEST_F(ExtensionsMenuTest, OtherMainMenusAndNullNamesAreLeftAlone)
{
    start();
    HMENU menu = itemMenu();
    const Lines before = lines(menu);
    sim.drivers().buildMenu("Main file", menu, 0);
    sim.drivers().buildMenu("Main file", menu, 1);
    // The hook can be called without a menu name, so a null name has to be told apart before it is
    // compared with anything.
    sim.drivers().buildMenu(nullptr, menu, 1);
    EXPECT_EQ(lines(menu), before);
}

// Adds a project with one timecode folder, a cue list holding a cue, and a plain track with an
// item. Pointing at either track at 2.5 hits an item, so the tests can switch between the
// extension's lanes and REAPER's own.
class ContextMenuTest : public ExtensionsMenuTest
{
protected:
    void SetUp() override
    {
        ExtensionsMenuTest::SetUp();
        act = build.timecode("Act 1", 1);
        folder = build.folderOf(act);
        lights = build.cueListIn(act, "Lights", 1);
        build.cue(lights, 2.0, 1, "Intro");
        plain = sim.activeProject().addTrack("Plain");
        // Runs from 2.0 to 3.0, so time 2.5 lies inside it and 50.0 is empty lane.
        plainItem = plain->addItem(2.0, 1.0);
        // The extension starts last, with the tracks and items already in the project.
        start();
    }

    std::string act;
    sim::SimTrack* folder = nullptr;
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* plain = nullptr;
    sim::SimItem* plainItem = nullptr;
};

TEST_F(ContextMenuTest, OverACueOnlyInsertCueAndREAPERsGreyedSubmenusShowUntilTheMenuIsShownAgain)
{
    HMENU menu = itemMenu();
    const Lines before = lines(menu);
    pointAtLane(lights, 2.5);
    show(menu);
    // Of REAPER's six entries just the two submenus remain, greyed behind Insert Cue. Take keeps
    // its check mark next to the new greyed state, so a decoration adds to the state and does not
    // replace it.
    EXPECT_EQ(lines(menu), (Lines{std::to_string(id("TVRN_INSERT_CUE")) + " Insert Cue...",
                                  "[sub] Take +checked +greyed", "[sub] Item and take colors +greyed"}));
    EXPECT_EQ(menus.count((*menus.entries(menu))[1].submenu), 1) << "the submenus keep their entries";

    // Showing the same handle over a plain item has to bring back the removed commands, the
    // separator and the original states from what was remembered at the first show.
    pointAtLane(plain, 2.5);
    show(menu);
    EXPECT_EQ(lines(menu), before) << "former order and states";
}

TEST_F(ContextMenuTest, ShowingTheSameMenuOverAnotherCueDecoratesItAfreshFromREAPERsEntries)
{
    HMENU menu = itemMenu();
    pointAtLane(lights, 2.5);
    show(menu);
    const Lines decorated = lines(menu);
    // The second show has to start from REAPER's entries again. Decorating the decorated menu
    // would add a second Insert Cue, and remembering it as the original would make the restore
    // below fail.
    show(menu);
    EXPECT_EQ(lines(menu), decorated);
    pointAtLane(plain, 2.5);
    show(menu);
    EXPECT_EQ(lines(menu), lines(itemMenu()));
}

TEST_F(ContextMenuTest, WhereTheMenuOpensDecidesWhetherItIsDecorated)
{
    // Each row moves the pointer itself through a function, because the position depends on tracks
    // that exist once SetUp has run.
    const struct
    {
        const char* where;
        std::function<void()> point;
        bool decorated;
    } cases[] = {
        {"a cue item", [this] { pointAtLane(lights, 2.5); }, true},
        {"a cue list's empty lane", [this] { pointAtLane(lights, 50.0); }, true},
        {"a timecode's folder lane without a record of its own", [this] { pointAtLane(folder, 50.0); }, true},
        {"a cue list's track panel", [this] { pointAtPanel(lights); }, false},
        {"a plain item", [this] { pointAtLane(plain, 2.5); }, false},
        {"a plain lane", [this] { pointAtLane(plain, 50.0); }, false},
        {"no track",
         [this] {
             // y = 5 is above laneTop at 100, so the point is over no lane.
             sim.host().windows.cursor = {5, 5};
         },
         false},
    };
    for (const auto& c : cases)
    {
        HMENU menu = itemMenu();
        const Lines before = lines(menu);
        c.point();
        show(menu);
        EXPECT_EQ(lines(menu) != before, c.decorated) << c.where;
        // The menu's handle can be given out again for the next row. Dropping the remembered
        // decoration together with the menu keeps one row from affecting the next.
        menus.destroy(menu);
        host::forgetMenuDecorations();
    }
}

TEST_F(ContextMenuTest, AMenuBeingBuiltIsNotDecorated)
{
    HMENU menu = itemMenu();
    const Lines before = lines(menu);
    pointAtLane(lights, 2.5);
    // The pointer is over a cue, so the flag 0 is what keeps the menu unchanged. The next call has
    // the right name and flag but no menu to work on.
    sim.drivers().buildMenu("Media item context", menu, 0);
    sim.drivers().buildMenu("Media item context", nullptr, 1);
    EXPECT_EQ(lines(menu), before);
}

TEST_F(ContextMenuTest, AReusedHandleIsNeverRestoredWithTheDestroyedMenusEntries)
{
    HMENU first = itemMenu();
    pointAtLane(lights, 2.5);
    show(first);
    menus.destroy(first);

    // REAPER hands the destroyed menu's handle to its next menu, a track menu here.
    HMENU track = menus.create();
    // The test depends on the simulation giving the handle out again; without that it would check
    // nothing.
    ASSERT_EQ(track, first);
    menus.append(track, {40100, MFT_STRING, 0, nullptr, "Insert new track"});
    menus.append(track, {40101, MFT_STRING, MF_GRAYED, nullptr, "Remove track"});
    const Lines before = lines(track);
    pointAtLane(plain, 2.5);
    // The pointer is over a plain item, where a remembered menu would normally be restored. Here
    // that would put the item commands into a track menu, so the handle alone is not enough to
    // recognise a menu.
    show(track);
    EXPECT_EQ(lines(track), before);
    show(track);
    EXPECT_EQ(lines(track), before) << "the stale decoration was dropped, not kept for later";
}

TEST_F(ContextMenuTest, InsertCueFromTheMenuTakesTheTrackAndTimeWhereTheMenuOpened)
{
    HMENU menu = itemMenu();
    pointAtLane(lights, 30.0);
    // Showing the menu is what records the target; the pointer then leaves the lanes, so the
    // action cannot find a track under it.
    show(menu);
    // The pointer has moved off the lanes by the time the entry is chosen.
    sim.host().windows.cursor = {5, 5};
    EXPECT_TRUE(sim.drivers().runAction(id("TVRN_INSERT_CUE")));
    // The missing complaint shows that the recorded target was used. The same action run again has
    // no target left, and the complaint appears.
    EXPECT_EQ(sim.host().consoleText().find("Insert Cue needs the mouse"), std::string::npos);
    // The target is used once: the next Insert Cue looks under the pointer again.
    EXPECT_TRUE(sim.drivers().runAction(id("TVRN_INSERT_CUE")));
    EXPECT_NE(sim.host().consoleText().find("Insert Cue needs the mouse"), std::string::npos);
}
} // namespace
} // namespace tvrn::testing
