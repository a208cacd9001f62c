/*
 * Reads the first line of each connection and routes it by its "protocol" member. Link connections
 * are handed on with that line, sync requests get a scripted or an empty-payload reply, and the
 * rest are closed unanswered. Connection threads and the test share the envelopes and the link
 * session under one mutex, which is not held while a reply or a session runs.
 */
#include "fakes/FakeTavrinApp.h"

#include "shared/JsonParse.h"
#include "shared/JsonText.h"

#include <utility>

namespace tvrn::fakes
{
FakeTavrinApp::FakeTavrinApp() : FakeTavrinApp(Options{}) {}

FakeTavrinApp::FakeTavrinApp(Options options)
{
    listen(options.address, options.port, [this](PeerConnection& connection) { serve(connection); });
}

FakeTavrinApp::~FakeTavrinApp()
{
    stop();
}

std::vector<juce::var> FakeTavrinApp::requests() const
{
    const std::lock_guard lock(mutex);
    return envelopes;
}

void FakeTavrinApp::setLinkSession(LinkSession session)
{
    const std::lock_guard lock(mutex);
    linkSession = std::move(session);
}

void FakeTavrinApp::serve(PeerConnection& connection)
{
    const auto line = connection.readLine();
    if (!line)
        return;
    // Strict first, so that hostile nesting never reaches JUCE's recursive parser.
    const juce::var first =
        oneLineJson(*line) ? parseJson(juce::String::fromUTF8(line->data(), static_cast<int>(line->size())))
                           : juce::var();
    // A line that failed the strict check leaves a void var, whose protocol reads as empty, so it
    // ends in the branch that records and closes.
    const juce::String protocol = first.getProperty("protocol", {}).toString();
    if (protocol == "tvrn-reaper")
    {
        replies.record(*line);
        LinkSession session;
        {
            // Copied out so that a long session runs without the lock and setLinkSession and
            // requests stay usable meanwhile.
            const std::lock_guard lock(mutex);
            session = linkSession;
        }
        if (session)
            session(connection, *line);
        else
            appLink.serve(connection, *line);
        return;
    }
    if (protocol != "tvrn-gma3-sync")
    {
        replies.record(*line);
        return;
    }
    {
        // Stored before the line is recorded, so a test woken by waitForLines already finds the
        // envelope in requests().
        const std::lock_guard lock(mutex);
        envelopes.push_back(first);
    }
    const auto scripted = replies.find(first.getProperty("type", {}).toString().toStdString());
    // Recorded once its reply is chosen: a test that waits for the line may then script the next one.
    replies.record(*line);
    auto reply = Reply::line("{\"payload\":{}}");
    if (scripted && scripted->own)
    {
        reply.held = scripted->held;
        reply.delayMs = scripted->delayMs;
    }
    play(connection, scripted && !scripted->own ? *scripted : reply);
}
} // namespace tvrn::fakes
