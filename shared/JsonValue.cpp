/*
 * Turns UTF-8 strings into juce::var values, one by one or as an array whose elements go through
 * the same conversion, so order, duplicates and empty strings are kept.
 */
#include "shared/JsonValue.h"

namespace tvrn
{
juce::var jsonText(const std::string& text)
{
    // The length is passed along, so the conversion does not have to search for a terminating
    // zero; JUCE takes it as an int.
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

juce::var jsonTextArray(const std::vector<std::string>& texts)
{
    // No texts give an empty array value, not a void one.
    juce::Array<juce::var> array;
    for (const auto& text : texts)
        array.add(jsonText(text));
    return array;
}
} // namespace tvrn
