// Replies of the Tavrin app about the console's show, as the take-over, the timecode list and the
// import read them: any bytes must give rows, timecodes (each with a key) and skipped-track pieces
// (each closing its reason) without a crash.
#include "sync/Gma3OperationFrame.h"
#include "sync/Gma3ShowReplies.h"
#include "sync/Gma3SyncClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tvrn::sync;
    const auto reply = syncResponseFromReply(std::string(reinterpret_cast<const char*>(data), size));
    ownershipRowsFrom(property(reply.payload, "rows"));
    for (const auto& timecode : importableTimecodesFrom(property(reply.payload, "timecodes")))
        if (timecode.key.empty())
            std::abort();
    for (const auto& piece :
         skippedTrackPieces(property(property(reply.payload, "reaperImport"), "skippedTracks")))
        if (piece.empty() || piece.back() != ')')
            std::abort();
    return 0;
}
