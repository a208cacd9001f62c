#pragma once
// Deleting sequence and timecode folder tracks with everything stored for them, all or nothing.
// REAPER cannot refuse to delete a track, and a deleted track cannot be brought back; so every
// change REAPER could refuse is made first, inside the write: the folder depths of the tracks that
// stay, the tombstones of console-bound tracks and timecodes, the removal of the cue, track and
// timecode records, and the header slots of the tracks that stay. Only when REAPER took all of them
// do the tracks go. Message thread only.

#include "host/ReaperApi.h"
#include "writers/WriteTransaction.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tvrn
{
class TrackRemoval
{
public:
    TrackRemoval(const ReaperApi& reaperApi, WriteTransaction& changes, ReaProject* target)
        : api(reaperApi), write(changes), project(target)
    {
    }

    // A sequence track with its items' cue records and its track record; its central record as
    // read leaves a tombstone when the track is bound to the console. A track added twice goes once.
    void sequenceTrack(MediaTrack* track, const std::string& guid, const std::string& recordText);
    // A timecode's folder track; its items go with it.
    void folderTrack(MediaTrack* track, const std::string& guid);
    // A timecode's record, leaving a tombstone when the timecode is bound to the console.
    void timecodeRecord(const std::string& guid, const std::string& recordText);

    // Makes every change REAPER could refuse; false when it refused one, and the write must then
    // put everything back.
    bool prepare();
    // Deletes the tracks; answers how many sequence tracks went.
    int deleteTracks();

private:
    bool addTrack(MediaTrack* track, const std::string& guid);

    const ReaperApi& api;
    WriteTransaction& write;
    ReaProject* project;
    std::vector<MediaTrack*> tracks;
    std::set<MediaTrack*> leaving;
    std::set<std::string> leavingGuids;
    int sequenceTracks = 0;
    bool unreadable = false;
    // Section and key: tombstones to write, records to remove.
    std::vector<std::pair<const char*, std::pair<std::string, std::string>>> tombstones;
    std::vector<std::pair<const char*, std::string>> records;
};
} // namespace tvrn
