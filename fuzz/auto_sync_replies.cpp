// Replies of the Tavrin app to automatic sync's probe, baseline and answer requests, as a cycle reads
// them: any bytes must give a state word, and a failed read is never ok.
#include "sync/AutoSyncReplies.h"
#include "sync/Gma3SyncClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto reply =
        tvrn::sync::syncResponseFromReply(std::string(reinterpret_cast<const char*>(data), size));
    const auto probe = tvrn::sync::probeStatus(reply);
    if (probe.state.empty() || (probe.ok && !reply.ok))
        std::abort();
    if (probe.ok)
    {
        if (tvrn::sync::cycleStatusResult(probe.state, reply.payload).state.empty() ||
            tvrn::sync::baselineStatusResult(probe.state, reply.payload).state.empty())
            std::abort();
    }
    tvrn::sync::answerAccepted(reply);
    return 0;
}
