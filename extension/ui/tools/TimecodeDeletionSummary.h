#pragma once
// What a planned timecode deletion takes with it, drawn as the content of its confirmation: the
// question, then per timecode its name and number, how many tracks and cues go, and up to ten of its
// member tracks with their cue counts. Its size is fixed when it is made. Message thread only.

#include "model/ProjectSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tvrn::ui
{
class TimecodeDeletionSummary : public juce::Component
{
public:
    explicit TimecodeDeletionSummary(const std::vector<TimecodeDeletion>& plan);

    // The width of the text column: 304 to 460 pixels, as wide as the longest headline or member
    // name needs.
    int textWidth() const;
    void paint(juce::Graphics& g) override;

    static juce::String headline(const TimecodeDeletion& deletion);
    static juce::String subline(const TimecodeDeletion& deletion);
    static juce::String cueCountText(int count);
    static void paintWarningMark(juce::Graphics& g, juce::Rectangle<int> area);

    // Past this many members an entry shows the first tenShown of them and a "more" row.
    static constexpr int allShownBelow = 12;
    static constexpr int tenShown = 10;

private:
    std::vector<TimecodeDeletion> plan;
    juce::TextLayout question;
    int questionHeight = 0;
};
} // namespace tvrn::ui
