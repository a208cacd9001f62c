#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace tvrn::json
{
// One JSON value as one line of UTF-8 text: members in insertion order, numbers with at most 15
// decimals (JUCE 7's own writer ignores that limit for doubles), non-finite numbers as null.
std::string toLine(const juce::var& value);
// The same value indented by two spaces a level, every line ended by CR LF, the last one too.
std::string toIndentedText(const juce::var& value);

// round(x * 10000) / 10000, halves away from zero.
double round4(double x);
} // namespace tvrn::json
