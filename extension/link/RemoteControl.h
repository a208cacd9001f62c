#pragma once
// The timeline-editor link's front end on the message thread: it owns the app link and the project
// link, answers the app's requests ("project.apply", the other "project." requests, "log.fetch"),
// carries out its commands on REAPER's current project, and reports the play state and the tracks'
// mute states to a subscribed app on a 20 ms timer. The host creates it at start-up, starts it, and
// stops it first at shutdown before destroying it.
//
// Subscriptions end with the connection they came on, whether or not the app had greeted on it: a
// new connection is a new app session and asks again.
//
// Message thread only: the link posts its messages and connection changes there, and the timer
// fires there.

#include "host/ReaperApi.h"
#include "link/AppLink.h"
#include "link/ProjectLink.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::link
{
class RemoteControl : public juce::Timer
{
public:
    struct PlayState
    {
        // Bit 1 playing, bit 2 paused, bit 4 recording; 0 stopped.
        int state = 0;
        // The play position while not stopped, else the edit cursor, in seconds.
        double position = 0.0;
        // 1-based; all three 0 when the tempo map gives no bar length.
        int bar = 0;
        int beat = 0;
        int subBeat = 0;

        // The positions need only be approximately equal: apart by at most the smallest normal double or
        // 2^-52 of the larger magnitude; a position that is not finite only equals the same value.
        bool operator==(const PlayState& other) const;
    };

    struct MuteState
    {
        // 1-based track number.
        int track = 0;
        bool muted = false;

        bool operator==(const MuteState&) const = default;
    };

    static constexpr int tickMs = 20;

    // The app's port and the project snapshots' grandMA3 sync snapshot.
    explicit RemoteControl(const ReaperApi& api);
    // Empty syncSnapshot: the project snapshots carry none.
    RemoteControl(const ReaperApi& api, AppLink::Options linkOptions, ProjectLink::SyncSnapshot syncSnapshot);
    // Stops the timer and the link, as stop does.
    ~RemoteControl() override;
    RemoteControl(const RemoteControl&) = delete;
    RemoteControl& operator=(const RemoteControl&) = delete;

    void start();
    // The timer, then the link (which says goodbye to the app).
    void stop();

    void handleMessage(const std::string& type, const juce::var& payload, int id);
    void handleConnectionChange(bool connected);
    void reportError(const std::string& command, const std::string& message);
    void timerCallback() override;

    bool playSubscribed() const { return playIsSubscribed; }
    bool muteSubscribed() const { return muteIsSubscribed; }

private:
    void dispatch(const std::string& type, const juce::var& payload, int id);
    juce::var applyBatch(const juce::var& payload) const;
    void command(const std::string& type, const juce::var& payload);
    void subscribe(const juce::var& payload, bool on);
    void endSubscriptions();
    void samplePlayState();
    void sampleMuteStates();

    const ReaperApi& api;
    AppLink link;
    ProjectLink projects;
    bool playIsSubscribed = false;
    bool muteIsSubscribed = false;
    int playElapsed = 0;
    int muteElapsed = 0;
    std::optional<PlayState> lastPlayState;
    std::vector<MuteState> lastMuteStates;
    // What the link's posted calls reach this through: they may run after it is gone (stopping the
    // link posts the end of its connection).
    std::shared_ptr<RemoteControl*> self;
};

// How much of the JSON-lines log "log.fetch" asks for: its "maxBytes" (2 MiB when it gives none),
// at least 1 KiB and at most 8 MiB.
std::size_t logFetchLimit(const juce::var& payload);
} // namespace tvrn::link
