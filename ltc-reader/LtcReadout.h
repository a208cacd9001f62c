#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace tvrn::ltc
{
class LtcPluginProcessor;

// What the editor window shows, read from the processor's published values in one go.
struct LtcReadout
{
    bool locked = false;
    // "WAITING FOR LTC" or "LTC LOCKED".
    juce::String badge;
    // "hh:mm:ss:ff", with ";" before the frames for drop-frame LTC.
    juce::String timecode;
    // Which channel is read, or that the input is mono.
    juce::String status;
    // The frame rate the extension announced.
    juce::String rateNote;

    // Message thread: reads the processor's atomics, each once.
    static LtcReadout of(const LtcPluginProcessor& processor);

    static juce::String timecodeText(std::uint64_t packedTimecode);
    // channelMode 0 Auto, 1 Left, 2 Right; activeChannel -1 while Auto has chosen none.
    static juce::String statusText(int channelCount, int channelMode, int activeChannel);
    static juce::String rateNoteText(double frameRate);
};
} // namespace tvrn::ltc
