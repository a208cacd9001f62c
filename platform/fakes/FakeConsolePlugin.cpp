/*
 * Reads one command line per connection, records it, picks a reply and plays it back. A script for
 * the command word is looked up first and, unless marked as own, is sent without any key check.
 * Otherwise the answer is computed here, and an own script lends it only its timing. Connections
 * run on threads of their own and share the expected key, which SETKEY can change for those that
 * follow, so it is read and written under keyMutex.
 */
#include "fakes/FakeConsolePlugin.h"

#include <utility>

namespace tvrn::fakes
{
struct FakeConsolePlugin::Command
{
    std::string word;
    std::string argument;
    bool hasKey = false;
    std::string key;
};

namespace
{
using Command = FakeConsolePlugin::Command;

Command parse(const std::string& line)
{
    Command command;
    std::string text = line;
    // The last " KEY=" counts, so an earlier one stays in the argument. "SETKEY abc KEY=old" gives
    // the word SETKEY, the argument "abc" and the key "old".
    if (const auto at = text.rfind(" KEY="); at != std::string::npos)
    {
        command.hasKey = true;
        command.key = text.substr(at + 5);
        text.resize(at);
    }
    const auto blank = text.find(' ');
    // Without a blank the position is npos, and substr then takes the whole text as the word.
    command.word = text.substr(0, blank);
    if (blank != std::string::npos)
        command.argument = text.substr(blank + 1);
    return command;
}

juce::var success()
{
    return jsonObject({{"status", "success"}});
}
} // namespace

FakeConsolePlugin::FakeConsolePlugin() : FakeConsolePlugin(Options{}) {}

FakeConsolePlugin::FakeConsolePlugin(Options pluginOptions)
    : options(std::move(pluginOptions)), expectedKey(options.key)
{
    listen(options.address, options.port, [this](PeerConnection& connection) { serve(connection); });
}

FakeConsolePlugin::~FakeConsolePlugin()
{
    stop();
}

std::string FakeConsolePlugin::key() const
{
    const std::lock_guard lock(keyMutex);
    return expectedKey;
}

void FakeConsolePlugin::serve(PeerConnection& connection)
{
    const auto line = connection.readLine();
    if (!line)
        return;
    replies.record(*line);
    play(connection, answer(*line));
}

Reply FakeConsolePlugin::answer(const std::string& line)
{
    const Command command = parse(line);
    const auto scripted = replies.find(command.word);
    if (scripted && !scripted->own)
        return *scripted;
    auto reply = ownAnswer(command);
    if (scripted)
    {
        // Only the hold and the delay carry over; pieces, gap and ending stay those of the
        // computed answer.
        reply.held = scripted->held;
        reply.delayMs = scripted->delayMs;
    }
    return reply;
}

Reply FakeConsolePlugin::ownAnswer(const Command& command)
{
    // Answered ahead of the key check, and without the lock since options stay unchanged once
    // listening starts.
    if (command.word == "STATUS")
        return Reply::json(jsonObject({{"protocol", "tvrn-gma3-control"},
                                       {"status", "success"},
                                       {"listener", "running"},
                                       {"showGUID", juce::String(options.showGUID)},
                                       {"host", juce::String(options.host)},
                                       {"showName", juce::String(options.showName)},
                                       {"userName", juce::String(options.userName)}}));

    const std::lock_guard lock(keyMutex);
    // With no expected key, a key that is sent anyway is ignored.
    if (!expectedKey.empty() && (!command.hasKey || command.key != expectedKey))
        return Reply::json(jsonObject({{"status", "error"}, {"error", "unauthorized"}}));
    if (command.word == "REFRESH" || command.word == "RESTART" || command.word == "STOP")
        return Reply::json(success());
    if (command.word == "SYNC")
        return Reply::json(jsonObject({{"status", "success"}, {"batchId", juce::String(command.argument)}}));
    if (command.word == "SETKEY")
    {
        // The command itself had to carry the old key. The lock is held since that check, so two
        // SETKEYs cannot both pass on the same old key. An empty argument turns the check off.
        expectedKey = command.argument;
        return Reply::json(success());
    }
    return Reply::json(
        jsonObject({{"status", "error"}, {"error", juce::String("unknown command " + command.word)}}));
}
} // namespace tvrn::fakes
