#pragma once
// The envelope of every message on the timeline-editor link: one JSON object on one line,
// {"protocol": "tvrn-reaper", "version": 1, "type": ..., "id": ..., "payload": ...}.

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

namespace tvrn::link
{
inline constexpr const char* linkProtocol = "tvrn-reaper";

struct LinkMessage
{
    std::string type;
    // Void when the message has none.
    juce::var payload;
    // -1 when the message has none.
    int id = -1;
};

// The message of one received line (without its line feed); none for a line that is no JSON object,
// names another protocol or version, or has no type. The version may be written 1, 1.0 or "1"; an
// "id" that is no number, or none that fits an int, gives -1; a fractional one is cut to its whole part.
std::optional<LinkMessage> readLinkMessage(std::string_view line);

// The envelope as one line with its line feed; a negative id and a void payload are left out.
std::string linkEnvelope(const std::string& type, const juce::var& payload, int id = -1);
} // namespace tvrn::link
