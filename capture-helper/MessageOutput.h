#pragma once

#include "FrameOutput.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tvrn
{
// Sends JSON messages and audio blocks as frames to one sink. Safe from any thread when the sink is.
class MessageOutput
{
public:
    explicit MessageOutput(FrameSink& sink);

    static juce::var make(const juce::String& type);
    static juce::var error(const juce::String& text);

    // A reply: a non-empty id, the JSON text of the command's "id", becomes the message's last member.
    void send(const juce::var& message, const std::string& id) const;
    void send(const juce::var& message) const;
    void sendAudio(const std::vector<std::uint8_t>& payload) const;

private:
    void sendLine(const std::string& line) const;

    FrameSink& sink;
};

namespace message
{
// Appends a member to a message built by MessageOutput::make; members keep the order they are set in.
void set(juce::var& message, const char* name, const juce::var& value);
// A sample or frame count as a JSON integer.
juce::var count(std::uint64_t value);
} // namespace message
} // namespace tvrn
