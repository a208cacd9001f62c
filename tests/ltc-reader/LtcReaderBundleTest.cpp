/*
 * Checks the built VST3 module from outside, through JUCE's hosting classes and, where those hide
 * something, the raw VST3 interfaces. Tests that need a running plug-in load their own instance
 * from the shared host object, so parameter values and decoder state don't carry over between
 * them. The last test runs the whole loop: audio goes in, datagrams arrive on a real socket, an
 * answer goes back and later datagrams show its effect. There the plug-in's own timer does the
 * sending, so the test waits for an expected text and does not count datagrams.
 */
#include "support/ExportedSymbols.h"
#include "support/LtcBundleHost.h"
#include "support/LtcReferenceSignal.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <memory>
#include <string>

using namespace tvrn::ltc::testing;
using tvrn::testing::LtcBundleHost;

// The built VST3 bundle, loaded the way a host loads it. Every test here holds the lock on
// port 49171: a loaded instance sends its datagrams there from the first moment.

namespace
{
const LtcBundleHost host{juce::File(TVRN_LTC_MODULE_PATH)};

// Finds the parameter by its displayed name, since the hosted instance doesn't expose the
// plug-in's own parameter classes. The result belongs to the instance and is null when no name
// matches.
juce::AudioProcessorParameter* channelParameter(juce::AudioPluginInstance& instance)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName(100) == "LTC Channel")
            return parameter;
    return nullptr;
}
} // namespace

TEST(LtcReaderBundle, ExportsOnlyTheVst3Entries)
{
    std::string error;
    // The whole list is compared in order, so one extra exported symbol fails the test just as a
    // missing one does.
    EXPECT_EQ(tvrn::testing::exportedSymbols(TVRN_LTC_MODULE_PATH, error),
              (std::vector<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit"}))
        << error;
}

TEST(LtcReaderBundle, DescribesTheLtcReaderEffect)
{
    const auto description = host.describe();
    ASSERT_NE(description, nullptr) << host.bundle().getFullPathName();
    EXPECT_EQ(description->name, "TVRN LTC Reader");
    EXPECT_EQ(description->pluginFormatName, "VST3");
    EXPECT_EQ(description->manufacturerName, "Zolv");
    EXPECT_EQ(description->version, "0.1.0");
    EXPECT_EQ(description->category, "Fx");
    EXPECT_FALSE(description->isInstrument);
    EXPECT_EQ(description->numInputChannels, 2);
    EXPECT_EQ(description->numOutputChannels, 2);
}

// getExtensions calls back into the visitor before it returns, so the pointer can be read straight
// away; it stays null if the instance is no VST3 client. The pointer is borrowed: callers don't
// release it and may use it only while the instance lives.
Steinberg::FUnknown* componentOf(juce::AudioPluginInstance& instance)
{
    struct ComponentOf : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::FUnknown* component = nullptr;
    } visitor;
    instance.getExtensions(visitor);
    return visitor.component;
}

// The wrapper derives the class identifiers from the manufacturer and plug-in codes: the
// controller's ends in the eight bytes of the two codes.
TEST(LtcReaderBundle, DerivesItsClassIdsFromTheZolvAndTltcCodes)
{
    const auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    auto* unknown = componentOf(*instance);
    ASSERT_NE(unknown, nullptr);
    Steinberg::Vst::IComponent* component = nullptr;
    // A successful queryInterface adds a reference, which the release below gives back. The class
    // id is copied into a local array, so it can still be read after that.
    ASSERT_EQ(unknown->queryInterface(Steinberg::Vst::IComponent::iid, reinterpret_cast<void**>(&component)),
              Steinberg::kResultOk);
    Steinberg::TUID controller{};
    EXPECT_EQ(component->getControllerClassId(controller), Steinberg::kResultOk);
    component->release();
    // A TUID has 16 bytes; 8 to 11 hold the manufacturer code and 12 to 15 the plug-in code. A
    // change to either gives the plug-in a new identity, and hosts would no longer match it to
    // saved projects.
    EXPECT_EQ(std::string(controller + 8, controller + 16), "ZolvTltc");
}

// JUCE's host lists programs only through a program-change parameter, which a plug-in with one
// program does not have; strict hosts read the program lists, so ask those directly.
juce::StringArray programNames(juce::AudioPluginInstance& instance)
{
    // Collects the names from all program lists into one array. A missing interface gives a marker
    // text instead of an empty array, so the failed comparison says what went wrong.
    auto* component = componentOf(instance);
    Steinberg::Vst::IUnitInfo* units = nullptr;
    if (component == nullptr ||
        component->queryInterface(Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**>(&units)) !=
            Steinberg::kResultOk)
        return {"no program lists"};
    juce::StringArray names;
    for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo info{};
        units->getProgramListInfo(list, info);
        for (Steinberg::int32 program = 0; program < info.programCount; ++program)
        {
            // Zeroed first, so a call that fails without writing adds an empty name, which the
            // comparison then catches.
            Steinberg::Vst::String128 name{};
            units->getProgramName(info.id, program, name);
            names.add(juce::String(
                juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(name))));
        }
    }
    units->release();
    return names;
}

TEST(LtcReaderBundle, NamesEveryProgramAndOffersTheChannelChoice)
{
    const auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(programNames(*instance), juce::StringArray{"Default"});

    auto* parameter = channelParameter(*instance);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->getNumSteps(), 3);
    // The host sees the index divided by 2, the highest index: Auto is 0, Left 0.5 and Right 1.
    EXPECT_EQ(parameter->getValue(), 0.0f);
    EXPECT_EQ(parameter->getText(0.0f, 100), "Auto");
    EXPECT_EQ(parameter->getText(0.5f, 100), "Left");
    EXPECT_EQ(parameter->getText(1.0f, 100), "Right");
    EXPECT_TRUE(instance->hasEditor());
}

TEST(LtcReaderBundle, PassesAudioThroughBitIdentical)
{
    const auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    instance->prepareToPlay(48000.0, 512);
    juce::Random random(11);
    // Many blocks in a row on one instance, so a change that sets in only after the first block is
    // caught as well.
    for (int block = 0; block < 20; ++block)
    {
        juce::AudioBuffer<float> buffer(2, 512);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample(c, i, random.nextFloat() * 2.0f - 1.0f);
        // Below the smallest normal float, so a plug-in or wrapper that flushes such values to
        // zero would change its bytes.
        buffer.setSample(1, 5, 1.0e-40f);
        const juce::AudioBuffer<float> original(buffer);
        juce::MidiBuffer midi;
        instance->processBlock(buffer, midi);
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(std::memcmp(buffer.getReadPointer(c), original.getReadPointer(c), 512 * sizeof(float)),
                      0)
                << "block " << block << ", channel " << c;
    }
    instance->releaseResources();
}

TEST(LtcReaderBundle, RestoresTheChannelFromItsState)
{
    juce::MemoryBlock state;
    {
        const auto instance = host.load();
        ASSERT_NE(instance, nullptr);
        auto* parameter = channelParameter(*instance);
        ASSERT_NE(parameter, nullptr);
        parameter->setValueNotifyingHost(1.0f);
        instance->getStateInformation(state);
    }
    ASSERT_GT(state.getSize(), 0u);
    const auto restored = host.load();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(channelParameter(*restored)->getValue(), 1.0f);
    EXPECT_EQ(channelParameter(*restored)->getCurrentValueAsText(), "Right");
}

// Stands in for the extension on port 49171 while the host plays LTC through the plug-in.
TEST(LtcReaderBundle, SendsItsReadingsToTheExtensionsPort)
{
    juce::DatagramSocket extension(false);
    ASSERT_TRUE(extension.bindToPort(49171, "127.0.0.1"));
    const auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    instance->updateTrackProperties({"Show | LTC 1", juce::Colours::orange});

    // Reads datagrams until one equals the text that want() builds for its instance id.
    juce::String instanceId;
    juce::String senderAddress;
    int senderPort = 0;
    // Older datagrams may still be queued, so texts that don't match are skipped for up to ten
    // seconds. On a match it returns that text, otherwise a message with the last one seen, which
    // makes the caller's comparison fail readably. It also leaves the instance id and the sender's
    // address and port in the variables above.
    const auto waitFor = [&](const std::function<std::string(const std::string& id)>& want)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
        std::string last;
        while (juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            // Short waits let the loop check its deadline even when nothing arrives.
            if (extension.waitUntilReady(true, 200) != 1)
                continue;
            char text[2048];
            const int bytes = extension.read(text, sizeof(text), false, senderAddress, senderPort);
            last.assign(text, static_cast<std::size_t>(std::max(bytes, 0)));
            const auto fields = juce::StringArray::fromTokens(juce::String(last), " ", "");
            if (fields.size() < 2)
                continue;
            instanceId = fields[1];
            if (last == want(instanceId.toStdString()))
                return last;
        }
        return "timed out, last: " + last;
    };
    const auto reading =
        [](std::uint64_t sequence, const char* time, int valid, const char* rate, const char* track)
    {
        // Copies the arguments, including bare char pointers, so callers must pass text that
        // outlives the returned function, as string literals do. The time text carries five
        // fields, the last being the drop-frame flag.
        return [=](const std::string& id)
        {
            return "TVRN_LTC/2 " + id + " " + std::to_string(sequence) + " " + time + " " +
                   std::to_string(valid) + " " + rate + "|" + track;
        };
    };

    const auto idle = reading(0, "0 0 0 0 0", 0, "25.000000", "Show | LTC 1");
    auto received = waitFor(idle);
    EXPECT_EQ(received, idle(instanceId.toStdString()));
    EXPECT_EQ(instanceId.length(), 32);
    EXPECT_EQ(senderAddress, "127.0.0.1");

    LtcReferenceSignal ltc(48000.0, {25.0, false});
    ltc.setTime(21, 15, 30, 0);
    ltc.appendFrames(60, -20.0);
    const auto& frames = ltc.frames();
    instance->prepareToPlay(48000.0, 512);
    // At 25 fps a frame is 1920 samples, so 700 more stop inside frame 11. The reading is
    // frames[10], 21:15:30:10, with sequence 9.
    LtcBundleHost::play(*instance, ltc.samples(), 0, frames[10].endSample + 700);
    const auto playing = reading(9, "21 15 30 10 0", 1, "25.000000", "Show | LTC 1");
    received = waitFor(playing);
    EXPECT_EQ(received, playing(instanceId.toStdString()));

    // The answer goes back to where the datagram came from and sets the rate the plug-in assumes.
    // One more block, still inside frame 11, keeps the reading current however late the tick is.
    const std::string answer = "TVRN_FPS/2 24.000000";
    // The port was filled in by waitFor, so a datagram must have been received before this.
    ASSERT_EQ(extension.write("127.0.0.1", senderPort, answer.data(), static_cast<int>(answer.size())),
              static_cast<int>(answer.size()));
    // 700 plus one block of 512 is 1212, still short of the 1920 that would complete the frame, so
    // time and sequence stay the same and just the rate field changes.
    const auto resumeAt = frames[10].endSample + 1212;
    LtcBundleHost::play(*instance, ltc.samples(), frames[10].endSample + 700, resumeAt);
    const auto answered = reading(9, "21 15 30 10 0", 1, "24.000000", "Show | LTC 1");
    received = waitFor(answered);
    EXPECT_EQ(received, answered(instanceId.toStdString()));

    // 25 fps LTC still decodes at an announced 24.
    LtcBundleHost::play(*instance, ltc.samples(), resumeAt, frames[20].endSample + 700);
    const auto later = reading(19, "21 15 30 20 0", 1, "24.000000", "Show | LTC 1");
    received = waitFor(later);
    EXPECT_EQ(received, later(instanceId.toStdString()));
    instance->releaseResources();
}
