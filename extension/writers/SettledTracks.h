#pragma once
// What the main window's reconciliation batches keep from one to the next, so that a batch after an
// edit looks at what the edit touched rather than at the whole project: each sequence track that a
// batch looked at, as the project's snapshot showed it then, with the span of its
// items. A track the next snapshot shows the same is settled for that batch (BatchScope); one whose
// items the batch wrote is looked at again, since an undo or redo can bring back what the batch
// found. After an undo or a redo the batch looks at everything (MainWindowRefresh). REAPER reports no
// change of a label or an object copy that no snapshot shows (another script's, or a write REAPER refused),
// so a few settled tracks are looked at whole again each batch, in turn. Message thread only.

#include "model/ProjectSnapshot.h"
#include "writers/BatchScope.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvrn
{
class SettledTracks
{
public:
    // Each batch looks at this share of the tracks whole again (at least one): at 200 tracks or fewer
    // each is looked at again within 100 batches, about 200 s.
    static constexpr std::size_t turnsPerRound = 100;

    // The scope of a batch over the project snapshot shows, with what the snapshot's reading found
    // of the cue records.
    BatchScope scopeFor(const ProjectSnapshot& snapshot, std::vector<std::string> unclaimedCueKeys,
                        std::size_t cueRecords);
    // After the batch over snapshot with scope.
    void batchDone(const ProjectSnapshot& snapshot, const BatchScope& scope);
    // The next batch looks at everything.
    void forget();

private:
    struct Kept
    {
        SequenceTrack track;
        std::optional<ItemSpan> span;
    };

    // The tracks that can settle, by folded GUID: a sequence track read from its central record,
    // whose GUID no other track of the snapshot has.
    static std::unordered_map<std::string, const SequenceTrack*> candidates(const ProjectSnapshot& snapshot);

    std::string identity;
    std::unordered_map<std::string, Kept> kept;
    std::size_t turn = 0;
};
} // namespace tvrn
