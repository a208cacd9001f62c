#pragma once
// The Preferences window: the global cue preferences (console trigger, default length, applying edits
// at once, what a plain paste makes) and, while the capture controller exists, the capture undo mode
// and the three capture shortcuts. Nothing is written before OK. Message thread only.

#include "capture/CaptureController.h"
#include "model/MusicalLength.h"
#include "model/PreferencesStore.h"
#include "ui/ShortcutRecorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tvrn::ui
{
class PreferencesPanel : public juce::Component
{
public:
    // capture may be null: the capture section is hidden then.
    PreferencesPanel(const PreferencesStore& store, capture::CaptureController* capture);
    ~PreferencesPanel() override;

    // Writes every choice; the capture settings only through the controller.
    void apply() const;
    void addSection(juce::Label& label, const juce::String& text);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // What tests drive and read.
    juce::ComboBox& triggerChooser() { return trigger; }
    juce::ComboBox& lengthChooser() { return length; }
    juce::ToggleButton& autoApplySwitch() { return autoApply; }
    juce::ComboBox& pasteChooser() { return paste; }
    juce::ComboBox& undoChooser() { return undo; }
    ShortcutRecorder& addCueRecorder() { return addCueKeys; }
    ShortcutRecorder& armRecorder() { return armKeys; }
    ShortcutRecorder& tapRecorder() { return tapKeys; }
    juce::Label& pasteLabel() { return pasteCaption; }
    const juce::Label& captureHeader() const { return captureSection; }

private:
    void fillCueControls();
    void fillCaptureControls();

    const PreferencesStore& store;
    capture::CaptureController* controller;
    std::vector<MusicalLength> lengths;

    juce::Label cuesSection;
    juce::Label captureSection;
    juce::Label triggerCaption;
    juce::ComboBox trigger;
    juce::Label lengthCaption;
    juce::ComboBox length;
    juce::ToggleButton autoApply;
    juce::Label pasteCaption;
    juce::ComboBox paste;
    juce::Label undoCaption;
    juce::ComboBox undo;
    juce::Label addCueCaption;
    ShortcutRecorder addCueKeys;
    juce::Label armCaption;
    ShortcutRecorder armKeys;
    juce::Label tapCaption;
    ShortcutRecorder tapKeys;
};
} // namespace tvrn::ui

namespace tvrn::ui::dialogs
{
// The modal Preferences dialog; stores on OK. capture may be null.
void showPreferences(const PreferencesStore& preferences, capture::CaptureController* capture);
} // namespace tvrn::ui::dialogs
