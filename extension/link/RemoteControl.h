#pragma once
// The timeline-editor link's front end on the message thread: it owns the connection to the Tavrin
// app and the project link, and acts on what the app sends. The host creates it at start-up, starts
// it, and stops it first at shutdown before destroying it. Message thread only; the link's thread
// reaches it only through calls posted here.

#include "host/ReaperApi.h"
#include "link/AppLink.h"
#include "link/ProjectLink.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace tvrn::link
{
class RemoteControl : public juce::Timer
{
public:
    explicit RemoteControl(const ReaperApi& api);
    // Stops the timer and the link as stop does.
    ~RemoteControl() override;

    // The link thread starts connecting to the app.
    void start();
    // The timer stops, then the link says goodbye and its thread ends.
    void stop();

    void timerCallback() override;

private:
    void handleMessage(const std::string& type, const juce::var& payload, int id);
    void handleConnectionChange(bool connected);

    [[maybe_unused]] const ReaperApi& api;
    AppLink link;
    // Its snapshots carry the grandMA3 sync snapshot of the project.
    ProjectLink projects;
    // Calls the link posted run after this object is gone find it false and do nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
} // namespace tvrn::link
