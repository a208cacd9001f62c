/*
 * Builds messages as JUCE objects, turns them into JSON text and hands that, or raw audio bytes,
 * to the sink as one frame. Both send overloads end in sendLine; they differ only in the id.
 */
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

void MessageOutput::send(const juce::var& message, const std::string& id) const
{
    auto line = json::toLine(message);
    // Spliced in as text: the id goes back byte for byte as the command gave it.
    if (!id.empty() && message.isObject())
    {
        // Reopens the object by dropping its closing brace. An empty object then leaves a single
        // character, so no comma goes before the id.
        line.pop_back();
        line += line.size() > 1 ? ",\"id\":" : "\"id\":";
        line += id;
        line += '}';
    }
    sendLine(line);
}

void MessageOutput::send(const juce::var& message) const
{
    sendLine(json::toLine(message));
}

void MessageOutput::sendLine(const std::string& line) const
{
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
    // Needs a message that holds an object, since getDynamicObject() gives null for other values.
    message.getDynamicObject()->setProperty(name, value);
}

juce::var count(std::uint64_t value)
{
    // JUCE's integers are signed, so a count must stay below 2^63 to keep its value.
    return static_cast<juce::int64>(value);
}
} // namespace message
} // namespace tvrn
