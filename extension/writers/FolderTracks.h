#pragma once
// Placing tracks in REAPER's folder structure. I_FOLDERDEPTH 1 opens a folder, 0 is an ordinary
// track, -n closes n folders after the track; IP_TRACKNUMBER is 1-based. The reorder routines answer
// what REAPER's reorder answered and leave only the moved track selected.

#include "host/ReaperApi.h"

#include <map>
#include <set>
#include <string>

namespace tvrn::detail
{
// Where a new timecode folder goes so that top-level timecode folders stay in ascending order.
int timecodeFolderInsertIndex(const ReaperApi& api, ReaProject* project, double number,
                              const std::map<std::string, double>& folders);
// A new ordinary track at index; null when REAPER made none or refused its depth.
MediaTrack* insertEmptyFolderTrack(const ReaperApi& api, ReaProject* project, int index);
// Every track's parent folder track GUID; the empty text at top level.
std::map<std::string, std::string> parentFolderGuids(const ReaperApi& api, ReaProject* project);

bool reparentAsFirstChildOfFolder(const ReaperApi& api, MediaTrack* track, MediaTrack* folder);
bool reparentAsLastChildOfFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                 MediaTrack* folder);
bool moveTrackToTopLevel(const ReaperApi& api, MediaTrack* track);
// Before the tracks are deleted: keeps the nesting of the others intact.
void compensateFolderDepthForRemoval(const ReaperApi& api, ReaProject* project,
                                     const std::set<std::string>& removed);
// Makes the track a direct child of its timecode's folder track (first child when it moves).
bool moveTrackIntoTimecodeFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                 const std::string& timecodeGuid);
} // namespace tvrn::detail
