#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tvrn
{
// A UTF-8 text as the JSON string value JUCE writes.
juce::var jsonText(const std::string& text);
// The texts as a JSON array of strings, in their order.
juce::var jsonTextArray(const std::vector<std::string>& texts);
} // namespace tvrn
