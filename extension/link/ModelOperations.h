#pragma once
// The edit batch's operations on the cue-list model: timecodes, cue-list tracks and cues through the
// write facade's operations, and the console bindings of tracks, cues and timecodes written into
// their stored records. A writer that fails has put back what it changed; its block nests in the
// batch's. Message thread only.

#include "host/ReaperApi.h"
#include "link/BatchOperation.h"
#include "link/BatchRefs.h"
#include "model/ProjectWriter.h"

#include <optional>
#include <set>
#include <string>

namespace tvrn::link
{
class ModelOperations
{
public:
    // The cue creations share the batch's track views.
    ModelOperations(const ReaperApi& api, ReaProject* project, const ProjectWriter& writer, BatchRefs& refs,
                    CueCreationBatch& cues);

    // None when the operation is none of these.
    std::optional<OperationResult> run(const BatchOperation& op) const;

private:
    std::optional<OperationResult> timecode(const BatchOperation& op) const;
    std::optional<OperationResult> track(const BatchOperation& op) const;
    std::optional<OperationResult> cue(const BatchOperation& op) const;
    OperationResult createTimecode(const BatchOperation& op) const;
    OperationResult createTrack(const BatchOperation& op) const;
    OperationResult editTrack(const BatchOperation& op) const;
    OperationResult createCue(const BatchOperation& op) const;
    OperationResult editCue(const BatchOperation& op) const;
    OperationResult setBinding(const BatchOperation& op) const;
    bool writeBinding(const std::string& kind, const std::string& guid, const juce::var& binding) const;
    std::set<std::string> timecodeKeys() const;
    std::set<std::string> trackGuids() const;

    const ReaperApi& api;
    ReaProject* project;
    const ProjectWriter& writer;
    BatchRefs& refs;
    CueCreationBatch& cueBatch;
};
} // namespace tvrn::link
