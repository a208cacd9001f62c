#pragma once
// Drives an editor form headless, as a user would: finds its controls by their component ID, types
// into its fields through their input filters, presses Return, leaves fields, clicks and chooses;
// each step runs the callbacks the toolkit posts for it before it returns. Checks a table of typed
// inputs against the status line and the project. And paints a form with a status line below it, the
// way the main window shows them, for the UI gallery.

#include "model/WriteResult.h"
#include "sim/SimReaper.h"
#include "ui/StatusLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

namespace tvrn::testing
{
juce::Component* findControl(juce::Component& form, const juce::String& id);

// The control with that ID; fails the test (and throws, ending it) when the form has none of the type.
template <typename Control> Control& control(juce::Component& form, const juce::String& id)
{
    if (auto* found = dynamic_cast<Control*>(findControl(form, id)))
        return *found;
    throw std::logic_error(("the form has no control " + id).toStdString());
}

// The first component of the type in the tree below component, component itself included; null
// when there is none.
template <typename T> T* findIn(juce::Component& component)
{
    if (auto* found = dynamic_cast<T*>(&component))
        return found;
    for (auto* child : component.getChildren())
        if (auto* found = findIn<T>(*child))
            return found;
    return nullptr;
}

// Replaces the field's text by what the user types; characters the field refuses are dropped.
void typeInto(juce::TextEditor& field, const juce::String& text);
void pressReturn(juce::TextEditor& field);
// The keyboard focus moves elsewhere.
void leave(juce::TextEditor& field);
void pressKey(juce::Component& target, const juce::KeyPress& key);
// Nothing happens for a disabled button, as on screen.
void click(juce::Button& button);
void choose(juce::ComboBox& choice, int itemId);

// The main window's reporting in its status line: a result in the accent colour on success and the
// error colour on failure (opened in full when cut, unless a question follows), a form's message in
// the error colour.
void report(ui::StatusLine& line, const WriteResult& result);
void report(ui::StatusLine& line, const juce::String& message);

// One row of a table of typed inputs.
struct TypedInput
{
    const char* field;
    const char* typed;
    // What the field holds once its input filter has taken out what it refuses.
    const char* shown;
    // The status line after Return; empty when there was nothing to commit.
    const char* status;
};

// Types the input into the form's field and presses Return. A write shows in the accent colour and
// is one undo step, which is undone again; a refusal shows in the error colour and writes nothing.
void expectTypedInput(sim::SimReaper& sim, juce::Component& form, ui::StatusLine& status,
                      const TypedInput& input);

// Every visible control of the form lies inside it, has a size, and covers no other visible control.
void expectControlsApart(juce::Component& form);

// The form above its status line on the window's background, in the shared look-and-feel, as the
// main window holds them; picture() paints it for the gallery.
class FormWindow : public juce::Component
{
public:
    FormWindow(juce::Component& form, ui::StatusLine& status, int width, int formHeight);
    ~FormWindow() override;

    void paint(juce::Graphics& g) override;
    juce::Image picture();
};
} // namespace tvrn::testing
