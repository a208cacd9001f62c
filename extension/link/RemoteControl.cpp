#include "link/RemoteControl.h"

namespace tvrn::link
{
RemoteControl::RemoteControl(const ReaperApi& reaperApi)
    : api(reaperApi), projects(reaperApi, gma3SyncSnapshot(reaperApi))
{
}

RemoteControl::~RemoteControl()
{
    *alive = false;
    stop();
}

void RemoteControl::start()
{
    link.start(
        [this, stillAlive = alive](const std::string& type, const juce::var& payload, int id)
        {
            if (*stillAlive)
                handleMessage(type, payload, id);
        },
        [this, stillAlive = alive](bool connected)
        {
            if (*stillAlive)
                handleConnectionChange(connected);
        });
}

void RemoteControl::stop()
{
    stopTimer();
    link.stop();
}

void RemoteControl::timerCallback() {}

// The app's requests and commands are not answered yet.
void RemoteControl::handleMessage(const std::string&, const juce::var&, int) {}

void RemoteControl::handleConnectionChange(bool connected)
{
    if (!connected)
        stopTimer();
}
} // namespace tvrn::link
