/*
 * Keeps menus in numbered slots, where the handle is the slot number and each menu is a list of
 * entries. A submenu is a menu in a slot of its own, named by its parent's entry, so destroying or
 * replacing that entry must destroy the submenu too. Most item calls go through find, which turns
 * a position or command id into a list and an index. That result holds only until the list next
 * changes.
 */
#include "sim/SimMenus.h"

#include <algorithm>
#include <cstring>

namespace tvrn::sim
{
namespace
{
// SWELL keeps one disabled flag: greyed or disabled, an item answers both bits (MFS_GRAYED).
UINT swellState(UINT state)
{
    return (state & MFS_GRAYED) != 0 ? state | MFS_GRAYED : state;
}
} // namespace

namespace
{
// The handle is a number and not an address, so it must never be dereferenced.
std::size_t slotOf(HMENU menu)
{
    return reinterpret_cast<std::uintptr_t>(menu);
}
} // namespace

SimMenus::SimMenus() = default;
SimMenus::~SimMenus() = default;

HMENU SimMenus::create()
{
    // Slot 0 stays empty: a null handle is never a menu.
    std::size_t slot = 1;
    // The lowest free slot is taken: with 1, 2 and 3 in use and 2 destroyed, the next menu is 2.
    // On the first call the vector is empty and grows to two slots, the first left null.
    while (slot < slots.size() && slots[slot])
        ++slot;
    if (slot >= slots.size())
        slots.resize(slot + 1);
    slots[slot] = std::make_unique<std::vector<Entry>>();
    return reinterpret_cast<HMENU>(slot);
}

void SimMenus::destroy(HMENU menu)
{
    auto* list = entries(menu);
    if (list == nullptr)
        return;
    // The entries are moved out and the slot is emptied before the submenus are destroyed. A menu
    // that is reached again through its own entries is then already gone, so the recursion ends.
    // Entries without a submenu pass a null handle, which does nothing.
    const auto owned = std::move(*list);
    slots[slotOf(menu)].reset();
    for (const auto& entry : owned)
        destroy(entry.submenu);
}

bool SimMenus::exists(HMENU menu) const
{
    return entries(menu) != nullptr;
}

std::vector<SimMenus::Entry>* SimMenus::entries(HMENU menu)
{
    const auto slot = slotOf(menu);
    // Null covers both a number past the end and a slot whose menu was destroyed.
    return slot < slots.size() ? slots[slot].get() : nullptr;
}

const std::vector<SimMenus::Entry>* SimMenus::entries(HMENU menu) const
{
    const auto slot = slotOf(menu);
    return slot < slots.size() ? slots[slot].get() : nullptr;
}

void SimMenus::append(HMENU menu, Entry entry)
{
    if (auto* list = entries(menu))
        list->push_back(std::move(entry));
}

SimMenus::Found SimMenus::find(HMENU menu, int pos, bool byPos) const
{
    // The search is shared by the reading and the changing calls, so it gives out a list that can
    // be written. The reading calls must not write through it.
    auto* list = const_cast<std::vector<Entry>*>(entries(menu));
    if (list == nullptr)
        return {};
    if (byPos)
        return pos >= 0 && pos < static_cast<int>(list->size()) ? Found{list, pos} : Found{};
    for (int i = 0; i < static_cast<int>(list->size()); ++i)
    {
        const Entry& entry = (*list)[i];
        // An entry that opens a submenu is not matched by its own id; the search goes into the
        // submenu instead. The first match in that order wins.
        if (entry.submenu == nullptr && static_cast<int>(entry.id) == pos)
            return {list, i};
        if (entry.submenu != nullptr)
            if (const auto inner = find(entry.submenu, pos, false); inner.list != nullptr)
                return inner;
    }
    return {};
}

void SimMenus::insert(HMENU menu, int pos, bool byPos, const MENUITEMINFO* mi)
{
    auto* list = entries(menu);
    if (list == nullptr || mi == nullptr)
        return;
    // The end is the fallback: in a menu of three, position 1 inserts at 1, while 7, -1 or an id
    // not found appends at 3. An id is looked for in this menu only, without going into submenus.
    int at = static_cast<int>(list->size());
    if (byPos && pos >= 0 && pos < at)
        at = pos;
    else if (!byPos)
        for (int i = 0; i < static_cast<int>(list->size()); ++i)
            if (static_cast<int>((*list)[i].id) == pos)
            {
                at = i;
                break;
            }
    Entry entry;
    if (mi->fMask & MIIM_ID)
        entry.id = mi->wID;
    if (mi->fMask & MIIM_STATE)
        entry.state = swellState(mi->fState);
    if (mi->fMask & MIIM_TYPE)
    {
        entry.type = mi->fType;
        if ((mi->fType & MFT_SEPARATOR) == 0 && mi->dwTypeData != nullptr)
            entry.text = mi->dwTypeData;
    }
    if (mi->fMask & MIIM_SUBMENU)
        entry.submenu = mi->hSubMenu;
    if (mi->fMask & MIIM_DATA)
        entry.data = mi->dwItemData;
    // The insertion can move the list's entries, so pointers and references to them taken earlier
    // no longer hold.
    list->insert(list->begin() + at, std::move(entry));
}

int SimMenus::count(HMENU menu) const
{
    const auto* list = entries(menu);
    return list == nullptr ? 0 : static_cast<int>(list->size());
}

bool SimMenus::get(HMENU menu, int pos, bool byPos, MENUITEMINFO* mi) const
{
    const auto found = find(menu, pos, byPos);
    if (found.list == nullptr || mi == nullptr)
        return false;
    const Entry& entry = (*found.list)[found.index];
    // Only the fields named in the mask are written; the others keep what the caller had in them.
    if (mi->fMask & MIIM_ID)
        mi->wID = entry.id;
    if (mi->fMask & MIIM_STATE)
        mi->fState = entry.state;
    if (mi->fMask & MIIM_SUBMENU)
        mi->hSubMenu = entry.submenu;
    if (mi->fMask & MIIM_DATA)
        mi->dwItemData = entry.data;
    if (mi->fMask & MIIM_TYPE)
    {
        mi->fType = entry.type;
        // The text is cut to the caller's buffer, its terminating zero included.
        if ((entry.type & MFT_SEPARATOR) == 0 && mi->dwTypeData != nullptr && mi->cch > 0)
        {
            // With room for 4 characters, "Open" comes back as "Ope" and a zero. The test that cch
            // is above 0 keeps the subtraction from going negative and turning into a huge size.
            const auto n = std::min(entry.text.size(), static_cast<std::size_t>(mi->cch - 1));
            std::memcpy(mi->dwTypeData, entry.text.data(), n);
            mi->dwTypeData[n] = '\0';
        }
    }
    return true;
}

bool SimMenus::set(HMENU menu, int pos, bool byPos, const MENUITEMINFO* mi)
{
    const auto found = find(menu, pos, byPos);
    if (found.list == nullptr || mi == nullptr)
        return false;
    Entry& entry = (*found.list)[found.index];
    if (mi->fMask & MIIM_ID)
        entry.id = mi->wID;
    if (mi->fMask & MIIM_STATE)
        entry.state = swellState(mi->fState);
    if (mi->fMask & MIIM_TYPE)
    {
        entry.type = mi->fType;
        // A separator or a null text leaves the entry's old text in place.
        if ((mi->fType & MFT_SEPARATOR) == 0 && mi->dwTypeData != nullptr)
            entry.text = mi->dwTypeData;
    }
    if (mi->fMask & MIIM_SUBMENU)
    {
        // Setting the handle the entry already has must not destroy the menu it is about to keep.
        // A different one, null included, frees the old submenu, as nothing else owns it.
        if (entry.submenu != mi->hSubMenu)
            destroy(entry.submenu);
        entry.submenu = mi->hSubMenu;
    }
    if (mi->fMask & MIIM_DATA)
        entry.data = mi->dwItemData;
    return true;
}

bool SimMenus::enable(HMENU menu, int idx, int flags)
{
    const auto found = find(menu, idx, (flags & MF_BYPOSITION) != 0);
    if (found.list == nullptr)
        return false;
    UINT& state = (*found.list)[found.index].state;
    // Both bits are cleared first and then taken from the flags, so flags without either bit
    // enable the item. Its check mark is untouched.
    state = swellState((state & ~MFS_GRAYED) | (static_cast<UINT>(flags) & MFS_GRAYED));
    return true;
}

bool SimMenus::check(HMENU menu, int idx, int flags)
{
    const auto found = find(menu, idx, (flags & MF_BYPOSITION) != 0);
    if (found.list == nullptr)
        return false;
    UINT& state = (*found.list)[found.index].state;
    // Only the check bit is replaced, so a greyed item stays greyed.
    state = (state & ~MF_CHECKED) | (static_cast<UINT>(flags) & MF_CHECKED);
    return true;
}

bool SimMenus::remove(HMENU menu, int idx, int flags)
{
    if ((flags & MF_BYPOSITION) != 0)
    {
        const auto found = find(menu, idx, true);
        if (found.list == nullptr)
            return false;
        // The handle is copied out first, because the erase destroys the entry that holds it.
        const HMENU submenu = (*found.list)[found.index].submenu;
        found.list->erase(found.list->begin() + found.index);
        destroy(submenu);
        return true;
    }
    // By command every entry with the id goes, in submenus too.
    bool removed = false;
    // The search starts afresh after each erase, since the indices have shifted. Each pass removes
    // one entry, so the loop ends. Matches by id have no submenu, so there is none to destroy.
    for (auto found = find(menu, idx, false); found.list != nullptr; found = find(menu, idx, false))
    {
        found.list->erase(found.list->begin() + found.index);
        removed = true;
    }
    return removed;
}
} // namespace tvrn::sim
