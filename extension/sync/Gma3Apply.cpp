#include "sync/Gma3Apply.h"

#include "model/CueCommands.h"
#include "model/LegacySchema.h"
#include "sync/Gma3Bindings.h"
#include "sync/PeerJson.h"
#include "writers/ItemNotes.h"
#include "writers/RawRecordUpdate.h"
#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

namespace tvrn::sync
{
namespace
{
namespace keys = legacy::keys;

// Closer than this to the console's time is no move, and a length no change.
constexpr double timeTolerance = 0.000001;
// A release duration this close to the length is no change.
constexpr double releaseTolerance = 0.0005;
constexpr double shortestItem = 0.001;

juce::var text(const std::string& value)
{
    return juce::String::fromUTF8(value.data(), static_cast<int>(value.size()));
}

// Makes one entry's changes whole or not at all: when REAPER refused any of them, what the entry
// changed is put back and the write goes on with the next entry.
bool whole(WriteTransaction& write, const std::function<bool()>& changes)
{
    const auto point = write.savepoint();
    if (changes() && !write.failed())
        return true;
    write.rollBackTo(point);
    return false;
}

juce::DynamicObject* objectAt(const juce::var& record, const char* key)
{
    return legacy::objectProperty(record, key).getDynamicObject();
}

// The items of a project by GUID, in track and item order, built on first use and kept in step with
// the deletions and creations of one application.
class ItemIndex
{
public:
    using Found = std::pair<MediaTrack*, MediaItem*>;

    ItemIndex(const ReaperApi& reaperApi, ReaProject* target) : api(reaperApi), project(target) {}

    Found find(const std::string& guid)
    {
        build();
        const auto found = items.find(guid);
        return found == items.end() || found->second.empty() ? Found{} : found->second.front();
    }

    void removed(const std::string& guid, MediaItem* item)
    {
        auto& matches = items[guid];
        std::erase_if(matches, [item](const Found& match) { return match.second == item; });
    }

    void added(const std::string& guid, MediaTrack* track, MediaItem* item)
    {
        if (built)
            items[guid].emplace_back(track, item);
    }

private:
    void build()
    {
        if (built)
            return;
        built = true;
        for (int i = 0; i < api.trackCount(project); ++i)
        {
            auto* track = api.track(project, i);
            for (int j = 0; j < api.itemCount(track); ++j)
                if (auto* item = api.item(track, j))
                    items[api.itemGuid(item)].emplace_back(track, item);
        }
    }

    const ReaperApi& api;
    ReaProject* project;
    bool built = false;
    std::unordered_map<std::string, std::vector<Found>> items;
};

class PlanApplication
{
public:
    PlanApplication(const ReaperApi& reaperApi, ReaProject* target, ApplyResult& outcome)
        : api(reaperApi), project(target), result(outcome), index(reaperApi, target)
    {
    }

    void run(const Gma3ApplyPlan& plan, const std::function<bool()>& alongside)
    {
        // Written before any block: the state REAPER keeps when the first block closes holds them.
        const bool wroteAlongside = alongside && alongside();
        for (const auto& binding : plan.trackBindings)
            bindTrack(binding);
        std::optional<WriteTransaction> structure;
        if (!plan.trackRenames.empty() || !plan.cueUpdates.empty() || !plan.itemDeletions.empty() ||
            !plan.itemCreations.empty())
        {
            structure.emplace(api, project, Gma3Apply::structureLabel, Gma3Apply::planUndoFlags);
            for (const auto& rename : plan.trackRenames)
                renameTrack(*structure, rename);
            for (const auto& update : plan.cueUpdates)
                updateCue(*structure, update);
            for (const auto& deletion : plan.itemDeletions)
                deleteItem(*structure, deletion);
            for (const auto& creation : plan.itemCreations)
                createItem(*structure, creation);
        }
        // The times as the structure left them; which block comes last depends on them.
        std::vector<Retime> retimes;
        std::vector<std::string> timingProblems;
        for (const auto& timing : plan.itemTimings)
            planRetime(timing, retimes, timingProblems);
        // The event bindings go inside the last block the plan opens: written after it, they would be
        // in no undo state, and the next undo or redo would take them away.
        std::optional<WriteTransaction> times;
        if (!retimes.empty())
        {
            if (structure)
                structure->commit(Gma3Apply::structureLabel);
            structure.reset();
            times.emplace(api, project, Gma3Apply::timesLabel, Gma3Apply::planUndoFlags);
        }
        for (const auto& binding : plan.eventBindings)
            bindEvent(binding);
        for (auto& problem : timingProblems)
            report(std::move(problem));
        for (const auto& retime : retimes)
            applyRetime(*times, retime);
        if (times)
            times->commit(Gma3Apply::timesLabel);
        else if (structure || wroteAlongside || result.tracks + result.timecodes + result.boundEvents > 0)
            closeBindingsBlock(structure);
    }

private:
    void report(std::string message) { result.messages.push_back(std::move(message)); }

    // The type of a sequence track, from its record; none for any other track. Kept for the
    // application: nothing in a plan retypes a track.
    std::optional<TrackType> sequenceType(MediaTrack* track)
    {
        const auto known = types.find(track);
        if (known != types.end())
            return known->second;
        const auto stored = detail::trackRecord(api, track);
        const auto type = stored ? legacy::trackType(stored->record) : std::nullopt;
        types.emplace(track, type);
        return type;
    }

    // An item with a cue record on a sequence track; kept for the application, as nothing in a plan
    // takes a record from a cue item or gives one to another item.
    bool isCue(MediaTrack* track, MediaItem* item)
    {
        if (!sequenceType(track))
            return false;
        const auto known = cues.find(item);
        if (known != cues.end())
            return known->second;
        return cues.emplace(item, detail::itemRecord(api, item).has_value()).first->second;
    }

    void bindTrack(const TrackBindingChange& change)
    {
        const auto& guid = change.reaperTrackGUID;
        auto* track = detail::findTrack(api, project, guid);
        if (track == nullptr)
            return report("track " + guid + " no longer exists");
        std::string timecode;
        const auto edit = [&](juce::var& record)
        {
            timecode = legacy::stringProperty(record, keys::tc);
            auto ownGuid = legacy::stringProperty(record, keys::guid);
            gma3metadata::ensureTrackBinding(record, ownGuid.empty() ? guid : ownGuid);
            auto* sync = objectAt(record, keys::gma3Sync);
            if (sync == nullptr)
                return false;
            juce::var entry = copiedObject(change.binding);
            if (auto* object = entry.getDynamicObject())
                object->setProperty("sequenceEvents", change.sequenceEvents);
            sync->setProperty(keys::gma3, entry);
            auto* sequence = sync->getProperty("sequence").getDynamicObject();
            if (sequence == nullptr)
                return false;
            auto* object = record.getDynamicObject();
            if (change.sequenceNumber)
            {
                object->setProperty(keys::num, *change.sequenceNumber);
                sequence->setProperty(keys::number, *change.sequenceNumber);
            }
            if (change.page && change.executor)
            {
                object->setProperty(keys::page, *change.page);
                object->setProperty(keys::exec, *change.executor);
                sequence->setProperty(keys::page, *change.page);
                sequence->setProperty("executor", *change.executor);
            }
            return true;
        };
        if (!sequenceType(track) || !detail::writeTrackRawUpdate(api, track, guid, edit))
            return report("track " + guid + " has no TVRN metadata");
        ++result.tracks;
        if (change.gma3TimecodeNumber && !change.gma3TimecodeGUID.empty() && !timecode.empty())
            bindTimecode(change, timecode);
    }

    void bindTimecode(const TrackBindingChange& change, const std::string& timecode)
    {
        const auto edit = [&change](juce::var& record)
        {
            auto* object = record.getDynamicObject();
            object->setProperty(keys::number, *change.gma3TimecodeNumber);
            if (!change.gma3TimecodeName.empty())
                object->setProperty(keys::name, text(change.gma3TimecodeName));
            auto* sync = objectAt(record, keys::gma3Sync);
            if (sync == nullptr)
            {
                sync = new juce::DynamicObject();
                object->setProperty(keys::gma3Sync, juce::var(sync));
            }
            sync->setProperty(keys::gma3TimecodeGUID, text(change.gma3TimecodeGUID));
            sync->setProperty(keys::gma3TimecodeAddress, text(change.gma3TimecodeAddress));
            return true;
        };
        if (detail::writeTimecodeRawUpdate(api, timecode, edit))
            ++result.timecodes;
        else
            report("timecode " + timecode + " no longer exists");
    }

    void renameTrack(WriteTransaction& write, const TrackRename& rename)
    {
        const auto& guid = rename.reaperTrackGUID;
        auto* track = detail::findTrack(api, project, guid);
        if (track == nullptr)
            return report("rename target " + guid + " is gone");
        if (!sequenceType(track))
            return report("rename target " + guid + " is not a TVRN track");
        bool declined = false;
        const auto edit = [&](juce::var& record)
        {
            const auto bound = legacy::stringProperty(
                legacy::objectProperty(legacy::objectProperty(record, keys::gma3Sync), keys::gma3),
                keys::gma3SequenceGUID);
            declined =
                bound != rename.gma3SequenceGUID || legacy::stringProperty(record, keys::name) == rename.name;
            if (!declined)
                record.getDynamicObject()->setProperty(keys::name, text(rename.name));
            return !declined;
        };
        const bool renamed = whole(write,
                                   [&]
                                   {
                                       return detail::writeTrackRawUpdate(api, track, guid, edit, &write) &&
                                              write.setTrackString(track, "P_NAME", rename.name);
                                   });
        if (!renamed)
        {
            if (!declined)
                report("track " + guid + " could not be renamed");
            return;
        }
        // A track's name and copy are its configuration, which REAPER's undo restores only when the
        // undo state says so.
        write.addFlags(UNDO_STATE_TRACKCFG);
        ++result.renamedTracks;
    }

    void updateCue(WriteTransaction& write, const CueUpdate& update)
    {
        const auto& guid = update.reaperItemGUID;
        const auto where = index.find(guid);
        auto* const track = where.first;
        auto* const item = where.second;
        if (item == nullptr)
            return report("cue " + guid + " is gone");
        if (!isCue(track, item))
            return report("cue " + guid + " has no TVRN metadata");
        if (!Gma3Apply::holds(update.position) || !Gma3Apply::holds(update.duration))
            return report("cue " + guid + " has a time outside the project");
        const auto trackGuid = api.trackGuid(track);
        const auto type = sequenceType(track).value_or(TrackType::CueList);
        std::vector<std::string> tags;
        const auto edit = [&](juce::var& record)
        {
            auto* object = record.getDynamicObject();
            object->setProperty(keys::name, text(update.name));
            object->setProperty(keys::cueNumber, update.cueNumber);
            object->setProperty(keys::fadeTime, update.fadeTime);
            object->setProperty(keys::duration, update.duration);
            auto* event = new juce::DynamicObject();
            event->setProperty(keys::role, "cue");
            event->setProperty(keys::gma3EventAddress, text(update.cueEventAddress));
            event->setProperty(keys::gma3CueAddress, text(update.cueAddress));
            if (!update.cueGUID.empty())
                event->setProperty(keys::gma3CueGUID, text(update.cueGUID));
            tags = legacy::tagsProperty(record);
            return gma3metadata::setCueEventBinding(record, guid, trackGuid, "cue", juce::var(event));
        };
        const bool updated =
            whole(write,
                  [&]
                  {
                      write.setItemValue(item, "D_POSITION", update.position);
                      write.setItemValue(item, "D_LENGTH", std::max(shortestItem, update.duration));
                      return detail::writeCueRawUpdate(api, item, guid, edit, &write) &&
                             write.setItemString(item, "P_NOTES",
                                                 detail::cueLabel(update.name, type, update.cueNumber, tags));
                  });
        if (!updated)
            return report("cue " + guid + " has no TVRN metadata");
        ++result.updatedItems;
    }

    // The item goes first, so that a refusal leaves the cue and its record as they were.
    void deleteItem(WriteTransaction& write, const ItemDeletion& deletion)
    {
        const auto& guid = deletion.reaperItemGUID;
        const auto where = index.find(guid);
        auto* const track = where.first;
        auto* const item = where.second;
        if (item == nullptr)
            return report("item " + guid + " was already gone");
        if (!isCue(track, item))
            return report("item " + guid + " is not a TVRN cue");
        if (!api.deleteItem(track, item))
            return report("item " + guid + " could not be deleted");
        index.removed(guid, item);
        cues.erase(item);
        ++result.deletedItems;
        if (!whole(write, [&] { return write.removeRecord(legacy::cuesSection, guid); }))
            report("the record of item " + guid + " could not be removed");
    }

    void createItem(WriteTransaction& write, const ItemCreation& creation)
    {
        const auto& trackGuid = creation.reaperTrackGUID;
        auto* track = detail::findTrack(api, project, trackGuid);
        if (track == nullptr)
            return report("create target " + trackGuid + " is gone");
        if (!sequenceType(track))
            return report("create target " + trackGuid + " is not a TVRN track");
        if (!Gma3Apply::holds(creation.position) || !Gma3Apply::holds(creation.duration))
            return report("create on " + trackGuid + " has a time outside the project");
        MediaItem* item = nullptr;
        std::string guid;
        const bool created =
            whole(write,
                  [&]
                  {
                      item = write.addItem(track);
                      if (item == nullptr)
                          return false;
                      write.setItemValue(item, "D_POSITION", creation.position);
                      write.setItemValue(item, "D_LENGTH", std::max(shortestItem, creation.duration));
                      write.applyItemStyle(item);
                      guid = api.itemGuid(item);
                      if (guid.empty())
                          return false;
                      write.createdRecord(legacy::cuesSection, guid);
                      return write.setCueRecordAndLabel(item, guid, createdRecordText(creation, guid),
                                                        createdLabel(creation));
                  });
        if (!created)
            return report("REAPER refused a new item on " + trackGuid);
        index.added(guid, track, item);
        cues[item] = true;
        ++result.createdItems;
    }

    static std::string createdRecordText(const ItemCreation& creation, const std::string& itemGuid)
    {
        auto record = juce::var(new juce::DynamicObject());
        auto* object = record.getDynamicObject();
        object->setProperty(keys::name, text(creation.label));
        object->setProperty(keys::cueNumber,
                            creation.cueNumber.value_or(creation.targetCueNumber.value_or(0.0)));
        if (creation.fadeTime)
            object->setProperty(keys::fadeTime, *creation.fadeTime);
        object->setProperty(keys::position, creation.position);
        object->setProperty(keys::duration, creation.duration);
        object->setProperty(keys::trackGUID, text(creation.reaperTrackGUID));
        gma3metadata::ensureCueBinding(record, itemGuid, creation.reaperTrackGUID);
        objectAt(record, keys::gma3Sync)->setProperty(keys::events, creation.events);
        return legacy::recordText(record);
    }

    static std::string createdLabel(const ItemCreation& creation)
    {
        if (creation.hasCueNumber)
            return detail::cueLabel(creation.label, TrackType::CueList, creation.cueNumber, {});
        if (creation.command)
            return detail::cueLabel(creation.label, TrackType::Command, std::nullopt, {});
        return creation.label;
    }

    void bindEvent(const EventBindingChange& change)
    {
        const auto& guid = change.reaperItemGUID;
        const auto where = index.find(guid);
        auto* const track = where.first;
        auto* const item = where.second;
        if (item == nullptr)
            return report("event binding target " + guid + " is gone");
        if (!isCue(track, item))
            return report("item " + guid + " has no TVRN metadata");
        const auto trackGuid = api.trackGuid(track);
        const bool command = sequenceType(track) == TrackType::Command;
        std::string label;
        const auto edit = [&](juce::var& record)
        {
            const auto cue = legacy::decodeCue(guid, record, 0.0, 0.0, false);
            if (!gma3metadata::setCueEventBinding(record, guid, trackGuid, change.role, change.binding))
                return false;
            if (command)
                label = settleCommand(record, cue, change);
            return true;
        };
        if (!detail::writeCueRawUpdate(api, item, guid, edit))
            return report("item " + guid + " has no TVRN metadata");
        ++result.boundEvents;
        if (!label.empty() && label != api.itemString(item, "P_NOTES"))
            api.setItemString(item, "P_NOTES", label);
    }

    // What the console now confirms leaves the cue's pending command; answers the new label.
    static std::string settleCommand(juce::var& record, const CueEvent& cue, const EventBindingChange& change)
    {
        const auto previous = cue.gma3Events.find(change.role);
        CueEvent settled = cue;
        commands::settle(settled, change.role, legacy::stringProperty(change.binding, keys::token),
                         legacy::numericProperty(change.binding, keys::cueNumber),
                         previous != cue.gma3Events.end() ? previous->second.token : std::string());
        auto* object = record.getDynamicObject();
        legacy::setCommandProperty(*object, settled.command);
        object->setProperty(keys::cueNumber, settled.cueNumber.value_or(0.0));
        object->setProperty(keys::name, text(settled.name));
        return detail::cueLabel(settled.name, TrackType::Command, settled.cueNumber, settled.tags);
    }

    // Bindings alone still make a block of their own, so that an undo state keeps them.
    void closeBindingsBlock(std::optional<WriteTransaction>& structure)
    {
        if (!structure)
            structure.emplace(api, project, Gma3Apply::structureLabel, Gma3Apply::planUndoFlags);
        structure->commit(Gma3Apply::structureLabel);
    }

    struct Retime
    {
        std::string guid;
        MediaItem* item = nullptr;
        std::optional<double> moveTo;
        std::optional<double> resizeTo;
    };

    // What the timing changes, when it changes anything; why it cannot, into problems.
    void planRetime(const ItemTiming& timing, std::vector<Retime>& retimes,
                    std::vector<std::string>& problems)
    {
        const auto& guid = timing.reaperItemGUID;
        const auto where = index.find(guid);
        auto* const track = where.first;
        auto* const item = where.second;
        if (item == nullptr)
            return problems.push_back("timing target " + guid + " is gone");
        if (!isCue(track, item))
            return problems.push_back("timing target " + guid + " is not a TVRN cue");
        const double position = api.itemValue(item, "D_POSITION");
        double length = api.itemValue(item, "D_LENGTH");
        if (const auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::cuesSection, guid)))
        {
            const auto stored = legacy::numericProperty(*record, keys::duration);
            if (stored && *stored >= 0.0 && *stored < shortestItem &&
                std::abs(shortestItem - length) <= releaseTolerance)
                length = *stored;
        }
        Retime retime{guid, item, std::nullopt, std::nullopt};
        if (timing.triggerTime && std::abs(position - *timing.triggerTime) > timeTolerance)
            retime.moveTo = timing.triggerTime;
        if (timing.startTime && timing.endTime && *timing.startTime <= *timing.endTime)
        {
            const double span = *timing.endTime - *timing.startTime;
            if (std::abs(position - *timing.startTime) > timeTolerance ||
                std::abs(length - span) > timeTolerance)
            {
                retime.moveTo = timing.startTime;
                retime.resizeTo = span;
            }
        }
        if (timing.releaseDuration && std::abs(length - *timing.releaseDuration) > releaseTolerance)
            retime.resizeTo = timing.releaseDuration;
        if (!retime.moveTo && !retime.resizeTo)
            return;
        if ((retime.moveTo && !Gma3Apply::holds(*retime.moveTo)) ||
            (retime.resizeTo && !Gma3Apply::holds(*retime.resizeTo)))
            return problems.push_back("timing for " + guid + " has a time outside the project");
        retimes.push_back(std::move(retime));
    }

    void applyRetime(WriteTransaction& times, const Retime& retime)
    {
        const auto& resizeTo = retime.resizeTo;
        const auto edit = [&resizeTo](juce::var& record)
        {
            if (resizeTo)
                record.getDynamicObject()->setProperty(keys::duration, *resizeTo);
            return true;
        };
        const bool retimed =
            whole(times,
                  [&]
                  {
                      if (retime.moveTo)
                          times.setItemValue(retime.item, "D_POSITION", *retime.moveTo);
                      if (resizeTo)
                          times.setItemValue(retime.item, "D_LENGTH", std::max(shortestItem, *resizeTo));
                      return detail::writeCueRawUpdate(api, retime.item, retime.guid, edit, &times);
                  });
        if (retimed)
            ++result.retimedItems;
        else
            report("timing target " + retime.guid + " could not be retimed");
    }

    const ReaperApi& api;
    ReaProject* project;
    ApplyResult& result;
    ItemIndex index;
    std::map<MediaTrack*, std::optional<TrackType>> types;
    std::unordered_map<MediaItem*, bool> cues;
};
} // namespace

bool Gma3Apply::holds(double seconds)
{
    return std::isfinite(seconds) && seconds >= 0.0 && seconds <= maximumProjectSeconds;
}

ApplyResult Gma3Apply::apply(const Gma3ApplyPlan& plan, const std::function<bool()>& alongside) const
{
    ApplyResult result;
    result.messages = plan.errors;
    ReaProject* project = detail::currentProject(api);
    if (project == nullptr)
    {
        result.messages.emplace_back("no active REAPER project");
        return result;
    }
    PlanApplication(api, project, result).run(plan, alongside);
    return result;
}
} // namespace tvrn::sync
