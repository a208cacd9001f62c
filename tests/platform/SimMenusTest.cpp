// SWELL's menu functions as the simulated REAPER answers them, resolved through SWELLAPI_GetFunc.
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <string>

using namespace tvrn::sim;

namespace
{
// Each test builds its own simulator, so menus and handles left by one test can't reach the next.
// Calls under test go through function pointers looked up by name, while menus reads and builds
// the same state directly.
class SimMenusTest : public ::testing::Test
{
protected:
    // Takes two lookups: GetFunc yields SWELL's resolver, which then yields the named function.
    // The casts are unchecked, so F must be the signature that belongs to the name. ASSERT_NE
    // can't be used here because the function returns a value.
    template <typename F> F fn(const char* name)
    {
        const auto resolve =
            reinterpret_cast<reaper::SWELLAPI_GetFunc_t>(sim.pluginInfo().GetFunc("SWELLAPI_GetFunc"));
        auto f = reinterpret_cast<F>(resolve(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }

    // The 1 passed to InsertMenuItem means pos is a position. All fields are filled in each time,
    // and mask alone decides which of them the menu takes.
    void insert(HMENU menu, int pos, UINT mask, UINT id, const char* text, HMENU submenu = nullptr,
                UINT type = MFT_STRING)
    {
        MENUITEMINFO mi{};
        mi.cbSize = sizeof(mi);
        mi.fMask = mask;
        mi.wID = id;
        mi.fType = type;
        mi.hSubMenu = submenu;
        // dwTypeData is a writable char pointer, so the text goes through a local copy that
        // outlives the call.
        std::string copy = text;
        mi.dwTypeData = copy.data();
        fn<swell::InsertMenuItem_t>("InsertMenuItem")(menu, pos, 1, &mi);
    }

    SimReaper sim;
    // Refers into sim, so it must stay declared after it: members are initialised in order of
    // declaration.
    SimMenus& menus = sim.host().menus;
};

TEST_F(SimMenusTest, MasksAreSWELLsOwnAndTextIsCutToTheCallersBuffer)
{
    HMENU menu = fn<swell::CreatePopupMenu_t>("CreatePopupMenu")();
    // SWELL's MIIM_ID is 1 and MIIM_TYPE 4; Win32's ID (2) is SWELL's STATE, so no id is taken.
    insert(menu, 0, MIIM_ID | MIIM_TYPE, 42, "Forty-two");
    insert(menu, 1, 2u | 0x10u | 0x40u, 43, "Win32 masks");
    ASSERT_EQ(fn<swell::GetMenuItemCount_t>("GetMenuItemCount")(menu), 2);
    EXPECT_EQ((*menus.entries(menu))[0].id, 42u);
    EXPECT_EQ((*menus.entries(menu))[0].text, "Forty-two");
    EXPECT_EQ((*menus.entries(menu))[1].id, 0u);
    EXPECT_EQ((*menus.entries(menu))[1].text, "");

    char buffer[5] = {};
    MENUITEMINFO mi{};
    mi.fMask = MIIM_ID | MIIM_TYPE;
    mi.dwTypeData = buffer;
    // Five bytes hold four characters and the terminator, so "Forty-two" reads back as "Fort".
    mi.cch = sizeof(buffer);
    EXPECT_EQ(fn<swell::GetMenuItemInfo_t>("GetMenuItemInfo")(menu, 0, 1, &mi), 1);
    EXPECT_EQ(mi.wID, 42u);
    EXPECT_STREQ(buffer, "Fort");
    EXPECT_EQ(fn<swell::GetMenuItemInfo_t>("GetMenuItemInfo")(menu, 2, 1, &mi), 0) << "past the end";
    EXPECT_EQ(fn<swell::GetMenuItemInfo_t>("GetMenuItemInfo")(menu, -1, 1, &mi), 0);
}

TEST_F(SimMenusTest, ByCommandCallsReachSubmenusAndDeleteRemovesEveryEntryWithTheId)
{
    HMENU top = menus.create();
    HMENU sub = menus.create();
    insert(sub, 0, MIIM_ID | MIIM_TYPE, 7, "Seven");
    insert(sub, 1, MIIM_ID | MIIM_TYPE, 7, "Seven again");
    insert(top, 0, MIIM_TYPE | MIIM_SUBMENU, 0, "Sub", sub);
    insert(top, 1, MIIM_ID | MIIM_TYPE, 7, "Top seven");

    // The search enters sub at top's entry 0 before it reaches entry 1, so only the first 7 in sub
    // is checked. Top's own 7 stays unchecked, which the exact state compared below relies on.
    EXPECT_TRUE(fn<swell::CheckMenuItem_t>("CheckMenuItem")(top, 7, MF_BYCOMMAND | MF_CHECKED));
    EXPECT_EQ((*menus.entries(sub))[0].state, MF_CHECKED) << "the first by depth-first search";
    EXPECT_TRUE(fn<swell::EnableMenuItem_t>("EnableMenuItem")(top, 1, MF_BYPOSITION | MF_GRAYED));
    // SWELL answers a disabled item as MFS_GRAYED, both bits.
    EXPECT_EQ((*menus.entries(top))[1].state, MFS_GRAYED);
    EXPECT_FALSE(fn<swell::CheckMenuItem_t>("CheckMenuItem")(top, 99, MF_BYCOMMAND | MF_CHECKED));

    MENUITEMINFO mi{};
    mi.fMask = MIIM_STATE;
    mi.fState = MF_CHECKED | MF_GRAYED;
    EXPECT_EQ(fn<swell::SetMenuItemInfo_t>("SetMenuItemInfo")(top, 1, 1, &mi), 1);
    EXPECT_EQ((*menus.entries(top))[1].state, MF_CHECKED | MFS_GRAYED);

    // One call removes three entries, two in sub and one in top. What remains in top is the entry
    // that holds sub.
    EXPECT_TRUE(fn<swell::DeleteMenu_t>("DeleteMenu")(top, 7, MF_BYCOMMAND));
    EXPECT_EQ(menus.count(sub), 0);
    EXPECT_EQ(menus.count(top), 1);
    EXPECT_FALSE(fn<swell::DeleteMenu_t>("DeleteMenu")(top, 7, MF_BYCOMMAND));
}

TEST_F(SimMenusTest, ASubmenuGoesWithItsEntryAndFreedHandlesAreHandedOutAgain)
{
    HMENU top = menus.create();
    HMENU sub = menus.create();
    insert(top, 5, MIIM_TYPE | MIIM_SUBMENU, 0, "Sub", sub);
    EXPECT_EQ(menus.count(top), 1) << "a position past the end appends";
    EXPECT_TRUE(fn<swell::DeleteMenu_t>("DeleteMenu")(top, 0, MF_BYPOSITION));
    EXPECT_FALSE(menus.exists(sub));
    EXPECT_EQ(menus.create(), sub);
    menus.destroy(top);
    // Must be asked before the next create, which brings the same handle back to life.
    EXPECT_EQ(fn<swell::GetMenuItemCount_t>("GetMenuItemCount")(top), 0);
    EXPECT_EQ(menus.create(), top);
}
} // namespace
