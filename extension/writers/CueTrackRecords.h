#pragma once
// The items of one cue-list track with their records, read from REAPER in one pass, for a write that
// rewrites many of its cues (renumbering): it answers what CueTrackReader and the stored-record reads
// would answer, and after the write, from the texts it wrote, the stored cues the reference marking
// reads, without reading the track through REAPER again. Items are kept in item order, repeated
// GUIDs included, as those reads see them. Between the read and storedCues() only the write's own
// record texts may change, and REAPER must not have moved an item. Message thread only.

#include "host/ReaperApi.h"
#include "model/FastRecordReader.h"
#include "model/LegacySchema.h"
#include "model/ProjectSnapshot.h"
#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tvrn
{
class CueTrackRecords
{
public:
    CueTrackRecords(const ReaperApi& api, MediaTrack* track);

    struct Item
    {
        MediaItem* item = nullptr;
        std::string guid;
        double position = 0.0;
        double length = 0.0;
        double color = 0.0;
        // The object copy and the central record under the item's GUID, as read. They are parsed
        // only when asked for, one item at a time, so that a long track's records are never all
        // held parsed at once.
        std::string copyText;
        std::string centralText;
    };

    const std::vector<Item>& items() const { return read; }
    // The first item with the GUID; hint is the index to try first (a caller walking the items in
    // order passes the one after its last), so that most GUIDs are found without the lookup.
    std::optional<std::size_t> indexOf(const std::string& guid, std::size_t hint = 0) const;
    // The first item with the same GUID as the item at index (index itself when the GUID is its own).
    std::size_t firstWithGuid(std::size_t index) const { return sameGuid[index]; }
    // Some items share a GUID.
    bool guidsRepeat() const { return firstByGuid.size() != read.size(); }
    // As CueTrackReader::readCuesOnTrack: the light cues from the object copies, in item order.
    std::vector<CueEvent> lightCues() const;
    // As detail::itemRecord would read it now: the central record, else the object copy.
    std::optional<detail::StoredRecord> record(std::size_t index) const;
    // The item's object copy and central record as read, handed over to the write that is about to
    // set them; they are not asked for again.
    struct ReadTexts
    {
        std::string copy;
        std::string central;
    };
    ReadTexts takeReadTexts(std::size_t index);
    // The write set the item's object copy and the central record under its GUID to text.
    void wrote(std::size_t index, std::string text);
    // The items were read in position order, so that REAPER has none to move into place.
    bool inPositionOrder() const;
    // As the stored cues of the track read back after the write: the cue of every item with a
    // record, and the item's index; storedCue() gives one whole.
    struct StoredCues
    {
        std::vector<CueEvent> cues;
        std::vector<std::size_t> items;
    };
    StoredCues storedCues() const;
    detail::StoredCue storedCue(std::size_t index) const;

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    std::vector<Item> read;
    // By item: the first item with its GUID; and the first item of each GUID, for lookups by GUID.
    std::vector<std::size_t> sameGuid;
    std::unordered_map<std::string_view, std::size_t> firstByGuid;
    // By item: the text written as its object copy.
    std::vector<std::optional<std::string>> written;
    // By the first item of a GUID: the item last written with it, whose text the central record
    // under the GUID holds; none before any.
    std::vector<std::size_t> lastWritten;

    std::size_t centralWriter(std::size_t index) const { return lastWritten[sameGuid[index]]; }
    // The texts the item's central record and object copy hold now.
    const std::string& centralNow(std::size_t index) const;
    const std::string& copyNow(std::size_t index) const;
    std::optional<juce::var> recordNow(std::size_t index) const;
    std::optional<legacy::CueRecordValues> decodedNow(std::size_t index, FastRecordReader& fast) const;
};
} // namespace tvrn
