#pragma once
// Cues on sequence tracks: REAPER media items with a record, a label in their notes and the
// extension's look. Creating, editing (with the cues that share a number, on the track and on its
// console siblings), commands, lengths, console cues, deletion and renumbering. Each user-level write
// is one REAPER undo step that restores what it changed when REAPER refuses part of it. Holds only
// the API; message thread only (asserted at every entry).

#include "host/ReaperApi.h"
#include "model/CueCommands.h"
#include "model/ProjectSnapshot.h"
#include "model/WriteResult.h"
#include "writers/CueCreationBatch.h"
#include "writers/WriteTransaction.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tvrn
{
struct CueLocation;

class CueWriter
{
public:
    // The cues a renumbering covers: positions from and to (seconds, inclusive), and only the items
    // selected in REAPER when selectedOnly is set.
    struct RenumberScope
    {
        std::optional<double> from;
        std::optional<double> to;
        bool selectedOnly = false;
    };

    // A cue write changes items and the cue records in the project's extension state.
    static constexpr int undoFlags = UNDO_STATE_ITEMS | UNDO_STATE_MISCCFG;

    explicit CueWriter(const ReaperApi& reaperApi) : api(reaperApi) {}

    // The edit cursor of the current project in seconds; 0 without a project.
    double currentCursorPosition() const;
    // Pushes the track's cues apart to at least minimumGap; the cues named in yielding give way.
    // Answers how many items moved. No undo block.
    int spaceCues(const std::string& trackGuid, double minimumGap,
                  const std::set<std::string>& yielding) const;
    // No undo block.
    WriteResult chainCueDurations(const std::string& trackGuid) const;
    // The same two from cues, the track's cues as a snapshot read since the last write holds them (in
    // item order): REAPER is read again, and the track's cues with it, only when something must
    // change, so an unchanged track costs no REAPER call. chainCueDurations takes the track's stored
    // type and answers how many lengths REAPER took.
    int spaceCues(const std::string& trackGuid, double minimumGap, const std::set<std::string>& yielding,
                  const std::vector<CueEvent>& cues) const;
    int chainCueDurations(const std::string& trackGuid, TrackType storedType,
                          const std::vector<CueEvent>& cues) const;

    WriteResult createCue(const std::string& trackGuid, const std::string& name, std::optional<double> number,
                          std::optional<double> fadeTime, double position, double duration,
                          std::string* itemGuidOut, const std::vector<std::string>& tags,
                          const std::optional<CueCommand>& command) const;
    // One creation of a run that shares the batch's track views: the same cue, result and follow-ups
    // as createCue, without reading the cues already on the track again.
    struct NewCue
    {
        std::string trackGuid;
        std::string name;
        std::optional<double> number;
        std::optional<double> fadeTime;
        double position = 0.0;
        double duration = 1.0;
        std::vector<std::string> tags;
        std::optional<CueCommand> command;
    };
    WriteResult createCue(CueCreationBatch& batch, const NewCue& request, std::string* itemGuidOut) const;
    WriteResult editCue(const std::string& trackGuid, const std::string& itemGuid, const std::string& name,
                        std::optional<double> number, std::optional<double> fadeTime,
                        std::optional<double> duration,
                        const std::optional<std::vector<std::string>>& tags) const;

    WriteResult setCueCommand(const std::string& trackGuid, const std::vector<std::string>& itemGuids,
                              const commands::Patch& patch) const;
    // An absent command clears the stored one.
    WriteResult storeCueCommand(const std::string& trackGuid, const std::string& itemGuid,
                                const std::optional<CueCommand>& command) const;
    WriteResult setCueDuration(const std::string& trackGuid, const std::string& itemGuid,
                               double seconds) const;
    // Takes the console's name and fade time, and its time when shifted by more than a microsecond,
    // in one undo step.
    WriteResult takeConsoleCue(const std::string& itemGuid, const std::string& name,
                               std::optional<double> fadeTime, std::optional<double> timeShift) const;
    WriteResult deleteCue(const std::string& trackGuid, const std::string& itemGuid) const;
    WriteResult renumberCues(const std::string& trackGuid, double start, double step,
                             const RenumberScope& scope) const;
    // The whole track from start by 1.
    WriteResult renumberCuesOnTrack(const std::string& trackGuid, double start) const;

private:
    WriteResult create(CueCreationBatch* batch, NewCue request, std::string* itemGuidOut) const;
    // The new cue's chained lengths, from the view when it still fits; the view still in use.
    CueTrackView* chainDurations(CueCreationBatch* batch, CueTrackView* view, WriteTransaction& write,
                                 MediaItem* item, const std::string& trackGuid, MediaTrack* track) const;
    // The lengths chained as REAPER holds the track's cues now: how many REAPER took, -1 when none
    // needed to change.
    int writeChainedDurations(const CueLocation& at, TrackType type) const;

    const ReaperApi& api;
};
} // namespace tvrn
