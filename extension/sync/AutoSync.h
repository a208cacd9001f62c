#pragma once
// The automatic sync driver: while automatic sync is on, a toolkit timer ticks every 250 ms and
// starts sync cycles on the one sync worker. The host creates it right after the worker and
// destroys it first at shutdown. Message thread only.

#include "host/ReaperApi.h"
#include "sync/SyncSequencer.h"

#include <juce_events/juce_events.h>

namespace tvrn::sync
{
class AutoSync : public juce::Timer
{
public:
    AutoSync(const ReaperApi& api, SyncSequencer& sequencer);
    ~AutoSync() override;

    void timerCallback() override;

private:
    [[maybe_unused]] const ReaperApi& api;
    [[maybe_unused]] SyncSequencer& sequencer;
};
} // namespace tvrn::sync
