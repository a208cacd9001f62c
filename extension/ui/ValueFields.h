#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// How optional numbers (cue numbers, fade times, pages, ...) are shown in and read back from text editors.
// An empty editor means "no value".
namespace tvrn::ui
{
juce::String displayNumber(const std::optional<double>& value);
juce::String editableNumber(const std::optional<double>& value);

// ok = false: the text is not a number (a validation failure); ok = true without a value: a cleared field.
std::optional<double> parseOptionalNumber(const juce::String& text, bool& ok);
std::optional<double> parseOptionalInteger(const juce::String& text, bool& ok);

void restrictToInteger(juce::TextEditor& editor);
void restrictToDecimal(juce::TextEditor& editor, bool allowNegative);
} // namespace tvrn::ui
