/*
 * Keeps a list of states and a cursor into it: setBase starts the list, push cuts it after the
 * cursor and appends, undo and redo just move the cursor. Labels and states are handed out as
 * pointers into the list, valid until setBase or push changes it.
 */
#include "sim/UndoHistory.h"

namespace tvrn::sim
{
bool UndoHistory::end()
{
    // An End without a Begin counts as outermost, and depth stays at zero.
    if (depth == 0)
        return true;
    return --depth == 0;
}

void UndoHistory::setBase(UndoState base)
{
    entries.clear();
    entries.push_back(std::move(base));
    current = 0;
}

void UndoHistory::push(UndoState state)
{
    // With four entries and current at 1, entries 2 and 3 go and the new state becomes index 2.
    entries.resize(static_cast<std::size_t>(current) + 1);
    entries.push_back(std::move(state));
    current = static_cast<int>(entries.size()) - 1;
}

bool UndoHistory::undo()
{
    if (current <= 0)
        return false;
    --current;
    return true;
}

bool UndoHistory::redo()
{
    if (current + 1 >= static_cast<int>(entries.size()))
        return false;
    ++current;
    return true;
}

const char* UndoHistory::undoLabel() const
{
    return current <= 0 ? nullptr : entries[static_cast<std::size_t>(current)].label.c_str();
}

const char* UndoHistory::redoLabel() const
{
    return current + 1 >= static_cast<int>(entries.size())
               ? nullptr
               : entries[static_cast<std::size_t>(current) + 1].label.c_str();
}

std::vector<const UndoState*> UndoHistory::states() const
{
    std::vector<const UndoState*> out;
    for (std::size_t i = 1; i < entries.size(); ++i)
        out.push_back(&entries[i]);
    return out;
}

const UndoState* UndoHistory::at(int index) const
{
    return index < 0 || index >= static_cast<int>(entries.size()) ? nullptr
                                                                  : &entries[static_cast<std::size_t>(index)];
}

const UndoState* UndoHistory::latestKeeping(int part, int index) const
{
    for (int i = index; i > 0; --i)
        if (at(i) != nullptr && at(i)->keeps(part))
            return at(i);
    // The base is returned without checking its flags; null if the history is empty.
    return at(0);
}
} // namespace tvrn::sim
