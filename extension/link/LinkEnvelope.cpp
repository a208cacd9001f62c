#include "link/LinkEnvelope.h"

#include "shared/JsonLine.h"
#include "sync/PeerJson.h"

#include <cmath>
#include <limits>
#include <memory>

namespace tvrn::link
{
namespace
{
bool isVersionOne(const juce::var& version)
{
    if (version.isInt() || version.isInt64() || version.isDouble())
        return static_cast<double>(version) == 1.0;
    if (!version.isString())
        return false;
    const juce::String text = version.toString().trim();
    return text.isNotEmpty() && text.containsOnly("0123456789.") && text.getDoubleValue() == 1.0;
}

// The whole part of a number id; -1 for anything else, and for numbers that no int holds (converting
// those would be undefined).
int idOf(const juce::var& id)
{
    if (id.isInt())
        return static_cast<int>(id);
    if (!id.isInt64() && !id.isDouble())
        return -1;
    const double whole = std::trunc(static_cast<double>(id));
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        return -1;
    return static_cast<int>(whole);
}
} // namespace

std::optional<LinkMessage> readLinkMessage(std::string_view line)
{
    const auto object = sync::peerObject(line);
    if (!object)
        return std::nullopt;
    const juce::var& protocol = (*object)["protocol"];
    const juce::var& type = (*object)["type"];
    if (!protocol.isString() || protocol.toString() != linkProtocol || !isVersionOne((*object)["version"]) ||
        !type.isString() || type.toString().isEmpty())
        return std::nullopt;
    return LinkMessage{type.toString().toStdString(), (*object)["payload"], idOf((*object)["id"])};
}

std::string linkEnvelope(const std::string& type, const juce::var& payload, int id)
{
    auto envelope = std::make_unique<juce::DynamicObject>();
    envelope->setProperty("protocol", linkProtocol);
    envelope->setProperty("version", 1);
    envelope->setProperty("type", juce::String(type));
    if (id >= 0)
        envelope->setProperty("id", id);
    if (!payload.isVoid())
        envelope->setProperty("payload", payload);
    return json::toLine(juce::var(envelope.release())) + "\n";
}
} // namespace tvrn::link
