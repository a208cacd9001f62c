/*
 * Finds the plug-in bundle around a built module, creates instances of it through JUCE's VST3
 * format and feeds them samples. Loading first asks the bundle for its description and goes on
 * only if there is exactly one.
 */
#include "support/LtcBundleHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tvrn::testing
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSamples = 512;
} // namespace

// Goes up three levels: from X.vst3/Contents/x86_64-linux/X.so to X.vst3.
LtcBundleHost::LtcBundleHost(const juce::File& module)
    : bundleFolder(module.getParentDirectory().getParentDirectory().getParentDirectory())
{
}

std::unique_ptr<juce::PluginDescription> LtcBundleHost::describe() const
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundleFolder.getFullPathName());
    if (types.size() != 1)
        return nullptr;
    return std::make_unique<juce::PluginDescription>(*types[0]);
}

std::unique_ptr<juce::AudioPluginInstance> LtcBundleHost::load() const
{
    juce::String error;
    auto instance = load(error);
    // Records a failure without ending the test, so the caller may still get nullptr.
    EXPECT_TRUE(error.isEmpty()) << error;
    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> LtcBundleHost::load(juce::String& error) const
{
    const auto description = describe();
    if (description == nullptr)
    {
        error = bundleFolder.getFullPathName() + " does not describe one plug-in";
        return nullptr;
    }
    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription(*description, sampleRate, blockSamples, error);
}

void LtcBundleHost::play(juce::AudioPluginInstance& instance, const std::vector<float>& left,
                         std::size_t from, std::size_t to)
{
    juce::AudioBuffer<float> buffer(2, blockSamples);
    juce::MidiBuffer midi;
    for (std::size_t position = from; position < to; position += blockSamples)
    {
        // The last block may be shorter: 0 to 1200 plays as 512, 512 and 176. left must hold at
        // least to samples.
        const auto count = static_cast<int>(std::min<std::size_t>(blockSamples, to - position));
        buffer.setSize(2, count, false, false, true);
        // processBlock leaves its output in this buffer, so it is cleared before each block to
        // keep the right channel silent.
        buffer.clear();
        buffer.copyFrom(0, 0, left.data() + position, count);
        instance.processBlock(buffer, midi);
    }
}
} // namespace tvrn::testing
