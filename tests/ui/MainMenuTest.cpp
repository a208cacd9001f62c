/*
 * Tests the main menu both as a list of items and as the juce::PopupMenu built from it, without
 * opening a window. The fixture's commands write their id into reached and its ticks read open, so
 * a test sees what select does and steers the ticks through these two members. An id of 0 stands
 * for a separator throughout.
 */
#include "ui/MainMenu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace tvrn::ui
{
namespace
{
struct MainMenuTest : ::testing::Test
{
    std::vector<int> reached;
    std::map<int, bool> open;

    MainMenu make()
    {
        // The callbacks capture the fixture, so a menu made here must not outlive the test.
        MainMenu::Commands commands;
        MainMenu::Ticks ticks;
        for (int id : {100, 101, 102, 103, 104, 200, 201, 202, 300, 301, 302, 401, 450, 451, 452, 501, 502})
            commands[id] = [this, id] { reached.push_back(id); };
        // operator[] adds a missing id as false, so these windows count as closed until a test
        // opens them.
        for (int id : {401, 450, 451, 452})
            ticks[id] = [this, id] { return open[id]; };
        return MainMenu(commands, ticks);
    }
};

TEST_F(MainMenuTest, MenusHoldTheirItemsInOrder)
{
    EXPECT_EQ(MainMenu::names(), juce::StringArray({"File", "Cues", "Markers", "View", "Help"}));
    const MainMenu menu = make();
    struct Case
    {
        int index;
        std::vector<std::pair<int, const char*>> items;
    };
    // Indexes 5 and -1 lie just outside the five menus and must give an empty list.
    const Case cases[] = {
        {0,
         {{100, "Timecode"},
          {0, ""},
          {101, "Renumber CueLists"},
          {0, ""},
          {102, "Import"},
          {103, "Export"},
          {0, ""},
          {104, "Preferences"}}},
        {1, {{202, "Add Cue..."}, {0, ""}, {200, "Renumber Cues"}, {201, "Quantize Selected Cues"}}},
        {2, {{300, "Move Markers"}, {301, "Convert Markers into Cues"}, {302, "Convert Cues into Markers"}}},
        {3,
         {{451, "grandMA3 Sync"},
          {452, "Live Capture"},
          {450, "Art-Net Timecode"},
          {401, "Track Visibility"}}},
        {4, {{501, "Online Manual"}, {502, "About"}}},
        {5, {}},
        {-1, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<int, std::string>> got;
        for (const auto& item : menu.items(c.index))
            got.emplace_back(item.id, item.text.toStdString());
        // As std::string the texts are compared by content; pairs of const char* would compare
        // addresses.
        std::vector<std::pair<int, std::string>> expected;
        for (const auto& [id, text] : c.items)
            expected.emplace_back(id, text);
        EXPECT_EQ(got, expected) << c.index;
        std::vector<int> popupIds;
        const juce::PopupMenu popup = menu.menu(c.index);
        // Separators are mapped to 0 here so that the popup can be held against the same expected
        // ids.
        for (juce::PopupMenu::MenuItemIterator items(popup); items.next();)
            popupIds.push_back(items.getItem().isSeparator ? 0 : items.getItem().itemID);
        std::vector<int> expectedIds;
        for (const auto& [id, text] : c.items)
            expectedIds.push_back(id);
        EXPECT_EQ(popupIds, expectedIds) << c.index;
    }
}

TEST_F(MainMenuTest, ViewTicksFollowTheWindowsEachTimeTheMenuOpens)
{
    const MainMenu menu = make();
    // Asks the one menu again on each call, so a tick state kept from an earlier call would show.
    const auto ticked = [&]
    {
        std::set<int> ids;
        for (const auto& item : menu.items(3))
            if (item.ticked)
                ids.insert(item.id);
        return ids;
    };
    EXPECT_TRUE(ticked().empty());
    open[451] = true;
    open[450] = true;
    EXPECT_EQ(ticked(), (std::set<int>{450, 451}));
    open[451] = false;
    open[401] = true;
    open[452] = true;
    EXPECT_EQ(ticked(), (std::set<int>{401, 450, 452}));
    for (int index : {0, 1, 2, 4})
        for (const auto& item : menu.items(index))
            EXPECT_FALSE(item.ticked);
}

TEST_F(MainMenuTest, EveryItemReachesItsCommand)
{
    const MainMenu menu = make();
    std::vector<int> ids;
    for (int index = 0; index < 5; ++index)
        for (const auto& item : menu.items(index))
            if (item.id != 0)
            {
                ids.push_back(item.id);
                EXPECT_TRUE(menu.select(item.id));
            }
    // Equal lists mean that each select ran its own command once, in menu order.
    EXPECT_EQ(reached, ids);
    EXPECT_FALSE(menu.select(999));
    EXPECT_FALSE(MainMenu({}, {}).select(100));
    // The menus hold 5 + 3 + 3 + 4 + 2 commands; the two refused selects before this added
    // nothing.
    EXPECT_EQ(reached.size(), 17u);
    EXPECT_TRUE(MainMenu::manualAddress().isWellFormed());
}
} // namespace
} // namespace tvrn::ui
