#include "CaptureSession.h"
#include "CommandQueue.h"
#include "CommandValues.h"
#include "FrameOutput.h"
#include "HostClock.h"
#include "MessageOutput.h"
#include "shared/JsonParse.h"
#include "shared/JsonText.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
using tvrn::CaptureSession;
using tvrn::CommandValues;
using tvrn::MessageOutput;

const MessageOutput& messages()
{
    static const MessageOutput out(tvrn::output::standardOutput());
    return out;
}

juce::var hello()
{
    auto message = MessageOutput::make("hello");
    auto* object = message.getDynamicObject();
    object->setProperty("protocol", 1);
    object->setProperty("version", "0.1.0");
    object->setProperty("hostClock", tvrn::hostclock::name());
    return message;
}

CaptureSession::Options readOpenOptions(const juce::var& command)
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

juce::var openDevice(CaptureSession& session, const juce::var& command)
{
    juce::var opened;
    const auto error = session.open(readOpenOptions(command), opened);
    return error.isEmpty() ? opened : MessageOutput::error(error);
}

juce::var recordCommand(CaptureSession& session, const juce::var& command)
{
    if (!session.isOpen())
        return MessageOutput::error("record: no device open");
    session.setRecording(CommandValues::toBool(command["on"], true));
    return {};
}

juce::var closeCommand(CaptureSession& session)
{
    auto closed = session.close();
    return closed.isVoid() ? MessageOutput::make("closed") : closed;
}

// The reply to one command line, void when there is none.
juce::var dispatch(CaptureSession& session, const juce::String& cmd, const juce::var& command, bool& running)
{
    if (cmd == "list")
        return session.listDevices();
    if (cmd == "open")
        return openDevice(session, command);
    if (cmd == "record")
        return recordCommand(session, command);
    if (cmd == "close")
        return closeCommand(session);
    if (cmd == "quit")
    {
        running = false;
        return {};
    }
    return MessageOutput::error("unknown command: " + cmd);
}

void handleLine(std::string line, CaptureSession& session, bool& running)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        return;
    // JUCE 7 reads the first value of a line and ignores what follows it, so a line of two commands
    // would run one and drop the other: only a line that is strict JSON as a whole counts.
    juce::var command;
    if (tvrn::oneLineJson(line))
        command = tvrn::parseJson(juce::String::fromUTF8(line.data(), static_cast<int>(line.size())));
    const auto id = command["id"];
    const auto cmd = CommandValues::toText(command["cmd"], {});
    const auto reply = dispatch(session, cmd, command, running);
    if (!reply.isVoid())
        messages().send(reply, id);
}

void runLoop(tvrn::CommandQueue& input, CaptureSession& session)
{
    bool running = true;
    while (running)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        for (auto& line : input.takeAll())
            handleLine(std::move(line), session, running);
        if (running && input.exhausted())
            break;
    }
}
} // namespace

int main()
{
    // A parent that closed our output must not kill us mid-frame; write errors are ignored instead.
    std::signal(SIGPIPE, SIG_IGN);
    juce::ScopedJuceInitialiser_GUI toolkit;
    messages().send(hello());

    // The reader outlives main's scope: it may still be blocked on standard input at the exit.
    static tvrn::CommandQueue input;
    std::thread([] { input.readUntilEnd(0); }).detach();

    CaptureSession session(tvrn::output::standardOutput());
    runLoop(input, session);

    session.close();
    messages().send(MessageOutput::make("bye"));
    std::fflush(stdout);
    // The reader may still be blocked on standard input: end without running destructors.
    std::_Exit(0);
}
