#pragma once
// The timeline-editor link's front end on the message thread: the host creates it at start-up,
// starts it, and stops it first at shutdown before destroying it. Message thread only.

#include "host/ReaperApi.h"

#include <juce_events/juce_events.h>

namespace tvrn::link
{
class RemoteControl : public juce::Timer
{
public:
    explicit RemoteControl(const ReaperApi& api);
    ~RemoteControl() override;

    void start();
    void stop();

    void timerCallback() override;

private:
    [[maybe_unused]] const ReaperApi& api;
};
} // namespace tvrn::link
