#pragma once
// Routines every writer shares: finding tracks, reading the few stored values a writer needs, cue
// numbers from what a track's items carry, console siblings and "ref" tags. They run on the message
// thread inside the caller's undo block and keep no state. The project argument chooses whose tracks
// are walked (null: REAPER's current one); records are always those of REAPER's current project.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "writers/CueNumbering.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::detail
{
// REAPER's current project; null when there is none.
ReaProject* currentProject(const ReaperApi& api);

std::string trackDisplayName(const SequenceTrack& track, const std::optional<double>& number,
                             const juce::var& record);
std::optional<double> timecodeNumberFor(const ReaperApi& api, const std::string& timecodeGuid);
// Absent, or a whole number.
bool isOptionalInteger(const std::optional<double>& value);

// The first track whose GUID text is exactly trackGuid; walks the tracks on every call.
MediaTrack* findTrack(const ReaperApi& api, ReaProject* project, const std::string& trackGuid);
// The first item of the track whose GUID text is exactly itemGuid.
MediaItem* findItemOnTrack(const ReaperApi& api, MediaTrack* track, const std::string& itemGuid);

// The number a cue at position may take on the track, judged from the items' own record copies.
std::optional<double> availableCueNumber(const ReaperApi& api, MediaTrack* track, TrackType type,
                                         double position, std::optional<double> requested,
                                         const std::string& excludeGuid);
std::vector<numbering::SequenceSlot> collectSequenceSlots(const ReaperApi& api, ReaProject* project);
// The other tracks bound to the same console sequence, in track order.
std::vector<std::string> siblingTrackGuids(const ReaperApi& api, ReaProject* project,
                                           const std::string& gma3SequenceGUID,
                                           const std::string& ownTrackGuid);
std::optional<double> firstCueDurationOnTrack(const ReaperApi& api, MediaTrack* track);

// A cue as its item's stored record gives it, with the item and that record.
struct StoredCue
{
    MediaItem* item = nullptr;
    CueEvent cue;
    juce::var record;
};
// None for an item without a record.
std::optional<StoredCue> storedCue(const ReaperApi& api, MediaItem* item);
// Writes the cue's record, object copy and label with its tags as they now are, outside any
// transaction; none when the record cannot be encoded, false when REAPER refused part of it.
std::optional<bool> writeReferenceTags(const ReaperApi& api, const std::string& trackGuid,
                                       const StoredCue& stored);

// The cues (of one cue-list track) whose "ref" tag disagrees with the numbering rules, in order, their
// tags set right in place; none when a cue has no GUID, since the references cannot then be told.
std::vector<std::size_t> retagReferences(std::vector<CueEvent>& cues);
// Brings the "ref" tags of a cue-list track in line with the numbering rules; the cues rewritten. A
// track with a cue whose GUID REAPER does not give is left as it is.
int markCueReferences(const ReaperApi& api, MediaTrack* track);
// The same from the cues of the track's stored records as the caller holds them, in item order;
// storedAt(i) gives the i-th whole when it is to be rewritten.
int markCueReferences(const ReaperApi& api, const std::string& trackGuid, std::vector<CueEvent> cues,
                      const std::function<StoredCue(std::size_t)>& storedAt);
} // namespace tvrn::detail
