/*
 * Maintains the sync object inside stored track, cue and timecode records, which links REAPER
 * objects to console objects. The gma3metadata functions change a parsed record in memory and
 * report false when it can't be changed. The Gma3Bindings methods look up the GUIDs and pass those
 * functions to the raw update helpers, which deal with the stored record. Two project-wide passes
 * build on this: one fills in missing structure on typed tracks and their items, the other removes
 * the console's side of it.
 */
#include "sync/Gma3Bindings.h"

#include "model/LegacySchema.h"
#include "writers/RawRecordUpdate.h"
#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"

#include <set>

namespace tvrn::sync
{
namespace
{
namespace keys = legacy::keys;

constexpr const char* schemaVersionKey = "schemaVersion";
constexpr const char* reaperItemGUIDKey = "reaperItemGUID";
constexpr const char* sequenceKey = "sequence";

juce::var text(const std::string& value)
{
    return juce::String::fromUTF8(value.data(), static_cast<int>(value.size()));
}

// A value under the key that is not an object is replaced by a new, empty one. The parent owns the
// object, so the returned reference holds only as long as the property is not replaced or removed.
juce::DynamicObject& ensureObject(juce::DynamicObject& parent, const char* key)
{
    if (auto* existing = parent.getProperty(key).getDynamicObject())
        return *existing;
    auto* made = new juce::DynamicObject();
    parent.setProperty(key, juce::var(made));
    return *made;
}

void copyProperty(juce::DynamicObject& target, const char* targetKey, const juce::DynamicObject& source,
                  const char* sourceKey)
{
    const juce::var value = source.getProperty(sourceKey);
    // A value missing in the source is also removed from the target, so the copy never keeps a
    // stale one: once the record loses its page, the sequence loses it too.
    if (value.isVoid() || value.isUndefined())
        target.removeProperty(targetKey);
    else
        target.setProperty(targetKey, value);
}

juce::DynamicObject& ensureSync(juce::DynamicObject& record)
{
    return ensureObject(record, keys::gma3Sync);
}

std::string itemTrackGuid(const ReaperApi& api, MediaItem* item)
{
    auto* track = api.itemTrack(item);
    return track != nullptr ? api.trackGuid(track) : std::string();
}

// Decides which tracks the two project-wide passes handle: those with a stored record that names a
// usable type.
bool isTypedTrack(const ReaperApi& api, MediaTrack* track)
{
    const auto stored = detail::trackRecord(api, track);
    return stored && legacy::trackType(stored->record);
}
} // namespace

namespace gma3metadata
{
// Can be repeated safely on the same record: the GUID and sequence values are refreshed from it,
// while existing events and the console's own binding stay.
bool ensureTrackBinding(juce::var& trackRecord, const std::string& trackGuid)
{
    auto* record = trackRecord.getDynamicObject();
    if (record == nullptr)
        return false;
    auto& sync = ensureSync(*record);
    sync.setProperty(schemaVersionKey, 1);
    sync.setProperty(keys::reaperTrackGUID, text(trackGuid));
    // The sequence object mirrors four fields of the record itself. The record leads: a differing
    // value here is overwritten on the next call.
    auto& sequence = ensureObject(sync, sequenceKey);
    copyProperty(sequence, keys::number, *record, keys::num);
    copyProperty(sequence, keys::page, *record, keys::page);
    copyProperty(sequence, "executor", *record, keys::exec);
    copyProperty(sequence, "timecode", *record, keys::tc);
    // Called for its effect only: it makes sure that an events object exists and keeps the one
    // already there.
    ensureObject(sync, keys::events);
    return true;
}

// Writes both GUIDs anew on each call, so an item that moved to another track gets the new track's
// GUID while its events stay.
bool ensureCueBinding(juce::var& cueRecord, const std::string& itemGuid, const std::string& trackGuid)
{
    auto* record = cueRecord.getDynamicObject();
    if (record == nullptr)
        return false;
    auto& sync = ensureSync(*record);
    sync.setProperty(schemaVersionKey, 1);
    sync.setProperty(reaperItemGUIDKey, text(itemGuid));
    sync.setProperty(keys::reaperTrackGUID, text(trackGuid));
    ensureObject(sync, keys::events);
    return true;
}

bool setCueEventBinding(juce::var& cueRecord, const std::string& itemGuid, const std::string& trackGuid,
                        const std::string& role, const juce::var& binding)
{
    // The order matters: role and binding are checked before ensureCueBinding touches the record,
    // so a refused call leaves it unchanged.
    if (role.empty() || binding.getDynamicObject() == nullptr ||
        !ensureCueBinding(cueRecord, itemGuid, trackGuid))
        return false;
    auto& events = ensureObject(ensureSync(*cueRecord.getDynamicObject()), keys::events);
    // Replaces the binding of this role only; setting "action-end" leaves "action-start" as it
    // was.
    events.setProperty(juce::Identifier(text(role).toString()), binding);
    return true;
}

// Reads without creating anything, unlike the functions above, so asking for a binding does not
// alter the record.
juce::var cueEventBinding(const juce::var& cueRecord, const std::string& role)
{
    return legacy::objectProperty(
        legacy::objectProperty(legacy::objectProperty(cueRecord, keys::gma3Sync), keys::events), role);
}

bool clearTrackGma3Binding(juce::var& trackRecord)
{
    auto* record = trackRecord.getDynamicObject();
    if (record == nullptr)
        return false;
    // Only the console's part goes; the track GUID, the sequence values and the events remain. A
    // record without a sync object gains an empty one here.
    ensureSync(*record).removeProperty(keys::gma3);
    return true;
}

bool clearCueEventBindings(juce::var& cueRecord)
{
    auto* record = cueRecord.getDynamicObject();
    if (record == nullptr)
        return false;
    // The events are replaced by an empty object, not removed, so the record keeps the shape that
    // ensureCueBinding gives it. The item and track GUIDs stay.
    ensureSync(*record).setProperty(keys::events, juce::var(new juce::DynamicObject()));
    return true;
}

bool clearTimecodeGma3Binding(juce::var& timecodeRecord)
{
    auto* record = timecodeRecord.getDynamicObject();
    if (record == nullptr)
        return false;
    // Goes further than the track and cue versions: the whole sync object is dropped.
    record->removeProperty(keys::gma3Sync);
    return true;
}
} // namespace gma3metadata

bool Gma3Bindings::ensureTrackBinding(MediaTrack* track) const
{
    if (track == nullptr)
        return false;
    const auto guid = api.trackGuid(track);
    // The name is qualified because the member function of the same name would otherwise be found
    // first.
    return detail::writeTrackRawUpdate(api, track, guid,
                                       [&guid](juce::var& record)
                                       { return gma3metadata::ensureTrackBinding(record, guid); });
}

bool Gma3Bindings::clearTrackGma3Binding(MediaTrack* track) const
{
    if (track == nullptr)
        return false;
    return detail::writeTrackRawUpdate(api, track, api.trackGuid(track), gma3metadata::clearTrackGma3Binding);
}

bool Gma3Bindings::ensureCueBinding(MediaItem* item) const
{
    if (item == nullptr)
        return false;
    const auto guid = api.itemGuid(item);
    // An item without a track yields an empty GUID, which is then stored as the track GUID.
    const auto trackGuid = itemTrackGuid(api, item);
    return detail::writeCueRawUpdate(api, item, guid,
                                     [&](juce::var& record)
                                     { return gma3metadata::ensureCueBinding(record, guid, trackGuid); });
}

bool Gma3Bindings::setCueEventBinding(MediaItem* item, const std::string& role,
                                      const juce::var& binding) const
{
    if (item == nullptr)
        return false;
    const auto guid = api.itemGuid(item);
    const auto trackGuid = itemTrackGuid(api, item);
    return detail::writeCueRawUpdate(
        api, item, guid,
        [&](juce::var& record)
        { return gma3metadata::setCueEventBinding(record, guid, trackGuid, role, binding); });
}

juce::var Gma3Bindings::cueEventBinding(MediaItem* item, const std::string& role) const
{
    if (item == nullptr)
        return {};
    // An item without a stored record and a role without a binding both end in a void var, so
    // callers can't tell the two apart.
    const auto stored = detail::itemRecord(api, item);
    return stored ? gma3metadata::cueEventBinding(stored->record, role) : juce::var();
}

BindingCounts Gma3Bindings::initializeProjectBindings() const
{
    BindingCounts counts;
    ReaProject* project = detail::currentProject(api);
    if (project == nullptr)
        return counts;
    for (int i = 0; i < api.trackCount(project); ++i)
    {
        auto* track = api.track(project, i);
        // A track whose own binding could not be written is skipped along with its items, so the
        // item count covers only items on counted tracks.
        if (track == nullptr || !isTypedTrack(api, track) || !ensureTrackBinding(track))
            continue;
        ++counts.tracks;
        for (int j = 0; j < api.itemCount(track); ++j)
            if (ensureCueBinding(api.item(track, j)))
                ++counts.items;
    }
    return counts;
}

BindingCounts Gma3Bindings::resetProjectBindings() const
{
    BindingCounts counts;
    ReaProject* project = detail::currentProject(api);
    if (project == nullptr)
        return counts;
    // Several tracks can share one timecode; the set makes sure that it is cleared and counted
    // once. With three tracks on two timecodes, two records are updated.
    std::set<std::string> timecodes;
    for (int i = 0; i < api.trackCount(project); ++i)
    {
        auto* track = api.track(project, i);
        const auto stored = track != nullptr ? detail::trackRecord(api, track) : std::nullopt;
        if (!stored || !legacy::trackType(stored->record))
            continue;
        // Only timecodes named by a typed track are collected; other timecode records are left
        // alone.
        if (auto tc = legacy::stringProperty(stored->record, keys::tc); !tc.empty())
            timecodes.insert(std::move(tc));
        // Unlike in the initialising pass, a failed track write does not skip the items: they are
        // cleared and counted on their own.
        if (clearTrackGma3Binding(track))
            ++counts.tracks;
        for (int j = 0; j < api.itemCount(track); ++j)
        {
            auto* item = api.item(track, j);
            if (item != nullptr &&
                detail::writeCueRawUpdate(api, item, api.itemGuid(item), gma3metadata::clearCueEventBindings))
                ++counts.items;
        }
    }
    // Runs after the track loop, when the set is complete.
    for (const auto& guid : timecodes)
        if (detail::writeTimecodeRawUpdate(api, guid, gma3metadata::clearTimecodeGma3Binding))
            ++counts.timecodes;
    return counts;
}
} // namespace tvrn::sync
