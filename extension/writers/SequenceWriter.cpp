/*
 * Creates, edits, retypes and deletes REAPER tracks that carry a track record. The methods share
 * one course: check the arguments, find the track or project, work out new values on decoded
 * copies, and only then open a WriteTransaction, so an earlier refusal changes nothing in the
 * project. An edit also rewrites the tracks bound to the same console sequence, a type change may
 * rewrite the track's cues, and a new track may take over the name, page and executor of a
 * sequence it joins.
 */
#include "writers/SequenceWriter.h"

#include "model/CueCommands.h"
#include "model/LegacySchema.h"
#include "shared/Strings.h"
#include "writers/CueLocation.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/TrackRemoval.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace tvrn
{
namespace
{
constexpr const char* editLabel = "TVRN: Edit sequence metadata";
constexpr const char* editRestored = "REAPER rejected part of the metadata update; changes restored";
constexpr const char* typeLabel = "TVRN: Change sequence type";
constexpr const char* typeRestored = "REAPER rejected the type change; the track was restored";
constexpr const char* noEncoding = "Could not encode updated TVRN metadata";

std::optional<std::string> numbersCheck(const std::string& name, std::optional<double> num,
                                        std::optional<double> page, std::optional<double> exec)
{
    if (name.empty())
        return "Sequence name must not be empty";
    if (!detail::isOptionalInteger(num) || !detail::isOptionalInteger(page) ||
        !detail::isOptionalInteger(exec))
        return "Sequence number, page and executor must be integers";
    return std::nullopt;
}

// The project, the track and the record a write on one track starts from; failure says which is
// missing.
struct RecordedTrack
{
    CueLocation at;
    std::optional<detail::StoredRecord> stored;
    std::string failure;
};

// failure starts as the location's own message and is replaced only when the track was found
// without a record. Callers test failure alone before they dereference stored, so it has to be
// non-empty whenever stored is empty.
RecordedTrack recordedTrack(const ReaperApi& api, const std::string& trackGuid)
{
    RecordedTrack found{CueLocation::ofTrack(api, trackGuid), std::nullopt, {}};
    found.failure = found.at.failure;
    if (found.at.found() && !(found.stored = detail::trackRecord(api, found.at.track)))
        found.failure = detail::messages::noTrackRecord;
    return found;
}

// A cue of the retyped track, with its item and the record it was read from.
struct CollectedCue
{
    MediaItem* item = nullptr;
    CueEvent cue;
    juce::var record;
};

struct CueUpdate
{
    MediaItem* item = nullptr;
    std::string guid;
    std::string text;
    std::string label;
};

// The cues' new records when the track enters or leaves the Command type; none when the track or
// one of its cues is on the console already.
std::optional<std::vector<CueUpdate>> commandConversions(const ReaperApi& api, MediaTrack* track,
                                                         const std::string& trackGuid,
                                                         const SequenceTrack& stored, TrackType type)
{
    bool onConsole = !stored.gma3SequenceGUID.empty() || !stored.gma3TrackGUID.empty();
    std::vector<CollectedCue> collected;
    const int count = api.itemCount(track);
    for (int i = 0; i < count; ++i)
    {
        auto* item = api.item(track, i);
        const auto guid = api.itemGuid(item);
        const auto record = detail::itemRecord(api, item);
        // An item without a cue record is passed over: it is neither converted nor counted as on
        // the console.
        if (!record)
            continue;
        auto cue = legacy::decodeCue(guid, record->record, api.itemValue(item, "D_POSITION"),
                                     api.itemValue(item, "D_LENGTH"), false);
        onConsole = onConsole || !cue.gma3Events.empty();
        collected.push_back({item, std::move(cue), record->record});
    }
    // An empty optional is a refusal, while an empty vector means that no cue gets a new record;
    // setTrackType reports only the first as a failure.
    if (onConsole)
        return std::nullopt;

    std::vector<CueEvent> cues;
    for (const auto& entry : collected)
        cues.push_back(entry.cue);
    std::vector<CueUpdate> updates;
    for (const auto& conversion : commands::convertForType(cues, *stored.type, type))
    {
        // Conversions are matched to their cues by GUID, so nothing depends on the order or number
        // that convertForType returns.
        const auto found =
            std::find_if(collected.begin(), collected.end(),
                         [&](const CollectedCue& entry) { return entry.cue.guid == conversion.guid; });
        if (found == collected.end())
            continue;
        // Only the number and the command change on this copy; the encoder also gets the stored
        // record and the item's present colour.
        auto cue = found->cue;
        cue.cueNumber = conversion.cueNumber;
        cue.command = conversion.command;
        if (const auto text = legacy::encodeCueUpdate(found->record, cue, trackGuid,
                                                      api.itemValue(found->item, "I_CUSTOMCOLOR")))
            updates.push_back(
                {found->item, cue.guid, *text, detail::cueLabel(cue.name, type, cue.cueNumber, cue.tags)});
    }
    return updates;
}

// A new track numbered like tracks of one console sequence in other timecodes joins that sequence:
// it takes its name, page and executor, and its sequence GUID counts in the pool check.
struct Joined
{
    std::string name;
    std::optional<double> page;
    std::optional<double> exec;
    std::string sequenceGuid;
};

Joined joinedSequence(const ReaperApi& api, ReaProject* project, const std::string& name,
                      std::optional<double> num, std::optional<double> page, std::optional<double> exec,
                      const std::string& timecodeGuid)
{
    Joined requested{name, page, exec, {}};
    if (!num || timecodeGuid.empty())
        return requested;
    std::vector<SequenceTrack> numbered;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        const auto guid = api.trackGuid(api.track(project, i));
        const auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::tracksSection, guid));
        if (!record)
            continue;
        auto track = legacy::decodeTrack(guid, *record, false);
        if (track.num && numbering::sameNumber(*track.num, *num))
            numbered.push_back(std::move(track));
    }
    // The first match in track order stands for the group; when it has no sequence GUID there is
    // nothing to join.
    if (numbered.empty() || numbered.front().gma3SequenceGUID.empty())
        return requested;
    const auto& first = numbered.front();
    // Say number 5 is on tracks of timecodes A and B, both bound to sequence S. A new track 5 in
    // timecode C joins S; one in timecode B does not, since S already has a track there. Nor does
    // any new track join once a track numbered 5 has another sequence or none.
    const bool oneSequenceElsewhere =
        std::all_of(numbered.begin(), numbered.end(),
                    [&](const SequenceTrack& track)
                    { return track.gma3SequenceGUID == first.gma3SequenceGUID && track.tc != timecodeGuid; });
    if (!oneSequenceElsewhere)
        return requested;
    // Page and executor replace the requested ones even when the first track has none, whereas an
    // empty name gives way to the requested name.
    return {first.name.empty() ? name : first.name, first.page, first.exec, first.gma3SequenceGUID};
}

struct SiblingUpdate
{
    MediaTrack* track = nullptr;
    std::string guid;
    std::string text;
};

// Name, number, page and executor carried to the other tracks of the console sequence; each keeps
// its own timecode. Found before the write, so that a GUID REAPER does not give cannot drop one.
std::vector<SiblingUpdate> siblingUpdates(const ReaperApi& api, ReaProject* project,
                                          const SequenceTrack& edited)
{
    std::vector<SiblingUpdate> updates;
    for (const auto& guid : detail::siblingTrackGuids(api, project, edited.gma3SequenceGUID, edited.guid))
    {
        auto* sibling = detail::findTrack(api, project, guid);
        const auto stored = sibling == nullptr ? std::nullopt : detail::trackRecord(api, sibling);
        if (!stored)
            continue;
        // Starting from the sibling's own record keeps its type, bindings and other values; only
        // the four set below change.
        auto track = legacy::decodeTrack(guid, stored->record, false);
        track.name = edited.name;
        track.num = edited.num;
        track.page = edited.page;
        track.exec = edited.exec;
        if (auto text = legacy::encodeTrackUpdate(stored->record, track))
            updates.push_back({sibling, guid, std::move(*text)});
    }
    return updates;
}
} // namespace

// Number, page and executor are stored as given, so an absent one clears what the record held. The
// edited track and its siblings are written together or restored together.
WriteResult SequenceWriter::editTrackMetadata(const std::string& trackGuid, const std::string& name,
                                              std::optional<double> num, std::optional<double> page,
                                              std::optional<double> exec,
                                              const std::string& timecodeGuid) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (const auto invalid = numbersCheck(name, num, page, exec))
        return WriteResult::failure(*invalid);
    const auto [at, stored, failure] = recordedTrack(api, trackGuid);
    if (!failure.empty())
        return WriteResult::failure(failure);
    auto track = legacy::decodeTrack(trackGuid, stored->record, false);
    const numbering::SequenceSlot slot{trackGuid, name, num, page, exec, track.gma3SequenceGUID};
    if (const auto pool = numbering::findPoolConflict(slot, detail::collectSequenceSlots(api, at.project));
        !pool.ok)
        return WriteResult::failure(pool.message, WriteResult::numberInUse);
    track.name = name;
    track.num = num;
    track.page = page;
    track.exec = exec;
    track.tc = timecodeGuid;
    // The track's own record is encoded before the transaction opens, so an encoding failure needs
    // no rollback.
    const auto text = legacy::encodeTrackUpdate(stored->record, track);
    if (!text)
        return WriteResult::failure(noEncoding);

    const auto siblings = siblingUpdates(api, at.project, track);

    WriteTransaction write(api, at.project, editLabel, metadataFlags);
    // The track's own record comes first: when REAPER refuses it, the siblings and the folder are
    // not touched at all.
    if (!write.setTrackRecord(at.track, trackGuid, track.name, *text))
        return write.rollBack(editRestored);
    // The results of this and the sibling writes are not looked at here; failed() answers for them
    // together once the header slots are synced.
    write.moveIntoTimecodeFolder(at.track, timecodeGuid);
    for (const auto& sibling : siblings)
        write.setTrackRecord(sibling.track, sibling.guid, name, sibling.text);
    write.syncHeaderSlots();
    if (write.failed())
        return write.rollBack(editRestored);
    return write.commit("Sequence metadata updated");
}

// A change that does not enter or leave the Command type writes only the track's record and style.
// Otherwise its cues are converted too, and a single cue bound to the console refuses the whole
// change.
WriteResult SequenceWriter::setTrackType(const std::string& trackGuid, TrackType type) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto [at, stored, failure] = recordedTrack(api, trackGuid);
    if (!failure.empty())
        return WriteResult::failure(failure);
    auto track = legacy::decodeTrack(trackGuid, stored->record, false);
    // Returning here leaves no undo step for a change that changes nothing.
    if (track.type == type)
        return WriteResult::success("Sequence type unchanged");

    std::vector<CueUpdate> updates;
    if (commands::switchesCommand(track.type, type))
    {
        auto converted = commandConversions(api, at.track, trackGuid, track, type);
        if (!converted)
            return WriteResult::failure(i18n::tr(i18n::StrId::commandTypeBound).toStdString(),
                                        WriteResult::typeCannotChange);
        updates = std::move(*converted);
    }
    // The type is set only now because commandConversions reads the old one from track.
    track.type = type;
    const auto text = legacy::encodeTrackUpdate(stored->record, track);
    if (!text)
        return WriteResult::failure(noEncoding);

    WriteTransaction write(api, at.project, typeLabel, metadataFlags);
    write.setTrackRecord(at.track, trackGuid, track.name, *text);
    write.applySequenceStyle(at.track, type);
    if (!write.failed())
    {
        for (const auto& update : updates)
        {
            write.setCueRecordAndLabel(update.item, update.guid, update.text, update.label);
            api.updateItem(update.item);
        }
        write.syncHeaderSlots();
    }
    if (write.failed())
    {
        write.setFlags(metadataFlags);
        return write.rollBack(typeRestored);
    }
    // Items join the undo state only when cue records were written; a change without conversions
    // stays with metadataFlags.
    if (!updates.empty())
        write.addFlags(UNDO_STATE_ITEMS);
    return write.commit(std::string("Sequence type set to ") + trackTypeName(type));
}

// The number and timecode decide whether the track joins a sequence, and the pool check then runs
// on the joined name, page and executor rather than the requested ones. A refusal there comes
// before REAPER has inserted anything.
WriteResult SequenceWriter::createTrack(TrackType type, const std::string& name, std::optional<double> num,
                                        std::optional<double> page, std::optional<double> exec,
                                        const std::string& timecodeGuid) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (const auto invalid = numbersCheck(name, num, page, exec))
        return WriteResult::failure(*invalid);
    auto* project = detail::currentProject(api);
    if (project == nullptr)
        return WriteResult::failure(detail::messages::noProject);
    const auto joined = joinedSequence(api, project, name, num, page, exec, timecodeGuid);
    // The GUID is empty because the track does not exist yet. The joined sequence GUID is used for
    // this check only and is not stored in the new record.
    const numbering::SequenceSlot slot{{}, joined.name, num, joined.page, joined.exec, joined.sequenceGuid};
    if (const auto pool = numbering::findPoolConflict(slot, detail::collectSequenceSlots(api, project));
        !pool.ok)
        return WriteResult::failure(pool.message, WriteResult::numberInUse);

    WriteTransaction write(api, project, "TVRN: Create sequence track", trackFlags);
    auto* made = api.insertTrackAtEnd(project);
    if (made == nullptr)
        return write.refuse("REAPER could not create the track");
    // The transaction is told at once, so that a failure in a later step can take the track away
    // again.
    write.createdTrack(made);
    SequenceTrack track;
    // The GUID can be asked for only after the insertion, which is why the record is not encoded
    // before the transaction as in the other writes.
    track.guid = api.trackGuid(made);
    track.type = type;
    track.name = joined.name;
    track.num = num;
    track.page = joined.page;
    track.exec = joined.exec;
    track.tc = timecodeGuid;
    // A new track has no stored record to update, so the encoding starts from an empty object.
    const auto text = legacy::encodeTrackUpdate(*legacy::parseObject("{}"), track);
    write.keep(!track.guid.empty() && text.has_value());
    if (!track.guid.empty() && text)
    {
        write.createdRecord(legacy::tracksSection, track.guid);
        write.setTrackRecord(made, track.guid, track.name, *text);
    }
    write.applySequenceStyle(made, type);
    if (!write.failed())
    {
        write.moveIntoTimecodeFolder(made, timecodeGuid);
        write.syncHeaderSlots();
    }
    if (write.failed())
        return write.rollBack("Track creation failed; partial changes were restored");
    return write.commit("Sequence track created");
}

// The record's raw text is handed to the removal; parsing it here only serves to refuse a track
// without a readable record.
WriteResult SequenceWriter::deleteTrack(const std::string& trackGuid) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto at = CueLocation::ofTrack(api, trackGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    const auto recordText = api.projectExtState(nullptr, legacy::tracksSection, trackGuid);
    if (!legacy::parseObject(recordText))
        return WriteResult::failure(detail::messages::noTrackRecord);

    WriteTransaction write(api, at.project, "TVRN: Delete sequence track", trackFlags);
    TrackRemoval removal(api, write, at.project);
    removal.sequenceTrack(at.track, trackGuid, recordText);
    // The track itself goes only in deleteTracks(), so a refusal at this point still finds it in
    // place.
    if (!removal.prepare())
        return write.abandon("REAPER refused part of the deletion; the track was kept");
    removal.deleteTracks();
    return write.commit("Sequence track deleted");
}
} // namespace tvrn
