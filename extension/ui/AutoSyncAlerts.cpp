/*
 * Turns a stream of automatic-sync statuses into the few moments that deserve a message. Each
 * status is reduced to one of four kinds of trouble or to none, compared with the kind last
 * announced, and given its text by the helpers. The announced kind and the time retrying began
 * carry over between calls, so one object has to be shown the statuses in order, the untroubled
 * ones included, because those clear both.
 */
#include "ui/AutoSyncAlerts.h"

#include "ui/StatusLine.h"

namespace tvrn::ui
{
namespace
{
juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

AutoSyncAlert box(const char* title, const juce::String& body)
{
    return {AutoSyncAlert::box, title, body};
}

AutoSyncAlert blockedBox(const juce::String& message)
{
    return box("grandMA3 show in use by the timeline editor",
               sentenceCase(message) + "\n\n" +
                   "Sync automatically stays off. Switch it on again once the editor has disconnected "
                   "from this show.");
}

AutoSyncAlert failedBox(const juce::String& message)
{
    juce::String body = "Automatic sync has stopped, so changes are no longer sent to the console.";
    if (message.isNotEmpty())
        body << "\n\n" << sentenceCase(message);
    body << "\n\n"
         << "Check the console, then switch Sync automatically on again in the grandMA3 Sync panel.";
    return box("grandMA3 sync stopped", body);
}

AutoSyncAlert retryingBox(const juce::String& message)
{
    juce::String body = "Automatic sync cannot reach the console, so your changes are not arriving there. It "
                        "keeps trying and sends them as soon as the console answers again.";
    if (message.isNotEmpty())
        body << "\n\n" << sentenceCase(message);
    return box("Console not reachable", body);
}
} // namespace

AutoSyncAlert AutoSyncAlerts::next(const sync::AutoSyncStatus& status, double now, bool syncWindowOpen)
{
    // Three kinds count only once sync is off, retrying only while it is on. A "failed" state with
    // sync still enabled is therefore no trouble here and ends the episode.
    const bool failed = status.state == "failed" && !status.enabled;
    const bool blocked = status.state == "blocked" && !status.enabled;
    const bool waiting = status.state == "needs-answer" && !status.enabled;
    const bool retrying = status.state == "retrying" && status.enabled;
    if (!failed && !blocked && !waiting && !retrying)
    {
        lastAlertKey.clear();
        retryingSince.reset();
        return {};
    }
    // Set once and then left alone: retrying first seen at 100 s stays silent at 105 s and is
    // announced from 110 s.
    if (retrying && !retryingSince)
        retryingSince = now;
    const std::string key = failed ? "failed" : blocked ? "blocked" : waiting ? "needs-answer" : "retrying";
    // Returns before the key is stored, so a silent wait does not use up the later box.
    if (!failed && !blocked && !waiting && now - *retryingSince < retryingGraceSeconds)
        return {};
    if (key == lastAlertKey)
        return {};
    lastAlertKey = key;
    const juce::String message = utf8(status.message);
    if (waiting)
        return syncWindowOpen ? AutoSyncAlert{AutoSyncAlert::askHeldQuestions, {}, {}}
                              : box("grandMA3 sync needs your answer", message);
    if (blocked)
        return blockedBox(message);
    if (failed)
        return failedBox(message);
    return retryingBox(message);
}
} // namespace tvrn::ui
