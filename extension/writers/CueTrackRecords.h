#pragma once
// The items of one cue-list track with their records, read from REAPER in one pass, for a write that
// rewrites many of its cues (renumbering): it answers what CueTrackReader and the stored-record reads
// would answer, and after the write, from the texts it wrote, the stored cues the reference marking
// reads, without reading the track through REAPER again. Items are kept in item order, repeated
// GUIDs included, as those reads see them. Between the read and storedCues() only the write's own
// record texts may change, and REAPER must not have moved an item. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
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
        // The object copy and the central record under the item's GUID, as read.
        std::string copyText;
        std::string centralText;
        std::optional<juce::var> copy;
        std::optional<juce::var> central;
    };

    const std::vector<Item>& items() const { return read; }
    // As CueTrackReader::readCuesOnTrack: the light cues from the object copies, in item order.
    std::vector<CueEvent> lightCues() const;
    // As detail::itemRecord would read it now: the central record, else the object copy.
    std::optional<detail::StoredRecord> record(std::size_t index) const;
    // The item is about to be written: its records as read are not asked for again, and their parsed
    // form goes while it is at hand.
    void dropParsed(std::size_t index);
    // The item's object copy and central record as read, handed over to the write that is about to
    // set them (their parsed form goes too).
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
    std::vector<Item> read;
    // The texts written as object copies, by item; the central record of a GUID is the text of the
    // item last written with it.
    std::unordered_map<std::size_t, std::string> written;
    std::unordered_map<std::string, std::size_t> lastWritten;
    // Each text written parsed once, for its item and the items that share its GUID.
    mutable std::unordered_map<std::size_t, std::optional<juce::var>> parsedWritten;

    const std::optional<juce::var>& writtenRecord(std::size_t index) const;
    // The record an item holds now and its text; a null record when it has none.
    struct Held
    {
        const juce::var* record = nullptr;
        const std::string* text = nullptr;
        bool fromObjectCopy = false;
    };
    Held held(std::size_t index) const;
    std::optional<juce::var> recordNow(std::size_t index) const;
};
} // namespace tvrn
