/*
 * Records one key press as the new binding list and shows the list on a button. Holding the
 * listening token is the whole state: startListening() creates it, and a recorded key, Escape,
 * Clear or a lost focus drops it. refresh() derives the caption from that token and the list, so
 * it runs after each change to either.
 */
#include "ui/ShortcutRecorder.h"

#include "shared/Strings.h"
#include "ui/Theme.h"

namespace tvrn::ui
{
using i18n::StrId;
using i18n::tr;

ShortcutRecorder::ShortcutRecorder()
{
    setWantsKeyboardFocus(true);
    // The buttons stay out of the focus, so that key presses arrive at the recorder's own
    // keyPressed().
    binding.setWantsKeyboardFocus(false);
    clear.setWantsKeyboardFocus(false);
    clear.setButtonText(tr(StrId::shortcutClear));
    binding.onClick = [this] { startListening(); };
    clear.onClick = [this]
    {
        // Stops first, because refresh() shows the prompt instead of the list while listening.
        stopListening();
        bindings.clear();
        refresh();
        if (onChange)
            onChange();
    };
    addAndMakeVisible(binding);
    addAndMakeVisible(clear);
    refresh();
}

ShortcutRecorder::~ShortcutRecorder() = default;

void ShortcutRecorder::setBindings(std::vector<capture::KeyBinding> replacement)
{
    // Does not end a recording in progress: the prompt stays, and the new list shows once
    // listening stops.
    bindings = std::move(replacement);
    refresh();
}

void ShortcutRecorder::startListening()
{
    if (listening == nullptr)
        listening = std::make_unique<ScopedShortcutRecording>();
    // Only a recorder on screen can take the focus; the next key goes to it.
    if (isShowing())
        grabKeyboardFocus();
    refresh();
}

void ShortcutRecorder::stopListening()
{
    listening.reset();
    refresh();
}

void ShortcutRecorder::refresh()
{
    if (isListening())
    {
        binding.setButtonText(tr(StrId::shortcutPressAKey));
        binding.setColour(juce::TextButton::textColourOffId, theme::accent);
        return;
    }
    const auto text = capture::describe(bindings);
    binding.setButtonText(text.isEmpty() ? tr(StrId::shortcutNotAssigned) : text);
    binding.removeColour(juce::TextButton::textColourOffId);
}

bool ShortcutRecorder::keyPressed(const juce::KeyPress& press)
{
    // Not listening: the key goes on, so Return and Escape still reach a dialog's buttons.
    if (!isListening())
        return false;
    if (press.getKeyCode() == juce::KeyPress::escapeKey)
    {
        stopListening();
        return true;
    }
    // A key the binding scheme cannot name: keep listening.
    const auto recorded = capture::fromKeyPress(press);
    if (!recorded)
        return true;
    // Stored before stopListening(), whose refresh() draws the caption from it; onChange comes
    // last, when the owner can read the finished state.
    bindings = {*recorded};
    stopListening();
    if (onChange)
        onChange();
    return true;
}

bool ShortcutRecorder::keyStateChanged(bool isKeyDown)
{
    // Only presses are held back; a release passes on even while listening.
    return isKeyDown && isListening();
}

void ShortcutRecorder::focusLost(FocusChangeType)
{
    if (isListening())
        stopListening();
}

void ShortcutRecorder::resized()
{
    auto area = getLocalBounds();
    // Clear keeps 52 pixels and a gap of 5, so a width of 200 leaves 143 for the binding button.
    clear.setBounds(area.removeFromRight(std::min(area.getWidth(), 52)));
    area.removeFromRight(std::min(area.getWidth(), 5));
    binding.setBounds(area);
}
} // namespace tvrn::ui
