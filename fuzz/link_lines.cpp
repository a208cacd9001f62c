// Bytes from the Tavrin app on the timeline-editor link, as the app link reads them: cut into lines
// over reads of any size, each line's envelope checked. Any bytes must give lines and messages (or
// none) without a crash, and every accepted message must read back the same once written again.
#include "link/LinkEnvelope.h"
#include "link/LinkLineBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using namespace tvrn::link;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool isTrimmed(const std::string& line)
{
    auto blank = [](char c)
    { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    return !line.empty() && !blank(line.front()) && !blank(line.back()) &&
           line.find('\n') == std::string::npos;
}

void readBack(const LinkMessage& message)
{
    check(!message.type.empty());
    std::string line = linkEnvelope(message.type, message.payload, message.id);
    line.pop_back();
    const auto again = readLinkMessage(line);
    check(again && again->type == message.type && again->id == (message.id < 0 ? -1 : message.id));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the reads, so that lines and characters are cut anywhere.
    const std::size_t readSize = 1 + data[0] % 97;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    LinkLineBuffer buffer;
    std::vector<std::string> lines;
    while (!rest.empty())
    {
        const auto piece = rest.substr(0, readSize);
        rest.remove_prefix(piece.size());
        buffer.append(piece, lines);
    }
    for (const auto& line : lines)
    {
        check(isTrimmed(line));
        if (const auto message = readLinkMessage(line))
            readBack(*message);
    }
    return 0;
}
