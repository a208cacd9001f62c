/*
 * Brings the timecodes and cue lists of an exchange payload into the current project within one
 * write transaction. The payload is read and checked against the project first, so a refusal
 * happens before anything is changed. Timecodes go in before cue lists, because a list looks up
 * its timecode's record and folder in the project. Timecodes, lists and cues have savepoints of
 * their own, so one that fails is rolled back without undoing the rest. The run's counters then
 * decide whether the transaction is committed as a success or as a failure.
 */
#include "model/CueListImport.h"

#include "model/ImportPayload.h"
#include "model/LegacySchema.h"
#include "shared/JsonLine.h"
#include "writers/FolderTracks.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tvrn
{
namespace
{
constexpr const char* undoLabel = "TVRN: Import cueListData";
constexpr const char* folderDepthKey = "I_FOLDERDEPTH";

std::string shownName(const std::string& name)
{
    return "\"" + name + "\"";
}

std::string timecodePlace(const ImportPayload::Timecode& timecode)
{
    return "timecode " + (timecode.name.empty() ? timecode.guid : shownName(timecode.name));
}

// Every GUID of the project's tracks and of their items.
struct ProjectObjects
{
    // Walks the project once, so that projectFault can look up the payload's GUIDs in the sets
    // instead of searching the tracks for every entry.
    ProjectObjects(const ReaperApi& api, ReaProject* project)
    {
        const int count = api.trackCount(project);
        for (int i = 0; i < count; ++i)
        {
            MediaTrack* track = api.track(project, i);
            if (track == nullptr)
                continue;
            tracks.insert(api.trackGuid(track));
            const int itemCount = api.itemCount(track);
            for (int j = 0; j < itemCount; ++j)
                if (MediaItem* item = api.item(track, j))
                    items.insert(api.itemGuid(item));
        }
    }

    std::set<std::string> tracks;
    std::set<std::string> items;
};

bool hasTimecodeRecord(const ReaperApi& api, const std::string& guid)
{
    // A stored text that is no JSON object counts as no record, just like a missing one.
    return !guid.empty() && legacy::parseObject(api.projectExtState(nullptr, legacy::timecodesSection, guid));
}

// What only this project can tell: a GUID of the file that names one of its tracks or items must not
// become an imported timecode or that timecode's folder, and cues must start within the project.
std::optional<std::string> projectFault(const ReaperApi& api, ReaProject* project,
                                        const ImportPayload& payload)
{
    const ProjectObjects objects(api, project);
    for (const auto& timecode : payload.timecodes)
    {
        if (objects.tracks.count(timecode.guid) != 0 || objects.items.count(timecode.guid) != 0)
            return "Import file: " + timecodePlace(timecode) +
                   " has the GUID of another object of this project";
        // A timecode the project already has is skipped by the import, and its folder may well be
        // a track here. The folder is therefore checked only for timecodes that would be added.
        if (!hasTimecodeRecord(api, timecode.guid) && objects.tracks.count(timecode.folderTrackGUID) != 0)
            return "Import file: " + timecodePlace(timecode) + " names a track of this project as its folder";
    }
    const double offset = api.projectTimeOffset(project);
    // Positions in the payload include the project's time offset. With an offset of 3600 s, a cue
    // at 3605 starts 5 s into the project, while one at 3599 would start at -1 and refuses the
    // whole import.
    for (const auto& list : payload.cueLists)
        for (std::size_t i = 0; i < list.cues.size(); ++i)
            if (list.cues[i].position - offset < 0.0)
                return "Import file: cue " + std::to_string(i + 1) + " of cue list " + shownName(list.name) +
                       " lies before the start of the project";
    return std::nullopt;
}

// Where a new track goes to be a folder's last direct child: after the folder's last descendant,
// which then closes only the folders inside this one, while the new track closes what it closed.
struct LastChildPlace
{
    // The index at which the new track is inserted, directly after `before`.
    int index = 0;
    MediaTrack* before = nullptr;
    // The folder depth `before` must be changed to, and below it the depth for the new track. The
    // two add up to the old depth of `before`, so tracks further down keep their level.
    double beforeDepth = 0.0;
    double depth = 0.0;
};

std::optional<LastChildPlace> lastChildPlace(const ReaperApi& api, ReaProject* project, MediaTrack* folder)
{
    const int count = api.trackCount(project);
    int index = 0;
    // Finds the folder by its handle; none when it is not among the project's tracks.
    while (index < count && api.track(project, index) != folder)
        ++index;
    if (index == count)
        return std::nullopt;
    // Folders open around the track, counted from the folder's own level.
    double open = 0.0;
    for (;; ++index)
    {
        MediaTrack* track = api.track(project, index);
        const double depth = api.trackValue(track, folderDepthKey);
        const double openBefore = open;
        open += depth;
        // The folder's contents end where the running sum falls below 1, or at the last track.
        // Folder 1, subfolder 1, track -2 gives sums 1, 2, 0: the track is changed to 1 - 2 = -1
        // and closes the subfolder, and the new track gets 0 - 1 = -1 and closes the folder. A
        // folder track with depth 0 and no children is itself `before`: it gets depth 1 and the
        // new track -1.
        if (open < 1.0 || index + 1 == count)
            return LastChildPlace{index + 1, track, 1.0 - openBefore, open - 1.0};
    }
}

// Adds entries one at a time and counts the outcome. All timecodes must be passed in before the
// first cue list, or a list would lose the link to a timecode that comes with the same payload.
class ImportRun
{
public:
    ImportRun(const ReaperApi& reaperApi, ReaProject* target, WriteTransaction& transaction)
        : api(reaperApi), project(target), write(transaction), offset(reaperApi.projectTimeOffset(target))
    {
    }

    void timecode(const ImportPayload::Timecode& timecode)
    {
        if (hasTimecodeRecord(api, timecode.guid))
        {
            // A timecode already in the project is left as it is; cue lists that name it are
            // linked to the existing one.
            ++skippedTimecodes;
            return;
        }
        const auto tracks = tracksByGuid();
        if (!tracks)
            return;
        // Set before the folder is inserted, so that rolling back covers the track as well as its
        // name, style and record.
        const auto point = write.savepoint();
        const auto index = detail::timecodeFolderInsertIndex(api, project, timecode.number.value_or(0.0),
                                                             folderNumbers(*tracks));
        MediaTrack* folder = index ? detail::insertEmptyFolderTrack(api, project, *index) : nullptr;
        if (folder == nullptr)
            return;
        // Registered with the transaction at once, ahead of the steps below that can fail and roll
        // back.
        write.createdTrack(folder);
        const std::string folderGuid = api.trackGuid(folder);
        auto record = legacy::clonedObject(timecode.entry);
        // The record must name the folder just made here, not the one from the file, since
        // timecodeFolder finds the folder through this property.
        if (!folderGuid.empty() && record)
            record->getDynamicObject()->setProperty(legacy::keys::folderTrackGUID,
                                                    juce::String::fromUTF8(folderGuid.c_str()));
        // The record is written last, after the folder has its name and style. Any failure in the
        // chain stops it and takes the new folder back too.
        if (folderGuid.empty() || !record || !write.setTrackString(folder, "P_NAME", timecode.name) ||
            !write.applyTimecodeStyle(folder) ||
            !write.setRecord(legacy::timecodesSection, timecode.guid, json::toLine(*record)))
        {
            write.rollBackTo(point);
            return;
        }
        ++importedTimecodes;
    }

    void cueList(const ImportPayload::CueList& list)
    {
        if (collides(list))
        {
            ++skippedSequences;
            return;
        }
        SequenceTrack track;
        track.type = list.type;
        track.name = list.name;
        track.num = list.number;
        track.page = list.page;
        track.exec = list.executor;
        // A timecode this project does not have would be a reference into the project the file came from.
        track.tc = hasTimecodeRecord(api, list.timecodeGuid) ? list.timecodeGuid : std::string();
        const auto point = write.savepoint();
        MediaTrack* made = insertTrack(track.tc);
        // describe also fills in the track's GUID, which addCue needs for the cue records, so it
        // must succeed before any cue is added.
        if (made == nullptr || !describe(made, track))
        {
            write.rollBackTo(point);
            return;
        }
        // A cue that fails is rolled back alone and left out of the count; the track and its other
        // cues stay.
        for (const auto& cue : list.cues)
            if (addCue(made, track, cue))
                ++importedCues;
        detail::markCueReferences(api, made);
        ++importedSequences;
    }

    // Skipped entries do not count, so a payload whose entries were all skipped ends as a failure.
    bool importedNothing() const { return importedSequences == 0 && importedTimecodes == 0; }

    std::string summary() const
    {
        // Entries that were rolled back appear neither as imported nor as skipped.
        std::string text = "Imported " + std::to_string(importedSequences) + " sequence(s), " +
                           std::to_string(importedCues) + " cue(s), " + std::to_string(importedTimecodes) +
                           " timecode(s)";
        if (skippedSequences > 0)
            text +=
                "; skipped " + std::to_string(skippedSequences) + " sequence(s) (number/executor conflict)";
        if (skippedTimecodes > 0)
            text += "; skipped " + std::to_string(skippedTimecodes) + " timecode(s) (already present)";
        return text;
    }

private:
    // The project's tracks by GUID; none when REAPER did not give one, which could then pass for
    // a folder that is not there.
    std::optional<std::map<std::string, MediaTrack*>> tracksByGuid() const
    {
        std::map<std::string, MediaTrack*> tracks;
        const int count = api.trackCount(project);
        for (int i = 0; i < count; ++i)
            if (MediaTrack* track = api.track(project, i))
            {
                std::string guid = api.trackGuid(track);
                // One unreadable GUID gives up the whole map, and the callers then add nothing.
                if (guid.empty())
                    return std::nullopt;
                tracks.emplace(std::move(guid), track);
            }
        return tracks;
    }

    // Each timecode folder track that exists, with its timecode's number.
    std::map<std::string, double> folderNumbers(const std::map<std::string, MediaTrack*>& tracks) const
    {
        std::map<std::string, double> folders;
        std::string key;
        std::string value;
        for (int i = 0; api.enumProjectExtState(nullptr, legacy::timecodesSection, i, key, value); ++i)
            if (const auto record = legacy::parseObject(value))
            {
                // A record whose folder track no longer exists is left out. A timecode without a
                // number counts as 0, the same value used for the one being inserted.
                const auto decoded = legacy::decodeTimecode(key, *record);
                if (tracks.count(decoded.folderTrackGUID) != 0)
                    folders[decoded.folderTrackGUID] = decoded.number.value_or(0.0);
            }
        return folders;
    }

    // Exactly equal numbers, or exactly equal page and executor, with any track of the project,
    // those imported before included.
    bool collides(const ImportPayload::CueList& list) const
    {
        // Collected anew on every call, which is how tracks added earlier in this run are seen.
        for (const auto& slot : detail::collectSequenceSlots(api, project))
        {
            // Values that are missing on either side never match. Against a track with number 5 on
            // page 1, executor 101, a list with number 5 collides wherever it sits, while number 6
            // on page 1, executor 102 does not.
            if (list.number && slot.num && *list.number == *slot.num)
                return true;
            if (list.page && list.executor && slot.page && slot.exec && *list.page == *slot.page &&
                *list.executor == *slot.exec)
                return true;
        }
        return false;
    }

    MediaTrack* timecodeFolder(const std::string& timecodeGuid,
                               const std::map<std::string, MediaTrack*>& tracks) const
    {
        const auto record =
            legacy::parseObject(api.projectExtState(nullptr, legacy::timecodesSection, timecodeGuid));
        if (!record)
            return nullptr;
        const auto folder = tracks.find(legacy::decodeTimecode(timecodeGuid, *record).folderTrackGUID);
        // Null when there is no record or its folder track is gone; insertTrack then puts the new
        // track at the end of the project.
        return folder == tracks.end() ? nullptr : folder->second;
    }

    // At the end of the project, or as the last child of the timecode's folder. Null when REAPER gave
    // no track, or the folder could not be told.
    MediaTrack* insertTrack(const std::string& timecodeGuid)
    {
        std::optional<LastChildPlace> place;
        if (!timecodeGuid.empty())
        {
            const auto tracks = tracksByGuid();
            // Not the same as a missing folder: here the tracks could not be identified, so the
            // list is given up instead of being placed at the end.
            if (!tracks)
                return nullptr;
            if (MediaTrack* folder = timecodeFolder(timecodeGuid, *tracks))
                place = lastChildPlace(api, project, folder);
        }
        MediaTrack* made =
            place ? api.insertTrackAtPosition(project, place->index) : api.insertTrackAtEnd(project);
        if (made == nullptr)
            return nullptr;
        write.createdTrack(made);
        // Both depths have to change together, or the folder would close too early or swallow the
        // tracks below it. When one fails, null makes cueList roll back the insertion and any
        // depth already set.
        if (place && (!write.setTrackValue(place->before, folderDepthKey, place->beforeDepth) ||
                      !write.setTrackValue(made, folderDepthKey, place->depth)))
            return nullptr;
        return made;
    }

    bool describe(MediaTrack* made, SequenceTrack& track)
    {
        // Set on the caller's track before encoding, so that the record carries it and cueList can
        // hand it on to addCue. The track's type must have a value, as it is dereferenced below.
        track.guid = api.trackGuid(made);
        // Encodes onto an empty object, so the record holds nothing from the list's entry beyond
        // what cueList copied into the track.
        const auto text = legacy::encodeTrackUpdate(*legacy::parseObject("{}"), track);
        if (track.guid.empty() || !text)
            return false;
        const std::string name =
            detail::trackDisplayName(track, detail::timecodeNumberFor(api, track.tc), {});
        return write.setTrackRecord(made, track.guid, name, *text) &&
               write.applySequenceStyle(made, *track.type);
    }

    bool addCue(MediaTrack* track, const SequenceTrack& list, const ImportPayload::Cue& cue)
    {
        const auto point = write.savepoint();
        MediaItem* item = write.addItem(track);
        if (item == nullptr)
            return false;
        // REAPER's item positions count from the project start, so the offset contained in the
        // payload's positions is taken off.
        const double position = cue.position - offset;
        bool written = write.setItemValue(item, "D_POSITION", position) &&
                       write.setItemValue(item, "D_LENGTH", std::max(cue.duration, 0.001)) &&
                       (!cue.colour || write.setItemValue(item, "I_CUSTOMCOLOR", *cue.colour));
        const std::string guid = api.itemGuid(item);
        const CueEvent decoded = legacy::decodeCue(guid, cue.entry, position, cue.duration, false);
        // The colour is read back from the item, so this must follow the step that sets it. A cue
        // without a colour takes over whatever value the new item has.
        const auto text =
            legacy::encodeCueUpdate(cue.entry, decoded, list.guid, api.itemValue(item, "I_CUSTOMCOLOR"));
        // The order of the tests matters: `text` is dereferenced only after it is known to hold a
        // value, and nothing more is written once a step has failed.
        written = written && !guid.empty() && text &&
                  write.setCueRecordAndLabel(
                      item, guid, *text,
                      detail::cueLabel(decoded.name, *list.type, decoded.cueNumber, decoded.tags)) &&
                  write.applyItemStyle(item);
        if (!written)
        {
            write.rollBackTo(point);
            return false;
        }
        // Reached only by a cue that is kept; one that was rolled back has returned before.
        api.updateItem(item);
        return true;
    }

    const ReaperApi& api;
    ReaProject* project;
    WriteTransaction& write;
    // The project's time offset in seconds, read once when the run is created and subtracted from
    // every cue position.
    double offset;
    int importedSequences = 0;
    int importedCues = 0;
    int importedTimecodes = 0;
    int skippedSequences = 0;
    int skippedTimecodes = 0;
};
} // namespace

WriteResult CueListImport::importCueListData(const juce::var& payload) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    ReaProject* project = detail::currentProject(api);
    if (project == nullptr)
        return WriteResult::failure(detail::messages::noProject);
    // Both checks come before the transaction is opened, so a faulty payload is refused as a whole
    // and not imported in part.
    auto read = readImportPayload(payload);
    if (const auto* fault = std::get_if<std::string>(&read))
        return WriteResult::failure(*fault);
    // Refers into `read`, which must stay alive and unchanged until the loops below are done.
    const auto& entries = std::get<ImportPayload>(read);
    if (const auto fault = projectFault(api, project, entries))
        return WriteResult::failure(*fault);

    WriteTransaction write(api, project, undoLabel, undoFlags);
    ImportRun run(api, project, write);
    for (const auto& timecode : entries.timecodes)
        run.timecode(timecode);
    for (const auto& list : entries.cueLists)
        run.cueList(list);
    // A slot REAPER does not take stays stale until the next write that moves tracks.
    write.syncHeaderSlots();
    // The transaction is closed on both paths: as a failure with a message when nothing was added,
    // otherwise with the summary, which also names what was skipped.
    if (run.importedNothing())
        return write.commitFailure("Nothing to import (file empty, or every entry conflicted/skipped)");
    return write.commit(run.summary());
}
} // namespace tvrn
