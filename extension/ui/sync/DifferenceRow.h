#pragma once
// The Tavrin app's difference lines as table rows: a readable text, then fields each introduced by
// U+001F and written key=value.

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tvrn::ui::dialogs
{
struct DifferenceRow
{
    // Five cells (timecode, sequence, cue, REAPER, grandMA3) or one holding the whole text.
    std::vector<juce::String> cells;
    std::string kind;
    std::string item;
    std::string event;
    std::string track;
};

// Unknown keys are ignored; a repeated key keeps its last value.
DifferenceRow parseDifferenceRow(const juce::String& line);
// The cells of the text before the first U+001F.
std::vector<juce::String> differenceCells(const juce::String& text);
} // namespace tvrn::ui::dialogs
