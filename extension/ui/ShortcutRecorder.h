#pragma once
// Shows a key binding list and records a new key: a wide button with the bindings and a "Clear"
// button. Clicking the binding button listens for the next key, which replaces the list; Escape or a
// focus loss cancels. While it listens, isRecordingShortcut() answers true, so the keyboard hook
// lets every key through to it. Message thread only.

#include "capture/KeyBinding.h"
#include "ui/ShortcutRecording.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace tvrn::ui
{
class ShortcutRecorder : public juce::Component
{
public:
    ShortcutRecorder();
    ~ShortcutRecorder() override;

    // Run after the user recorded a key or cleared the list, not after setBindings.
    std::function<void()> onChange;
    // The current list, read by the owner when it commits.
    std::vector<capture::KeyBinding> bindings;

    void setBindings(std::vector<capture::KeyBinding> replacement);
    void startListening();
    void stopListening();
    bool isListening() const { return listening != nullptr; }
    void refresh();

    bool keyPressed(const juce::KeyPress& press) override;
    // While listening the key's state change stops here, so a dialog's button shortcut (Return,
    // Escape), which reads the key state, never sees the key being recorded.
    bool keyStateChanged(bool isKeyDown) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;

    juce::TextButton& bindingButton() { return binding; }
    juce::TextButton& clearButton() { return clear; }

private:
    juce::TextButton binding;
    juce::TextButton clear;
    // Held while listening: counts this recorder in isRecordingShortcut().
    std::unique_ptr<ScopedShortcutRecording> listening;
};
} // namespace tvrn::ui
