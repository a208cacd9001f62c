#pragma once
// An edit batch of the timeline editor ("project.apply"): its operations run in order on one
// project, made REAPER's current one for the batch, inside one undo block, so that one undo in
// REAPER takes the whole batch back. Each operation reports its own result; a failing one does not
// stop the others. The editor's ids for what the batch creates are replaced by REAPER's GUIDs for
// the rest of the batch and listed in the reply. Holds only the API; message thread only.

#include "host/ReaperApi.h"
#include "link/BatchOperation.h"
#include "link/BatchRefs.h"
#include "model/ProjectWriter.h"

#include <juce_core/juce_core.h>

namespace tvrn::link
{
class ProjectApply
{
public:
    static constexpr const char* undoLabel = "TVRN: From the timeline editor";

    explicit ProjectApply(const ReaperApi& reaperApi) : api(reaperApi) {}

    // {"results": [...], "created": [...]}, or {"error": "cannot-select-project"} when the project
    // cannot be made current (then nothing is done). ops that is no list, or an empty one, gives an
    // empty undo step.
    juce::var apply(ReaProject* project, const juce::var& ops) const;

private:
    bool makeCurrent(ReaProject* project) const;
    OperationResult run(ReaProject* project, const BatchOperation& op, const ProjectWriter& writer,
                        BatchRefs& refs, CueCreationBatch& cues) const;

    const ReaperApi& api;
};
} // namespace tvrn::link
