/*
 * Feeds the host's audio to an LTC decoder and reports the result over a loopback UDP socket. Two
 * flows meet in the decoder: processBlock pushes samples in on the audio thread, while
 * timerCallback picks up the published reading on the message thread and sends it as a datagram.
 * Answers arrive on the same socket and change the decoder's frame rate. The audio side also
 * leaves a block count and the prepared sample rate in atomics, from which the timer side judges
 * whether a reading is still fresh.
 */
#include "LtcPluginProcessor.h"

#include "LtcDatagram.h"
#include "LtcPluginEditor.h"
#include "LtcSavedState.h"
#include "LtcTimecode.h"

#include <optional>

namespace tvrn::ltc
{
namespace
{
constexpr int tickMilliseconds = 20;
// Audio that stops arriving leaves samplesSinceFrame still: after this long the reading is stale.
constexpr double audioSilenceMilliseconds = 500.0;
// Serves both as the type of the parameter tree and as the tag setStateInformation demands, so
// changing it makes states saved under the former name be ignored.
const juce::Identifier stateType{"TVRNLtcReader"};
const char* const localHost = "127.0.0.1";
const char* const channelParameterId = "channel";
const char* const unnamedTrack = "Unnamed LTC Track";

juce::AudioProcessorValueTreeState::ParameterLayout createParameters()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The order of the choices carries meaning: the raw value is the index, so Right is 2, and
    // LtcReadout::statusText also counts on 0 being Auto.
    layout.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID{channelParameterId, 1},
                                                            "LTC Channel",
                                                            juce::StringArray{"Auto", "Left", "Right"}, 0));
    return layout;
}

// JUCE 8 tells a missing track name from an empty one; JUCE 7 gives an empty name for both.
std::optional<juce::String> suppliedTrackName(const juce::AudioProcessor::TrackProperties& properties)
{
#if JUCE_MAJOR_VERSION >= 8
    return properties.name;
#else
    if (properties.name.isEmpty())
        return std::nullopt;
    return properties.name;
#endif
}

double monotonicMilliseconds()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

LtcPluginProcessor::LtcPluginProcessor() : LtcPluginProcessor(Options{}) {}

LtcPluginProcessor::LtcPluginProcessor(Options optionsToUse)
    : AudioProcessor(BusesProperties()
                         .withInput("LTC Input", juce::AudioChannelSet::stereo(), true)
                         .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      options(std::move(optionsToUse)), parameterTree(*this, nullptr, stateType, createParameters())
{
    if (!options.clock)
        options.clock = monotonicMilliseconds;
    // The pointer stays valid as long as the tree does, so channelMode needs no lookup by name on
    // the audio thread.
    channelParameter = parameterTree.getRawParameterValue(channelParameterId);
    // Port 0 lets the system pick a free port, so several instances can run side by side.
    socketBound = socket.bindToPort(0, localHost);
    uuid = juce::Uuid().toString();
    hostTrackName = unnamedTrack;
    lastAudioTime = options.clock();
    // Started last, because a tick uses the clock, socket, uuid and track name set above.
    startTimer(tickMilliseconds);
}

LtcPluginProcessor::~LtcPluginProcessor()
{
    // Stopped here, before the members go, because the Timer base is destroyed after them and a
    // tick in between would use dead objects.
    stopTimer();
}

const juce::String LtcPluginProcessor::getName() const
{
    return "TVRN LTC Reader";
}

void LtcPluginProcessor::prepareToPlay(double sampleRate, int)
{
    ltcDecoder.prepare(sampleRate, getTotalNumInputChannels());
    // The fallback keeps the half-second limit in readingIsCurrent above zero; with a limit of 0
    // no reading could pass as current.
    preparedSampleRate.store(sampleRate > 0.0 ? sampleRate : 48000.0);
}

void LtcPluginProcessor::releaseResources() {}

void LtcPluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    // Counts calls, not samples or signal: silent blocks still count as arriving audio, a buffer
    // without channels does not.
    if (buffer.getNumChannels() > 0)
        audioBlocks.fetch_add(1);
    ltcDecoder.process(buffer.getArrayOfReadPointers(), buffer.getNumChannels(), buffer.getNumSamples(),
                       channelMode());
}

double LtcPluginProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool LtcPluginProcessor::acceptsMidi() const
{
    return false;
}

bool LtcPluginProcessor::producesMidi() const
{
    return false;
}

bool LtcPluginProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* LtcPluginProcessor::createEditor()
{
    return new LtcPluginEditor(*this);
}

bool LtcPluginProcessor::hasEditor() const
{
    return true;
}

int LtcPluginProcessor::getNumPrograms()
{
    return 1;
}

int LtcPluginProcessor::getCurrentProgram()
{
    return 0;
}

void LtcPluginProcessor::setCurrentProgram(int) {}

const juce::String LtcPluginProcessor::getProgramName(int)
{
    // Strict VST3 hosts refuse a program list with an empty name.
    return "Default";
}

void LtcPluginProcessor::changeProgramName(int, const juce::String&) {}

void LtcPluginProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    const auto state = parameterTree.copyState();
    if (const auto xml = state.createXml())
        copyXmlToBinary(*xml, destination);
}

void LtcPluginProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = readSavedState(data, sizeInBytes);
    // Unreadable data gives null, and then the current parameters stay as they are.
    if (xml != nullptr && xml->getTagName().equalsIgnoreCase(stateType.toString()))
        parameterTree.replaceState(juce::ValueTree::fromXml(*xml));
}

void LtcPluginProcessor::updateTrackProperties(const TrackProperties& properties)
{
    // With JUCE 8 an empty name the host did supply stays empty; with JUCE 7 it becomes the
    // placeholder.
    hostTrackName = suppliedTrackName(properties).value_or(unnamedTrack);
}

bool LtcPluginProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    const auto input = layout.getMainInputChannelSet();
    // processBlock leaves the samples where they are, so the output must match the input: mono to
    // mono passes, mono to stereo or a disabled input is refused.
    return input.size() >= 1 && layout.getMainOutputChannelSet() == input;
}

int LtcPluginProcessor::localPort() const
{
    return socketBound ? socket.getBoundPort() : 0;
}

void LtcPluginProcessor::timerCallback()
{
    // Answers come first, so a rate that has just arrived is already in the datagram sent by this
    // tick.
    takeAnswers();
    const auto packed = ltcDecoder.packedTimecode();
    const auto text =
        LtcDatagram::format(uuid.toStdString(), ltcDecoder.sequence(), packed, readingIsCurrent(packed),
                            ltcDecoder.frameRate(), hostTrackName.toStdString());
    // A failed send is not retried: the next tick sends the reading again.
    socket.write(localHost, options.destinationPort, text.data(), static_cast<int>(text.size()));
}

void LtcPluginProcessor::takeAnswers()
{
    // A timeout of 0 only polls, so the message thread does not wait. The loop empties the queue,
    // and when several valid answers are waiting the last one wins.
    while (socketBound && socket.waitUntilReady(true, 0) == 1)
    {
        // The extra byte leaves room for the terminator even when a read fills all answerBytes.
        char answer[LtcDatagram::answerBytes + 1] = {};
        juce::String senderAddress;
        int senderPort = 0;
        const int bytes = socket.read(answer, LtcDatagram::answerBytes, false, senderAddress, senderPort);
        if (bytes <= 0)
            break;
        answer[bytes] = '\0';
        // Only the peer we send to may set the rate; any other local program is ignored.
        if (senderAddress != localHost || senderPort != options.destinationPort)
            continue;
        if (const auto rate = LtcDatagram::parseAnswer(answer))
            ltcDecoder.setFrameRate(*rate);
    }
}

bool LtcPluginProcessor::readingIsCurrent(std::uint64_t packedTimecode)
{
    const auto now = options.clock();
    const auto blocks = audioBlocks.load();
    // The audio thread only bumps a counter; the time is noted here, at the tick that sees it
    // move. If it last moved at 1000 ms, the reading can still be current at 1480 and is stale
    // from 1500.
    if (blocks != blocksSeen)
    {
        blocksSeen = blocks;
        lastAudioTime = now;
    }
    // Counted in samples: at 48000 Hz the limit is 24000. This catches audio that keeps running
    // without LTC frames, while the clock test below catches audio that stops.
    const auto halfSecond = static_cast<std::uint64_t>(0.5 * preparedSampleRate.load());
    return (packedTimecode & LtcTimecode::lockedBit) != 0 && ltcDecoder.samplesSinceFrame() < halfSecond &&
           now - lastAudioTime < audioSilenceMilliseconds;
}

} // namespace tvrn::ltc
