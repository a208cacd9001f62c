#include "link/MediaOperations.h"

#include "link/AppGuids.h"
#include "link/ClipWriter.h"
#include "link/LinkFields.h"
#include "model/LegacySchema.h"
#include "writers/FolderTracks.h"
#include "writers/WriteSupport.h"

#include <set>

namespace tvrn::link
{
namespace
{
constexpr const char* trackGone = "the track is gone";
constexpr const char* clipGone = "the clip is gone";

std::string text(const juce::var& fields, const char* name)
{
    return legacy::stringProperty(fields, name);
}

double onOff(bool on)
{
    return on ? 1.0 : 0.0;
}
} // namespace

MediaItem* findProjectItem(const ReaperApi& api, ReaProject* project, const std::string& guid)
{
    if (guid.empty())
        return nullptr;
    const int tracks = api.trackCount(project);
    for (int t = 0; t < tracks; ++t)
        if (MediaTrack* track = api.track(project, t))
            if (MediaItem* item = detail::findItemOnTrack(api, track, guid))
                return item;
    return nullptr;
}

bool hasTakeNotListed(const ReaperApi& api, MediaItem* item, const juce::var& takes)
{
    std::set<std::string> listed;
    if (const auto* specs = takes.getArray())
        for (const auto& spec : *specs)
            listed.insert(text(spec, "guid"));
    const int count = api.takeCount(item);
    for (int i = 0; i < count; ++i)
        if (MediaItem_Take* take = api.takeAt(item, i);
            take != nullptr && !listed.contains(api.takeString(take, "GUID")))
            return true;
    return false;
}

MediaOperations::MediaOperations(const ReaperApi& reaperApi, ReaProject* target)
    : api(reaperApi), project(target), model(reaperApi)
{
}

std::optional<OperationResult> MediaOperations::run(const BatchOperation& op, const BatchRefs& refs) const
{
    if (op.name == "media.create")
        return createTrack(op);
    if (op.name == "media.edit")
        return editTrack(op);
    if (op.name == "media.delete")
        return deleteTrack(op);
    if (op.name == "clip.create")
        return createClip(op, refs);
    if (op.name == "clip.edit")
        return editClip(op);
    if (op.name == "clip.delete")
        return deleteClip(op);
    return std::nullopt;
}

OperationResult MediaOperations::createTrack(const BatchOperation& op) const
{
    if (auto unusable = unusableGuid(api, project, op.guid))
        return OperationResult::failure(*unusable);
    MediaTrack* track = api.insertTrackAtEnd(project);
    if (track == nullptr)
        return OperationResult::failure(trackGone);
    if (!api.setTrackString(track, "GUID", op.guid))
    {
        // A track the editor cannot name is of no use to it.
        api.deleteTrack(track);
        return OperationResult::failure("REAPER refused the track GUID " + op.guid);
    }
    writeTrack(track, op.fields);
    return {};
}

OperationResult MediaOperations::editTrack(const BatchOperation& op) const
{
    MediaTrack* track = detail::findTrack(api, project, op.guid);
    if (auto refused = refusedTrack(track))
        return *refused;
    writeTrack(track, op.fields);
    return {};
}

OperationResult MediaOperations::deleteTrack(const BatchOperation& op) const
{
    MediaTrack* track = detail::findTrack(api, project, op.guid);
    if (auto refused = refusedTrack(track))
        return *refused;
    // REAPER's deletion leaves the folder depths as they are: a folder's children would close the
    // folder around them.
    detail::compensateFolderDepthForRemoval(api, project, {op.guid});
    api.deleteTrack(track);
    return {};
}

OperationResult MediaOperations::createClip(const BatchOperation& op, const BatchRefs& refs) const
{
    MediaTrack* track = detail::findTrack(api, project, refs.resolve(text(op.fields, "track")));
    if (auto refused = refusedTrack(track))
        return *refused;
    if (auto unusable = unusableGuid(api, project, op.guid))
        return OperationResult::failure(*unusable);
    MediaItem* item = api.addItem(track);
    if (item == nullptr)
        return OperationResult::failure(trackGone);
    if (!api.setItemString(item, "GUID", op.guid))
    {
        api.deleteItem(track, item);
        return OperationResult::failure("REAPER refused the clip GUID " + op.guid);
    }
    // The item stays, empty or half written, when the clip cannot be written whole.
    if (auto stopped = ClipWriter(api, project).write(item, op.fields, true); !stopped.empty())
        return OperationResult::failure(stopped);
    return {};
}

OperationResult MediaOperations::editClip(const BatchOperation& op) const
{
    MediaItem* item = findProjectItem(api, project, op.guid);
    if (auto refused = refusedClip(item))
        return *refused;
    const juce::var& takes = op.fields["takes"];
    if (takes.size() > 0 && hasTakeNotListed(api, item, takes))
        return rebuildClip(op, item);
    if (auto stopped = ClipWriter(api, project).write(item, op.fields, replacesSource(item, op.fields));
        !stopped.empty())
        return OperationResult::failure(stopped);
    return {};
}

OperationResult MediaOperations::rebuildClip(const BatchOperation& op, MediaItem* item) const
{
    // A take the clip no longer lists can only go with its item. The new item is built first, so
    // that a clip REAPER refuses leaves the old one as it was.
    MediaTrack* track = api.itemTrack(item);
    MediaItem* rebuilt = track != nullptr ? api.addItem(track) : nullptr;
    if (rebuilt == nullptr)
        return OperationResult::failure(clipGone);
    if (auto stopped =
            ClipWriter(api, project).write(rebuilt, op.fields, replacesSource(rebuilt, op.fields), item);
        !stopped.empty())
    {
        api.deleteItem(track, rebuilt);
        return OperationResult::failure(stopped);
    }
    // Named before the old one goes: a GUID REAPER refuses leaves the old clip in place, not a clip
    // the editor cannot find.
    if (!api.setItemString(rebuilt, "GUID", op.guid))
    {
        api.deleteItem(track, rebuilt);
        return OperationResult::failure("REAPER refused the clip GUID " + op.guid);
    }
    if (!api.deleteItem(track, item))
    {
        api.deleteItem(track, rebuilt);
        return OperationResult::failure(clipGone);
    }
    return {};
}

OperationResult MediaOperations::deleteClip(const BatchOperation& op) const
{
    MediaItem* item = findProjectItem(api, project, op.guid);
    if (auto refused = refusedClip(item))
        return *refused;
    MediaTrack* track = api.itemTrack(item);
    if (track == nullptr || !api.deleteItem(track, item))
        return OperationResult::failure(clipGone);
    return {};
}

bool MediaOperations::replacesSource(MediaItem* item, const juce::var& clip) const
{
    return api.takeSourceFile(api.activeTake(item)) != text(clip, "file");
}

void MediaOperations::writeTrack(MediaTrack* track, const juce::var& fields) const
{
    api.setTrackString(track, "P_NAME", text(fields, "name"));
    api.setTrackValue(track, "D_VOL", numberField(fields, "volume").value_or(1.0));
    api.setTrackValue(track, "D_PAN", numberField(fields, "pan").value_or(0.0));
    api.setTrackValue(track, "B_MUTE", onOff(flagField(fields, "muted")));
    api.setTrackValue(track, "I_SOLO", onOff(flagField(fields, "solo")));
}

std::optional<OperationResult> MediaOperations::refusedTrack(MediaTrack* track) const
{
    if (track == nullptr)
        return OperationResult::failure(trackGone);
    if (model.isModelTrack(track))
        return OperationResult::failure("the track belongs to the cue lists");
    return std::nullopt;
}

std::optional<OperationResult> MediaOperations::refusedClip(MediaItem* item) const
{
    if (item == nullptr)
        return OperationResult::failure(clipGone);
    if (model.isModelItem(item))
        return OperationResult::failure("the item belongs to the cue lists");
    return std::nullopt;
}
} // namespace tvrn::link
