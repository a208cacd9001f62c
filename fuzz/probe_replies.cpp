// STATUS replies as the sync window's status probe reads them from the stored console: any bytes
// give a finished answer for the asked host, and only a JSON object can count as answered.
#include "ui/sync/ConsoleProbe.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const auto state = tvrn::ui::Gma3SyncPanel::ConsoleProbe::stateFromReply("10.0.0.7", reply);
    if (!state.completed || state.host != "10.0.0.7")
        std::abort();
    const auto first = reply.find_first_not_of(" \t\r\n");
    if (state.ok && (first == std::string::npos || reply[first] != '{'))
        std::abort();
    return 0;
}
