/*
 * Turns a REAPER project into one JSON object: its tracks with their items, then the tombstones of
 * deleted tracks and timecodes. build() walks the tracks, finds the stored record of each track
 * and item, and hands record, GUID and times to the gma3wire functions, which get no ReaperApi and
 * only shape JSON. One TimecodeLookup lasts for one build and serves both the live tracks and the
 * track tombstones. JUCE values share nested objects by reference count, so an object inside the
 * snapshot is the same one as in the parsed record, and changing it there changes both.
 */
#include "sync/Gma3Snapshot.h"

#include "model/LegacySchema.h"
#include "model/PreferencesStore.h"
#include "model/ProjectReader.h"
#include "shared/JsonLine.h"
#include "shared/JsonValue.h"
#include "writers/CueTrackReader.h"

#include <map>

namespace tvrn::sync
{
namespace
{
namespace keys = legacy::keys;

// Sets the target key to the source's stored value, when the source is an object that has one.
void copyVerbatim(juce::DynamicObject& target, const char* targetKey, const juce::var& source,
                  const char* sourceKey)
{
    // An absent key stays absent in the target instead of becoming an empty value, so a reader can
    // tell "never stored" from a stored 0 or empty text.
    const juce::var value = legacy::objectProperty(source, sourceKey);
    if (!value.isVoid() && !value.isUndefined())
        target.setProperty(targetKey, value);
}

// The stored value, else the fallback text.
juce::var storedOr(const juce::var& record, const char* key, const std::string& fallback)
{
    // Only a missing value takes the fallback; a stored 0 or empty text counts as stored and wins.
    const juce::var value = legacy::objectProperty(record, key);
    return value.isVoid() || value.isUndefined() ? jsonText(fallback) : value;
}

juce::var commandEntry(const CueCommand& command)
{
    auto* entry = new juce::DynamicObject();
    if (command.token)
        entry->setProperty(keys::token, jsonText(*command.token));
    if (command.endToken)
        entry->setProperty(keys::endToken, jsonText(*command.endToken));
    // The key has three states: left out without hasTargetCue, present with an empty value when
    // the flag is set but there is no number, and present with the number otherwise.
    if (command.hasTargetCue)
        entry->setProperty("targetCueNumber",
                           command.targetCue ? juce::var(*command.targetCue) : juce::var());
    return juce::var(entry);
}

// The project's own record wins. The copy kept on the track or item is parsed only when that
// record is missing or is no object, and with neither the result is empty and the caller skips the
// track or item.
std::optional<juce::var> recordOf(const ReaperApi& api, ReaProject* project, const char* section,
                                  const std::string& key, const std::string& copyText)
{
    if (auto central = legacy::parseObject(api.projectExtState(project, section, key)))
        return central;
    return legacy::parseObject(copyText);
}

// Timecode records by GUID, each read once per build; void for one that is missing or no object.
class TimecodeLookup
{
public:
    TimecodeLookup(const ReaperApi& reaperApi, ReaProject* target) : api(reaperApi), project(target) {}

    juce::var operator()(const std::string& guid)
    {
        // An empty GUID means the record names no timecode; void makes the entry functions leave
        // the timecode's number and name out.
        if (guid.empty())
            return {};
        auto found = records.find(guid);
        if (found == records.end())
        {
            auto record = legacy::parseObject(api.projectExtState(project, legacy::timecodesSection, guid));
            // A missing or broken record is cached as void too, so ten tracks that name the same
            // lost timecode cost one read, not ten.
            found = records.emplace(guid, record ? *record : juce::var()).first;
        }
        return found->second;
    }

private:
    const ReaperApi& api;
    ReaProject* project;
    std::map<std::string, juce::var> records;
};

juce::Array<juce::var> itemEntries(const ReaperApi& api, ReaProject* project, MediaTrack* track)
{
    juce::Array<juce::var> items;
    for (int i = 0; i < api.itemCount(track); ++i)
    {
        auto* item = api.item(track, i);
        if (item == nullptr)
            continue;
        const auto guid = api.itemGuid(item);
        const auto record =
            recordOf(api, project, legacy::cuesSection, guid, api.itemString(item, legacy::objectCopyKey));
        // Without a record the item is not reported, so a track can have fewer entries than items.
        if (!record)
            continue;
        // The position is the item's own, so a moved item is reported where it stands now,
        // whatever its record says. The duration is recordedDuration's choice between the record
        // and the item's current length.
        items.add(
            gma3wire::itemEntry(*record, guid, api.itemValue(item, "D_POSITION"),
                                CueTrackReader::recordedDuration(*record, api.itemValue(item, "D_LENGTH"))));
    }
    return items;
}

// Every object record of a section, in enumeration order, each read again by its key.
template <typename Entry>
juce::Array<juce::var> sectionEntries(const ReaperApi& api, ReaProject* project, const char* section,
                                      Entry entry)
{
    juce::Array<juce::var> entries;
    std::string key;
    std::string value;
    // The index counts every key, also those whose text is no object, so a broken record is passed
    // over and does not end the loop.
    for (int i = 0; api.enumProjectExtState(project, section, i, key, value); ++i)
        if (const auto record = legacy::parseObject(api.projectExtState(project, section, key)))
            entries.add(entry(*record, key));
    return entries;
}

std::string expectedShow(const ReaperApi& api, ReaProject* project)
{
    std::string path;
    // The preferences are read without naming a project, so for any other tab they could belong to
    // the wrong one. The empty result makes snapshot() leave the expected show out.
    if (project != api.currentProject(path))
        return {};
    const auto sync = PreferencesStore(api).getProjectPreferenceValues("GMA3Sync");
    return sync ? legacy::stringProperty(*sync, "gma3ShowGUID") : std::string();
}
} // namespace

namespace gma3wire
{
juce::var itemEntry(const juce::var& cueRecord, const std::string& itemGuid, double position, double duration)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty("reaperItemGUID", jsonText(itemGuid));
    copyVerbatim(*entry, "number", cueRecord, keys::cueNumber);
    copyVerbatim(*entry, keys::name, cueRecord, keys::name);
    // A fade time that cannot be read as a number is left out, not sent as 0.
    if (const auto fade = legacy::numericProperty(cueRecord, keys::fadeTime))
        entry->setProperty(keys::fadeTime, *fade);
    entry->setProperty(keys::position, position);
    entry->setProperty(keys::duration, duration);
    copyVerbatim(*entry, keys::gma3Sync, cueRecord, keys::gma3Sync);
    if (const auto command = legacy::commandProperty(cueRecord))
        entry->setProperty(keys::command, commandEntry(*command));
    return juce::var(entry);
}

// The app's member names differ from the stored ones: num becomes the sequence number, exec the
// executor, tc the timecode GUID. With a void timecode record its number, name and sync data are
// absent, while the GUID from the track record still goes out.
juce::var trackEntry(const juce::var& trackRecord, const std::string& trackGuid,
                     const juce::var& timecodeRecord, const juce::Array<juce::var>& items)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty(keys::reaperTrackGUID, jsonText(trackGuid));
    copyVerbatim(*entry, keys::type, trackRecord, keys::type);
    copyVerbatim(*entry, keys::name, trackRecord, keys::name);
    copyVerbatim(*entry, "sequenceNumber", trackRecord, keys::num);
    copyVerbatim(*entry, keys::page, trackRecord, keys::page);
    copyVerbatim(*entry, "executor", trackRecord, keys::exec);
    copyVerbatim(*entry, "timecode", trackRecord, keys::tc);
    copyVerbatim(*entry, "timecodeNumber", timecodeRecord, keys::number);
    copyVerbatim(*entry, "timecodeName", timecodeRecord, keys::name);
    copyVerbatim(*entry, "gma3TimecodeSync", timecodeRecord, keys::gma3Sync);
    copyVerbatim(*entry, keys::gma3Sync, trackRecord, keys::gma3Sync);
    entry->setProperty("items", items);
    return juce::var(entry);
}

// Has the shape of a track entry, but its list of items is always empty and the timecode's sync
// data is not included. A tombstone that stores no track GUID is named by its section key.
juce::var tombstoneEntry(const juce::var& tombstone, const std::string& key, const juce::var& timecodeRecord)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty(keys::reaperTrackGUID, storedOr(tombstone, keys::reaperTrackGUID, key));
    copyVerbatim(*entry, "sequenceNumber", tombstone, keys::num);
    copyVerbatim(*entry, keys::type, tombstone, keys::type);
    copyVerbatim(*entry, keys::name, tombstone, keys::name);
    copyVerbatim(*entry, keys::page, tombstone, keys::page);
    copyVerbatim(*entry, "executor", tombstone, keys::exec);
    copyVerbatim(*entry, "timecode", tombstone, keys::tc);
    copyVerbatim(*entry, "timecodeNumber", timecodeRecord, keys::number);
    copyVerbatim(*entry, "timecodeName", timecodeRecord, keys::name);
    copyVerbatim(*entry, keys::gma3Sync, tombstone, keys::gma3Sync);
    entry->setProperty("items", juce::Array<juce::var>());
    return juce::var(entry);
}

juce::var timecodeTombstoneEntry(const juce::var& tombstone, const std::string& key)
{
    auto* entry = new juce::DynamicObject();
    // Older or partial records may lack the GUID; the key they are stored under then stands in for
    // it.
    entry->setProperty("timecode", storedOr(tombstone, keys::timecodeGUID, key));
    copyVerbatim(*entry, "timecodeNumber", tombstone, keys::number);
    copyVerbatim(*entry, "timecodeName", tombstone, keys::name);
    copyVerbatim(*entry, "gma3TimecodeSync", tombstone, keys::gma3Sync);
    return juce::var(entry);
}

juce::var snapshot(const std::string& projectIdentity, const std::string& expectedShowGuid,
                   const juce::Array<juce::var>& tracks, const juce::Array<juce::var>& deletedTracks,
                   const juce::Array<juce::var>& deletedTimecodes)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty("projectIdentity", jsonText(projectIdentity));
    // Both optional members follow the same rule: no member at all when there is nothing to say.
    // The two track lists are always there, even when empty.
    if (!expectedShowGuid.empty())
        entry->setProperty("expectedGMA3ShowGUID", jsonText(expectedShowGuid));
    entry->setProperty("tracks", tracks);
    entry->setProperty("deletedTracks", deletedTracks);
    if (!deletedTimecodes.isEmpty())
        entry->setProperty("deletedTimecodes", deletedTimecodes);
    return juce::var(entry);
}
} // namespace gma3wire

juce::var Gma3Snapshot::build() const
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    return build(project, path);
}

juce::var Gma3Snapshot::build(ReaProject* project, const std::string& path) const
{
    // With no project the app still gets a well-formed object: an empty identity and two empty
    // lists, without the time offset and command track members that are set at the end.
    if (project == nullptr)
        return gma3wire::snapshot({}, {}, {}, {}, {});

    TimecodeLookup timecode(api, project);
    juce::Array<juce::var> tracks;
    for (int i = 0; i < api.trackCount(project); ++i)
    {
        auto* track = api.track(project, i);
        if (track == nullptr)
            continue;
        const auto guid = api.trackGuid(track);
        const auto record = recordOf(api, project, legacy::tracksSection, guid,
                                     api.trackString(track, legacy::objectCopyKey));
        // A track counts only when its record has a type that trackType recognises; plain REAPER
        // tracks drop out here, before their items are read.
        if (!record || !legacy::trackType(*record))
            continue;
        auto items = itemEntries(api, project, track);
        tracks.add(
            gma3wire::trackEntry(*record, guid, timecode(legacy::stringProperty(*record, keys::tc)), items));
    }
    // The lambda captures the lookup by reference, so a timecode already read for a live track is
    // not read again for a tombstone.
    const auto deletedTracks = sectionEntries(
        api, project, legacy::deletedTracksSection,
        [&timecode](const juce::var& record, const std::string& key) {
            return gma3wire::tombstoneEntry(record, key, timecode(legacy::stringProperty(record, keys::tc)));
        });
    const auto deletedTimecodes = sectionEntries(api, project, legacy::deletedTimecodesSection,
                                                 [](const juce::var& record, const std::string& key)
                                                 { return gma3wire::timecodeTombstoneEntry(record, key); });

    auto made = gma3wire::snapshot(projectIdentity(project, path), expectedShow(api, project), tracks,
                                   deletedTracks, deletedTimecodes);
    // snapshot() always returns an object, so the pointer needs no check. These two members are
    // added here and not there, which puts them last in the key order.
    auto* object = made.getDynamicObject();
    object->setProperty("projectTimeOffset", api.projectTimeOffset(project));
    object->setProperty("commandTracks", true);
    return made;
}

std::string Gma3Snapshot::buildLine() const
{
    return json::toLine(build());
}
} // namespace tvrn::sync
