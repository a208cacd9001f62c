// The cue writer's deletion and renumbering.

#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "writers/CueLocation.h"
#include "writers/CueNumbering.h"
#include "writers/CueTrackRecords.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <optional>
#include <vector>

namespace tvrn
{
namespace
{
constexpr const char* renumberLabel = "TVRN: Renumber cues";
constexpr const char* renumberRestored = "REAPER rejected part of the renumbering; changes restored";

struct Renumbered
{
    std::size_t index = 0;
    MediaItem* item = nullptr;
    std::string guid;
    std::string text;
    std::string label;
};

// The cue with its new number and without the "copy" tag, ready to write; none without a record.
std::optional<Renumbered> renumbered(const CueTrackRecords& records, std::size_t index,
                                     const std::string& trackGuid, double number)
{
    const auto& one = records.items()[index];
    auto record = records.record(index);
    if (!record)
        return std::nullopt;
    auto cue = legacy::decodeCue(one.guid, record->record, one.position, one.length, false);
    cue.cueNumber = number;
    detail::dropCopyTag(cue.tags);
    const auto text = legacy::encodeCueUpdate(record->record, cue, trackGuid, one.color);
    if (!text)
        return std::nullopt;
    return Renumbered{index, one.item, one.guid, *text,
                      detail::cueLabel(cue.name, TrackType::CueList, number, cue.tags)};
}

// The record, object copy and label written; what they held is known from the read. Untouched: the
// write has touched none of them yet, as when every item has a GUID of its own.
void writeRenumbered(WriteTransaction& write, CueTrackRecords& records, Renumbered& cue, bool untouched)
{
    auto read = records.takeReadTexts(cue.index);
    if (untouched)
        write.setUntouchedCueRecordAndLabel(cue.item, cue.guid, cue.text, cue.label, std::move(read.copy),
                                            std::move(read.central));
    else
    {
        write.rememberItemString(cue.item, legacy::objectCopyKey, std::move(read.copy));
        write.rememberRecord(legacy::cuesSection, cue.guid, std::move(read.central));
        write.setCueRecordAndLabel(cue.item, cue.guid, cue.text, cue.label);
    }
    records.wrote(cue.index, std::move(cue.text));
}

// Every cue's new number, by the first item of its GUID; the first number given to a GUID holds.
std::vector<std::optional<double>> numbersFrom(const CueTrackRecords& records, double start)
{
    const auto cues = records.lightCues();
    std::vector<std::string> guids;
    guids.reserve(cues.size());
    for (const auto& cue : cues)
        guids.push_back(cue.guid);
    std::vector<std::optional<double>> numbers(records.items().size());
    std::size_t next = 0;
    for (const auto& assignment : numbering::planRenumber(cues, guids, start, 1.0).assignments)
    {
        const auto index = records.indexOf(assignment.guid, next);
        if (!index)
            continue;
        if (!numbers[*index])
            numbers[*index] = assignment.number;
        next = *index + 1;
    }
    return numbers;
}

// The references brought in line from the records as written.
void markReferences(const ReaperApi& api, const std::string& trackGuid, const CueTrackRecords& records)
{
    auto stored = records.storedCues();
    detail::markCueReferences(api, trackGuid, std::move(stored.cues),
                              [&](std::size_t i) { return records.storedCue(stored.items[i]); });
}

std::string cueCount(int count)
{
    return "Renumbered " + std::to_string(count) + " cue(s)";
}

// The track to renumber, or why it cannot be.
CueLocation cueListToRenumber(const ReaperApi& api, const std::string& trackGuid)
{
    auto at = CueLocation::ofTrack(api, trackGuid);
    if (at.found() && detail::storedTrackType(api, trackGuid) != TrackType::CueList)
        at.failure = "Can not renumber cues on non cue-list tracks";
    return at;
}

bool inScope(const CueEvent& cue, const CueWriter::RenumberScope& scope)
{
    return (!scope.from || cue.position >= *scope.from) && (!scope.to || cue.position <= *scope.to);
}
} // namespace

WriteResult CueWriter::deleteCue(const std::string& trackGuid, const std::string& itemGuid) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto at = CueLocation::ofItem(api, trackGuid, itemGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    // The record goes first and comes back when REAPER keeps the item, so a refused deletion
    // changes nothing. An empty text is how REAPER removes a key.
    WriteTransaction write(api, at.project, "TVRN: Delete cue", undoFlags);
    if (!write.setRecord(legacy::cuesSection, itemGuid, "") || !api.deleteItem(at.track, at.item))
        return write.refuse("REAPER rejected cue deletion");
    detail::markCueReferences(api, at.track);
    return write.commit("Cue deleted");
}

WriteResult CueWriter::renumberCues(const std::string& trackGuid, double start, double step,
                                    const RenumberScope& scope) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!std::isfinite(start))
        return WriteResult::failure("Start cue number must be a finite number");
    if (!(std::isfinite(step) && step > 0.0))
        return WriteResult::failure("The step must be a positive number");
    const auto at = cueListToRenumber(api, trackGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    CueTrackRecords records(api, at.track);
    const auto cues = records.lightCues();
    // The cues are found by GUID, at the first item that has it.
    std::vector<std::string> chosen;
    std::size_t next = 0;
    for (const auto& cue : cues)
    {
        if (!inScope(cue, scope))
            continue;
        const auto found = records.indexOf(cue.guid, next);
        if (found)
            next = *found + 1;
        if (scope.selectedOnly && (!found || api.itemValue(records.items()[*found].item, "B_UISEL") < 0.5))
            continue;
        chosen.push_back(cue.guid);
    }
    if (chosen.empty())
        return WriteResult::failure("No cues in the chosen range");

    const auto plan = numbering::planRenumber(cues, chosen, start, step);
    if (plan.reachesCueBefore)
        return WriteResult::failure("The first new number is not above the cue before the range",
                                    WriteResult::numberInUse);
    // Only references chosen: they follow the cues they repeat and have no number of their own.
    if (plan.assignments.empty())
        return WriteResult::failure(
            "The chosen cues repeat the numbers of earlier cues; renumber those instead");
    if (plan.reachesCueAfter)
    {
        auto result = WriteResult::failure("The new numbers run into the cue after the range at a step of " +
                                               detail::formatNumber(step, ""),
                                           WriteResult::numberInUse);
        result.suggestedStep = plan.suggestedStep;
        return result;
    }

    // Renumbering moves no item: REAPER is asked to put one in place only when the track has items
    // out of place already, and the track is then read again for the references.
    const bool inPlace = records.inPositionOrder();
    WriteTransaction write(api, at.project, renumberLabel, undoFlags);
    write.reserve(plan.assignments.size());
    int count = 0;
    const bool shared = records.guidsRepeat();
    const auto writeOne = [&](Renumbered& cue)
    {
        writeRenumbered(write, records, cue, !shared);
        if (!inPlace)
            api.updateItem(cue.item);
        ++count;
    };
    // Items of one GUID share its central record, so each such cue is made from what the ones
    // before it wrote; otherwise every cue is made first and written after, in one pass over REAPER.
    std::vector<Renumbered> prepared;
    next = 0;
    for (const auto& assignment : plan.assignments)
    {
        const auto found = records.indexOf(assignment.guid, next);
        if (!found)
            continue;
        next = *found + 1;
        auto cue = renumbered(records, *found, trackGuid, assignment.number);
        if (!cue)
            continue;
        if (shared)
            writeOne(*cue);
        else
            prepared.push_back(std::move(*cue));
    }
    for (auto& cue : prepared)
        writeOne(cue);
    if (write.failed())
        return write.rollBack(renumberRestored);
    if (inPlace)
        markReferences(api, trackGuid, records);
    else
        detail::markCueReferences(api, at.track);
    return write.commit(cueCount(count));
}

WriteResult CueWriter::renumberCuesOnTrack(const std::string& trackGuid, double start) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!std::isfinite(start))
        return WriteResult::failure("Start cue number must be a finite number");
    const auto at = cueListToRenumber(api, trackGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    CueTrackRecords records(api, at.track);
    const auto numbers = numbersFrom(records, start);

    std::vector<Renumbered> prepared;
    for (std::size_t i = 0; i < records.items().size(); ++i)
    {
        const auto& number = numbers[records.firstWithGuid(i)];
        if (!number)
            continue;
        if (auto cue = renumbered(records, i, trackGuid, *number))
            prepared.push_back(std::move(*cue));
    }
    if (prepared.empty())
        return WriteResult::failure("Selected track has no cues with valid TVRN metadata");

    WriteTransaction write(api, at.project, renumberLabel, undoFlags);
    write.reserve(prepared.size());
    const bool untouched = !records.guidsRepeat();
    for (auto& cue : prepared)
        writeRenumbered(write, records, cue, untouched);
    if (write.failed())
        return write.rollBack(renumberRestored);
    markReferences(api, trackGuid, records);
    return write.commit(cueCount(static_cast<int>(prepared.size())));
}
} // namespace tvrn
