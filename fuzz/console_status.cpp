// STATUS replies as console discovery reads them from any host of a scanned network: any bytes must
// be refused or give a console with the probed address and port, and a refused reply leaves the
// console untouched.
#include "sync/ConsoleDiscovery.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    tvrn::sync::DiscoveredConsole console{"untouched", -1, "g", "h", "s", "u"};
    if (tvrn::sync::parseStatusReply(reply, "10.0.0.7", 9766, console))
    {
        if (console.address != "10.0.0.7" || console.port != 9766)
            std::abort();
    }
    else if (console.address != "untouched" || console.port != -1 || console.showGUID != "g" ||
             console.userName != "u")
        std::abort();
    return 0;
}
