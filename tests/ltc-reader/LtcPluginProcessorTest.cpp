/*
 * Exercises the LTC plug-in processor directly, with a real UDP socket as the receiver of its
 * datagrams. A test plays samples through processBlock, moves a fake millisecond clock or queues
 * answers on the processor's port, then calls the timer callback by hand, which reads the answers
 * and sends a datagram. That text is compared whole with one built from known values, so a wrong
 * field order or number format fails too. Answers and audio must therefore come before the tick
 * that should reflect them. Layouts, saved state and pass-through are checked on the processor
 * itself.
 */
#include "LtcPluginProcessor.h"
#include "LtcTimecode.h"
#include "support/LtcReferenceSignal.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

using namespace tvrn::ltc;
using namespace tvrn::ltc::testing;

namespace
{
// One received packet and where it came from. After a failed receive the text is empty and the
// port 0, so a comparison that follows fails as well.
struct Datagram
{
    std::string text;
    juce::String senderAddress;
    int senderPort = 0;
};

// Stands in for the extension: a socket on an ephemeral loopback port that the processor sends to.
class ProcessorTest : public ::testing::Test
{
protected:
    // Port 0 lets the system pick a free port, and getBoundPort can report it only once the bind
    // is done, so the bind comes first. The clock captures this and reads now at each call, which
    // lets a test move time by changing that member.
    ProcessorTest()
    {
        EXPECT_TRUE(extension.bindToPort(0, "127.0.0.1"));
        LtcPluginProcessor::Options options;
        options.destinationPort = extension.getBoundPort();
        options.clock = [this] { return now; };
        processor = std::make_unique<LtcPluginProcessor>(std::move(options));
    }

    // Runs one timer period by hand, so the tests don't depend on real time. Waiting answers are
    // applied before the datagram is built: a rate sent just before this call already appears in
    // the text it returns.
    Datagram tick()
    {
        processor->timerCallback();
        return receive();
    }

    // Gives up after five seconds, so a missing datagram fails the test instead of hanging it.
    Datagram receive()
    {
        Datagram datagram;
        if (extension.waitUntilReady(true, 5000) != 1)
        {
            ADD_FAILURE() << "no datagram";
            return datagram;
        }
        char buffer[4096];
        const int bytes =
            extension.read(buffer, sizeof(buffer), false, datagram.senderAddress, datagram.senderPort);
        // A failed read returns -1; clamping it to 0 gives an empty text, where the cast alone
        // would turn it into a huge length.
        datagram.text.assign(buffer, static_cast<std::size_t>(std::max(bytes, 0)));
        return datagram;
    }

    // The socket passed in decides which source address and port the processor sees. A failed
    // ASSERT here leaves this helper, not the calling test, which carries on with the failure
    // recorded.
    void answer(const std::string& text, juce::DatagramSocket& from)
    {
        ASSERT_EQ(from.write("127.0.0.1", processor->localPort(), text.data(), static_cast<int>(text.size())),
                  static_cast<int>(text.size()));
    }

    // Builds the full datagram text. Numbers are not zero-padded: sequence 18 at 10:01:00:11
    // drop-frame, valid, at 29.97 gives "18 10 1 0 11 1 1 29.970000|" after the instance id.
    // Validity is a separate argument because a reading that is kept can still be out of date.
    std::string expected(std::uint64_t sequence, const LtcTimecode& time, bool valid,
                         const char* rate = "25.000000", const std::string& track = "Unnamed LTC Track") const
    {
        char head[160];
        std::snprintf(head, sizeof(head), "TVRN_LTC/2 %s %llu %d %d %d %d %d %d %s|",
                      processor->instanceId().toRawUTF8(), static_cast<unsigned long long>(sequence),
                      time.hours, time.minutes, time.seconds, time.frames, time.dropFrame ? 1 : 0,
                      valid ? 1 : 0, rate);
        // The track name is appended outside the fixed buffer, so a long name can't be cut off by
        // snprintf.
        return head + track;
    }

    // Plays samples through processBlock in blocks of 480 on the channel given.
    void play(const std::vector<float>& samples, int channel = 0, std::size_t from = 0,
              std::size_t to = static_cast<std::size_t>(-1))
    {
        juce::AudioBuffer<float> buffer(2, 480);
        juce::MidiBuffer midi;
        // The default for the end is the largest size_t, which this clamps to the signal's length.
        // The last block may be short: 1000 samples go out as 480, 480 and 40.
        const auto end = std::min(to, samples.size());
        for (std::size_t position = from; position < end; position += 480)
        {
            const auto count = static_cast<int>(std::min<std::size_t>(480, end - position));
            buffer.setSize(2, count, false, false, true);
            // The other channel has to be silent, and a new AudioBuffer's contents are not
            // initialised.
            buffer.clear();
            buffer.copyFrom(channel, 0, samples.data() + position, count);
            processor->processBlock(buffer, midi);
        }
    }

    // Milliseconds. This and the socket are declared before the processor because members are
    // destroyed in reverse order: the processor, whose clock reads this value, has to go first.
    double now = 1000.0;
    juce::DatagramSocket extension{false};
    std::unique_ptr<LtcPluginProcessor> processor;
};

// The time the decoder should report for a frame of the reference signal. The final true marks it
// as locked; a test that expects a lost signal clears that flag itself.
LtcTimecode timeOf(const EncodedFrame& frame)
{
    return {frame.hours, frame.minutes, frame.seconds, frame.frames, frame.dropFrame, true};
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Identity, buses and parameter.

TEST_F(ProcessorTest, HasThePlugInsIdentity)
{
    EXPECT_EQ(processor->getName(), "TVRN LTC Reader");
    EXPECT_FALSE(processor->acceptsMidi());
    EXPECT_FALSE(processor->producesMidi());
    EXPECT_FALSE(processor->isMidiEffect());
    EXPECT_EQ(processor->getTailLengthSeconds(), 0.0);
    EXPECT_EQ(processor->getNumPrograms(), 1);
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    EXPECT_EQ(processor->getProgramName(0), "Default");
    // Neither call may alter the one fixed program, so its name is read again afterwards.
    processor->setCurrentProgram(0);
    processor->changeProgramName(0, "Other");
    EXPECT_EQ(processor->getProgramName(0), "Default");
    EXPECT_TRUE(processor->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditor());
    EXPECT_NE(editor, nullptr);
    // JUCE wants an editor deleted before its processor, so it goes here and not at some later
    // point.
    editor.reset();

    ASSERT_EQ(processor->getBusCount(true), 1);
    ASSERT_EQ(processor->getBusCount(false), 1);
    EXPECT_EQ(processor->getBus(true, 0)->getName(), "LTC Input");
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor->getBus(true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ(processor->getBus(false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE(processor->getBus(true, 0)->isEnabledByDefault());
    EXPECT_TRUE(processor->getBus(false, 0)->isEnabledByDefault());
}

TEST_F(ProcessorTest, HasTheChannelChoice)
{
    auto* parameter =
        dynamic_cast<juce::AudioParameterChoice*>(processor->parameters().getParameter("channel"));
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(processor->getParameters().size(), 1);
    EXPECT_EQ(parameter->getName(100), "LTC Channel");
    // The order matters beyond the display: saved state holds the index into this list, so moving
    // an entry would change what existing sessions select.
    EXPECT_EQ(parameter->choices, (juce::StringArray{"Auto", "Left", "Right"}));
    EXPECT_EQ(parameter->getIndex(), 0);
    EXPECT_EQ(parameter->getVersionHint(), 1);
    EXPECT_EQ(processor->parameters().state.getType().toString(), "TVRNLtcReader");
}

TEST_F(ProcessorTest, SupportsEqualLayoutsWithAtLeastOneInput)
{
    using Set = juce::AudioChannelSet;
    // Equal sets alone are not enough: disabled to disabled matches but has no input to read, so
    // it is refused.
    const struct
    {
        Set input, output;
        bool supported;
    } cases[] = {
        {Set::mono(), Set::mono(), true},
        {Set::stereo(), Set::stereo(), true},
        {Set::create5point1(), Set::create5point1(), true},
        {Set::discreteChannels(3), Set::discreteChannels(3), true},
        {Set::stereo(), Set::mono(), false},
        {Set::mono(), Set::stereo(), false},
        {Set::disabled(), Set::disabled(), false},
        {Set::disabled(), Set::stereo(), false},
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(c.output);
        EXPECT_EQ(processor->checkBusesLayoutSupported(layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

// ---------------------------------------------------------------------------------------------
// Saved state: the parameter tree as XML.

TEST_F(ProcessorTest, SavesTheChannelAsTheParameterTreeInXml)
{
    auto* parameter = processor->parameters().getParameter("channel");
    // The host side works in 0 to 1, so index 2 of three choices is set as 1.0. The state below
    // must hold the plain index 2.0 instead.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(2.0f));
    juce::MemoryBlock state;
    processor->getStateInformation(state);

    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "TVRNLtcReader");
    ASSERT_EQ(xml->getNumChildElements(), 1);
    EXPECT_EQ(xml->getChildElement(0)->getTagName(), "PARAM");
    EXPECT_EQ(xml->getChildElement(0)->getStringAttribute("id"), "channel");
    // The default of -1 keeps a missing attribute from passing as a valid choice.
    EXPECT_EQ(xml->getChildElement(0)->getDoubleAttribute("value", -1.0), 2.0);

    LtcPluginProcessor restored(LtcPluginProcessor::Options{extension.getBoundPort(), [] { return 0.0; }});
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(restored.parameters().getRawParameterValue("channel")->load(), 2.0f);
}

TEST_F(ProcessorTest, RestoresOnlyItsOwnRootTagIgnoringCase)
{
    // The expected value for a foreign root tag is 0, the default of a fresh processor, although
    // its PARAM child would otherwise fit.
    const struct
    {
        const char* xml;
        float expected;
    } cases[] = {
        {R"(<TVRNLtcReader><PARAM id="channel" value="1"/></TVRNLtcReader>)", 1.0f},
        {R"(<tvrnltcreader><PARAM id="channel" value="2"/></tvrnltcreader>)", 2.0f},
        {R"(<OtherPlugin><PARAM id="channel" value="2"/></OtherPlugin>)", 0.0f},
    };
    for (const auto& c : cases)
    {
        // A fresh processor for each case keeps one restored value from hiding a later failure.
        LtcPluginProcessor fresh(LtcPluginProcessor::Options{extension.getBoundPort(), [] { return 0.0; }});
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(c.xml), state);
        fresh.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        EXPECT_EQ(fresh.parameters().getRawParameterValue("channel")->load(), c.expected) << c.xml;
    }

    // Hosts may hand over foreign or empty data. Both calls have to return normally and leave the
    // parameter at its default.
    const char garbage[] = "not a state at all";
    processor->setStateInformation(garbage, sizeof(garbage));
    processor->setStateInformation(nullptr, 0);
    EXPECT_EQ(processor->parameters().getRawParameterValue("channel")->load(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Audio passes through untouched.

TEST_F(ProcessorTest, PassesEveryChannelThroughBitIdentical)
{
    processor->prepareToPlay(48000.0, 512);
    juce::Random random(7);
    for (int channels : {1, 2, 3})
    {
        juce::AudioBuffer<float> buffer(channels, 512);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample(c, i, random.nextFloat() * 2.0f - 1.0f);
        buffer.setSample(0, 3, 1.0e-40f); // a denormal stays a denormal
        // The buffer owns its samples, so this is a deep copy that the in-place processing can't
        // touch.
        juce::AudioBuffer<float> original(buffer);
        juce::MidiBuffer midi;
        processor->processBlock(buffer, midi);
        // Bytes are compared because a float comparison would accept -0.0 in place of 0.0.
        for (int c = 0; c < channels; ++c)
            EXPECT_EQ(std::memcmp(buffer.getReadPointer(c), original.getReadPointer(c), 512 * sizeof(float)),
                      0)
                << channels << " channels, channel " << c;
    }
}

// ---------------------------------------------------------------------------------------------
// Datagrams and answers.

TEST_F(ProcessorTest, SendsAZeroReadingBeforeAnyAudio)
{
    // A datagram every 20 ms from construction on.
    EXPECT_TRUE(processor->isTimerRunning());
    EXPECT_EQ(processor->getTimerInterval(), 20);
    const auto first = tick();
    EXPECT_EQ(first.text, expected(0, {}, false));
    EXPECT_EQ(first.senderAddress, "127.0.0.1");
    EXPECT_EQ(first.senderPort, processor->localPort());
    EXPECT_GT(processor->localPort(), 0);
    // With nothing new decoded, the same text goes out again with an unchanged sequence number.
    EXPECT_EQ(tick().text, first.text);

    const auto id = processor->instanceId();
    EXPECT_EQ(id.length(), 32);
    EXPECT_TRUE(id.containsOnly("0123456789abcdef"));
    // A second instance in the same process needs its own id, or a receiver couldn't tell the two
    // apart.
    LtcPluginProcessor other(LtcPluginProcessor::Options{extension.getBoundPort(), [] { return 0.0; }});
    EXPECT_NE(other.instanceId(), id);
}

TEST_F(ProcessorTest, SendsTheHostsTrackName)
{
    // The bar, the double space and the trailing space all have to survive. A reader can still
    // split the text, since the name is the last field and starts after the first bar.
    processor->updateTrackProperties({"Show | LTC  feed ", juce::Colours::red});
    EXPECT_EQ(tick().text, expected(0, {}, false, "25.000000", "Show | LTC  feed "));
    // JUCE 7 reports a missing name as an empty one.
    processor->updateTrackProperties({});
    EXPECT_EQ(tick().text, expected(0, {}, false));
}

TEST_F(ProcessorTest, TakesTheFrameRateFromTheExtensionsAnswers)
{
    const auto first = tick();
    answer("TVRN_FPS/2 29.970000", extension);
    EXPECT_EQ(tick().text, expected(0, {}, false, "29.970000"));
    EXPECT_DOUBLE_EQ(processor->decoder().frameRate(), 29.97);

    // Several answers in one tick: every one is read and the last acceptable one wins.
    for (const char* text : {"TVRN_FPS/2 24.000000", "TVRN_FPS/2 30.000000", "TVRN_FPS/2 0.000000",
                             "TVRN_FPS/2 121.000000", "TVRN_FPS/3 50.000000", "garbage"})
        answer(text, extension);
    // 24 is replaced by 30; 0, 121, the other protocol version and the garbage are dropped without
    // undoing it. The second tick, with no answer waiting, shows that the rate is kept.
    EXPECT_EQ(tick().text, expected(0, {}, false, "30.000000"));
    EXPECT_EQ(tick().text, expected(0, {}, false, "30.000000"));
}

// Any local program could send to the plug-in's port: only the address and port it sends to count.
TEST_F(ProcessorTest, IgnoresAnswersFromAnyOtherAddressOrPort)
{
    // Differs from the extension in its port alone, while the next socket differs in its address
    // alone, so each half of the check is tested by itself.
    juce::DatagramSocket stranger(false);
    ASSERT_TRUE(stranger.bindToPort(0, "127.0.0.1"));
    // The extension's port on another loopback address.
    juce::DatagramSocket lookalike(false);
    ASSERT_TRUE(lookalike.bindToPort(extension.getBoundPort(), "127.0.0.2"));
    tick();
    answer("TVRN_FPS/2 30.000000", stranger);
    answer("TVRN_FPS/2 29.970000", lookalike);
    // The genuine answer sits between the others, so neither the first nor the last one received
    // is right. Without the port check 50 would win, and without the address check 48.
    answer("TVRN_FPS/2 24.000000", extension);
    answer("TVRN_FPS/2 50.000000", stranger);
    answer("TVRN_FPS/2 48.000000", lookalike);
    EXPECT_EQ(tick().text, expected(0, {}, false, "24.000000"));
    EXPECT_DOUBLE_EQ(processor->decoder().frameRate(), 24.0);
}

TEST_F(ProcessorTest, SendsTheDecodedReadingWhileLtcPlays)
{
    LtcReferenceSignal ltc(48000.0, {29.97, true});
    // Starts ten frames before a minute change where drop-frame counting skips numbers 0 and 1, so
    // frames[19] is 10:01:00:11.
    ltc.setTime(10, 0, 59, 20);
    ltc.appendFrames(30, -20.0);
    ltc.appendSilence(48000);
    tick();
    answer("TVRN_FPS/2 29.970000", extension);
    tick();
    processor->prepareToPlay(48000.0, 480);

    // Stop in the middle of frame 20: Auto publishes from the third frame on, 19 is the current one.
    const auto& frames = ltc.frames();
    // A frame lasts about 1602 samples here, so 800 more end the audio halfway through the next
    // one. Publishing from the third frame on puts the sequence one below the index: 18 for
    // frames[19].
    play(ltc.samples(), 0, 0, frames[19].endSample + 800);
    EXPECT_EQ(tick().text, expected(18, timeOf(frames[19]), true, "29.970000"));

    // Half a second of audio after the last frame: the reading is kept but no longer valid.
    play(ltc.samples(), 0, frames[19].endSample + 800);
    // Thirty frames were made, but the one at index 29 is followed by silence and isn't published,
    // so the reading stays at index 28 with sequence 27.
    auto last = timeOf(frames[28]);
    last.locked = false;
    EXPECT_EQ(LtcTimecode::unpack(processor->decoder().packedTimecode()), last);
    EXPECT_EQ(tick().text, expected(27, last, false, "29.970000"));
}

TEST_F(ProcessorTest, ReadsTheChannelTheParameterChooses)
{
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(3, 0, 0, 0);
    ltc.appendFrames(10, -20.0);
    auto* parameter = processor->parameters().getParameter("channel");
    parameter->setValueNotifyingHost(parameter->convertTo0to1(1.0f));
    processor->prepareToPlay(48000.0, 480);
    // The signal is on the right while the parameter says Left, so nothing may be decoded, even
    // though Auto could have found it.
    play(ltc.samples(), 1);
    EXPECT_EQ(processor->decoder().sequence(), 0u);
    EXPECT_EQ(processor->decoder().activeChannel(), 0);

    parameter->setValueNotifyingHost(parameter->convertTo0to1(2.0f));
    play(ltc.samples(), 1);
    EXPECT_GT(processor->decoder().sequence(), 0u);
    EXPECT_EQ(processor->decoder().activeChannel(), 1);
}

// The host may stop calling processBlock altogether; samplesSinceFrame then stands still,
// so the reading goes stale by the clock instead.
TEST_F(ProcessorTest, AReadingGoesStaleWhenAudioStopsArriving)
{
    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(5, 0, 0, 0);
    ltc.appendFrames(40, -20.0);
    processor->prepareToPlay(48000.0, 480);
    const auto& frames = ltc.frames();
    play(ltc.samples(), 0, 0, frames[9].endSample + 800);
    EXPECT_EQ(tick().text, expected(8, timeOf(frames[9]), true));

    // At 1480 the reading is 480 ms old and still valid; 20 ms more makes it 500, the first age
    // that counts as stale. The tick in between must not restart that count, as it brought no new
    // audio.
    now += 480.0;
    EXPECT_EQ(tick().text, expected(8, timeOf(frames[9]), true));
    now += 20.0;
    EXPECT_EQ(tick().text, expected(8, timeOf(frames[9]), false));
    now += 60000.0;
    EXPECT_EQ(tick().text, expected(8, timeOf(frames[9]), false));

    // Audio arrives again: the reading is current as soon as the tick sees it.
    play(ltc.samples(), 0, frames[9].endSample + 800, frames[12].endSample + 800);
    EXPECT_EQ(tick().text, expected(11, timeOf(frames[12]), true));
}
