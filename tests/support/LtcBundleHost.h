#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace tvrn::testing
{
// The built LTC reader bundle in a JUCE host, loaded the way a host loads it: a module with its own
// JUCE, reached only through the VST3 interfaces. Its instances run their timers on the module's
// own message thread. Host calls come from the message thread.
class LtcBundleHost
{
public:
    // The module sits in <bundle>/Contents/x86_64-linux.
    explicit LtcBundleHost(const juce::File& module);

    const juce::File& bundle() const { return bundleFolder; }
    // The bundle's one plug-in type; nullptr when it describes none or several.
    std::unique_ptr<juce::PluginDescription> describe() const;
    // A new instance at 48 kHz in blocks of up to 512 samples; nullptr when it cannot be made.
    std::unique_ptr<juce::AudioPluginInstance> load() const;
    // The same outside a test: why it could not be made goes to error.
    std::unique_ptr<juce::AudioPluginInstance> load(juce::String& error) const;

    // Plays samples [from, to) of the left channel through the instance in blocks of 512, the right
    // channel silent.
    static void play(juce::AudioPluginInstance& instance, const std::vector<float>& left, std::size_t from,
                     std::size_t to);

private:
    juce::File bundleFolder;
};
} // namespace tvrn::testing
