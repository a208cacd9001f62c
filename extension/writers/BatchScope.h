#pragma once
// What one reconciliation batch may leave out. A settled track is one whose items are as a batch that
// wrote nothing last found them, as far as the project's snapshot shows: the batch checks its own
// values (record copy, name, look) but not its items, which it answers from what it kept (the span
// of its items, for the timecode ghosts). The cue records are then not listed whole: of their keys
// only those that no item of a sequence track had in the snapshot's reading can name a deleted item.
// A scope without settled tracks leaves nothing out.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tvrn
{
// Where a track's items begin and end.
struct ItemSpan
{
    bool hasItems = false;
    double start = 0.0;
    double end = 0.0;

    void widen(double from, double to);
    void widen(const ItemSpan& other);
};

class BatchScope
{
public:
    // Everything is looked at.
    BatchScope() = default;
    // settled holds folded GUIDs (ProjectScan::foldedKey), each with the span of its items when known.
    BatchScope(std::unordered_map<std::string, std::optional<ItemSpan>> settled,
               std::vector<std::string> unclaimedCueKeys, std::size_t cueRecords);

    // Nothing is left out.
    bool whole() const { return settledTracks.empty(); }
    bool settled(const std::string& foldedGuid) const { return settledTracks.count(foldedGuid) != 0; }
    // The span kept for a settled track; null when none is kept.
    const ItemSpan* keptSpan(const std::string& foldedGuid) const;
    // The batch wrote to items of the track itself: its kept span no longer holds, and the next
    // batch looks at it again (an undo or redo may bring back what it found, unrepaired).
    void itemsChanged(const std::string& guid);
    bool changedItems(const std::string& foldedGuid) const { return written.count(foldedGuid) != 0; }
    // The batch wrote timecode records, or moved tracks into folders or removed items of folders:
    // more than the tracks it names changed.
    void structureChanged() { structure = true; }
    bool changedStructure() const { return structure; }
    // A span the batch found for a track it looked at.
    void noteSpan(const std::string& foldedGuid, const ItemSpan& span) { spans[foldedGuid] = span; }
    const std::unordered_map<std::string, ItemSpan>& spansFound() const { return spans; }

    const std::vector<std::string>& unclaimedCues() const { return unclaimed; }
    // How many keys the cue records' section held.
    std::size_t cueRecordCount() const { return cueRecords; }

private:
    std::unordered_map<std::string, std::optional<ItemSpan>> settledTracks;
    std::vector<std::string> unclaimed;
    std::size_t cueRecords = 0;
    std::unordered_map<std::string, ItemSpan> spans;
    std::unordered_set<std::string> written;
    bool structure = false;
};
} // namespace tvrn
