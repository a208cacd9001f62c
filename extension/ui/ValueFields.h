#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// How optional numbers (cue numbers, fade times, pages, ...) are shown in and read back from text editors.
// An empty editor means "no value".
namespace tvrn::ui
{
juce::String displayNumber(std::optional<double> const& value);
juce::String editableNumber(std::optional<double> const& value);

// ok = false: the text is not a number (a validation failure); ok = true without a value: a cleared field.
std::optional<double> parseOptionalNumber(juce::String const& text, bool& ok);
std::optional<double> parseOptionalInteger(juce::String const& text, bool& ok);

void restrictToInteger(juce::TextEditor& editor);
void restrictToDecimal(juce::TextEditor& editor, bool allowNegative);
} // namespace tvrn::ui
