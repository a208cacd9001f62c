/*
 * Edits one cue in two stages. Planning reads the project, settles the cue's number and encodes
 * its new record without changing anything, so a refusal there leaves no trace. Writing then
 * applies the plan in one transaction: the item first, then the cues that share its old number,
 * then the chained lengths. The plan carries the located objects and both numbers from the first
 * stage to the second.
 */
#include "writers/CueMetadataEdit.h"

#include "model/LegacySchema.h"
#include "writers/CueFollowUps.h"
#include "writers/CueLocation.h"
#include "writers/CueNumberNotice.h"
#include "writers/CueNumbering.h"
#include "writers/CueTrackReader.h"
#include "writers/CueWriter.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <algorithm>
#include <cmath>

namespace tvrn
{
namespace
{
bool hasCopyTag(const std::vector<std::string>& tags)
{
    return std::find(tags.begin(), tags.end(), "copy") != tags.end();
}

// What the track's other cues say about the edited cue's old and new number.
struct NumberFacts
{
    // An earlier cue already has the edited cue's old number, so this one only repeats it.
    bool isReference = false;
    // No other cue of the track has the new number.
    bool isUnique = true;
};

// The cues come by value because the edited one is moved in the copy to its requested position.
// Its number stays the old one here, so the reference test asks whether it repeats an earlier cue
// from where it will lie.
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

// The edit worked out before anything changes; failure names why it cannot be made.
struct EditPlan
{
    std::string failure;
    // Found while planning and used again for the write, so both stages work on the same objects.
    CueLocation at;
    TrackType type = TrackType::CueList;
    // The cue as it will be stored, and its record text.
    CueEvent cue;
    std::string text;
    // Absent when the cue had no number; then there is nothing to mirror and no references are
    // marked.
    std::optional<double> oldNumber;
    double newNumber = 0.0;
    // The edit is carried to the cues that share the old number.
    bool mirrors = false;
};

EditPlan failed(std::string why)
{
    EditPlan plan;
    plan.failure = std::move(why);
    return plan;
}

// A Command track takes the requested number as it is, or else keeps the old one, or 0 when there
// is none, so it always gets a number. Other types have to fit between the surrounding cues, and
// an empty result means that no number does.
std::optional<double> newNumberFor(const ReaperApi& api, const CueMetadataEdit::Request& request,
                                   const EditPlan& plan, double position)
{
    if (plan.type == TrackType::Command)
        return request.number ? request.number : plan.oldNumber.value_or(0.0);
    return detail::availableCueNumber(api, plan.at.track, plan.type, position, request.number,
                                      request.itemGuid);
}

EditPlan planEdit(const ReaperApi& api, const CueMetadataEdit::Request& request)
{
    // NaN and infinity are turned away here, before they could reach the item. Zero is allowed and
    // raised to a minimum when written.
    if (request.duration && !(std::isfinite(*request.duration) && *request.duration >= 0.0))
        return failed("Duration must be a finite number of zero or more");
    EditPlan plan;
    plan.at = CueLocation::ofItem(api, request.trackGuid, request.itemGuid);
    if (!plan.at.found())
        return failed(plan.at.failure);
    const auto record = detail::itemRecord(api, plan.at.item);
    if (!record)
        return failed(detail::messages::noItemRecord);
    // The requested position counts already here, so the number is chosen for the place the cue
    // moves to.
    const double position = request.position.value_or(api.itemValue(plan.at.item, "D_POSITION"));
    plan.cue = legacy::decodeCue(request.itemGuid, record->record, position,
                                 api.itemValue(plan.at.item, "D_LENGTH"), false);
    // Saved before the cue is given its new number below; the mirroring needs it to find the cues
    // that shared it.
    plan.oldNumber = plan.cue.cueNumber;
    const auto type = detail::storedTrackType(api, request.trackGuid);
    if (!type)
        return failed(detail::messages::noTrackType);
    plan.type = *type;
    const auto newNumber = newNumberFor(api, request, plan, position);
    if (!newNumber)
        return failed("No cue number fits between the surrounding cues");
    plan.newNumber = *newNumber;

    const bool isCueList = plan.type == TrackType::CueList;
    const auto facts = numberFacts(CueTrackReader(api).readCuesOnTrack(plan.at.track), request.itemGuid,
                                   request.position, plan.newNumber);
    // A cue that had no number does not count as renumbered.
    const bool renumbered = plan.oldNumber && numberDiffers(*plan.oldNumber, plan.newNumber);
    // A new number is carried along only from the first holder of the old one, and only when no
    // other cue has the new one. With cues 1, 2, 1, changing the first to 3 also changes the
    // third, while changing the third to 3 leaves the first alone. When the number stays, name and
    // fade time are carried from either. The tags tested are the stored ones, as the requested
    // tags are taken later.
    plan.mirrors = isCueList && plan.oldNumber && !hasCopyTag(plan.cue.tags) &&
                   ((!facts.isReference && facts.isUnique) || !renumbered);

    auto& cue = plan.cue;
    cue.name = request.name;
    cue.cueNumber = plan.newNumber;
    cue.fadeTime = request.fadeTime;
    if (request.duration)
        cue.duration = *request.duration;
    if (request.tags)
        cue.tags = *request.tags;
    // Runs after the requested tags are taken, so that a copy tag among them is covered too.
    if (isCueList && renumbered)
        detail::dropCopyTag(cue.tags);
    const auto text = legacy::encodeCueUpdate(record->record, cue, request.trackGuid,
                                              api.itemValue(plan.at.item, "I_CUSTOMCOLOR"));
    if (!text)
        return failed("Could not encode updated cue metadata");
    plan.text = *text;
    return plan;
}

// The item, then the cues sharing its number and the chained lengths, all restored on a refusal.
WriteResult writeEdit(const ReaperApi& api, const CueMetadataEdit::Request& request, const EditPlan& plan)
{
    // Everything below goes through one transaction, including the follow-ups, so a single
    // rollback covers the edited item, the mirrored cues and the lengths.
    const auto& at = plan.at;
    const bool isCueList = plan.type == TrackType::CueList;
    WriteTransaction write(api, at.project, request.label, CueWriter::undoFlags);
    // The style puts the item's chunk back whole on a restore: the chunk remembered is the one before
    // any change.
    write.rememberItemChunk(at.item);
    if (request.position)
        write.setItemValue(at.item, "D_POSITION", *request.position);
    // A requested length of 0 is written as 0.001. On a cue list this is not final: the chaining
    // below sets the length anew when a later cue follows.
    if (request.duration)
        write.setItemValue(at.item, "D_LENGTH", std::max(*request.duration, 0.001));
    write.setCueRecordAndLabel(at.item, request.itemGuid, plan.text,
                               detail::cueLabel(plan.cue.name, plan.type, plan.newNumber, plan.cue.tags));
    write.applyItemStyle(at.item);

    const CueFollowUps followUps(api, write);
    // A plan that mirrors has an old number, so it can be dereferenced. After a refusal the
    // follow-ups are skipped, as their work would be undone anyway.
    if (plan.mirrors && !write.failed())
    {
        const CueFollowUps::Mirror mirror{*plan.oldNumber, request.name, plan.newNumber, request.fadeTime,
                                          plan.type};
        // The edited item is excluded because it has been written already.
        followUps.mirrorCueOnTrack(at.track, request.trackGuid, request.itemGuid, mirror);
        followUps.mirrorCueToSiblings(at.project, at.track, request.trackGuid, mirror);
    }
    // Comes after the position was written, since the lengths follow from where the cues lie now.
    if (isCueList && !write.failed())
        followUps.applyChainedDurations(at.track);
    if (write.failed())
        return write.rollBack("REAPER rejected part of the cue update; changes restored");

    // Reference tags are repaired by the periodic reconciliation when a write of them is refused.
    if (isCueList && plan.oldNumber)
        detail::markCueReferences(api, at.track);
    api.updateItem(at.item);
    // The edit succeeds even when the requested number gave way. With 3 requested and 2.1 used,
    // the result carries the notice and its own code in place of the plain message.
    if (isCueList && request.number && numberDiffers(*request.number, plan.newNumber))
        return write.commit(numberChangedNotice(*request.number, plan.newNumber),
                            WriteResult::cueNumberChanged);
    return write.commit("Cue metadata updated");
}
} // namespace

// A failed plan returns before a transaction is opened.
WriteResult CueMetadataEdit::run(const Request& request) const
{
    const auto plan = planEdit(api, request);
    if (!plan.failure.empty())
        return WriteResult::failure(plan.failure);
    return writeEdit(api, request, plan);
}
} // namespace tvrn
