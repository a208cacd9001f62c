#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tvrn::ltc
{

// The two texts of the LTC link: the reading the plug-in sends to the extension on every tick,
// and the extension's answer carrying the frame rate to assume.
struct LtcDatagram
{
    // "TVRN_LTC/2 <instance> <sequence> <h> <m> <s> <f> <drop> <valid> <rate>|<track name>"
    static std::string format(const std::string& instanceId, std::uint64_t sequence,
                              std::uint64_t packedTimecode, bool valid, double frameRate,
                              const std::string& trackName);

    // The most of an answer the plug-in reads; it terminates them with a zero byte.
    static constexpr int answerBytes = 127;

    // The rate of an answer "TVRN_FPS/2 <rate>" when it lies in (0, 121); nothing otherwise.
    static std::optional<double> parseAnswer(const char* text);
};

} // namespace tvrn::ltc
