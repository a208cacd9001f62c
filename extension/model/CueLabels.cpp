/*
 * Supplies the built-in cue labels and converts a label list to text and back; a list that is
 * already trimmed, unique and free of blanks and line breaks survives the round trip unchanged.
 */
#include "model/CueLabels.h"

#include <algorithm>

namespace tvrn::cueLabels
{
std::vector<juce::String> defaults()
{
    return {"Intro",      "Verse", "Pre-Chorus", "Chorus", "Post-Chorus", "Bridge",    "Middle 8",
            "C-Part",     "Solo",  "Break",      "Build",  "Drop",        "Drum Roll", "Vamp",
            "Turnaround", "Tacet", "Stop",       "Outro",  "Encore",      "Blackout"};
}

std::vector<juce::String> parse(const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines(text);
    std::vector<juce::String> labels;
    for (const auto& line : lines)
    {
        const juce::String label = line.trim();
        // Compared after trimming and with case: " Drop " repeats "Drop", but "drop" is a label of
        // its own. The first occurrence keeps its place.
        if (label.isNotEmpty() && std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(label);
    }
    return labels;
}

juce::String format(const std::vector<juce::String>& labels)
{
    juce::StringArray lines;
    for (const auto& label : labels)
        lines.add(label);
    return lines.joinIntoString("\n");
}
} // namespace tvrn::cueLabels
