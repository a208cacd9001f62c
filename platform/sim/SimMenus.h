#pragma once

#include "reaper/SwellFunctions.h"

#include <memory>
#include <string>
#include <vector>

namespace tvrn::sim
{
// SWELL's menus as REAPER keeps them. Handles are slot numbers, and a destroyed menu's slot is the
// next one handed out, so a later menu may carry an earlier menu's handle as it can in REAPER.
// An inserted submenu belongs to its entry and goes with it.
class SimMenus
{
public:
    struct Entry
    {
        UINT id = 0;
        UINT type = MFT_STRING;
        UINT state = 0;
        HMENU submenu = nullptr;
        std::string text;
        DWORD_PTR data = 0;
    };

    SimMenus();
    ~SimMenus();
    SimMenus(const SimMenus&) = delete;
    SimMenus& operator=(const SimMenus&) = delete;

    HMENU create();
    // Frees the menu and every submenu it owns; its handle is handed out again.
    void destroy(HMENU menu);
    bool exists(HMENU menu) const;
    // Null for a handle that is no menu.
    std::vector<Entry>* entries(HMENU menu);
    const std::vector<Entry>* entries(HMENU menu) const;
    // A test's shorthand for REAPER filling a menu.
    void append(HMENU menu, Entry entry);

    // The SWELL calls, as SWELL answers them.
    void insert(HMENU menu, int pos, bool byPos, const MENUITEMINFO* mi);
    int count(HMENU menu) const;
    bool get(HMENU menu, int pos, bool byPos, MENUITEMINFO* mi) const;
    bool set(HMENU menu, int pos, bool byPos, const MENUITEMINFO* mi);
    bool enable(HMENU menu, int idx, int flags);
    bool remove(HMENU menu, int idx, int flags);
    bool check(HMENU menu, int idx, int flags);

private:
    struct Found
    {
        std::vector<Entry>* list = nullptr;
        int index = -1;
    };
    // By position in this menu, or by command id through its submenus, depth first.
    Found find(HMENU menu, int pos, bool byPos) const;
    std::vector<std::unique_ptr<std::vector<Entry>>> slots;
};
} // namespace tvrn::sim
