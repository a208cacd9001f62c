#include "CommandLine.h"

#include "CommandValues.h"
#include "shared/JsonParse.h"
#include "shared/JsonText.h"

namespace tvrn
{
std::optional<CommandLine> CommandLine::read(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        return std::nullopt;
    // JUCE 7 reads the first value of a line and ignores what follows it, so a line of two commands
    // would run one and drop the other: only a line that is strict JSON as a whole counts.
    juce::var command;
    if (oneLineJson(line))
        command = parseJson(juce::String::fromUTF8(line.data(), static_cast<int>(line.size())));
    return CommandLine(std::move(command));
}

juce::String CommandLine::cmd() const
{
    return CommandValues::toText(command["cmd"], {});
}

bool CommandLine::recordOn() const
{
    return CommandValues::toBool(command["on"], true);
}

CaptureSession::Options CommandLine::openOptions() const
{
    CaptureSession::Options options;
    options.deviceType = CommandValues::toText(command["deviceType"], {});
    options.device = CommandValues::toText(command["device"], {});
    options.sampleRate = CommandValues::toDouble(command["sampleRate"], 0.0);
    options.bufferSize = CommandValues::toInt(command["bufferSize"], 0);
    options.s24 = CommandValues::toText(command["format"], "s24") != "f32";
    options.levelIntervalMs = CommandValues::toInt(command["levelIntervalMs"], 50);
    if (const auto* channels = command["channels"].getArray())
        for (const auto& channel : *channels)
            options.channels.push_back(CommandValues::toInt(channel, 0));
    return options;
}
} // namespace tvrn
