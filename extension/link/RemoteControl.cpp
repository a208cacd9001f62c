/*
 * Routes each message from the app link and feeds the app's subscriptions. Requests are answered
 * under their id; other messages are commands, which either change the subscriptions here or go to
 * RemoteCommands, with failures sent back as "reaper.error". While a subscription is on, the timer
 * samples REAPER and sends a state only when it differs from the last one sent. The two flags, the
 * elapsed counters and the last states are shared by subscribing, sampling and disconnecting,
 * without locks, because all of it runs on the message thread.
 */
#include "link/RemoteControl.h"

#include "host/Guarded.h"
#include "host/JsonLog.h"
#include "link/LinkFields.h"
#include "link/ProjectApply.h"
#include "link/RemoteCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tvrn::link
{
namespace
{
// All three limits are 64-bit because std::clamp needs its arguments, including the truncated
// request, to be of one type.
constexpr std::int64_t defaultLogBytes = 2097152;
constexpr std::int64_t leastLogBytes = 1024;
constexpr std::int64_t mostLogBytes = 8388608;
constexpr int pausedBit = 2;
// After a subscribe the next tick samples both at once.
constexpr int playElapsedAfterSubscribe = 200;
constexpr int muteElapsedAfterSubscribe = 300;
// The counter is tested before it grows: after a sample, 14 ticks of 20 ms bring it to 280 and the
// 15th samples, so mutes are read about every 300 ms.
constexpr int muteSampleMs = 280;

// Keeps rounding noise from counting as movement. Two NaNs are treated as equal, unlike with ==,
// since otherwise an unchanging NaN position would be sent again at each sample; infinities match
// only with the same sign.
bool approximatelyEqual(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::isnan(a) ? std::isnan(b) : a == b;
    const double difference = std::abs(a - b);
    return difference <= std::numeric_limits<double>::min() ||
           difference <= std::numeric_limits<double>::epsilon() * std::max(std::abs(a), std::abs(b));
}

// Who answers, the time, and the newest JSON-lines log within the limit.
juce::var logFetchReply(const juce::var& payload)
{
    const std::string log = host::recentJsonLog(logFetchLimit(payload));
    juce::DynamicObject::Ptr reply(new juce::DynamicObject());
    reply->setProperty("peer", "reaper");
    reply->setProperty("product", "Tavrin Reaper Extension");
    reply->setProperty("version", "2.0.0 beta");
    reply->setProperty("build", "1");
    reply->setProperty("now", juce::String(host::isoTimestampNow()));
    reply->setProperty("log", juce::String::fromUTF8(log.data(), static_cast<int>(log.size())));
    // The var takes its own reference to the object, so the reply outlives the local pointer.
    return juce::var(reply.get());
}

juce::var errorReply(const char* code)
{
    juce::DynamicObject::Ptr reply(new juce::DynamicObject());
    reply->setProperty("error", code);
    return juce::var(reply.get());
}
} // namespace

bool RemoteControl::PlayState::operator==(const PlayState& other) const
{
    return state == other.state && bar == other.bar && beat == other.beat && subBeat == other.subBeat &&
           approximatelyEqual(position, other.position);
}

RemoteControl::RemoteControl(const ReaperApi& reaperApi)
    : RemoteControl(reaperApi, AppLink::Options{}, gma3SyncSnapshot(reaperApi))
{
}

RemoteControl::RemoteControl(const ReaperApi& reaperApi, AppLink::Options linkOptions,
                             ProjectLink::SyncSnapshot syncSnapshot)
    : api(reaperApi), link(std::move(linkOptions)), projects(reaperApi, std::move(syncSnapshot)),
      self(std::make_shared<RemoteControl*>(this))
{
}

// Dropping self first makes the weak pointers in the link's callbacks expire, so a call that
// stopping the link posts finds nothing to lock instead of reaching a destroyed object.
RemoteControl::~RemoteControl()
{
    self.reset();
    stopTimer();
    link.stop();
}

// The callbacks hold only a weak pointer to a cell containing this, not this itself. Locking it
// keeps the cell alive, not the RemoteControl; that suffices because destruction happens on the
// same thread and cannot fall between the lock and the call.
void RemoteControl::start()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const std::weak_ptr<RemoteControl*> weak = self;
    link.start(
        [weak](const std::string& type, const juce::var& payload, int id)
        {
            if (const auto control = weak.lock())
                (*control)->handleMessage(type, payload, id);
        },
        [weak](bool connected)
        {
            if (const auto control = weak.lock())
                (*control)->handleConnectionChange(connected);
        },
        [weak]
        {
            if (const auto control = weak.lock())
                (*control)->endSubscriptions();
        });
}

// The timer goes first so that no sample is sent over a link that is closing. self is kept, so the
// posted end of the connection can still clear the subscriptions.
void RemoteControl::stop()
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopTimer();
    link.stop();
}

void RemoteControl::handleMessage(const std::string& type, const juce::var& payload, int id)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const std::string what = "app link message " + type;
    host::guarded(what.c_str(), false,
                  [&]
                  {
                      dispatch(type, payload, id);
                      return true;
                  });
}

void RemoteControl::dispatch(const std::string& type, const juce::var& payload, int id)
{
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    const bool request = type == "log.fetch" || type.rfind("project.", 0) == 0;
    if (!request)
        return command(type, payload);
    // A request without an id has nobody to answer to.
    if (id < 0)
        return;
    // Must come before the general branch, which would otherwise pass "project.apply" to the
    // project link as well.
    if (type == "project.apply")
        link.reply(id, applyBatch(payload));
    else if (type == "log.fetch")
        link.reply(id, logFetchReply(payload));
    else
        link.reply(id, projects.handle(type, payload));
}

juce::var RemoteControl::applyBatch(const juce::var& payload) const
{
    const auto tab = projects.find(payload);
    if (tab.project == nullptr)
        return errorReply("not-open");
    // The batch is applied before the snapshot is built, so the app gets the project as the batch
    // left it. A reply that carries an error goes back without a snapshot.
    juce::var reply = ProjectApply(api).apply(tab.project, payload["ops"]);
    if (auto* object = reply.getDynamicObject(); object != nullptr && !object->hasProperty("error"))
        object->setProperty("snapshot", projects.build(tab.project, tab.path, tab.index));
    return reply;
}

void RemoteControl::command(const std::string& type, const juce::var& payload)
{
    if (type == "transport.subscribe" || type == "transport.unsubscribe")
        return subscribe(payload, type == "transport.subscribe");
    // Three outcomes: none is an unknown command, a non-empty text is a failure, and an empty text
    // is success, for which nothing is sent.
    const auto error = RemoteCommands(api).run(type, payload);
    if (!error)
        reportError(type, "unknown command");
    else if (!error->empty())
        reportError(type, *error);
}

void RemoteControl::reportError(const std::string& command, const std::string& message)
{
    juce::DynamicObject::Ptr payload(new juce::DynamicObject());
    payload->setProperty("command", juce::String(command));
    payload->setProperty("message", juce::String(message));
    link.send("reaper.error", juce::var(payload.get()));
}

// A payload that names neither state means both; naming one leaves the other as it was.
// Unsubscribing with only "playState" set thus stops the play reports, while the mute reports and
// the timer they need carry on.
void RemoteControl::subscribe(const juce::var& payload, bool on)
{
    const bool play = flagField(payload, "playState");
    const bool mute = flagField(payload, "muteState");
    if (play || !mute)
        playIsSubscribed = on;
    if (mute || !play)
        muteIsSubscribed = on;
    if (on)
    {
        // Forgetting the last states lets the app receive the current ones even if nothing has
        // changed since an earlier subscription.
        lastPlayState.reset();
        lastMuteStates.clear();
        playElapsed = playElapsedAfterSubscribe;
        muteElapsed = muteElapsedAfterSubscribe;
    }
    if (playIsSubscribed || muteIsSubscribed)
        startTimer(tickMs);
    else
        stopTimer();
}

void RemoteControl::handleConnectionChange(bool connected)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!connected)
        endSubscriptions();
}

void RemoteControl::endSubscriptions()
{
    playIsSubscribed = false;
    muteIsSubscribed = false;
    lastPlayState.reset();
    lastMuteStates.clear();
    stopTimer();
}

void RemoteControl::timerCallback()
{
    JUCE_ASSERT_MESSAGE_THREAD
    host::guarded("app link subscriptions", false,
                  [this]
                  {
                      if (playIsSubscribed)
                      {
                          playElapsed += tickMs;
                          samplePlayState();
                      }
                      if (muteIsSubscribed)
                      {
                          if (muteElapsed >= muteSampleMs)
                          {
                              muteElapsed = 0;
                              sampleMuteStates();
                          }
                          else
                          {
                              muteElapsed += tickMs;
                          }
                      }
                      return true;
                  });
}

// The state is read at each tick, but sent at most every 20 ms while playing or recording and
// every 200 ms otherwise. Time keeps adding up meanwhile: if play starts with 60 ms counted, the
// next tick makes it 80, passes the shorter interval and reports at once.
void RemoteControl::samplePlayState()
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    PlayState now;
    now.state = api.playState(project);
    // Playing or recording is followed closely; stopped or paused, a change can only be a cursor move.
    const int interval = (now.state & ~pausedBit) != 0 ? tickMs : 200;
    if (playElapsed < interval)
        return;
    // Restarted even when the sample turns out to be unchanged, so an idle project is not read in
    // full at each tick.
    playElapsed = 0;
    now.position = now.state != 0 ? api.playPosition(project) : api.cursorPosition(project);
    api.beatPosition(project, now.position, now.bar, now.beat, now.subBeat);
    if (lastPlayState && *lastPlayState == now)
        return;
    lastPlayState = now;
    juce::DynamicObject::Ptr payload(new juce::DynamicObject());
    payload->setProperty("state", now.state);
    payload->setProperty("position", now.position);
    payload->setProperty("bar", now.bar);
    payload->setProperty("beat", now.beat);
    payload->setProperty("subBeat", now.subBeat);
    link.send("reaper.playState", juce::var(payload.get()));
}

// Compares and sends the whole list, so adding or removing a track is reported like a mute change.
// A track that cannot be fetched is left out without renumbering those after it.
void RemoteControl::sampleMuteStates()
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    std::vector<MuteState> now;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
        if (MediaTrack* track = api.track(project, i))
            now.push_back({i + 1, api.trackValue(track, "B_MUTE") > 0.5});
    if (now == lastMuteStates)
        return;
    lastMuteStates = now;
    juce::Array<juce::var> tracks;
    for (const auto& state : now)
    {
        juce::DynamicObject::Ptr entry(new juce::DynamicObject());
        entry->setProperty("track", state.track);
        entry->setProperty("muted", state.muted);
        tracks.add(juce::var(entry.get()));
    }
    juce::DynamicObject::Ptr payload(new juce::DynamicObject());
    payload->setProperty("tracks", tracks);
    link.send("reaper.muteState", juce::var(payload.get()));
}

// Clamping also covers nonsense sizes: -5 or 100 gives 1024, and 10000000 gives 8388608.
std::size_t logFetchLimit(const juce::var& payload)
{
    const auto asked = numberField(payload, "maxBytes");
    return static_cast<std::size_t>(
        std::clamp(asked ? truncatedInt64(*asked) : defaultLogBytes, leastLogBytes, mostLogBytes));
}
} // namespace tvrn::link
