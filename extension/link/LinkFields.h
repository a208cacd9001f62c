#pragma once
// The fields of a payload from the Tavrin app: a number field counts only when it is a number (an
// integer, a 64-bit integer or a floating number), a text field only when it is a text; anything
// else, null and a missing field included, gives nothing. A payload that is no object has no fields.

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn::link
{
std::optional<double> numberField(const juce::var& payload, const char* name);
// Empty when the field is no text.
std::string textField(const juce::var& payload, const char* name);
} // namespace tvrn::link
