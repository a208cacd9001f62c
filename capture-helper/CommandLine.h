#pragma once

#include "CaptureSession.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn
{
// One command line from the parent program, read with the members' defaults. A line that is no
// strict JSON as a whole, or is refused by the JSON reader, reads as a command without "cmd" or "id".
// JUCE's strings cannot hold U+0000: a "\u0000" escape reads as U+FFFD rather than refusing the line.
class CommandLine
{
public:
    // Nothing for an empty line (after a trailing carriage return), which is skipped.
    static std::optional<CommandLine> read(std::string line);

    // The JSON text of the top-level member "id" exactly as it came, so that a reply carries it back
    // unchanged (JUCE would round an integer beyond 64 bits to a double); empty when absent or null.
    const std::string& id() const { return idText; }
    // The whole line as JUCE reads it; void when it is no JSON.
    const juce::var& value() const { return command; }
    // Empty when absent.
    juce::String cmd() const;
    // "record"'s "on", true when absent.
    bool recordOn() const;
    CaptureSession::Options openOptions() const;

private:
    CommandLine(juce::var value, std::string id) : command(std::move(value)), idText(std::move(id)) {}

    juce::var command;
    std::string idText;
};
} // namespace tvrn
