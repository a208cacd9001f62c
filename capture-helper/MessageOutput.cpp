#include "MessageOutput.h"

#include "JsonLine.h"

namespace tvrn
{
MessageOutput::MessageOutput(FrameSink& s) : sink(s) {}

juce::var MessageOutput::make(juce::String const& type)
{
    auto message = juce::var(new juce::DynamicObject());
    message.getDynamicObject()->setProperty("type", type);
    return message;
}

juce::var MessageOutput::error(juce::String const& text)
{
    auto message = make("error");
    message.getDynamicObject()->setProperty("message", text);
    return message;
}

void MessageOutput::send(juce::var message, juce::var const& id) const
{
    if (!id.isVoid() && message.isObject())
        message.getDynamicObject()->setProperty("id", id);
    send(message);
}

void MessageOutput::send(juce::var const& message) const
{
    auto const line = json::toLine(message);
    sink.frame(output::FrameType::json, reinterpret_cast<std::uint8_t const*>(line.data()), line.size());
}

void MessageOutput::sendAudio(std::vector<std::uint8_t> const& payload) const
{
    sink.frame(output::FrameType::audio, payload.data(), payload.size());
}

namespace message
{
void set(juce::var& message, char const* name, juce::var const& value)
{
    message.getDynamicObject()->setProperty(name, value);
}

juce::var count(std::uint64_t value)
{
    return static_cast<juce::int64>(value);
}
} // namespace message
} // namespace tvrn
