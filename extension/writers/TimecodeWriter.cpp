/*
 * Creates, edits and deletes timecodes in the current REAPER project, keeping nothing between
 * calls but the API reference. Input and stored state are checked before a WriteTransaction opens,
 * so a refusal there leaves nothing to restore. Creation and editing then let failures gather in
 * the transaction and end in one commit or roll-back. Deletion works from the same plan that
 * planDeletion gives for display, queues it in a TrackRemoval and takes the tracks away last, once
 * the steps REAPER can refuse have gone through.
 */
#include "writers/TimecodeWriter.h"

#include "model/LegacySchema.h"
#include "writers/FolderTracks.h"
#include "writers/StoredRecords.h"
#include "writers/TrackRemoval.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace tvrn
{
namespace
{
std::optional<std::string> timecodeCheck(const std::string& name, double number)
{
    if (name.empty())
        return "Timecode name must not be empty";
    // Both ends count as valid: 1 and 65535 pass, 0.5 and 65536 do not. NaN and the infinities
    // fail at isfinite.
    if (!(std::isfinite(number) && number >= 1.0 && number <= 65535.0))
        return "Timecode number must be between 1 and 65535";
    return std::nullopt;
}

// REAPER compares extension-state keys without case and may hand one back in another case.
bool sameKey(const std::string& a, const std::string& b)
{
    // The size test must come first, because this form of std::equal reads as many characters from
    // b as a has. The lambda takes unsigned char since std::tolower is undefined for negative
    // values.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// What planning needs of each track, read once in track order.
struct TrackFacts
{
    std::string guid;
    std::string name;
    // GUID of the timecode the track's record names; empty when the track has no record.
    std::string tc;
    int items = 0;
};

std::vector<TrackFacts> trackFacts(const ReaperApi& api, ReaProject* project)
{
    std::vector<TrackFacts> facts;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        // Falls back to the track's own copy, so a track still counts as a member when its central
        // record does not parse.
        const auto stored = detail::trackRecord(api, track);
        facts.push_back({api.trackGuid(track), api.trackString(track, "P_NAME"),
                         stored ? legacy::stringProperty(stored->record, legacy::keys::tc) : std::string(),
                         api.itemCount(track)});
    }
    return facts;
}

// Climbs from parent to parent until it meets the folder or a track without a parent. With C in B
// and B in A, asking for C in A goes to B, then A, and answers true in the second step. A folder
// is not inside itself. The step limit ends the climb even if the map held a loop.
bool insideFolder(const std::map<std::string, std::string>& parents, const std::string& track,
                  const std::string& folder, std::size_t steps)
{
    auto current = track;
    for (std::size_t step = 0; step < steps; ++step)
    {
        const auto parent = parents.find(current);
        if (parent == parents.end() || parent->second.empty())
            return false;
        if (parent->second == folder)
            return true;
        current = parent->second;
    }
    return false;
}

std::map<std::string, MediaTrack*> tracksByGuid(const ReaperApi& api, ReaProject* project)
{
    std::map<std::string, MediaTrack*> tracks;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        // The first track wins when two share a GUID. A track whose GUID reads empty is kept under
        // the empty key, so that a planned member of that kind still reaches TrackRemoval, which
        // then refuses the deletion.
        tracks.emplace(api.trackGuid(track), track);
    }
    return tracks;
}

MediaTrack* trackOf(const std::map<std::string, MediaTrack*>& tracks, const std::string& guid)
{
    const auto found = tracks.find(guid);
    return found == tracks.end() ? nullptr : found->second;
}
} // namespace

// Compares the number with each stored record's, skipping the excluded one so that an edit can
// keep its own number. Records that do not parse or hold no number take none. The comparison is
// exact: 2.0 clashes with 2.0 but not with 2.5.
bool TimecodeWriter::timecodeNumberTaken(double number, const std::string& excludedGuid) const
{
    std::string key;
    std::string value;
    for (int i = 0; api.enumProjectExtState(nullptr, legacy::timecodesSection, i, key, value); ++i)
    {
        if (sameKey(key, excludedGuid))
            continue;
        const auto record = legacy::parseObject(value);
        const auto stored = record ? legacy::numericProperty(*record, legacy::keys::number) : std::nullopt;
        if (stored && *stored == number)
            return true;
    }
    return false;
}

WriteResult TimecodeWriter::createTimecode(const std::string& name, double number, double fps) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (const auto invalid = timecodeCheck(name, number))
        return WriteResult::failure(*invalid);
    auto* project = detail::currentProject(api);
    if (project == nullptr)
        return WriteResult::failure(detail::messages::noProject);
    if (timecodeNumberTaken(number, {}))
        return WriteResult::failure("Timecode number is already in use");
    Timecode timecode;
    timecode.guid = api.generateGuid();
    if (timecode.guid.empty())
        return WriteResult::failure("REAPER could not generate a timecode GUID");

    // From here on a failure has to go through the transaction; the returns above come before
    // anything was written.
    WriteTransaction write(api, project, "TVRN: Create timecode", editFlags);
    // Index 0 puts the folder above the existing tracks, which shifts their slots; the header
    // slots are therefore synced once the writes have succeeded.
    auto* folder = detail::insertEmptyFolderTrack(api, project, 0);
    if (folder == nullptr)
        return write.refuse("REAPER could not create the timecode's folder track");
    write.createdTrack(folder);
    timecode.name = name;
    timecode.number = number;
    timecode.fps = fps;
    timecode.folderTrackGUID = api.trackGuid(folder);
    // A failed step is noted here without leaving the method. The later failed() test sees it and
    // turns the whole creation into a roll-back.
    write.keep(!timecode.folderTrackGUID.empty());
    write.setTrackString(folder, "P_NAME", name);
    write.applyTimecodeStyle(folder);
    // The encoder updates an existing record, so a new timecode starts from an empty object.
    const auto text = legacy::encodeTimecodeUpdate(*legacy::parseObject("{}"), timecode);
    write.keep(text.has_value());
    if (text)
    {
        write.createdRecord(legacy::timecodesSection, timecode.guid);
        write.setRecord(legacy::timecodesSection, timecode.guid, *text);
    }
    if (!write.failed())
        write.syncHeaderSlots();
    if (write.failed())
        return write.rollBack("Timecode creation failed; partial changes were restored");
    return write.commit("Timecode created");
}

WriteResult TimecodeWriter::editTimecode(const std::string& guid, const std::string& name, double number,
                                         std::optional<double> fps) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (const auto invalid = timecodeCheck(name, number))
        return WriteResult::failure(*invalid);
    auto* project = detail::currentProject(api);
    if (project == nullptr)
        return WriteResult::failure(detail::messages::noProject);
    const auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::timecodesSection, guid));
    if (!record)
        return WriteResult::failure("Selected timecode no longer exists");
    if (timecodeNumberTaken(number, guid))
        return WriteResult::failure("Timecode number is already in use");
    // Starts from the stored values and replaces just the name, the number and a given rate, so
    // the folder's GUID carries over.
    auto timecode = legacy::decodeTimecode(guid, *record);
    timecode.name = name;
    timecode.number = number;
    if (fps)
        timecode.fps = fps;
    const auto text = legacy::encodeTimecodeUpdate(*record, timecode);
    if (!text)
        return WriteResult::failure("Could not encode updated timecode metadata");

    // The stored GUID may name a track the user has since deleted. The edit then goes on with the
    // record alone.
    auto* folder = timecode.folderTrackGUID.empty()
                       ? nullptr
                       : detail::findTrack(api, project, timecode.folderTrackGUID);

    WriteTransaction write(api, project, "TVRN: Edit timecode", editFlags);
    // The folder is renamed only after the record was taken, so a refused record leaves the
    // track's name untouched.
    if (write.setRecord(legacy::timecodesSection, guid, *text) && folder != nullptr)
        write.setTrackString(folder, "P_NAME", name);
    if (write.failed())
        return write.rollBack("REAPER rejected the timecode update; changes restored");
    return write.commit("Timecode updated");
}

std::vector<TimecodeDeletion> TimecodeWriter::planDeletion(const std::vector<std::string>& guids) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::vector<TimecodeDeletion> plan;
    auto* project = detail::currentProject(api);
    if (project == nullptr)
        return plan;
    // Nesting and track facts are read once and serve every timecode asked for, since planning
    // changes nothing.
    const auto parents = detail::parentFolderGuids(api, project);
    const auto facts = trackFacts(api, project);
    for (const auto& guid : guids)
    {
        const auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::timecodesSection, guid));
        if (!record)
            continue;
        const auto timecode = legacy::decodeTimecode(guid, *record);
        TimecodeDeletion entry{guid, timecode.name, timecode.number, timecode.folderTrackGUID, {}};
        for (const auto& track : facts)
        {
            // The folder has its own place in the entry and must not be listed among its members
            // as well.
            if (track.guid == entry.folderTrackGUID)
                continue;
            const bool inFolder = !entry.folderTrackGUID.empty() &&
                                  insideFolder(parents, track.guid, entry.folderTrackGUID, facts.size());
            // Either tie is enough: lying in the folder at any depth, or a record that names the
            // timecode from elsewhere. A track in A's folder whose record names B is therefore
            // listed under both when A and B are planned together; TrackRemoval takes it once.
            if (inFolder || track.tc == guid)
                entry.members.push_back({track.guid, track.name, track.items});
        }
        plan.push_back(std::move(entry));
    }
    return plan;
}

WriteResult TimecodeWriter::deleteTimecodes(const std::vector<std::string>& guids) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* project = detail::currentProject(api);
    if (project == nullptr)
        return WriteResult::failure(detail::messages::noProject);
    // Planned afresh from the project as it is now, so tracks added or moved since a plan was
    // shown are judged by their present place.
    const auto plan = planDeletion(guids);
    if (plan.empty())
        return WriteResult::failure("Selected timecode no longer exists");

    WriteTransaction write(
        api, project, plan.size() == 1 ? "TVRN: Delete timecode" : "TVRN: Delete timecodes", deleteFlags);
    TrackRemoval removal(api, write, project);
    // The pointers stay usable throughout the loop because queueing deletes nothing; the tracks go
    // in deleteTracks, after the last lookup.
    const auto tracks = tracksByGuid(api, project);
    for (const auto& entry : plan)
    {
        for (const auto& member : entry.members)
            if (auto* track = trackOf(tracks, member.trackGUID))
                removal.sequenceTrack(track, member.trackGUID,
                                      api.projectExtState(nullptr, legacy::tracksSection, member.trackGUID));
        // An empty folder GUID must not match, since the map may hold an unreadable track under
        // the empty key.
        if (auto* folder = trackOf(tracks, entry.folderTrackGUID);
            folder != nullptr && !entry.folderTrackGUID.empty())
            removal.folderTrack(folder, entry.folderTrackGUID);
        removal.timecodeRecord(entry.guid,
                               api.projectExtState(nullptr, legacy::timecodesSection, entry.guid));
    }
    // Must come before deleteTracks: the steps that can be refused happen here, while the tracks
    // still exist.
    if (!removal.prepare())
        return write.abandon("REAPER refused part of the deletion; nothing was deleted");
    // Counts sequence tracks without the folders: one timecode with a folder and three members
    // reads "Deleted 1 timecode(s) and 3 track(s)".
    const int deleted = removal.deleteTracks();
    std::string message = "Deleted " + std::to_string(plan.size()) + " timecode(s)";
    if (deleted > 0)
        message += " and " + std::to_string(deleted) + " track(s)";
    return write.commit(message);
}

WriteResult TimecodeWriter::deleteTimecode(const std::string& guid) const
{
    return deleteTimecodes({guid});
}
} // namespace tvrn
