#pragma once
// The stored-data upkeep a sync operation runs around its exchange: the catch-up before a snapshot
// is read, and the tombstones a pull or push has acted on. Message thread only.

#include "host/ReaperApi.h"

#include <string>

namespace tvrn::sync::upkeep
{
// Copied cues and deleted console objects brought up to date in the stored records.
void catchUpBeforeSync(const ReaperApi& api);
// Every tombstone of the current project removed in one undo step; answers how many.
int clearTombstones(const ReaperApi& api);
// One tombstone removed in an undo step of its own.
void deleteTrackTombstone(const ReaperApi& api, const std::string& trackGuid);
void deleteTimecodeTombstone(const ReaperApi& api, const std::string& timecodeGuid);
} // namespace tvrn::sync::upkeep
