#pragma once

#include <juce_core/juce_core.h>

namespace tvrn
{
// Members of a command line read with their defaults. Out-of-range numbers saturate instead of going
// through an undefined float-to-int conversion.
class CommandValues
{
public:
    static int toInt(const juce::var& value, int fallback);
    static double toDouble(const juce::var& value, double fallback);
    static bool toBool(const juce::var& value, bool fallback);
    static juce::String toText(const juce::var& value, const juce::String& fallback);
};
} // namespace tvrn
