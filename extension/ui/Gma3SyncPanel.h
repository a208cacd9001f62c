#pragma once
// The grandMA3 Sync window's content. Made each time the window opens, on the host's sync worker
// and automatic sync (null outside the started span). Message thread only.

#include "host/ReaperApi.h"
#include "sync/AutoSync.h"
#include "sync/SyncSequencer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
class Gma3SyncPanel : public juce::Component
{
public:
    Gma3SyncPanel(const ReaperApi& api, sync::SyncSequencer* sequencer, sync::AutoSync* autoSync);

    // The open grandMA3 Sync window's content, or null.
    static Gma3SyncPanel* active();
    // Asks the questions held for the current push again in this window; this window holds none yet.
    void answerHeldQuestions();

    void paint(juce::Graphics& g) override;

private:
    [[maybe_unused]] const ReaperApi& api;
    [[maybe_unused]] sync::SyncSequencer* sequencer;
    [[maybe_unused]] sync::AutoSync* autoSync;
};
} // namespace tvrn::ui
