#pragma once

#include <juce_core/juce_core.h>

namespace tvrn
{
// Members of a command line read with their defaults. Out-of-range numbers saturate instead of going
// through an undefined float-to-int conversion.
class CommandValues
{
public:
    static int toInt(juce::var const& value, int fallback);
    static double toDouble(juce::var const& value, double fallback);
    static bool toBool(juce::var const& value, bool fallback);
    static juce::String toText(juce::var const& value, juce::String const& fallback);
};
} // namespace tvrn
