// The sequence writer's bulk operations over a list of tracks: each track is written whole or not at
// all, and only whole tracks count.

#include "writers/SequenceWriter.h"

#include "model/LegacySchema.h"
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
// The finite test is needed because floor leaves infinity unchanged: 3 passes, while 3.5, NaN and
// infinity do not.
bool isWhole(double value)
{
    return std::isfinite(value) && std::floor(value) == value;
}
} // namespace

// A track that cannot be found, read, encoded or written is passed over and the rest go on, in one
// transaction for the whole list. Once writing has begun, the result is a failure only when no
// track was updated.
WriteResult SequenceWriter::runBulk(const std::vector<std::string>& trackGuids, const Bulk& bulk) const
{
    if (trackGuids.empty())
        return WriteResult::failure("No sequences selected");
    auto* project = detail::currentProject(api);
    if (project == nullptr)
        return WriteResult::failure(detail::messages::noProject);

    // The tracks are found before the write, so that a GUID REAPER does not give cannot drop one.
    std::vector<MediaTrack*> tracks;
    // A track that is not found keeps its place as a null pointer, so tracks and trackGuids stay
    // matched by index.
    for (const auto& guid : trackGuids)
        tracks.push_back(detail::findTrack(api, project, guid));

    WriteTransaction write(api, project, bulk.label, metadataFlags);
    int updated = 0;
    for (std::size_t i = 0; i < trackGuids.size(); ++i)
    {
        const auto& guid = trackGuids[i];
        auto* track = tracks[i];
        const auto stored = track == nullptr ? std::nullopt : detail::trackRecord(api, track);
        if (!stored)
            continue;
        auto decoded = legacy::decodeTrack(guid, stored->record, false);
        // The change gets the count of tracks already written, so skipped ones leave no gap:
        // renumbering from 10 over three tracks, of which the second has no record, gives 10 and
        // 11.
        bulk.change(decoded, updated);
        const auto text = legacy::encodeTrackUpdate(stored->record, decoded);
        if (!text)
            continue;
        // The savepoint is taken for each track, so that a refused folder move also takes back
        // that track's new record without touching the tracks before it.
        const auto point = write.savepoint();
        if (!write.setTrackRecord(track, guid, decoded.name, *text) ||
            (bulk.moves && !write.moveIntoTimecodeFolder(track, decoded.tc)))
        {
            write.rollBackTo(point);
            continue;
        }
        ++updated;
    }
    // A slot REAPER does not take stays stale until the next write that moves tracks: the tracks
    // written are kept.
    write.syncHeaderSlots();
    if (updated == 0)
        return write.commitFailure("No selected sequence could be updated");
    return write.commit(bulk.prefix + std::to_string(updated) + bulk.suffix);
}

// The count starts at 0, so the first track written gets start itself and the next one start + 1.
WriteResult SequenceWriter::renumberCueListNumbers(const std::vector<std::string>& trackGuids,
                                                   double start) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!std::isfinite(start))
        return WriteResult::failure("Cue list number must be a finite number");
    return runBulk(trackGuids, {"TVRN: Renumber cue list numbers", "Renumbered ", " sequence(s)",
                                [start](SequenceTrack& track, int updated) { track.num = start + updated; }});
}

// Every track gets the same page, so the count passed to the change is not used.
WriteResult SequenceWriter::setSequencePage(const std::vector<std::string>& trackGuids, double page) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!isWhole(page))
        return WriteResult::failure("Page must be an integer");
    return runBulk(trackGuids, {"TVRN: Set sequence page", "Updated page for ", " sequence(s)",
                                [page](SequenceTrack& track, int) { track.page = page; }});
}

WriteResult SequenceWriter::renumberExecutors(const std::vector<std::string>& trackGuids, double start) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!isWhole(start))
        return WriteResult::failure("Executor must be an integer");
    return runBulk(trackGuids,
                   {"TVRN: Renumber executors", "Renumbered executor for ", " sequence(s)",
                    [start](SequenceTrack& track, int updated) { track.exec = start + updated; }});
}

// The last value in the braces sets moves, so runBulk puts each track into the folder of the
// timecode just set on it, and a refused move undoes the new timecode too.
WriteResult SequenceWriter::setSequenceTimecode(const std::vector<std::string>& trackGuids,
                                                const std::string& timecodeGuid) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    return runBulk(trackGuids,
                   {"TVRN: Set sequence timecode", "Updated timecode for ", " sequence(s)",
                    [timecodeGuid](SequenceTrack& track, int) { track.tc = timecodeGuid; }, true});
}
} // namespace tvrn
