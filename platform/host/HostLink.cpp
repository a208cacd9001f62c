/*
 * Sends one JSON batch to the extension through the fake app and turns the acknowledgement into a
 * pass or fail with a readable line. Waiting means running the loop in 20 ms slices and looking
 * again, first for a session, then for an ack with the batch's id among the received lines. Both
 * waits share one ten-second deadline.
 */
#include "host/HostLink.h"

#include "host/RunLoop.h"
#include "link/AppLink.h"

#include "fakes/FakeTavrinApp.h"

#include <juce_core/juce_core.h>

namespace tvrn::sim
{
namespace
{
constexpr int batchId = 1;
constexpr auto waitLimit = std::chrono::seconds(10);
constexpr std::chrono::milliseconds slice{20};

// The extension's answer to the batch among the lines it sent; void while there is none.
juce::var answerIn(const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
        if (const auto parsed = juce::JSON::parse(juce::String(line));
            parsed.getProperty("type", {}) == juce::var("ack") &&
            parsed.getProperty("id", {}) == juce::var(batchId))
            return parsed.getProperty("payload", {});
    return {};
}

// With three results of which one failed, the text is "2 of 3 operations done; OP: MESSAGE". A
// result without an ok field counts as failed.
std::string summary(const juce::var& reply)
{
    const auto* results = reply.getProperty("results", {}).getArray();
    if (results == nullptr)
        return "the extension answered without results: " + juce::JSON::toString(reply, true).toStdString();
    int done = 0;
    std::string failures;
    for (const auto& result : *results)
    {
        if (static_cast<bool>(result.getProperty("ok", false)))
            ++done;
        else
            failures += "; " + result.getProperty("op", "").toString().toStdString() + ": " +
                        result.getProperty("message", "").toString().toStdString();
    }
    return std::to_string(done) + " of " + std::to_string(results->size()) + " operations done" + failures;
}
} // namespace

// The initialiser of app dereferences owned, so owned must stay declared before it in the class.
HostLink::HostLink()
    : owned(std::make_unique<fakes::FakeTavrinApp>(
          fakes::FakeTavrinApp::Options{"127.0.0.1", link::AppLink::Options{}.port})),
      app(*owned)
{
}

HostLink::HostLink(fakes::FakeTavrinApp& listening) : app(listening) {}

HostLink::~HostLink()
{
    if (owned)
        owned->stop();
}

HostLink::Answer HostLink::apply(RunLoop& loop, const std::string& payload)
{
    juce::var batch;
    if (juce::JSON::parse(juce::String(payload), batch).failed() || !batch.isObject())
        return {false, "the batch is not a JSON object"};
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    while (app.link().sessions() == 0 && std::chrono::steady_clock::now() < deadline)
        loop.runFor(slice);
    // The session count is read again because the loop above also ends on the deadline.
    if (app.link().sessions() == 0 ||
        !app.link().send(fakes::FakeAppLink::line("project.apply", batch, batchId)))
        return {false, "the extension did not connect to the link"};
    juce::var reply;
    while ((reply = answerIn(app.link().received())).isVoid() && std::chrono::steady_clock::now() < deadline)
        loop.runFor(slice);
    if (reply.isVoid())
        return {false, "the extension did not answer the batch"};
    const std::string text = summary(reply);
    // Only a failed operation adds "; " to the summary, so its absence means that none failed. The
    // array check refuses an answer without results, whose text may lack that mark too. An empty
    // array passes as "0 of 0 operations done".
    return {text.find("; ") == std::string::npos && reply.getProperty("results", {}).isArray(), text};
}
} // namespace tvrn::sim
