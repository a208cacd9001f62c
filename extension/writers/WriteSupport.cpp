/*
 * Looks up tracks, items and their stored records, and rewrites the cues whose "ref" tag is out of
 * date. For the tags, control runs from markCueReferences, which loads a track's cues, through
 * retagReferences, which corrects the tags in memory and returns the indices it changed, to
 * writeReferenceTags, which stores those cues alone. The lookups read REAPER afresh on each call,
 * so an answer holds only until the project changes.
 */
#include "writers/WriteSupport.h"

#include "model/LegacySchema.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"

#include <algorithm>
#include <cmath>

namespace tvrn::detail
{
namespace
{
constexpr const char* refTag = "ref";

std::optional<juce::var> storedRecord(const ReaperApi& api, const char* section, const std::string& key)
{
    return legacy::parseObject(api.projectExtState(nullptr, section, key));
}

bool hasTag(const std::vector<std::string>& tags, const std::string& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::vector<StoredCue> storedCues(const ReaperApi& api, MediaTrack* track)
{
    std::vector<StoredCue> cues;
    // Items without a record are left out, so an index into the result is not the item's index on
    // the track.
    for (int i = 0; i < api.itemCount(track); ++i)
        if (auto stored = storedCue(api, api.item(track, i)))
            cues.push_back(std::move(*stored));
    return cues;
}
} // namespace

std::optional<StoredCue> storedCue(const ReaperApi& api, MediaItem* item)
{
    const auto stored = itemRecord(api, item);
    if (!stored)
        return std::nullopt;
    // Position and length come from the item as it now lies on the track. The record is kept whole
    // beside the cue, because writeReferenceTags encodes its update on top of it.
    return StoredCue{item,
                     legacy::decodeCue(api.itemGuid(item), stored->record, api.itemValue(item, "D_POSITION"),
                                       api.itemValue(item, "D_LENGTH"), false),
                     stored->record};
}

std::optional<bool> writeReferenceTags(const ReaperApi& api, const std::string& trackGuid,
                                       const StoredCue& stored)
{
    // Encoding comes before the first write, so a record that cannot be encoded leaves item and
    // project as they were.
    const auto text = legacy::encodeCueUpdate(stored.record, stored.cue, trackGuid,
                                              api.itemValue(stored.item, "I_CUSTOMCOLOR"));
    if (!text)
        return std::nullopt;
    // Each answer is held in its own variable and joined at the end: chaining the calls with &&
    // would skip the later writes after a refusal.
    const bool copied = api.setItemString(stored.item, legacy::objectCopyKey, *text);
    const bool recorded = api.setProjectExtState(nullptr, legacy::cuesSection, stored.cue.guid, *text);
    const bool labelled = api.setItemString(
        stored.item, "P_NOTES",
        cueLabel(stored.cue.name, TrackType::CueList, stored.cue.cueNumber, stored.cue.tags));
    api.updateItem(stored.item);
    return copied && recorded && labelled;
}

ReaProject* currentProject(const ReaperApi& api)
{
    std::string path;
    return api.currentProject(path);
}

std::string trackDisplayName(const SequenceTrack& track, const std::optional<double>&, const juce::var&)
{
    return track.name;
}

std::optional<double> timecodeNumberFor(const ReaperApi& api, const std::string& timecodeGuid)
{
    // An empty GUID means no timecode and must not reach REAPER, where an empty key does not name
    // a single record.
    if (timecodeGuid.empty())
        return std::nullopt;
    const auto record = storedRecord(api, legacy::timecodesSection, timecodeGuid);
    if (!record)
        return std::nullopt;
    return legacy::numericProperty(*record, legacy::keys::number);
}

bool isOptionalInteger(const std::optional<double>& value)
{
    // 3.0 passes and 2.5 does not; a value that is not a number fails too, since it never equals
    // itself.
    return !value || std::floor(*value) == *value;
}

MediaTrack* findTrack(const ReaperApi& api, ReaProject* project, const std::string& trackGuid)
{
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        if (api.trackGuid(track) == trackGuid)
            return track;
    }
    return nullptr;
}

MediaItem* findItemOnTrack(const ReaperApi& api, MediaTrack* track, const std::string& itemGuid)
{
    for (int i = 0; i < api.itemCount(track); ++i)
    {
        auto* item = api.item(track, i);
        if (api.itemGuid(item) == itemGuid)
            return item;
    }
    return nullptr;
}

std::optional<double> availableCueNumber(const ReaperApi& api, MediaTrack* track, TrackType type,
                                         double position, std::optional<double> requested,
                                         const std::string& excludeGuid)
{
    // Other track types do not number their cues: they get 0 without a look at the items or at the
    // requested number.
    if (type != TrackType::CueList)
        return 0.0;

    numbering::Cues cues;
    for (int i = 0; i < api.itemCount(track); ++i)
    {
        auto* item = api.item(track, i);
        const auto copy = legacy::parseObject(api.itemString(item, legacy::objectCopyKey));
        if (!copy)
            continue;
        // An item whose copy cannot be read or holds no cue number takes no part, so it neither
        // blocks a number nor serves as a neighbour.
        const auto number = legacy::numericProperty(*copy, legacy::keys::cueNumber);
        if (!number)
            continue;
        // Only these four fields are filled; the numbering sees the others at their defaults.
        CueEvent cue;
        cue.guid = api.itemGuid(item);
        cue.cueNumber = number;
        cue.position = api.itemValue(item, "D_POSITION");
        cue.tags = legacy::tagsProperty(*copy);
        cues.push_back(std::move(cue));
    }
    return numbering::availableCueNumberAmong(cues, position, requested, excludeGuid);
}

std::vector<numbering::SequenceSlot> collectSequenceSlots(const ReaperApi& api, ReaProject* project)
{
    std::vector<numbering::SequenceSlot> slots;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        const auto guid = api.trackGuid(track);
        // Tracks without a stored record are skipped, so a slot's place in the list is not its
        // track index; the GUID in the slot is what leads back to the track.
        const auto stored = trackRecord(api, track);
        if (!stored)
            continue;
        const auto decoded = legacy::decodeTrack(guid, stored->record, false);
        slots.push_back(
            {guid, decoded.name, decoded.num, decoded.page, decoded.exec, decoded.gma3SequenceGUID});
    }
    return slots;
}

std::vector<std::string> siblingTrackGuids(const ReaperApi& api, ReaProject* project,
                                           const std::string& gma3SequenceGUID,
                                           const std::string& ownTrackGuid)
{
    std::vector<std::string> siblings;
    // Without this check, a track that is not bound would match all the other unbound ones, whose
    // stored GUID is empty as well.
    if (gma3SequenceGUID.empty())
        return siblings;
    for (const auto& slot : collectSequenceSlots(api, project))
        if (slot.gma3SequenceGUID == gma3SequenceGUID && slot.trackGuid != ownTrackGuid)
            siblings.push_back(slot.trackGuid);
    return siblings;
}

std::optional<double> firstCueDurationOnTrack(const ReaperApi& api, MediaTrack* track)
{
    std::optional<double> earliest;
    std::optional<double> length;
    for (int i = 0; i < api.itemCount(track); ++i)
    {
        auto* item = api.item(track, i);
        const double position = api.itemValue(item, "D_POSITION");
        // Items need not lie in time order, so all are compared, and on a tie the first one met
        // stays. Positions 4, 2, 2 with lengths 1, 3, 5 give 3; a track without items gives none.
        if (!earliest || position < *earliest)
        {
            earliest = position;
            length = api.itemValue(item, "D_LENGTH");
        }
    }
    return length;
}

std::vector<std::size_t> retagReferences(std::vector<CueEvent>& cues)
{
    std::vector<std::size_t> changed;
    // Without every cue's GUID the references cannot be told: nothing is marked from part of them.
    if (std::any_of(cues.begin(), cues.end(), [](const CueEvent& cue) { return cue.guid.empty(); }))
        return changed;
    // Worked out once from the tags as they came in, before the loop changes any, so the outcome
    // does not depend on the order of the cues.
    const auto references = numbering::cueReferences(cues);
    for (std::size_t i = 0; i < cues.size(); ++i)
    {
        auto& tags = cues[i].tags;
        // A cue tagged "copy" is not to carry the tag even when it is referenced; if it has one,
        // it loses it below.
        const bool should = references.count(cues[i].guid) != 0 && !hasTag(tags, "copy");
        const bool marked = hasTag(tags, refTag);
        if (should == marked)
            continue;
        // Adding happens only when the tag is absent, so it is not doubled; taking it off removes
        // repeated ones as well.
        if (should)
            tags.push_back(refTag);
        else
            tags.erase(std::remove(tags.begin(), tags.end(), refTag), tags.end());
        changed.push_back(i);
    }
    return changed;
}

int markCueReferences(const ReaperApi& api, MediaTrack* track)
{
    if (track == nullptr)
        return 0;
    const auto trackGuid = api.trackGuid(track);
    // The type comes from the record stored under the track's GUID, and any type but a cue list
    // ends here with nothing written.
    if (storedTrackType(api, trackGuid) != TrackType::CueList)
        return 0;
    auto stored = storedCues(api, track);
    // The cues are moved out: those retagged are written with their new tags.
    std::vector<CueEvent> cues;
    cues.reserve(stored.size());
    // Taking the cues out keeps both lists the same length and in the same order, so index i means
    // the same cue in each.
    for (auto& one : stored)
        cues.push_back(std::move(one.cue));
    // The StoredCue handed back has had its cue moved out; the overload below fills it again from
    // its own list.
    return markCueReferences(api, trackGuid, std::move(cues), [&stored](std::size_t i) { return stored[i]; });
}

int markCueReferences(const ReaperApi& api, const std::string& trackGuid, std::vector<CueEvent> cues,
                      const std::function<StoredCue(std::size_t)>& storedAt)
{
    int written = 0;
    // The list is evaluated once, before the first pass, and corrects the tags inside cues; the
    // loop body therefore already reads the new tags.
    for (const auto index : retagReferences(cues))
    {
        // Called for changed cues only, so a caller may read the item and record at this point
        // instead of holding them for the whole track.
        auto stored = storedAt(index);
        stored.cue = cues[index];
        if (writeReferenceTags(api, trackGuid, stored))
            ++written;
    }
    return written;
}
} // namespace tvrn::detail
