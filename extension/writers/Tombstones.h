#pragma once
// What a deleted console-bound track or timecode leaves behind, so that the sync can delete its
// console counterpart. Written into REAPER's current project; the write's answer is not looked at.

#include "host/ReaperApi.h"

#include <string>

namespace tvrn::detail
{
// Called with a sequence track's last record before the track and its record go.
void writeTombstoneIfGma3Bound(const ReaperApi& api, const std::string& trackGuid,
                               const std::string& recordText);
void writeTimecodeTombstoneIfGma3Bound(const ReaperApi& api, const std::string& timecodeGuid,
                                       const std::string& recordText);
} // namespace tvrn::detail
