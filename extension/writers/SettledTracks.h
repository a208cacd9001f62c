#pragma once
// What the main window's reconciliation batches keep from one to the next, so that a batch after an
// edit looks at what the edit touched rather than at the whole project: each sequence track that a
// batch looked at, as the project's snapshot showed it then, with the span of its
// items. A track the next snapshot shows the same is settled for that batch (BatchScope); one whose
// items the batch wrote is looked at again, since an undo or redo can bring back what the batch
// found. After an undo or a redo the batch looks at everything (MainWindowRefresh). REAPER reports no
// change of a label or an object copy that no snapshot shows (another script's, or a write REAPER refused),
// so a few settled tracks are looked at whole again each batch, in turn. Message thread only.
//
// A cue is kept as what it was made from (its decoded record, held, and what its item gave it), so
// telling a track the same costs a comparison of those rather than of every cue's values.

#include "model/LegacySchema.h"
#include "model/ProjectSnapshot.h"
#include "writers/BatchScope.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvrn
{
class SettledTracks
{
public:
    // The record each cue of a snapshot was made from, track by track (ProjectCache::cueRecords).
    using CueRecords = std::vector<std::shared_ptr<const legacy::CueRecordValues>>;

    // Each batch looks at this share of the tracks whole again (at least one): at 200 tracks or fewer
    // each is looked at again within 100 batches, about 200 s.
    static constexpr std::size_t turnsPerRound = 100;

    // The scope of a batch over the project snapshot shows, its cues made from records, with what
    // the snapshot's reading found of the cue records. Records that are not the snapshot's, one for
    // each of its cues, settle nothing.
    BatchScope scopeFor(const ProjectSnapshot& snapshot, const CueRecords& records,
                        std::vector<std::string> unclaimedCueKeys, std::size_t cueRecords);
    // After the batch over the snapshot the last scopeFor was given, with scope.
    void batchDone(const ProjectSnapshot& snapshot, const BatchScope& scope);
    // The next batch looks at everything.
    void forget();

private:
    // A cue as what made it: its record, and what its item gave it.
    struct KeptCue
    {
        std::shared_ptr<const legacy::CueRecordValues> record;
        std::string guid;
        std::string name;
        double position = 0.0;
        double duration = 0.0;
        bool fromObjectCopy = false;
    };

    struct Kept
    {
        // The track's own values; its items are in cues.
        SequenceTrack values;
        std::vector<KeptCue> cues;
        std::optional<ItemSpan> span;
    };

    // The tracks that can settle, by folded GUID: a sequence track read from its central record,
    // whose GUID no other track of the snapshot has, with where its cues begin among the records.
    struct Candidate
    {
        const SequenceTrack* track = nullptr;
        std::size_t firstCue = 0;
    };
    static std::unordered_map<std::string, Candidate> candidates(const ProjectSnapshot& snapshot);
    static bool same(const Kept& kept, const SequenceTrack& track, const CueRecords& records,
                     std::size_t firstCue);
    static Kept keep(const SequenceTrack& track, const CueRecords& records, std::size_t firstCue);

    std::string identity;
    std::unordered_map<std::string, Kept> kept;
    // What the last scope found of the tracks it did not settle, for batchDone.
    std::unordered_map<std::string, Kept> found;
    std::size_t turn = 0;
};
} // namespace tvrn
