#pragma once

#include "ui/ReaperUndoEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
// One field of an editor form: its caption, its editor and the committed text, the value last shown
// from the project or last written. The field holds an unsaved edit while its text differs from the
// committed one; the forms' periodic refresh leaves such a field alone.
class EditorRow
{
public:
    enum class Input
    {
        text,
        integer,
        decimal,
    };

    // Adds caption and editor to the form, styled for it, with the editor restricted to the input.
    EditorRow(juce::Component& form, const juce::String& caption, Input input);

    bool hasUnsavedEdit() const { return editor.getText() != committed; }
    // The committed text and the editor's text, without change notification.
    void push(const juce::String& text);
    void markCommitted() { committed = editor.getText(); }
    void setVisible(bool visible);
    void setEnabled(bool enabled);

    juce::Label caption;
    ReaperUndoEditor editor;
    juce::String committed;
};
} // namespace tvrn::ui
