// Replies of the Tavrin app to a push and to its batch result, as the push reads them: any bytes must
// give questions (each with a key) and left-out and left-behind texts (empty or beginning with "; ")
// without a crash.
#include "sync/Gma3Operations.h"
#include "sync/Gma3ResultWording.h"
#include "sync/Gma3SyncClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void expectAppendable(const std::string& text)
{
    if (!text.empty() && text.rfind("; ", 0) != 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto reply =
        tvrn::sync::syncResponseFromReply(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& question : tvrn::sync::pendingConfirmations(reply.payload))
        if (question.key.empty())
            std::abort();
    expectAppendable(tvrn::sync::describeLeftOut(reply.payload));
    expectAppendable(tvrn::sync::describeLeftBehind(reply.payload));
    return 0;
}
