#pragma once
// Sequence tracks: REAPER tracks with a track record, typed as cue lists (or the other sequence
// kinds) and placed in their timecode's folder. Created, edited (name, cue-list number, executor
// page and number, timecode; carried to the tracks bound to the same console sequence), retyped
// with their cues' commands converted, deleted, and edited in bulk. Each write is one REAPER undo
// step; a single-track write restores what it changed when REAPER refuses part of it, a bulk write
// keeps each track whole and counts the tracks it changed. Holds only the API; message thread only
// (asserted at every entry).

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "model/WriteResult.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
class SequenceWriter
{
public:
    // Track records live in the project's extension state, names and copies on the tracks.
    static constexpr int metadataFlags = UNDO_STATE_TRACKCFG | UNDO_STATE_MISCCFG;
    // Writes that also change or remove cue items.
    static constexpr int trackFlags = UNDO_STATE_TRACKCFG | UNDO_STATE_ITEMS | UNDO_STATE_MISCCFG;

    explicit SequenceWriter(const ReaperApi& reaperApi) : api(reaperApi) {}

    WriteResult editTrackMetadata(const std::string& trackGuid, const std::string& name,
                                  std::optional<double> num, std::optional<double> page,
                                  std::optional<double> exec, const std::string& timecodeGuid) const;
    WriteResult setTrackType(const std::string& trackGuid, TrackType type) const;
    WriteResult createTrack(TrackType type, const std::string& name, std::optional<double> num,
                            std::optional<double> page, std::optional<double> exec,
                            const std::string& timecodeGuid) const;
    WriteResult deleteTrack(const std::string& trackGuid) const;

    WriteResult renumberCueListNumbers(const std::vector<std::string>& trackGuids, double start) const;
    WriteResult setSequencePage(const std::vector<std::string>& trackGuids, double page) const;
    WriteResult renumberExecutors(const std::vector<std::string>& trackGuids, double start) const;
    WriteResult setSequenceTimecode(const std::vector<std::string>& trackGuids,
                                    const std::string& timecodeGuid) const;

private:
    // The field a bulk write sets on its n-th updated track.
    using BulkChange = std::function<void(SequenceTrack& track, int updated)>;
    struct Bulk
    {
        const char* label;
        std::string prefix;
        std::string suffix;
        BulkChange change;
        // The track moves into its new timecode's folder.
        bool moves = false;
    };
    WriteResult runBulk(const std::vector<std::string>& trackGuids, const Bulk& bulk) const;

    const ReaperApi& api;
};
} // namespace tvrn
