#include "sync/AutoSync.h"

namespace tvrn::sync
{
AutoSync::AutoSync(const ReaperApi& reaperApi, SyncSequencer& worker) : api(reaperApi), sequencer(worker) {}

AutoSync::~AutoSync()
{
    stopTimer();
}

void AutoSync::timerCallback() {}
} // namespace tvrn::sync
