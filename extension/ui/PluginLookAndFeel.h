/*
 * Overrides the LookAndFeel_V4 functions that JUCE calls when it paints widgets, asks for their
 * fonts or places tooltips. Whatever is not overridden keeps V4's drawing, coloured through the
 * ids the constructor sets.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
// The dark theme of every extension window, dialog and message box.
class PluginLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Sets the colour ids, so a new instance is themed without further calls.
    PluginLookAndFeel();

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                              bool highlighted, bool down) override;
    // The height is ignored; the font depends only on where the button sits.
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                          bool down) override;
    // Called by drawToggleButton as well, so a change here alters both uses. The hover and press
    // flags have no effect.
    void drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                     bool ticked, bool enabled, bool highlighted, bool down) override;
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& textLayout) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    void fillTextEditorBackground(juce::Graphics& g, int width, int height,
                                  juce::TextEditor& editor) override;
    void drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox(juce::Graphics& g, int width, int height, bool down, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    juce::Font getLabelFont(juce::Label& label) override;
    // Works as a pair with drawTooltip: the margins added here must equal those left free there.
    juce::Rectangle<int> getTooltipBounds(const juce::String& text, juce::Point<int> mouse,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;
};

// The one process-wide instance, made on first use.
PluginLookAndFeel& sharedLookAndFeel();
} // namespace tvrn::ui
