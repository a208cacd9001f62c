#pragma once

#include "LtcDecoder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace tvrn::ltc
{

// The "TVRN LTC Reader" audio processor: passes its audio through untouched, decodes LTC from
// it and, every 20 ms, sends the reading to the extension on 127.0.0.1, whose answers set the
// frame rate the decoder assumes.
//
// Threads: the host's audio thread runs prepareToPlay and processBlock; everything else runs
// on the message thread. They share only the decoder's atomics and the parameter's raw value.
class LtcPluginProcessor : public juce::AudioProcessor, public juce::Timer
{
public:
    static constexpr int extensionPort = 49171;

    struct Options
    {
        int destinationPort = extensionPort;
        // Milliseconds on a monotonic clock; the message thread reads it on every tick.
        std::function<double()> clock;
    };

    LtcPluginProcessor();
    explicit LtcPluginProcessor(Options optionsToUse);
    ~LtcPluginProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& name) override;
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void updateTrackProperties(const TrackProperties& properties) override;
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;

    // One tick: takes the extension's answers, then sends the current reading.
    void timerCallback() override;

    const LtcDecoder& decoder() const { return ltcDecoder; }
    juce::AudioProcessorValueTreeState& parameters() { return parameterTree; }
    // The "channel" parameter as the decoder reads it: 0 Auto, 1 Left, 2 Right.
    int channelMode() const { return LtcDecoder::channelModeFrom(channelParameter); }
    // The local port answers must be sent to; 0 when the socket could not be bound.
    int localPort() const;
    const juce::String& instanceId() const { return uuid; }
    const juce::String& trackName() const { return hostTrackName; }

private:
    void takeAnswers();
    bool readingIsCurrent(std::uint64_t packedTimecode);

    Options options;
    juce::AudioProcessorValueTreeState parameterTree;
    std::atomic<float>* channelParameter = nullptr;
    juce::DatagramSocket socket{false};
    bool socketBound = false;
    LtcDecoder ltcDecoder;
    std::atomic<double> preparedSampleRate{48000.0};
    // Blocks the host has processed; the tick notes when the count last moved.
    std::atomic<std::uint64_t> audioBlocks{0};
    std::uint64_t blocksSeen = 0;
    double lastAudioTime = 0.0;
    juce::String uuid;
    juce::String hostTrackName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LtcPluginProcessor)
};

} // namespace tvrn::ltc
