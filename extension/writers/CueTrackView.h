#pragma once
// One cue-list track as a batch of cue creations sees it: read from REAPER once, then kept up to
// date by the batch's own creations, so that a creation answers the cue number, the chained lengths
// and the references from it and writes only what changes, instead of reading every cue of the
// track again. A cue placed after every other one, as a batch filling a list in time order places
// them, changes only its own place in the rules: it is taken in without going over the others again.
// Only for a track whose items all have distinct GUIDs (usable()); any other change to the track makes
// it stale, and the batch then drops it. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <optional>
#include <set>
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

    // The number a new cue at position may take, judged as from the items' own record copies.
    std::optional<double> availableNumber(double position, std::optional<double> requested) const;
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
    // What the rules make of the cues as they are, for a cue placed after all of them.
    struct Tail
    {
        double lastPosition = 0.0;
        bool any = false;
        // The numbers judged from the copies: those that make a repeat a reference, all that stay.
        std::set<double> numberSeen;
        std::set<double> numbersLeft;
        std::optional<double> lastNumber;
        double lastNumberPosition = 0.0;
        bool chained = false;
        // The same from the stored records, for the reference tags.
        std::set<double> recordSeen;
        bool tagged = false;
    };

    void readItem(MediaItem* item);
    void refreshLight(const std::string& guid, const std::string& text);
    numbering::Cues numberedCues() const;
    bool beyondAll(double position) const { return !tail.any || position > tail.lastPosition; }
    void recount();
    void keepNumber(const CueEvent& cue);
    void appendLight(std::size_t index);
    void chainLast(WriteTransaction& write);
    void setLength(std::size_t index, double seconds, WriteTransaction& write);
    bool tagLast(const std::string& trackGuid);
    bool writeTags(std::size_t index, const std::string& trackGuid);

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
    Tail tail;
    // The light cue last in position order (the latest of equal positions).
    std::optional<std::size_t> lastLight;
    // The latest item lies after all others and is yet to be chained and tagged: the light cue
    // before it, and whether it brought a stored record.
    bool appended = false;
    std::optional<std::size_t> predecessor;
    bool latestRecord = false;
    // A tag write changed what the rules count: the tail is counted again.
    bool recounting = false;
};
} // namespace tvrn
