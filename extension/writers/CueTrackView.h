#pragma once
// One cue-list track as a batch of cue creations sees it: read from REAPER once, then kept up to
// date by the batch's own creations, so that a creation answers the cue number, the chained lengths
// and the references from it and writes only what changes, instead of reading every cue of the
// track again. Only for a track whose items all have distinct GUIDs (usable()); any other change to
// the track makes it stale, and the batch then drops it. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvrn
{
class CueTrackView
{
public:
    CueTrackView(const ReaperApi& reaperApi, MediaTrack* viewedTrack);

    bool usable() const { return fitting; }
    MediaTrack* track() const { return viewed; }

    // The cues whose object copy holds a number, in item order: what the cue number is judged from.
    numbering::Cues numberedCues() const;
    // Takes in a new item the batch has just written.
    void add(MediaItem* item);
    // Every cue lasts until the next one, through the write (whose failure then tells a refusal).
    void chainDurations(WriteTransaction& write);
    // Brings the "ref" tags in line with the numbering rules, outside the transaction; false when
    // REAPER refused part of it, which leaves the view stale.
    bool markReferences(const std::string& trackGuid);

private:
    struct Light
    {
        MediaItem* item = nullptr;
        juce::var copy;
    };

    void readItem(MediaItem* item);
    void refreshLight(const std::string& guid, const std::string& text);

    const ReaperApi& api;
    MediaTrack* viewed;
    bool fitting = true;
    // Items with an object copy, in item order, as the numbering rules read them.
    numbering::Cues lightCues;
    std::vector<Light> lights;
    std::unordered_map<std::string, std::size_t> lightByGuid;
    // Items with a stored record, in item order, as the reference marking reads them.
    std::vector<CueEvent> recordCues;
    std::vector<MediaItem*> recordItems;
    std::unordered_map<std::string, bool> seenGuids;
};
} // namespace tvrn
