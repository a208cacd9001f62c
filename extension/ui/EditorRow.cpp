/*
 * Builds a form row out of a caption and a text editor and keeps the committed text beside the
 * editor's, so an edit shows as a difference between the two.
 */
#include "ui/EditorRow.h"

#include "ui/FormLayout.h"
#include "ui/ValueFields.h"

namespace tvrn::ui
{
EditorRow::EditorRow(juce::Component& form, const juce::String& captionText, Input input)
{
    addFormCaption(form, caption, captionText);
    styleFormEditor(editor, form);
    if (input == Input::integer)
        restrictToInteger(editor);
    else if (input == Input::decimal)
        restrictToDecimal(editor, false);
    // The callback holds this, so the row must stay at one address as long as its editor lives.
    editor.hasLocalEdits = [this] { return hasUnsavedEdit(); };
    form.addAndMakeVisible(editor);
}

void EditorRow::push(const juce::String& text)
{
    committed = text;
    editor.setText(text, false);
}

void EditorRow::setVisible(bool visible)
{
    caption.setVisible(visible);
    editor.setVisible(visible);
}

void EditorRow::setEnabled(bool enabled)
{
    caption.setEnabled(enabled);
    editor.setEnabled(enabled);
}
} // namespace tvrn::ui
