/*
 * Converts project markers to cues on a track, cues back to markers, and shifts markers in time.
 * Each operation first checks its input and reads what it needs, then opens a WriteTransaction and
 * makes its changes through it. Turning markers into cues works cue by cue with savepoints, so one
 * that fails is rolled back alone and the rest go on. Moving markers is all or nothing. In both
 * conversions, a run that converts nothing ends as a failure.
 */
#include "writers/MarkerWriter.h"

#include "model/CueCommands.h"
#include "model/LegacySchema.h"
#include "writers/CueLocation.h"
#include "writers/CueNumbering.h"
#include "writers/CueTrackReader.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <vector>

namespace tvrn
{
namespace
{
// A new cue lasts this long unless its track gives it a length.
constexpr double newCueLength = 5.0;
// A cue this close after another does not stretch it.
constexpr double stretchGap = 0.001;

bool inRange(double position, std::optional<double> from, std::optional<double> to)
{
    // Both ends count as inside, and a range with either end missing lets every position through.
    return !from || !to || (*from <= position && position <= *to);
}

// The cues a conversion adds and keeps beside: the numbers new cues fit among, and the items a new
// cue on a cue list stretches up to itself.
struct TrackCues
{
    std::vector<CueEvent> numbered;
    std::vector<std::pair<double, MediaItem*>> items;

    // Finds the latest item that starts more than stretchGap before position, whatever order items
    // is in; at is set only when one is found. For position 10 and items at 4, 9.9995 and 7, the
    // one at 9.9995 is too close and the answer is the item at 7.
    MediaItem* lastBefore(double position, double& at) const
    {
        MediaItem* found = nullptr;
        for (const auto& [itemPosition, item] : items)
            if (itemPosition < position - stretchGap && (found == nullptr || itemPosition >= at))
            {
                found = item;
                at = itemPosition;
            }
        return found;
    }
};

CueEvent cueFromMarker(const ReaperApi::ProjectMarker& marker, TrackType type, double number, double length)
{
    CueEvent cue;
    cue.name = marker.name;
    cue.cueNumber = number;
    cue.position = marker.position;
    cue.duration = length;
    // A command cue takes its command from a freshly initialised item and has no number of its
    // own; the marker's name wins over the initial name unless it is empty.
    if (type == TrackType::Command)
    {
        CueEvent initialised;
        commands::initialiseNewItem(initialised, {}, marker.position);
        cue.command = initialised.command;
        cue.cueNumber = 0.0;
        if (cue.name.empty())
            cue.name = initialised.name;
    }
    return cue;
}

// One marker as a new cue, whole or not at all.
bool writeCue(const ReaperApi& api, WriteTransaction& write, MediaTrack* track, const std::string& trackGuid,
              TrackType type, CueEvent& cue, int color, TrackCues& around)
{
    // Everything after this point can be undone for this cue alone, leaving the cues already
    // converted in place.
    const auto point = write.savepoint();
    auto* item = write.addItem(track);
    if (item == nullptr)
        return false;
    write.setItemValue(item, "D_POSITION", cue.position);
    write.setItemValue(item, "D_LENGTH", cue.duration);
    write.setItemValue(item, "I_CUSTOMCOLOR", color);
    // The record is stored under the item's GUID, so the item has to exist before the record can
    // be written.
    cue.guid = api.itemGuid(item);
    const auto text =
        legacy::encodeCueUpdate(*legacy::parseObject("{}"), cue, trackGuid, static_cast<double>(color));
    if (cue.guid.empty() || !text)
    {
        write.rollBackTo(point);
        return false;
    }
    write.createdRecord(legacy::cuesSection, cue.guid);
    write.setCueRecordAndLabel(item, cue.guid, *text,
                               detail::cueLabel(cue.name, type, cue.cueNumber, cue.tags));
    write.applyItemStyle(item);
    double before = 0.0;
    // On a cue list the previous cue is made to end where the new one starts, whether that
    // lengthens or shortens it: a cue at 2 before a new one at 7.5 gets length 5.5.
    if (type == TrackType::CueList)
        if (auto* previous = around.lastBefore(cue.position, before))
            write.setItemValue(previous, "D_LENGTH", cue.position - before);
    // The single results are not looked at above; this one check covers them, the stretched
    // neighbour included.
    if (write.failed())
    {
        write.rollBackTo(point);
        return false;
    }
    api.updateItem(item);
    // Added only on success, so a cue that was rolled back neither takes a number nor gets
    // stretched by a later one.
    around.numbered.push_back(cue);
    around.items.emplace_back(cue.position, item);
    return true;
}
} // namespace

WriteResult MarkerWriter::convertMarkersToCues(const std::string& trackGuid, std::optional<double> from,
                                               std::optional<double> to, bool replace) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto at = CueLocation::ofTrack(api, trackGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    const auto type = detail::storedTrackType(api, trackGuid);
    if (!type)
        return WriteResult::failure(detail::messages::noTrackType);
    std::vector<ReaperApi::ProjectMarker> markers;
    const int markerCount = api.projectMarkerCount(at.project);
    for (int i = 0; i < markerCount; ++i)
        if (auto marker = api.projectMarker(at.project, i);
            !marker.isRegion && inRange(marker.position, from, to))
            markers.push_back(std::move(marker));
    if (markers.empty())
        return WriteResult::failure("No markers found to convert");

    // A replace removes the old cues only once a marker has become a cue, so that a conversion that
    // makes none leaves them; the new cues are numbered and stretched as if they were gone.
    std::vector<std::pair<MediaItem*, std::string>> replaced;
    // Filled from the existing cues only when they stay. The items are listed before any cue is
    // added, so replaced cannot contain a new one.
    TrackCues around;
    const int itemCount = api.itemCount(at.track);
    for (int i = itemCount - 1; i >= 0; --i)
    {
        auto* item = api.item(at.track, i);
        if (replace)
            replaced.emplace_back(item, api.itemGuid(item));
        else
            around.items.emplace_back(api.itemValue(item, "D_POSITION"), item);
    }
    if (!replace)
        around.numbered = CueTrackReader(api).readCuesOnTrack(at.track);
    double length = newCueLength;
    // New cues on such a track take the length of its first cue, but not in a replace, where that
    // cue is to go.
    if (*type == TrackType::TopRelease && !replace)
        length = detail::firstCueDurationOnTrack(api, at.track).value_or(newCueLength);

    WriteTransaction write(api, at.project, "TVRN: Convert markers to cues", toCuesFlags);
    int converted = 0;
    for (const auto& marker : markers)
    {
        // Only a cue list needs a free number, chosen among the cues around the marker's position,
        // including those this run has already added. A marker that gets none is skipped; other
        // track types use 0.
        const auto number =
            *type == TrackType::CueList
                ? numbering::availableCueNumberAmong(around.numbered, marker.position, marker.number, {})
                : std::optional<double>(0.0);
        if (!number)
            continue;
        auto cue = cueFromMarker(marker, *type, *number, length);
        if (writeCue(api, write, at.track, trackGuid, *type, cue, marker.color, around))
            ++converted;
    }
    if (converted == 0)
        return write.commitFailure("No markers could be converted (cue numbers unavailable?)");

    int kept = 0;
    for (const auto& [item, guid] : replaced)
    {
        // Record and item go together: if either removal is refused, both are restored and the old
        // cue is counted as kept. The conversion still succeeds, and the message reports the
        // number.
        const auto point = write.savepoint();
        if (!write.removeRecord(legacy::cuesSection, guid) || !api.deleteItem(at.track, item))
        {
            write.rollBackTo(point);
            ++kept;
        }
    }
    std::string message = "Converted " + std::to_string(converted) + " marker(s) to cues";
    if (kept > 0)
        message += "; REAPER kept " + std::to_string(kept) + " of the cues it was to replace";
    return write.commit(message);
}

WriteResult MarkerWriter::convertCuesToMarkers(const std::string& trackGuid, std::optional<double> from,
                                               std::optional<double> to) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto at = CueLocation::ofTrack(api, trackGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);

    WriteTransaction write(api, at.project, "TVRN: Convert cues to markers", markerFlags);
    int converted = 0;
    const int count = api.itemCount(at.track);
    for (int i = 0; i < count; ++i)
    {
        auto* item = api.item(at.track, i);
        const double position = api.itemValue(item, "D_POSITION");
        if (!inRange(position, from, to))
            continue;
        // Items without a stored record are not cues this can read, so they are passed over and do
        // not count as converted.
        const auto stored = detail::itemRecord(api, item);
        if (!stored)
            continue;
        const auto cue = legacy::decodeCue(api.itemGuid(item), stored->record, position,
                                           api.itemValue(item, "D_LENGTH"), false);
        ReaperApi::ProjectMarker marker;
        marker.position = position;
        marker.name = cue.name;
        marker.number = -1;
        marker.color = static_cast<int>(api.itemValue(item, "I_CUSTOMCOLOR"));
        if (write.addMarker(marker))
            ++converted;
    }
    if (converted == 0)
        return write.commitFailure("No cues with valid TVRN metadata found to convert");
    return write.commit("Converted " + std::to_string(converted) + " cue(s) to marker(s)");
}

WriteResult MarkerWriter::moveMarkers(MarkerMoveScope scope, double offset, std::optional<double> from,
                                      std::optional<double> to, int regionIndex) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!std::isfinite(offset) || offset == 0.0)
        return WriteResult::failure("Offset must be a non-zero finite number of seconds");
    const bool ranged =
        scope == MarkerMoveScope::MarkersInRange || scope == MarkerMoveScope::RegionAndMarkersInRange;
    if (ranged && (!from || !to))
        return WriteResult::failure("Select a region first");
    auto* project = detail::currentProject(api);
    if (project == nullptr)
        return WriteResult::failure(detail::messages::noProject);

    std::vector<std::pair<int, ReaperApi::ProjectMarker>> taken;
    const int count = api.projectMarkerCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto marker = api.projectMarker(project, i);
        // A region moves when all regions do, or when its number is regionIndex in the scope that
        // names one region; the time range is not applied to it. Markers move in every scope,
        // limited to the range where the scope has one.
        const bool take = marker.isRegion ? scope == MarkerMoveScope::MarkersAndRegions ||
                                                (scope == MarkerMoveScope::RegionAndMarkersInRange &&
                                                 marker.number == regionIndex)
                                          : !ranged || (*from <= marker.position && marker.position <= *to);
        if (!take)
            continue;
        // The scope was tested on the old position. A region's end moves by the same offset, so
        // its length stays.
        marker.position += offset;
        marker.end = marker.isRegion ? marker.end + offset : 0.0;
        taken.emplace_back(i, std::move(marker));
    }
    if (taken.empty())
        return WriteResult::failure("No markers matched the selected scope");

    WriteTransaction write(api, project, "TVRN: Move markers", markerFlags);
    // Deleting goes from the highest index down, because each removal shifts the indexes behind
    // it: taking out 2 first would turn 5 into 4. All deletions come before the first addition,
    // which could shift the noted indexes as well.
    for (auto it = taken.rbegin(); it != taken.rend() && !write.failed(); ++it)
        write.deleteMarker(it->first);
    for (auto it = taken.begin(); it != taken.end() && !write.failed(); ++it)
        write.addMarker(it->second);
    // Both loops stop at the first refusal, and the whole move is then undone, since markers
    // already deleted would otherwise be lost.
    if (write.failed())
        return write.rollBack("REAPER rejected part of the marker move; the markers were put back");
    return write.commit("Moved " + std::to_string(taken.size()) + " marker(s)/region(s)");
}
} // namespace tvrn
