#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tvrn::ltc
{
class LtcPluginProcessor;

// The plug-in's window: the reading in large digits, whether the decoder has locked, the
// channel read, the announced frame rate and the channel choice. Repaints 25 times a second and
// writes to the processor only through the "channel" parameter.
//
// Message thread only; it reads the processor's atomics without locks.
class LtcPluginEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    static constexpr int editorWidth = 620;
    static constexpr int editorHeight = 236;
    static const juce::Colour lockedColour;
    static const juce::Colour waitingColour;

    explicit LtcPluginEditor(LtcPluginProcessor& owner);
    ~LtcPluginEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

private:
    juce::Rectangle<int> contentArea() const;
    // Draws the product mark at the left of the header; answers where the title begins.
    int paintMark(juce::Graphics& g, juce::Rectangle<int> header) const;
    void paintBadge(juce::Graphics& g, juce::Rectangle<int> row, const juce::String& text, bool locked) const;
    void paintTimecode(juce::Graphics& g, juce::Rectangle<int> row, const juce::String& text,
                       bool locked) const;

    LtcPluginProcessor& ltcProcessor;
    juce::LookAndFeel_V4 brandLookAndFeel;
    juce::Label channelLabel;
    juce::ComboBox channelBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LtcPluginEditor)
};
} // namespace tvrn::ltc
