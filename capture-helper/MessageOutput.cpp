#include "MessageOutput.h"

#include "shared/JsonLine.h"

namespace tvrn
{
MessageOutput::MessageOutput(FrameSink& s) : sink(s) {}

juce::var MessageOutput::make(const juce::String& type)
{
    auto message = juce::var(new juce::DynamicObject());
    message.getDynamicObject()->setProperty("type", type);
    return message;
}

juce::var MessageOutput::error(const juce::String& text)
{
    auto message = make("error");
    message.getDynamicObject()->setProperty("message", text);
    return message;
}

void MessageOutput::send(juce::var message, const juce::var& id) const
{
    if (!id.isVoid() && message.isObject())
        message.getDynamicObject()->setProperty("id", id);
    send(message);
}

void MessageOutput::send(const juce::var& message) const
{
    const auto line = json::toLine(message);
    sink.frame(output::FrameType::json, reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

void MessageOutput::sendAudio(const std::vector<std::uint8_t>& payload) const
{
    sink.frame(output::FrameType::audio, payload.data(), payload.size());
}

namespace message
{
void set(juce::var& message, const char* name, const juce::var& value)
{
    message.getDynamicObject()->setProperty(name, value);
}

juce::var count(std::uint64_t value)
{
    return static_cast<juce::int64>(value);
}
} // namespace message
} // namespace tvrn
