#include "LtcDatagram.h"

#include "LtcTimecode.h"

#include <algorithm>
#include <cstdio>

namespace tvrn::ltc
{

std::string LtcDatagram::format(const std::string& instanceId, std::uint64_t sequence,
                                std::uint64_t packedTimecode, bool valid, double frameRate,
                                const std::string& trackName)
{
    const auto time = LtcTimecode::unpack(packedTimecode);
    // The head is ASCII and at most 93 bytes with a 32-digit id; the track name follows unlimited.
    char head[160];
    const int length =
        std::snprintf(head, sizeof(head), "TVRN_LTC/2 %s %llu %d %d %d %d %d %d %.6f|", instanceId.c_str(),
                      static_cast<unsigned long long>(sequence), time.hours, time.minutes, time.seconds,
                      time.frames, time.dropFrame ? 1 : 0, valid ? 1 : 0, frameRate);
    if (length < 0)
        return {};
    std::string text(head, static_cast<std::size_t>(std::min<int>(length, sizeof(head) - 1)));
    text += trackName;
    return text;
}

std::optional<double> LtcDatagram::parseAnswer(const char* text)
{
    double rate = 0.0;
    if (std::sscanf(text, "TVRN_FPS/2 %lf", &rate) != 1)
        return std::nullopt;
    if (!(rate > 0.0 && rate < 121.0))
        return std::nullopt;
    return rate;
}

} // namespace tvrn::ltc
