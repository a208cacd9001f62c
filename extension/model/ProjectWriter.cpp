/*
 * Forwards cue, track, timecode, marker and import operations to the writer members, passing the
 * arguments on as they came and adding no check, default or conversion of its own. A rule about
 * valid input therefore has to be looked for, and changed, in the writer. The methods keep no
 * state between calls; a run of cue creations carries its state in a batch object that the caller
 * owns. Every operation is const, so a writer's method must be const as well before it can be
 * forwarded from here.
 */
#include "model/ProjectWriter.h"

namespace tvrn
{
// All six members get the same api reference. The list follows the order of declaration in the
// class, which is the order C++ constructs in whatever is written here, so a new member belongs at
// the same place in both.
ProjectWriter::ProjectWriter(const ReaperApi& api)
    : sequenceWriter(api), cueWriter(api), timecodeWriter(api), markerWriter(api), cueListImport(api),
      reconciler(api)
{
}

// Number and fadeTime share a type, as do position and duration, so swapping either pair in a call
// still compiles. Keep the order identical in the declaration, here and in CueWriter.
WriteResult ProjectWriter::createCue(const std::string& trackGuid, const std::string& name,
                                     std::optional<double> number, std::optional<double> fadeTime,
                                     double position, double duration, std::string* itemGuidOut,
                                     const std::vector<std::string>& tags,
                                     const std::optional<CueCommand>& command) const
{
    return cueWriter.createCue(trackGuid, name, number, fadeTime, position, duration, itemGuidOut, tags,
                               command);
}

// The batch is taken by non-const reference, so a temporary cannot be passed: the caller keeps one
// object and hands it to each creation of the run, and what one call leaves in it is there for the
// next.
WriteResult ProjectWriter::createCue(CueCreationBatch& batch, const CueWriter::NewCue& request,
                                     std::string* itemGuidOut) const
{
    return cueWriter.createCue(batch, request, itemGuidOut);
}

// Tags is an optional list here, where createCue takes a plain one, so "no list given" and "an
// empty list" arrive at the writer as two different requests. Number, fadeTime and duration can
// likewise be left out; name cannot.
WriteResult ProjectWriter::editCue(const std::string& trackGuid, const std::string& itemGuid,
                                   const std::string& name, std::optional<double> number,
                                   std::optional<double> fadeTime, std::optional<double> duration,
                                   const std::optional<std::vector<std::string>>& tags) const
{
    return cueWriter.editCue(trackGuid, itemGuid, name, number, fadeTime, duration, tags);
}

WriteResult ProjectWriter::setCueDuration(const std::string& trackGuid, const std::string& itemGuid,
                                          double seconds) const
{
    return cueWriter.setCueDuration(trackGuid, itemGuid, seconds);
}

// Takes one patch for a whole list of items of one track, where storeCueCommand takes a single
// item and a complete command.
WriteResult ProjectWriter::setCueCommand(const std::string& trackGuid,
                                         const std::vector<std::string>& itemGuids,
                                         const commands::Patch& patch) const
{
    return cueWriter.setCueCommand(trackGuid, itemGuids, patch);
}

// An empty optional is passed on as it is, so the writer can tell "no command" from a command with
// values.
WriteResult ProjectWriter::storeCueCommand(const std::string& trackGuid, const std::string& itemGuid,
                                           const std::optional<CueCommand>& command) const
{
    return cueWriter.storeCueCommand(trackGuid, itemGuid, command);
}

// The one cue operation here that names no track: the item GUID alone has to identify the cue.
WriteResult ProjectWriter::takeConsoleCue(const std::string& itemGuid, const std::string& name,
                                          std::optional<double> fadeTime,
                                          std::optional<double> timeShift) const
{
    return cueWriter.takeConsoleCue(itemGuid, name, fadeTime, timeShift);
}

WriteResult ProjectWriter::deleteCue(const std::string& trackGuid, const std::string& itemGuid) const
{
    return cueWriter.deleteCue(trackGuid, itemGuid);
}

WriteResult ProjectWriter::chainCueDurations(const std::string& trackGuid) const
{
    return cueWriter.chainCueDurations(trackGuid);
}

// Works from the type and cues the caller hands in, which are not compared with the project at
// this level, so they have to be up to date. It gives back a plain int, not the WriteResult of the
// overload above.
int ProjectWriter::chainCueDurations(const std::string& trackGuid, TrackType storedType,
                                     const std::vector<CueEvent>& cues) const
{
    return cueWriter.chainCueDurations(trackGuid, storedType, cues);
}

// Start comes before step, and both are plain doubles, so exchanged arguments would compile and
// number the cues wrongly.
WriteResult ProjectWriter::renumberCues(const std::string& trackGuid, double start, double step,
                                        const CueWriter::RenumberScope& scope) const
{
    return cueWriter.renumberCues(trackGuid, start, step, scope);
}

// Has neither step nor scope to pass, so both are settled inside CueWriter and not by the caller.
WriteResult ProjectWriter::renumberCuesOnTrack(const std::string& trackGuid, double start) const
{
    return cueWriter.renumberCuesOnTrack(trackGuid, start);
}

// Number, page and executor are three neighbouring optionals of one type, told apart by position
// alone; editTrackMetadata keeps the same order. The timecode GUID is no optional, so the
// signature has no separate state for "not given".
WriteResult ProjectWriter::createTrack(TrackType type, const std::string& name, std::optional<double> number,
                                       std::optional<double> page, std::optional<double> executor,
                                       const std::string& timecodeGuid) const
{
    return sequenceWriter.createTrack(type, name, number, page, executor, timecodeGuid);
}

WriteResult ProjectWriter::setTrackType(const std::string& trackGuid, TrackType type) const
{
    return sequenceWriter.setTrackType(trackGuid, type);
}

WriteResult ProjectWriter::editTrackMetadata(const std::string& trackGuid, const std::string& name,
                                             std::optional<double> number, std::optional<double> page,
                                             std::optional<double> executor,
                                             const std::string& timecodeGuid) const
{
    return sequenceWriter.editTrackMetadata(trackGuid, name, number, page, executor, timecodeGuid);
}

WriteResult ProjectWriter::deleteTrack(const std::string& trackGuid) const
{
    return sequenceWriter.deleteTrack(trackGuid);
}

WriteResult ProjectWriter::renumberCueListNumbers(const std::vector<std::string>& trackGuids,
                                                  double start) const
{
    return sequenceWriter.renumberCueListNumbers(trackGuids, start);
}

WriteResult ProjectWriter::setSequencePage(const std::vector<std::string>& trackGuids, double page) const
{
    return sequenceWriter.setSequencePage(trackGuids, page);
}

WriteResult ProjectWriter::renumberExecutors(const std::vector<std::string>& trackGuids, double start) const
{
    return sequenceWriter.renumberExecutors(trackGuids, start);
}

WriteResult ProjectWriter::setSequenceTimecode(const std::vector<std::string>& trackGuids,
                                               const std::string& timecodeGuid) const
{
    return sequenceWriter.setSequenceTimecode(trackGuids, timecodeGuid);
}

// The frame rate is required on creation, while editTimecode accepts an edit that names none.
WriteResult ProjectWriter::createTimecode(const std::string& name, double number, double fps) const
{
    return timecodeWriter.createTimecode(name, number, fps);
}

WriteResult ProjectWriter::editTimecode(const std::string& timecodeGuid, const std::string& name,
                                        double number, std::optional<double> fps) const
{
    return timecodeWriter.editTimecode(timecodeGuid, name, number, fps);
}

WriteResult ProjectWriter::deleteTimecode(const std::string& timecodeGuid) const
{
    return timecodeWriter.deleteTimecode(timecodeGuid);
}

WriteResult ProjectWriter::deleteTimecodes(const std::vector<std::string>& timecodeGuids) const
{
    return timecodeWriter.deleteTimecodes(timecodeGuids);
}

// The region index is a plain int and is handed over whatever the scope is, so a caller has to
// supply some value even for a scope that has no use for it.
WriteResult ProjectWriter::moveMarkers(MarkerMoveScope scope, double offset, std::optional<double> from,
                                       std::optional<double> to, int regionIndex) const
{
    return markerWriter.moveMarkers(scope, offset, from, to, regionIndex);
}

// The replace flag exists in this direction only; convertCuesToMarkers has no counterpart to it.
WriteResult ProjectWriter::convertMarkersToCues(const std::string& trackGuid, std::optional<double> from,
                                                std::optional<double> to, bool replace) const
{
    return markerWriter.convertMarkersToCues(trackGuid, from, to, replace);
}

WriteResult ProjectWriter::convertCuesToMarkers(const std::string& trackGuid, std::optional<double> from,
                                                std::optional<double> to) const
{
    return markerWriter.convertCuesToMarkers(trackGuid, from, to);
}

// The payload goes on as an unexamined juce::var: its shape is not looked at before CueListImport
// receives it.
WriteResult ProjectWriter::importCueListData(const juce::var& payload) const
{
    return cueListImport.importCueListData(payload);
}
} // namespace tvrn
