// The wrapped exchange file as the diagnostics window reads it from a file anyone can edit.
#include "model/CueListDataCodec.h"
#include "shared/JsonLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tvrn;
    const auto payload =
        legacy::decodeCueListDataFile(std::string(reinterpret_cast<const char*>(data), size));
    if (!payload)
        return 0;
    // What was read must wrap again into a file that reads back as the same payload.
    const auto again = legacy::decodeCueListDataFile(legacy::encodeCueListDataFile(*payload));
    if (!again || json::toLine(*again) != json::toLine(*payload))
        std::abort();
    return 0;
}
