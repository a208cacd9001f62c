// The extension's answers to the LTC reader plug-in, as any local program could send them.
#include "LtcDatagram.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using tvrn::ltc::LtcDatagram;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // As the plug-in reads a datagram: cut to its buffer, terminated.
    char answer[LtcDatagram::answerBytes + 1] = {};
    std::memcpy(answer, data, std::min<std::size_t>(size, LtcDatagram::answerBytes));
    if (const auto rate = LtcDatagram::parseAnswer(answer))
        if (!(*rate > 0.0 && *rate < 121.0))
            std::abort();
    return 0;
}
