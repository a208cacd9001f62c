/*
 * Turns a peer's line into a JSON object, reads single members as text and makes shallow copies.
 * Input that does not fit gives an empty result, or in copiedObject() the value itself, rather
 * than an error.
 */
#include "sync/PeerJson.h"

#include "shared/JsonLine.h"
#include "shared/JsonParse.h"
#include "shared/JsonText.h"

namespace tvrn::sync
{
std::optional<juce::var> peerObject(std::string_view line)
{
    const auto strict = oneLineJson(line);
    if (!strict)
        return std::nullopt;
    juce::var parsed = parseJson(juce::String::fromUTF8(strict->data(), static_cast<int>(strict->size())));
    if (parsed.getDynamicObject() == nullptr)
        return std::nullopt;
    return parsed;
}

std::string memberText(const juce::var& object, const char* name)
{
    const auto* dynamic = object.getDynamicObject();
    if (dynamic == nullptr)
        return {};
    const juce::var& member = dynamic->getProperty(name);
    if (member.isVoid() || member.isUndefined())
        return {};
    if (member.isString())
        return member.toString().toStdString();
    // A number 5 becomes "5", and a nested object its JSON text.
    return json::toLine(member);
}
juce::var copiedObject(const juce::var& object)
{
    auto* source = object.getDynamicObject();
    if (source == nullptr)
        return object;
    auto* copy = new juce::DynamicObject();
    // Nested objects are copied as references, so a change inside one shows in both.
    for (const auto& member : source->getProperties())
        copy->setProperty(member.name, member.value);
    return juce::var(copy);
}
} // namespace tvrn::sync
