/*
 * Answers questions about windows from four separate collections keyed by handle, so a handle can
 * have a procedure or children without ever being placed. A lookup that misses adds no entry.
 */
#include "sim/SimWindows.h"

namespace tvrn::sim
{
const SimWindows::Window* SimWindows::find(HWND handle) const
{
    const auto it = known.find(handle);
    return it == known.end() ? nullptr : &it->second;
}

bool SimWindows::isChild(HWND parent, HWND child) const
{
    if (parent == nullptr || child == nullptr)
        return false;
    // A deeper descendant is found by searching again from each direct child. The links must form
    // no cycle, or the search could recurse without end.
    for (const auto& [from, to] : children)
        if (from == parent && (to == child || isChild(to, child)))
            return true;
    return false;
}

HWND SimWindows::dialogItem(HWND parent, int id) const
{
    const auto it = items.find({parent, id});
    return it == items.end() ? nullptr : it->second;
}

WNDPROC SimWindows::setProcedure(HWND handle, WNDPROC newProcedure)
{
    const WNDPROC previous = procedure(handle);
    // Erasing keeps null out of the map.
    if (newProcedure == nullptr)
        procedures.erase(handle);
    else
        procedures[handle] = newProcedure;
    return previous;
}

WNDPROC SimWindows::procedure(HWND handle) const
{
    const auto it = procedures.find(handle);
    return it == procedures.end() ? nullptr : it->second;
}

LRESULT SimWindows::send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) const
{
    const WNDPROC target = procedure(handle);
    return target == nullptr ? 0 : target(handle, message, wParam, lParam);
}
} // namespace tvrn::sim
