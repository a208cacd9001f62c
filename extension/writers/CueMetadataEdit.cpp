#include "writers/CueMetadataEdit.h"

#include "model/LegacySchema.h"
#include "writers/CueFollowUps.h"
#include "writers/CueLocation.h"
#include "writers/CueNumberNotice.h"
#include "writers/CueNumbering.h"
#include "writers/CueTrackReader.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/UndoableWrites.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <algorithm>
#include <cmath>

namespace tvrn
{
namespace
{
constexpr int cueUndoFlags = 12;

bool hasCopyTag(const std::vector<std::string>& tags)
{
    return std::find(tags.begin(), tags.end(), "copy") != tags.end();
}

// What the track's other cues say about the edited cue's old and new number.
struct NumberFacts
{
    bool isReference = false;
    bool isUnique = true;
};

NumberFacts numberFacts(std::vector<CueEvent> cues, const std::string& itemGuid,
                        std::optional<double> position, double newNumber)
{
    NumberFacts facts;
    for (auto& cue : cues)
    {
        if (cue.guid == itemGuid)
        {
            if (position)
                cue.position = *position;
        }
        else if (cue.cueNumber && numbering::sameNumber(*cue.cueNumber, newNumber))
            facts.isUnique = false;
    }
    facts.isReference = numbering::cueReferences(cues).count(itemGuid) != 0;
    return facts;
}
} // namespace

WriteResult CueMetadataEdit::run(const Request& request) const
{
    if (request.duration && !(std::isfinite(*request.duration) && *request.duration >= 0.0))
        return WriteResult::failure("Duration must be a finite number of zero or more");
    const auto at = CueLocation::ofItem(api, request.trackGuid, request.itemGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);

    const CueTrackReader reader(api);
    auto record = detail::itemRecord(api, at.item);
    if (!record)
        return WriteResult::failure(detail::messages::noItemRecord);
    const double position = request.position.value_or(api.itemValue(at.item, "D_POSITION"));
    auto cue = legacy::decodeCue(request.itemGuid, record->record, position,
                                 api.itemValue(at.item, "D_LENGTH"), false);
    const auto oldNumber = cue.cueNumber;
    const auto type = detail::storedTrackType(api, request.trackGuid);
    if (!type)
        return WriteResult::failure(detail::messages::noTrackType);

    std::optional<double> newNumber;
    if (*type == TrackType::Command)
        newNumber = request.number ? request.number : oldNumber.value_or(0.0);
    else
        newNumber =
            detail::availableCueNumber(api, at.track, *type, position, request.number, request.itemGuid);
    if (!newNumber)
        return WriteResult::failure("No cue number fits between the surrounding cues");

    const bool isCueList = *type == TrackType::CueList;
    const auto facts =
        numberFacts(reader.readCuesOnTrack(at.track), request.itemGuid, request.position, *newNumber);
    const bool isCopy = hasCopyTag(cue.tags);
    const bool renumbered = oldNumber && numberDiffers(*oldNumber, *newNumber);

    cue.name = request.name;
    cue.cueNumber = newNumber;
    cue.fadeTime = request.fadeTime;
    if (request.duration)
        cue.duration = *request.duration;
    if (request.tags)
        cue.tags = *request.tags;
    if (isCueList && renumbered)
        detail::dropCopyTag(cue.tags);
    const auto text = legacy::encodeCueUpdate(record->record, cue, request.trackGuid,
                                              api.itemValue(at.item, "I_CUSTOMCOLOR"));
    if (!text)
        return WriteResult::failure("Could not encode updated cue metadata");

    WriteTransaction transaction(api, at.project, request.label, cueUndoFlags);
    UndoableWrites writes(api, transaction);
    writes.rememberBeforeStyling(at.item);
    transaction.begin();
    if (request.position)
        writes.setItemValue(at.item, "D_POSITION", *request.position);
    if (request.duration)
        writes.setItemValue(at.item, "D_LENGTH", std::max(*request.duration, 0.001));
    writes.setCueRecord(at.item, request.itemGuid, *text);
    writes.setItemString(at.item, "P_NOTES", detail::cueLabel(cue.name, *type, newNumber, cue.tags));
    writes.applyItemStyle(at.item);

    const CueFollowUps followUps(api, writes);
    const bool mirrors =
        isCueList && oldNumber && !isCopy && ((!facts.isReference && facts.isUnique) || !renumbered);
    if (mirrors && !writes.failed())
    {
        const CueFollowUps::Mirror mirror{*oldNumber, request.name, *newNumber, request.fadeTime, *type};
        followUps.mirrorCueOnTrack(at.track, request.trackGuid, request.itemGuid, mirror);
        followUps.mirrorCueToSiblings(at.project, at.track, request.trackGuid, mirror);
    }
    if (isCueList && !writes.failed())
        followUps.applyChainedDurations(at.track);
    if (writes.failed())
        return transaction.rollBack("REAPER rejected part of the cue update; changes restored");

    // Reference tags are repaired by the periodic reconciliation when a write of them is refused.
    if (isCueList && oldNumber)
        detail::markCueReferences(api, at.track);
    api.updateItem(at.item);
    if (isCueList && request.number && numberDiffers(*request.number, *newNumber))
        return transaction.commit(numberChangedNotice(*request.number, *newNumber),
                                  WriteResult::cueNumberChanged);
    return transaction.commit("Cue metadata updated");
}
} // namespace tvrn
