#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tvrn::ui
{
// The text editor of the editor forms. Cmd+Z and Cmd+Y (Cmd+Shift+Z) are REAPER's Undo and Redo, so
// that the keys work in a form as they do in REAPER's own windows, except while the field holds text
// of its own that differs from what it showed: then they undo the typing.
class ReaperUndoEditor : public juce::TextEditor
{
public:
    // Whether the field holds an unsaved edit.
    std::function<bool()> hasLocalEdits;
    // Runs REAPER's Undo (false) or Redo (true); reaperUndoHandler() serves when this is empty.
    std::function<void(bool redo)> undoHandler;

    bool keyPressed(const juce::KeyPress& key) override;
};

// The process-wide handler of every form's undo keys: the main window fills it while it exists.
// Message thread only.
std::function<void(bool redo)>& reaperUndoHandler();
} // namespace tvrn::ui
