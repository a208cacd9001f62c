#pragma once
// The cue labels that live capture stamps onto cues: an ordered list without blanks or repeats,
// kept as text one label per line.

#include <juce_core/juce_core.h>

#include <vector>

namespace tvrn::cueLabels
{
std::vector<juce::String> defaults();
// Lines trimmed, empty lines and exact repeats dropped, order kept.
std::vector<juce::String> parse(const juce::String& text);
// Joined with single line feeds, none at the end.
juce::String format(const std::vector<juce::String>& labels);
} // namespace tvrn::cueLabels
