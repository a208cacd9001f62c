/*
 * Converts between the decoder's values and the link's message texts, leaving the wire format to
 * LtcLinkCodec and keeping no state between calls.
 */
#include "LtcDatagram.h"

#include "LtcTimecode.h"

#include "shared/LtcLinkCodec.h"

namespace tvrn::ltc
{

std::string LtcDatagram::format(const std::string& instanceId, std::uint64_t sequence,
                                std::uint64_t packedTimecode, bool valid, double frameRate,
                                const std::string& trackName)
{
    const auto time = LtcTimecode::unpack(packedTimecode);
    LtcLinkReading reading;
    reading.token = instanceId;
    reading.sequence = sequence;
    reading.hours = time.hours;
    reading.minutes = time.minutes;
    reading.seconds = time.seconds;
    reading.frames = time.frames;
    reading.dropFrame = time.dropFrame;
    // Validity comes from the caller's argument, not from the unpacked timecode, so both must be
    // taken from the same reading.
    reading.valid = valid;
    reading.frameRate = frameRate;
    reading.text = trackName;
    return LtcLinkCodec::formatReading(reading);
}

std::optional<double> LtcDatagram::parseAnswer(const char* text)
{
    return LtcLinkCodec::parseAnswer(text);
}

} // namespace tvrn::ltc
