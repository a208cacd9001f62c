// Fuzz entry for the LTC link's reading parser: whatever a local program sends to the
// extension's port reaches it.

#include "shared/JsonText.h"
#include "shared/LtcLinkCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
void require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view datagram(reinterpret_cast<const char*>(data), size);
    const auto reading = tvrn::LtcLinkCodec::parseReading(datagram);
    if (!reading)
        return 0;
    // Whatever is read lies in the plug-in's ranges and came from the bytes a receiver keeps.
    require(!reading->token.empty() && reading->token.size() <= tvrn::LtcLinkCodec::tokenBytes);
    require(reading->hours >= 0 && reading->hours < 24);
    require(reading->minutes >= 0 && reading->minutes < 60);
    require(reading->seconds >= 0 && reading->seconds < 60);
    require(reading->frameRate > 0.0 && reading->frameRate < 121.0);
    require(reading->frames >= 0 && reading->frames < tvrn::LtcLinkCodec::frameLimit(reading->frameRate));
    require(reading->text.size() < tvrn::LtcLinkCodec::readingBytes);
    require(reading->text.find('\0') == std::string::npos);
    require(tvrn::isUtf8(reading->text));
    require(datagram.find(reading->text) != std::string_view::npos);
    return 0;
}
