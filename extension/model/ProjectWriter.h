#pragma once
// The one write entry of the project store: windows, dialogs and remote requests change the project
// through it, and each operation hands the change to the writer that does the work and gives back
// that writer's result unchanged. It holds nothing but its writers and the reconciler, which stay open
// to its users for what is no write of its own (spacing cues, the edit cursor, the reconciliation
// batch). Destroying it destroys nothing in REAPER. Message thread only, as every writer.

#include "host/ReaperApi.h"
#include "model/CueCommands.h"
#include "model/CueListImport.h"
#include "model/ProjectSnapshot.h"
#include "model/WriteResult.h"
#include "writers/CueWriter.h"
#include "writers/MarkerWriter.h"
#include "writers/Reconciler.h"
#include "writers/SequenceWriter.h"
#include "writers/TimecodeWriter.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
class ProjectWriter
{
public:
    explicit ProjectWriter(const ReaperApi& api);

    // Cues
    WriteResult createCue(const std::string& trackGuid, const std::string& name, std::optional<double> number,
                          std::optional<double> fadeTime, double position, double duration,
                          std::string* itemGuidOut, const std::vector<std::string>& tags,
                          const std::optional<CueCommand>& command) const;
    // A creation of a run that shares the batch's track views (see CueWriter).
    WriteResult createCue(CueCreationBatch& batch, const CueWriter::NewCue& request,
                          std::string* itemGuidOut) const;
    WriteResult editCue(const std::string& trackGuid, const std::string& itemGuid, const std::string& name,
                        std::optional<double> number, std::optional<double> fadeTime,
                        std::optional<double> duration,
                        const std::optional<std::vector<std::string>>& tags) const;
    WriteResult setCueDuration(const std::string& trackGuid, const std::string& itemGuid,
                               double seconds) const;
    WriteResult setCueCommand(const std::string& trackGuid, const std::vector<std::string>& itemGuids,
                              const commands::Patch& patch) const;
    WriteResult storeCueCommand(const std::string& trackGuid, const std::string& itemGuid,
                                const std::optional<CueCommand>& command) const;
    WriteResult takeConsoleCue(const std::string& itemGuid, const std::string& name,
                               std::optional<double> fadeTime, std::optional<double> timeShift) const;
    WriteResult deleteCue(const std::string& trackGuid, const std::string& itemGuid) const;
    WriteResult chainCueDurations(const std::string& trackGuid) const;
    // From a current snapshot's cues of the track; REAPER is read only when a length must change.
    int chainCueDurations(const std::string& trackGuid, TrackType storedType,
                          const std::vector<CueEvent>& cues) const;
    WriteResult renumberCues(const std::string& trackGuid, double start, double step,
                             const CueWriter::RenumberScope& scope) const;
    WriteResult renumberCuesOnTrack(const std::string& trackGuid, double start) const;

    // Sequence tracks
    WriteResult createTrack(TrackType type, const std::string& name, std::optional<double> number,
                            std::optional<double> page, std::optional<double> executor,
                            const std::string& timecodeGuid) const;
    WriteResult setTrackType(const std::string& trackGuid, TrackType type) const;
    WriteResult editTrackMetadata(const std::string& trackGuid, const std::string& name,
                                  std::optional<double> number, std::optional<double> page,
                                  std::optional<double> executor, const std::string& timecodeGuid) const;
    WriteResult deleteTrack(const std::string& trackGuid) const;
    WriteResult renumberCueListNumbers(const std::vector<std::string>& trackGuids, double start) const;
    WriteResult setSequencePage(const std::vector<std::string>& trackGuids, double page) const;
    WriteResult renumberExecutors(const std::vector<std::string>& trackGuids, double start) const;
    WriteResult setSequenceTimecode(const std::vector<std::string>& trackGuids,
                                    const std::string& timecodeGuid) const;

    // Timecodes
    WriteResult createTimecode(const std::string& name, double number, double fps) const;
    WriteResult editTimecode(const std::string& timecodeGuid, const std::string& name, double number,
                             std::optional<double> fps) const;
    WriteResult deleteTimecode(const std::string& timecodeGuid) const;
    WriteResult deleteTimecodes(const std::vector<std::string>& timecodeGuids) const;

    // Markers
    WriteResult moveMarkers(MarkerMoveScope scope, double offset, std::optional<double> from,
                            std::optional<double> to, int regionIndex) const;
    WriteResult convertMarkersToCues(const std::string& trackGuid, std::optional<double> from,
                                     std::optional<double> to, bool replace) const;
    WriteResult convertCuesToMarkers(const std::string& trackGuid, std::optional<double> from,
                                     std::optional<double> to) const;

    WriteResult importCueListData(const juce::var& payload) const;

    SequenceWriter sequenceWriter;
    CueWriter cueWriter;
    TimecodeWriter timecodeWriter;
    MarkerWriter markerWriter;
    CueListImport cueListImport;
    Reconciler reconciler;
};
} // namespace tvrn
