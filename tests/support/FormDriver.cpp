/*
 * Plays a user's input on a form's controls and checks what comes of it. The input helpers act on
 * one control and then drain the message loop, so the callbacks the toolkit posted have run when
 * they return. expectTypedInput builds on them and judges a row by three things: the status line,
 * the undo position and an image of the project taken beforehand. The layout check and the window
 * work on the finished form and send it no input.
 */
#include "support/FormDriver.h"

#include "support/MessageLoop.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvrn::testing
{
juce::Component* findControl(juce::Component& form, const juce::String& id)
{
    // Looks at the form's direct children, so a control nested in another component is not found.
    // After the failure is recorded, the null makes control() throw.
    for (auto* child : form.getChildren())
        if (child->getComponentID() == id)
            return child;
    ADD_FAILURE() << "no control " << id;
    return nullptr;
}

void typeInto(juce::TextEditor& field, const juce::String& text)
{
    // Selecting everything first makes the insertion replace the old text. insertTextAtCaret
    // passes the text through the field's input filter, which setText would bypass.
    field.selectAll();
    field.insertTextAtCaret(text);
    drainMessageLoop();
}

void pressReturn(juce::TextEditor& field)
{
    pressKey(field, juce::KeyPress(juce::KeyPress::returnKey));
}

void leave(juce::TextEditor& field)
{
    // Calling the handler directly works without a window that holds the real focus.
    field.focusLost(juce::Component::focusChangedByMouseClick);
    drainMessageLoop();
}

void pressKey(juce::Component& target, const juce::KeyPress& key)
{
    target.keyPressed(key);
    drainMessageLoop();
}

void click(juce::Button& button)
{
    // triggerClick posts the click, so the button's callback runs in the drain below.
    button.triggerClick();
    drainMessageLoop();
}

void choose(juce::ComboBox& choice, int itemId)
{
    choice.setSelectedId(itemId, juce::sendNotificationSync);
    drainMessageLoop();
}

void report(ui::StatusLine& line, const WriteResult& result)
{
    line.show(juce::String::fromUTF8(result.message.c_str()),
              result.ok ? ui::theme::accent : ui::theme::error,
              !result.ok && result.notice == WriteResult::noNotice);
}

void report(ui::StatusLine& line, const juce::String& message)
{
    line.show(message, ui::theme::error, true);
}

void expectTypedInput(sim::SimReaper& sim, juce::Component& form, ui::StatusLine& status,
                      const TypedInput& input)
{
    SCOPED_TRACE(juce::String(input.field) + " <- '" + input.typed + "'");
    const auto before = projectImage(sim.activeProject());
    const auto position = undoPosition(sim);
    auto& field = control<juce::TextEditor>(form, input.field);
    // Cleared so that a message left by an earlier row is not taken for this row's answer.
    status.show({}, ui::theme::accent, false);
    typeInto(field, juce::String::fromUTF8(input.typed));
    EXPECT_EQ(field.getText(), juce::String::fromUTF8(input.shown));
    pressReturn(field);
    EXPECT_EQ(status.getText(), juce::String::fromUTF8(input.status));
    // An empty status means nothing was committed, so here the undo position must stand still.
    if (status.getText().isEmpty())
    {
        EXPECT_EQ(undoPosition(sim), position) << "nothing to commit";
        return;
    }
    // With the position at 7 before, 8 means a write, which is undone below. At 7 the input counts
    // as refused, and the error colour is expected.
    const bool written = undoPosition(sim) == position + 1;
    EXPECT_EQ(status.findColour(juce::Label::textColourId), written ? ui::theme::accent : ui::theme::error);
    if (written)
        sim.undo().undo(sim.activeProject());
    // Holds on both paths: a write has been undone by now, and a refusal must not have changed
    // anything.
    EXPECT_EQ(projectImage(sim.activeProject()), before);
}

namespace
{
// A control by its ID, or a caption by its text.
juce::String describe(const juce::Component& control)
{
    if (const auto* label = dynamic_cast<const juce::Label*>(&control))
        return "'" + label->getText() + "'";
    if (const auto* button = dynamic_cast<const juce::Button*>(&control))
        return control.getComponentID() + " '" + button->getButtonText() + "'";
    return control.getComponentID();
}
} // namespace

void expectControlsApart(juce::Component& form)
{
    std::vector<juce::Component*> shown;
    for (auto* child : form.getChildren())
        if (child->isVisible())
            shown.push_back(child);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const auto bounds = shown[i]->getBounds();
        const auto name = describe(*shown[i]);
        EXPECT_FALSE(bounds.isEmpty()) << name << " has no size";
        EXPECT_TRUE(form.getLocalBounds().contains(bounds)) << name << " reaches out of the form";
        // Starting at i + 1 compares each pair once.
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(bounds.intersects(shown[j]->getBounds()))
                << name << " covers " << describe(*shown[j]);
    }
}

FormWindow::FormWindow(juce::Component& form, ui::StatusLine& status, int width, int formHeight)
{
    setLookAndFeel(&ui::sharedLookAndFeel());
    // For a form of 400 by 300 the window is 420 by 348: the form ends at 310, the status line
    // runs from 318 to 338, and 10 remain below.
    setSize(width + 20, formHeight + 48);
    addAndMakeVisible(form);
    addAndMakeVisible(status);
    form.setBounds(10, 10, width, formHeight);
    status.setBounds(10, formHeight + 18, width, 20);
}

FormWindow::~FormWindow()
{
    // The form and the status line belong to the caller, so they are detached, not deleted.
    removeAllChildren();
    setLookAndFeel(nullptr);
}

void FormWindow::paint(juce::Graphics& g)
{
    g.fillAll(ui::theme::windowBackground);
}

juce::Image FormWindow::picture()
{
    return createComponentSnapshot(getLocalBounds());
}
} // namespace tvrn::testing
