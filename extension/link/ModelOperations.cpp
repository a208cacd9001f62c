/*
 * Picks the handler for an operation by its name, passes the fields on to the project writer and
 * returns the writer's result, or none when the name is not known here, so that the caller can ask
 * other handlers. Track and timecode ids in the fields go through the batch's refs first. What a
 * creation adds is recorded there under the operation's ref, which lets later operations name it.
 * Timecodes and tracks are found by comparing the project's keys before and after the write, while
 * a cue's GUID comes from the writer. Bindings are edited straight into the stored record.
 */
#include "link/ModelOperations.h"

#include "link/LinkFields.h"
#include "link/MediaOperations.h"
#include "model/LegacySchema.h"
#include "writers/RawRecordUpdate.h"
#include "writers/WriteSupport.h"

#include <vector>

namespace tvrn::link
{
namespace
{
std::string text(const juce::var& fields, const char* name)
{
    return legacy::stringProperty(fields, name);
}

constexpr const char* unknownType = "Unknown sequence type";

// The writers store any number as a type, and a track typed outside 1 to 8 is no cue list any more:
// the model would lose sight of it and its cues.
std::optional<TrackType> sequenceType(double given)
{
    const int type = truncatedInt(given);
    // The range is checked on the int, before the cast, so the enum never receives a value outside
    // CueList to Command.
    if (type < static_cast<int>(TrackType::CueList) || type > static_cast<int>(TrackType::Command))
        return std::nullopt;
    return static_cast<TrackType>(type);
}

// The notice goes along because a write that succeeded with notice 1 still has its message put
// into the batch's reply.
OperationResult fromWriter(const WriteResult& result)
{
    return {result.ok, result.message, result.notice};
}

std::vector<std::string> tags(const juce::var& fields)
{
    // Anything but an array gives an empty list. A null element stays as an empty string, so ["a",
    // null, "b"] gives three tags and none changes its place.
    std::vector<std::string> list;
    if (const auto* given = fields["tags"].getArray())
        for (const auto& tag : *given)
            list.push_back(tag.isVoid() ? std::string() : tag.toString().toStdString());
    return list;
}

// What is new afterwards, in ascending order: the last one is the one recorded.
void recordNew(BatchRefs& refs, const std::string& ref, const std::set<std::string>& before,
               const std::set<std::string>& after)
{
    // With {A, C} before and {A, B, C, D} after, B is recorded first and D last, both under the
    // same ref. When nothing is new, nothing is recorded.
    for (const auto& key : after)
        if (!before.contains(key))
            refs.record(ref, key);
}
} // namespace

// Only references are kept to the writer, the refs and the cue batch, so they must outlive this
// object. ProjectApply builds one for each operation, while those three live for the whole batch.
ModelOperations::ModelOperations(const ReaperApi& reaperApi, ReaProject* target,
                                 const ProjectWriter& batchWriter, BatchRefs& batchRefs,
                                 CueCreationBatch& cues)
    : api(reaperApi), project(target), writer(batchWriter), refs(batchRefs), cueBatch(cues)
{
}

std::optional<OperationResult> ModelOperations::run(const BatchOperation& op) const
{
    if (op.name == "binding.set")
        return setBinding(op);
    // A handler that ran and failed also returns a value, which ends the search: none means only
    // that the name was not recognised.
    if (auto result = timecode(op))
        return result;
    if (auto result = track(op))
        return result;
    return cue(op);
}

std::optional<OperationResult> ModelOperations::timecode(const BatchOperation& op) const
{
    if (op.name == "timecode.create")
        return createTimecode(op);
    // Fields left out do not reach the writer as absent: the number goes as 0.0 and the frame rate
    // as 25.0, and the writer cannot tell them from given ones.
    if (op.name == "timecode.edit")
        return fromWriter(writer.editTimecode(op.guid, text(op.fields, "name"),
                                              numberField(op.fields, "number").value_or(0.0),
                                              numberField(op.fields, "fps").value_or(25.0)));
    if (op.name == "timecode.delete")
        return fromWriter(writer.deleteTimecode(op.guid));
    return std::nullopt;
}

std::optional<OperationResult> ModelOperations::track(const BatchOperation& op) const
{
    if (op.name == "track.create")
        return createTrack(op);
    if (op.name == "track.edit")
        return editTrack(op);
    if (op.name == "track.delete")
        return fromWriter(writer.deleteTrack(op.guid));
    return std::nullopt;
}

std::optional<OperationResult> ModelOperations::cue(const BatchOperation& op) const
{
    if (op.name == "cue.create")
        return createCue(op);
    if (op.name == "cue.edit")
        return editCue(op);
    // op.guid was already resolved when the batch built the operation; the track in the fields is
    // still the editor's own text and is resolved here.
    if (op.name == "cue.delete")
        return fromWriter(writer.deleteCue(refs.resolve(text(op.fields, "track")), op.guid));
    return std::nullopt;
}

OperationResult ModelOperations::createTimecode(const BatchOperation& op) const
{
    // Has to be read before the write, because the new key is worked out as the difference between
    // the two sets.
    const auto before = timecodeKeys();
    const WriteResult result =
        writer.createTimecode(text(op.fields, "name"), numberField(op.fields, "number").value_or(0.0),
                              numberField(op.fields, "fps").value_or(25.0));
    if (result.ok)
        recordNew(refs, op.ref, before, timecodeKeys());
    return fromWriter(result);
}

OperationResult ModelOperations::createTrack(const BatchOperation& op) const
{
    // A missing type counts as 1. The check comes before the writer is called, so a refused type
    // leaves the project untouched.
    const auto type = sequenceType(numberField(op.fields, "type").value_or(1.0));
    if (!type)
        return OperationResult::failure(unknownType);
    const auto before = trackGuids();
    const WriteResult result = writer.createTrack(
        *type, text(op.fields, "name"), numberField(op.fields, "number"), numberField(op.fields, "page"),
        numberField(op.fields, "executor"), refs.resolve(text(op.fields, "timecode")));
    if (result.ok)
    {
        // Only a track the writer gave a record: a timecode folder made along the way is no cue list.
        auto after = trackGuids();
        // Without this, a new folder whose GUID sorts after the cue list's would be recorded last
        // and take the ref. Older tracks that drop out here do no harm, since only what is missing
        // from the first set is recorded.
        std::erase_if(after, [&](const std::string& guid)
                      { return api.projectExtState(project, legacy::tracksSection, guid).empty(); });
        recordNew(refs, op.ref, before, after);
    }
    return fromWriter(result);
}

OperationResult ModelOperations::editTrack(const BatchOperation& op) const
{
    // Unlike in a creation, a missing type has no default: the track keeps the one it has.
    if (const auto given = numberField(op.fields, "type"))
    {
        const auto type = sequenceType(*given);
        if (!type)
            return OperationResult::failure(unknownType);
        // A type the writer turns down ends the edit here, before any metadata is written.
        if (const WriteResult typed = writer.setTrackType(op.guid, *type); !typed.ok)
            return fromWriter(typed);
    }
    return fromWriter(writer.editTrackMetadata(
        op.guid, text(op.fields, "name"), numberField(op.fields, "number"), numberField(op.fields, "page"),
        numberField(op.fields, "executor"), refs.resolve(text(op.fields, "timecode"))));
}

OperationResult ModelOperations::createCue(const BatchOperation& op) const
{
    // Filled by the writer through the last argument, so a cue needs no comparison of before and
    // after.
    std::string itemGuid;
    const WriteResult result = writer.createCue(
        cueBatch,
        {refs.resolve(text(op.fields, "track")), text(op.fields, "name"), numberField(op.fields, "number"),
         numberField(op.fields, "fadeTime"), numberField(op.fields, "position").value_or(0.0),
         numberField(op.fields, "duration").value_or(1.0), tags(op.fields),
         legacy::commandProperty(op.fields)},
        &itemGuid);
    if (result.ok && !itemGuid.empty())
        refs.record(op.ref, itemGuid);
    return fromWriter(result);
}

OperationResult ModelOperations::editCue(const BatchOperation& op) const
{
    // Resolved once for both writer calls, as the track may have been created earlier in the same
    // batch.
    const std::string trackGuid = refs.resolve(text(op.fields, "track"));
    // The editor never sends tags with an edit: the cue's stay as they are.
    WriteResult result =
        writer.editCue(trackGuid, op.guid, text(op.fields, "name"), numberField(op.fields, "number"),
                       numberField(op.fields, "fadeTime"), numberField(op.fields, "duration"), std::nullopt);
    // A "command" that gives none clears the cue's; no "command" at all leaves it.
    if (result.ok && hasField(op.fields, "command"))
        result = writer.storeCueCommand(trackGuid, op.guid, legacy::commandProperty(op.fields));
    // The position bypasses the writer and is set on the item itself, only when the steps before
    // it succeeded. Without a position nothing is moved here.
    if (const auto position = numberField(op.fields, "position"); result.ok && position)
        if (MediaItem* item = findProjectItem(api, project, op.guid))
        {
            api.setItemValue(item, "D_POSITION", *position);
            api.updateItem(item);
        }
    return fromWriter(result);
}

OperationResult ModelOperations::setBinding(const BatchOperation& op) const
{
    // The binding can itself refer to things created earlier in the batch, so its refs are
    // replaced before it is stored.
    if (!writeBinding(text(op.fields, "kind"), op.guid, refs.resolveInside(op.fields["gma3Sync"])))
        return OperationResult::failure("the object to bind is gone");
    return {};
}

// Builds one edit of the record and applies it through the raw update that fits the kind. False
// means an unknown kind, an object that was not found, or an update that reported failure.
bool ModelOperations::writeBinding(const std::string& kind, const std::string& guid,
                                   const juce::var& binding) const
{
    // An object binds; anything else (null, absent, another value) unbinds.
    const detail::RecordEdit edit = [&binding](juce::var& record)
    {
        // A record that is no JSON object cannot hold a property; false is returned with nothing
        // changed.
        auto* stored = record.getDynamicObject();
        if (stored == nullptr)
            return false;
        // Just this one property is set or removed, so the rest of the record stays as it was.
        if (isJsonObject(binding))
            stored->setProperty(legacy::keys::gma3Sync, binding);
        else
            stored->removeProperty(legacy::keys::gma3Sync);
        return true;
    };
    if (kind == "track")
    {
        MediaTrack* track = detail::findTrack(api, project, guid);
        return track != nullptr && detail::writeTrackRawUpdate(api, track, guid, edit);
    }
    if (kind == "cue")
    {
        MediaItem* item = findProjectItem(api, project, guid);
        return item != nullptr && detail::writeCueRawUpdate(api, item, guid, edit);
    }
    // A timecode has no track or item to look up first: its record is reached by the GUID alone.
    if (kind == "timecode")
        return detail::writeTimecodeRawUpdate(api, guid, edit);
    return false;
}

std::set<std::string> ModelOperations::timecodeKeys() const
{
    // The set keeps the keys sorted, which gives recordNew its ascending order whatever order
    // REAPER lists them in.
    std::set<std::string> keys;
    std::string key;
    std::string value;
    for (int i = 0; api.enumProjectExtState(project, legacy::timecodesSection, i, key, value); ++i)
        keys.insert(key);
    return keys;
}

std::set<std::string> ModelOperations::trackGuids() const
{
    std::set<std::string> guids;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
        if (MediaTrack* track = api.track(project, i))
            guids.insert(api.trackGuid(track));
    return guids;
}
} // namespace tvrn::link
