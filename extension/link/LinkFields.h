#pragma once
// The fields of a payload from the Tavrin app: a number field counts only when it is a number (an
// integer, a 64-bit integer or a floating number), a text field only when it is a text; anything
// else, null and a missing field included, gives nothing. A payload that is no object has no fields.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tvrn::link
{
// A JSON object; JUCE counts a list as an object too.
bool isJsonObject(const juce::var& value);
bool hasField(const juce::var& payload, const char* name);
std::optional<double> numberField(const juce::var& payload, const char* name);
// Empty when the field is no text.
std::string textField(const juce::var& payload, const char* name);
// True for true and for a number other than 0; false for anything else and when absent.
bool flagField(const juce::var& payload, const char* name);

// The number cut toward zero, held within the type's range: a number the app sends may be any size,
// and converting one out of range would be undefined.
int truncatedInt(double value);
std::int64_t truncatedInt64(double value);
} // namespace tvrn::link
