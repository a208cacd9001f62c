/*
 * Builds REAPER tracks, items and timecode records from the console's source objects.
 * buildInOneUndoStep opens the write and runs the caller's build inside it; such a build can take
 * a GUID from createTimecodeRecord and pass it to createTrackFromSource, which makes the track and
 * its record, then one item per cue through addCue. The helpers undo nothing themselves: a false,
 * a null or an empty GUID has to travel up as a reason, and only buildInOneUndoStep commits or
 * rolls back. sourceCuesFit writes nothing, so it can turn a source down before the first change.
 */
#include "sync/Gma3Sources.h"

#include "model/LegacySchema.h"
#include "shared/JsonValue.h"
#include "sync/Gma3ApplyPlan.h"
#include "sync/Gma3Bindings.h"
#include "writers/ItemNotes.h"
#include "writers/TimecodeFolders.h"
#include "writers/WriteSupport.h"

#include <algorithm>

namespace tvrn::sync
{
namespace
{
namespace keys = legacy::keys;

// The source as a track record keeps it, without the console's list of cues, which a long sequence
// would make too large to read back.
juce::var withoutItems(const juce::var& source)
{
    // A new object, because erasing the list from the source itself would take the cues away from
    // createTrackFromSource, which reads them after the track record is written. A source that is
    // no object gives an empty one.
    auto* copy = new juce::DynamicObject();
    if (auto* object = source.getDynamicObject())
        for (const auto& property : object->getProperties())
            if (property.name.toString() != "items")
                copy->setProperty(property.name, property.value);
    return juce::var(copy);
}

std::string trackRecordText(const juce::var& source, const std::string& trackGuid, TrackType type,
                            const std::string& timecodeGuid)
{
    auto record = juce::var(new juce::DynamicObject());
    auto* object = record.getDynamicObject();
    object->setProperty(keys::guid, jsonText(trackGuid));
    object->setProperty(keys::type, static_cast<int>(type));
    object->setProperty(keys::name, jsonText(legacy::stringProperty(source, keys::name)));
    legacy::setOptionalNumber(*object, keys::num, legacy::numericProperty(source, "sequenceNumber"));
    legacy::setOptionalNumber(*object, keys::page, legacy::numericProperty(source, keys::page));
    legacy::setOptionalNumber(*object, keys::exec, legacy::numericProperty(source, "executor"));
    object->setProperty(keys::tc, jsonText(timecodeGuid));
    // Must come before the next statement, which dereferences the object under gma3Sync without a
    // check and relies on the binding having put it there.
    gma3metadata::ensureTrackBinding(record, trackGuid);
    legacy::objectProperty(record, keys::gma3Sync)
        .getDynamicObject()
        ->setProperty(keys::gma3, withoutItems(source));
    return legacy::recordText(record);
}

// The creation events the plan parser makes of the cue, as on the new track.
juce::var creationEvents(const juce::var& cue, const std::string& trackGuid)
{
    // Cloned because JUCE values share their object: setting the track GUID on the cue itself
    // would change the caller's source.
    auto copy = legacy::clonedObject(cue);
    if (!copy)
        return {};
    copy->getDynamicObject()->setProperty("reaperTrackGUID", jsonText(trackGuid));
    juce::Array<juce::var> creations;
    creations.add(*copy);
    auto* mutations = new juce::DynamicObject();
    mutations->setProperty("createItems", creations);
    auto* plan = new juce::DynamicObject();
    plan->setProperty("reaperMutations", juce::var(mutations));
    // Wraps the one cue as a plan with a single createItems entry, so its events come from the
    // same parser as those of an ordinary plan. When the parser accepts no creation, the result is
    // void and the cue record gets no events.
    const auto parsed = planGma3Apply(juce::var(plan));
    return parsed.itemCreations.empty() ? juce::var() : parsed.itemCreations.front().events;
}

struct SourceCue
{
    double position = 0.0;
    double duration = 0.0;
    std::optional<double> number;
    std::string label;
};

// Picks number and label by track type. A command cue takes its target cue as number and its name
// as label, or its token when the name is empty. Any other cue uses its name only when it has a
// number: name "Intro" with number 3 gives "Intro", but without a number the label is the token,
// even if a name is present.
SourceCue sourceCue(const juce::var& cue, TrackType type)
{
    SourceCue made;
    made.position = legacy::numericProperty(cue, keys::position).value_or(0.0);
    made.duration = legacy::numericProperty(cue, keys::duration).value_or(0.0);
    const auto name = legacy::stringProperty(cue, keys::name);
    if (type == TrackType::Command)
    {
        made.number = legacy::numericProperty(cue, "targetCueNumber");
        made.label = !name.empty() ? name : legacy::stringProperty(cue, keys::token);
    }
    else
    {
        made.number = legacy::numericProperty(cue, keys::cueNumber);
        made.label = made.number ? name : legacy::stringProperty(cue, keys::token);
    }
    return made;
}

std::string cueRecordText(const juce::var& cue, const SourceCue& made, const std::string& itemGuid,
                          const std::string& trackGuid)
{
    auto record = juce::var(new juce::DynamicObject());
    auto* object = record.getDynamicObject();
    object->setProperty(keys::name, jsonText(made.label));
    // The record always holds a number: a cue without one is stored as 0, while its label is still
    // made from the empty number.
    object->setProperty(keys::cueNumber, made.number.value_or(0.0));
    if (const auto fade = legacy::numericProperty(cue, keys::fadeTime))
        object->setProperty(keys::fadeTime, *fade);
    object->setProperty(keys::position, made.position);
    object->setProperty(keys::duration, made.duration);
    object->setProperty(keys::trackGUID, jsonText(trackGuid));
    // The binding comes first because the events are stored inside the gma3Sync object, which is
    // dereferenced unchecked below.
    gma3metadata::ensureCueBinding(record, itemGuid, trackGuid);
    if (const auto events = creationEvents(cue, trackGuid); events.isObject())
        legacy::objectProperty(record, keys::gma3Sync).getDynamicObject()->setProperty(keys::events, events);
    return legacy::recordText(record);
}

bool addCue(const ReaperApi& api, WriteTransaction& write, MediaTrack* track, const std::string& trackGuid,
            TrackType type, const juce::var& cue)
{
    auto* item = write.addItem(track);
    if (item == nullptr)
        return false;
    const auto made = sourceCue(cue, type);
    write.setItemValue(item, "D_POSITION", made.position);
    // A REAPER item needs some length to be seen, so a cue of duration 0 becomes an item of 0.001
    // s. The record keeps the source's 0.
    write.setItemValue(item, "D_LENGTH", std::max(0.001, made.duration));
    write.applyItemStyle(item);
    const auto guid = api.itemGuid(item);
    // The GUID is the key of the cue record, so without one there is nothing to store under. The
    // item is left for the caller's rollback.
    if (!write.keep(!guid.empty()))
        return false;
    write.createdRecord(legacy::cuesSection, guid);
    const bool labelled = type == TrackType::Command || type == TrackType::CueList;
    // Only command and cue list tracks get a label composed with the number; other types show the
    // plain text.
    write.setCueRecordAndLabel(item, guid, cueRecordText(cue, made, guid, trackGuid),
                               labelled ? detail::cueLabel(made.label, type, made.number, {}) : made.label);
    return !write.failed();
}
} // namespace

std::vector<juce::var> arrayValues(const juce::var& value)
{
    if (auto* array = value.getArray())
        return std::vector<juce::var>(array->begin(), array->end());
    return {};
}

std::vector<std::string> sectionKeys(const ReaperApi& api, const char* section)
{
    std::vector<std::string> keys;
    std::string key;
    std::string value;
    // A null project is REAPER's way to name the active one. The keys are collected in full first,
    // so a caller can delete records afterwards without shifting the indexes of a running
    // enumeration.
    for (int i = 0; api.enumProjectExtState(nullptr, section, i, key, value); ++i)
        keys.push_back(key);
    return keys;
}

std::string createTimecodeRecord(const ReaperApi& api, WriteTransaction& write, const juce::var& source)
{
    const auto guid = api.generateGuid();
    // Nothing has been written yet at this point, so an empty result leaves no half-made record
    // behind.
    if (guid.empty())
        return {};
    auto record = juce::var(new juce::DynamicObject());
    auto* object = record.getDynamicObject();
    legacy::setOptionalNumber(*object, keys::number, legacy::numericProperty(source, "gma3TimecodeNumber"));
    object->setProperty(keys::name, jsonText(legacy::stringProperty(source, "gma3TimecodeName")));
    object->setProperty(keys::fps, 25);
    auto* sync = new juce::DynamicObject();
    sync->setProperty(keys::gma3TimecodeGUID,
                      jsonText(legacy::stringProperty(source, keys::gma3TimecodeGUID)));
    sync->setProperty(keys::gma3TimecodeAddress,
                      jsonText(legacy::stringProperty(source, keys::gma3TimecodeAddress)));
    object->setProperty(keys::gma3Sync, juce::var(sync));
    write.createdRecord(legacy::timecodesSection, guid);
    write.setRecord(legacy::timecodesSection, guid, legacy::recordText(record));
    return guid;
}

MediaTrack* createTrackFromSource(const ReaperApi& api, ReaProject* project, WriteTransaction& write,
                                  const juce::var& source, TrackType type, const std::string& timecodeGuid,
                                  ApplyResult& result, std::string& error)
{
    auto* track = api.insertTrackAtEnd(project);
    if (track == nullptr)
    {
        error = "REAPER refused a new track";
        return nullptr;
    }
    write.createdTrack(track);
    const auto guid = api.trackGuid(track);
    // The answer is not tested here; the failed() check below covers the GUID, the style and the
    // record together, before any cue is added.
    write.keep(!guid.empty());
    write.applySequenceStyle(track, type);
    write.setTrackRecord(track, guid, legacy::stringProperty(source, keys::name),
                         trackRecordText(source, guid, type, timecodeGuid));
    if (write.failed())
    {
        error = "REAPER refused a new track";
        return nullptr;
    }
    // Counted once the track and its record stand; items are counted one by one as they succeed.
    // On a null return the track may already exist, so the caller must report the error as its
    // reason for the undo to remove it.
    ++result.tracks;
    for (const auto& cue : arrayValues(legacy::objectProperty(source, "items")))
    {
        if (!addCue(api, write, track, guid, type, cue))
        {
            error = "REAPER refused a new item";
            return nullptr;
        }
        ++result.createdItems;
    }
    return track;
}

bool sourceCuesFit(const juce::var& source)
{
    for (const auto& cue : arrayValues(legacy::objectProperty(source, "items")))
    {
        // Missing or non-numeric times count as 0, the same defaults as in sourceCue, so the
        // values checked are the ones that would be written.
        const double position = legacy::numericProperty(cue, keys::position).value_or(0.0);
        const double duration = legacy::numericProperty(cue, keys::duration).value_or(0.0);
        if (!Gma3Apply::holds(position) || !Gma3Apply::holds(duration))
            return false;
    }
    return true;
}

ApplyResult buildInOneUndoStep(const ReaperApi& api, const char* label, const std::string& what,
                               const StructureBuild& build)
{
    ApplyResult result;
    ReaProject* project = detail::currentProject(api);
    if (project == nullptr)
    {
        result.messages.emplace_back("no active REAPER project");
        return result;
    }
    WriteTransaction write(api, project, label, Gma3Apply::replaceUndoFlags);
    auto reason = build(project, write, result);
    // Each step runs only while there is no reason yet, so the first failure is the one reported.
    // The folder migration comes after the build so that it also sees the timecodes just created.
    if (reason.empty() && !detail::migrateTimecodeFolders(api, project, write))
        reason = "REAPER refused a timecode folder track";
    if (reason.empty())
        write.syncHeaderSlots();
    // Tested last, so it also catches refused writes that the build or the header slots did not
    // report themselves.
    if (reason.empty() && write.failed())
        reason = "REAPER refused part of the new structure";
    if (reason.empty())
    {
        write.commit(label);
        return result;
    }
    // If the undo is refused, the message says so, because the project may then still hold part of
    // the structure. With what as "Import", a normal rollback reads "Import failed and was rolled
    // back: REAPER refused a new item".
    const bool undone = write.undoInReaper();
    result.messages.push_back(
        what + (undone ? " failed and was rolled back: " : " failed and REAPER could not roll it back: ") +
        reason);
    return result;
}
} // namespace tvrn::sync
