#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Hand-made form rows shared by every panel and dialog: a label column on the left, a field on the right.
namespace tvrn::ui
{
// Component properties (value 1 when set) that the look-and-feel and the form functions read.
inline constexpr const char* dialogTypeProperty = "tvrnDialogType";
inline constexpr const char* fontSetProperty = "tvrnFontSet";

struct FormMetrics
{
    int labelWidth;
    int gap;
    int rowHeight;
};

inline constexpr FormMetrics panelMetrics{92, 5, 19};
inline constexpr FormMetrics dialogMetrics{108, 6, 22};

// Dialogs and tool windows mark their content so that it and everything inside it use dialogMetrics.
void markAsDialogContent(juce::Component& content);
bool usesDialogMetrics(const juce::Component& component);
const FormMetrics& formMetrics(const juce::Component& context);
juce::Font formFont(const juce::Component& context);

void styleFormLabel(juce::Label& label);
// A field's caption: the text in the form-label style, added to the form.
void addFormCaption(juce::Component& form, juce::Label& caption, const juce::String& text);
void styleSectionHeader(juce::Label& label);
// The text takes the palette's text colour, and its disabled-text colour while the editor itself is
// disabled.
void styleFormEditor(juce::TextEditor& editor, const juce::Component& context);

void layoutFormRow(juce::Rectangle<int> row, juce::Component& label, juce::Component& field,
                   int labelWidth = 0);
void layoutFormRowFixed(juce::Rectangle<int> row, juce::Component& label, juce::Component& field,
                        int fieldWidth, int labelWidth = 0);
juce::Rectangle<int> nextFormRow(const juce::Component& context, juce::Rectangle<int>& area, int height = 0);

// An editor form's section header takes the top 24 pixels of the area, followed by a gap of 10.
// Answers the 5-pixel band below the header, where the form draws its rule.
juce::Rectangle<int> layoutFormHeader(juce::Rectangle<int>& area, juce::Component& header);

void drawHorizontalRule(juce::Graphics& g, juce::Rectangle<int> r);
void drawVerticalRule(juce::Graphics& g, juce::Rectangle<int> r);
} // namespace tvrn::ui
