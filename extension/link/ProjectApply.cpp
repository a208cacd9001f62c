#include "link/ProjectApply.h"

#include "link/MediaOperations.h"
#include "link/ModelOperations.h"
#include "link/TimelineOperations.h"
#include "model/LegacySchema.h"

#include <juce_events/juce_events.h>

namespace tvrn::link
{
namespace
{
// The batch's undo block on its project, closed on every path, and the tab that was current before
// shown again afterwards.
class BatchScope
{
public:
    BatchScope(const ReaperApi& reaperApi, ReaProject* batchProject, ReaProject* previousProject)
        : api(reaperApi), project(batchProject), previous(previousProject)
    {
        api.beginUndo(project);
    }
    ~BatchScope()
    {
        api.endUndo(project, ProjectApply::undoLabel, -1);
        api.refreshTimeline();
        if (previous != nullptr && previous != project)
            api.selectProject(previous);
    }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

private:
    const ReaperApi& api;
    ReaProject* project;
    ReaProject* previous;
};

juce::var resultEntry(int index, const std::string& name, const OperationResult& result)
{
    juce::DynamicObject::Ptr entry(new juce::DynamicObject());
    entry->setProperty("index", index);
    entry->setProperty("op", juce::String(name));
    entry->setProperty("ok", result.ok);
    // A cue number the writer had to change is told even though the cue was written.
    if (!result.ok || result.notice == 1)
        entry->setProperty("message", juce::String(result.message));
    return juce::var(entry.get());
}

juce::var errorReply(const char* code)
{
    juce::DynamicObject::Ptr reply(new juce::DynamicObject());
    reply->setProperty("error", code);
    return juce::var(reply.get());
}
} // namespace

juce::var ProjectApply::apply(ReaProject* project, const juce::var& ops) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::string path;
    ReaProject* previous = api.currentProject(path);
    if (project != previous && !makeCurrent(project))
        return errorReply("cannot-select-project");
    BatchRefs refs;
    CueCreationBatch cues;
    const ProjectWriter writer(api);
    juce::Array<juce::var> results;
    {
        const BatchScope scope(api, project, previous);
        if (const auto* list = ops.getArray())
            for (int i = 0; i < list->size(); ++i)
            {
                const juce::var& fields = list->getReference(i);
                BatchOperation op{fields, legacy::stringProperty(fields, "op"),
                                  refs.resolve(legacy::stringProperty(fields, "guid")),
                                  legacy::stringProperty(fields, "ref")};
                // Only cue creations keep the track views up to date; anything else may change
                // the tracks behind them.
                if (op.name != "cue.create")
                    cues.clear();
                results.add(resultEntry(i, op.name, run(project, op, writer, refs, cues)));
            }
    }
    juce::DynamicObject::Ptr reply(new juce::DynamicObject());
    reply->setProperty("results", results);
    reply->setProperty("created", refs.created());
    return juce::var(reply.get());
}

bool ProjectApply::makeCurrent(ReaProject* project) const
{
    // The operations act on REAPER's current project: a tab that did not come to the front would
    // have the batch land in another project.
    std::string path;
    return api.selectProject(project) && api.currentProject(path) == project;
}

OperationResult ProjectApply::run(ReaProject* project, const BatchOperation& op, const ProjectWriter& writer,
                                  BatchRefs& refs, CueCreationBatch& cues) const
{
    if (auto result = ModelOperations(api, project, writer, refs, cues).run(op))
        return *result;
    if (auto result = TimelineOperations(api, project, refs).run(op))
        return *result;
    if (auto result = MediaOperations(api, project).run(op, refs))
        return *result;
    return OperationResult::failure("unknown operation " + op.name);
}
} // namespace tvrn::link
