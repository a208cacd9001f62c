#pragma once

#include "FrameOutput.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace tvrn
{
// Sends JSON messages and audio blocks as frames to one sink. Safe from any thread when the sink is.
class MessageOutput
{
public:
    explicit MessageOutput(FrameSink& sink);

    static juce::var make(juce::String const& type);
    static juce::var error(juce::String const& text);

    // A reply: a non-void id becomes the message's last member "id".
    void send(juce::var message, juce::var const& id) const;
    void send(juce::var const& message) const;
    void sendAudio(std::vector<std::uint8_t> const& payload) const;

private:
    FrameSink& sink;
};

namespace message
{
// Appends a member to a message built by MessageOutput::make; members keep the order they are set in.
void set(juce::var& message, char const* name, juce::var const& value);
// A sample or frame count as a JSON integer.
juce::var count(std::uint64_t value);
} // namespace message
} // namespace tvrn
