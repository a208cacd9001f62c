// Reply lines from the Tavrin app and the console plug-in, as the sync clients read them: any bytes
// must give a response (or a refusal) without a crash, and never echo the pairing key.
#include "sync/Gma3ControlClient.h"
#include "sync/Gma3SyncClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    tvrn::sync::syncResponseFromReply(line);
    const auto control = tvrn::sync::controlResponseFromReply("SETKEY", line, true, {"FuzzKey7"});
    if (control.error.find("FuzzKey7") != std::string::npos)
        std::abort();
    return 0;
}
