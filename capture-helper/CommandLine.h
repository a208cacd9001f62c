#pragma once

#include "CaptureSession.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn
{
// One command line from the parent program, read with the members' defaults. A line that is no
// strict JSON as a whole, or is refused by the JSON reader, reads as a command without "cmd" or "id".
class CommandLine
{
public:
    // Nothing for an empty line (after a trailing carriage return), which is skipped.
    static std::optional<CommandLine> read(std::string line);

    // Void when absent.
    juce::var id() const { return command["id"]; }
    // Empty when absent.
    juce::String cmd() const;
    // "record"'s "on", true when absent.
    bool recordOn() const;
    CaptureSession::Options openOptions() const;

private:
    explicit CommandLine(juce::var value) : command(std::move(value)) {}

    juce::var command;
};
} // namespace tvrn
