/*
 * Sends Undo and Redo key presses in a text field to a handler, the field's own before the
 * process-wide one, and leaves other keys to juce::TextEditor.
 */
#include "ui/ReaperUndoEditor.h"

namespace tvrn::ui
{
namespace
{
bool isUndoKey(const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    if (!modifiers.isCommandDown() || modifiers.isAltDown())
        return false;
    const auto code = key.getKeyCode();
    return code == 'Z' || code == 'z' || code == 'Y' || code == 'y';
}

bool isRedo(const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    // Y is Redo with or without Shift; Z becomes Redo only with Shift. Relies on isUndoKey()
    // having accepted the key first.
    return code == 'Y' || code == 'y' || key.getModifiers().isShiftDown();
}
} // namespace

bool ReaperUndoEditor::keyPressed(const juce::KeyPress& key)
{
    if (isUndoKey(key))
    {
        const auto& handler = undoHandler ? undoHandler : reaperUndoHandler();
        // An unset hasLocalEdits counts as no typing, so the handler gets the key.
        const bool typing = hasLocalEdits && hasLocalEdits();
        if (handler && !typing)
        {
            handler(isRedo(key));
            return true;
        }
    }
    return juce::TextEditor::keyPressed(key);
}

std::function<void(bool redo)>& reaperUndoHandler()
{
    static std::function<void(bool redo)> handler;
    return handler;
}
} // namespace tvrn::ui
