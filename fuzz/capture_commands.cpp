// The capture helper's standard input, as the parent program (or anything piped in) writes it.
#include "CommandLine.h"
#include "CommandQueue.h"
#include "MessageOutput.h"
#include "shared/JsonText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
using namespace tvrn;

// A reply frame must hold one strict JSON value on one line, whatever id the command carried.
class CheckingSink : public FrameSink
{
public:
    void frame(output::FrameType, const std::uint8_t* bytes, std::size_t length) override
    {
        const std::string_view payload(reinterpret_cast<const char*>(bytes), length);
        if (payload.find_first_of("\r\n") != std::string_view::npos || !oneLineJson(payload))
            std::abort();
    }
};

void handle(const CommandLine& command, const MessageOutput& out)
{
    command.openOptions();
    command.recordOn();
    // The reply any command can get, with its id echoed.
    out.send(MessageOutput::error("unknown command: " + command.cmd()), command.id());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckingSink sink;
    const MessageOutput out(sink);
    CommandQueue input;
    input.feed(reinterpret_cast<const char*>(data), size);
    input.finish();
    for (auto& line : input.takeAll())
        if (const auto command = CommandLine::read(std::move(line)))
            handle(*command, out);
    return 0;
}
