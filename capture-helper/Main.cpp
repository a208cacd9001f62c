#include "CaptureSession.h"
#include "CommandLine.h"
#include "CommandQueue.h"
#include "FrameOutput.h"
#include "HostClock.h"
#include "MessageOutput.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
using tvrn::CaptureSession;
using tvrn::CommandLine;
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

juce::var openDevice(CaptureSession& session, const CommandLine& command)
{
    juce::var opened;
    const auto error = session.open(command.openOptions(), opened);
    return error.isEmpty() ? opened : MessageOutput::error(error);
}

juce::var recordCommand(CaptureSession& session, const CommandLine& command)
{
    if (!session.isOpen())
        return MessageOutput::error("record: no device open");
    session.setRecording(command.recordOn());
    return {};
}

juce::var closeCommand(CaptureSession& session)
{
    auto closed = session.close();
    return closed.isVoid() ? MessageOutput::make("closed") : closed;
}

// The reply to one command line, void when there is none.
juce::var dispatch(CaptureSession& session, const CommandLine& command, bool& running)
{
    const auto cmd = command.cmd();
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
    const auto command = CommandLine::read(std::move(line));
    if (!command)
        return;
    const auto reply = dispatch(session, *command, running);
    if (!reply.isVoid())
        messages().send(reply, command->id());
}

// The main thread sleeps on its input: the device and the writer run on threads of their own and
// need nothing of it. Messages posted to it (none are expected) are still handled twice a second.
void runLoop(tvrn::CommandQueue& input, CaptureSession& session)
{
    bool running = true;
    while (running)
    {
        if (!input.waitForLines(std::chrono::milliseconds(500)))
            juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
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
