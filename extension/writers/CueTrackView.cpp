/*
 * Keeps an in-memory picture of one cue track so that a batch of added cues need not reread it
 * each time. Light cues serve numbering and chaining, record cues serve reference tags, and the
 * tail summarises both for cues added after all others. For each cue, availableNumber() comes
 * before the item exists, then add(), chainDurations() and markReferences(), the last of which
 * closes the step. Cues added at the end take short paths through the tail, others the full rules
 * followed by a recount. Once fitting turns false, nothing here sets it back.
 */
#include "writers/CueTrackView.h"

#include "model/LegacySchema.h"
#include "writers/CueNumbering.h"
#include "writers/CueTrackReader.h"

#include <algorithm>
#include <cmath>

namespace tvrn
{
namespace
{
constexpr const char* refTag = "ref";

bool hasTag(const CueEvent& cue, const char* tag)
{
    return std::find(cue.tags.begin(), cue.tags.end(), tag) != cue.tags.end();
}

// A number that the reference rules count: one that a later repeat refers to.
bool countsForReferences(const CueEvent& cue)
{
    // NaN has to stay out because these numbers go into std::set<double>, whose ordering it would
    // break.
    return cue.cueNumber && !std::isnan(*cue.cueNumber) && !hasTag(cue, "copy");
}

// Chained lengths are equal closer than this.
constexpr double lengthTolerance = 0.0001;
} // namespace

CueTrackView::CueTrackView(const ReaperApi& reaperApi, MediaTrack* viewedTrack)
    : api(reaperApi), viewed(viewedTrack)
{
    const int count = api.itemCount(viewed);
    for (int i = 0; i < count && fitting; ++i)
        readItem(api.item(viewed, i));
    if (fitting)
        recount();
}

void CueTrackView::readItem(MediaItem* item)
{
    // A missing or repeated GUID is what the full reads refuse or resolve by item order: those
    // tracks keep them.
    const auto guid = api.itemGuid(item);
    if (guid.empty() || !seenGuids.emplace(guid, true).second)
    {
        fitting = false;
        return;
    }
    if (auto cue = CueTrackReader(api).readCue(item))
    {
        lightByGuid.emplace(cue->guid, lightCues.size());
        // lights and lightCues are filled in step, so one index serves both; lightByGuid took that
        // index just before the two pushes.
        lights.push_back(
            {item, legacy::parseObject(api.itemString(item, legacy::objectCopyKey)).value_or(juce::var())});
        lightCues.push_back(std::move(*cue));
    }
    if (auto stored = detail::storedCue(api, item))
    {
        recordCues.push_back(std::move(stored->cue));
        recordItems.push_back(item);
    }
}

// Durations are not carried over, so the result must not be given to the chaining rules.
numbering::Cues CueTrackView::numberedCues() const
{
    numbering::Cues cues;
    for (const auto& cue : lightCues)
        if (cue.cueNumber)
        {
            CueEvent light;
            light.guid = cue.guid;
            light.cueNumber = cue.cueNumber;
            light.position = cue.position;
            light.tags = cue.tags;
            cues.push_back(std::move(light));
        }
    return cues;
}

// Rebuilds the tail from the cues held in memory, without asking REAPER. It is needed whenever a
// change was not a plain addition at the end.
void CueTrackView::recount()
{
    tail = Tail();
    lastLight.reset();
    const auto note = [this](double position)
    {
        tail.lastPosition = tail.any ? std::max(tail.lastPosition, position) : position;
        tail.any = true;
    };
    for (std::size_t i = 0; i < lightCues.size(); ++i)
    {
        // At equal positions the later item wins here, whereas keepNumber() lets the first one
        // stand.
        if (!lastLight || lightCues[i].position >= lightCues[*lastLight].position)
            lastLight = i;
        note(lightCues[i].position);
    }
    for (const auto& cue : recordCues)
        note(cue.position);

    const auto numbered = numberedCues();
    const auto references = numbering::cueReferences(numbered);
    for (const auto& cue : numbered)
        if (references.count(cue.guid) == 0)
            keepNumber(cue);
    tail.chained = numbering::chainedDurations(lightCues).empty();

    const auto recordReferences = numbering::cueReferences(recordCues);
    for (const auto& cue : recordCues)
        if (countsForReferences(cue) && recordReferences.count(cue.guid) == 0)
            tail.recordSeen.insert(*cue.cueNumber);
    // Works on a copy because retagReferences changes the tags it is given, and the view must keep
    // what is really stored.
    auto retagged = recordCues;
    tail.tagged = detail::retagReferences(retagged).empty();
}

void CueTrackView::keepNumber(const CueEvent& cue)
{
    // Callers pass only cues that have a number.
    const double number = *cue.cueNumber;
    if (countsForReferences(cue))
        tail.numberSeen.insert(number);
    if (!std::isnan(number))
        tail.numbersLeft.insert(number);
    // As the neighbours are found: the first of the latest cues.
    if (!tail.lastNumber || cue.position > tail.lastNumberPosition)
    {
        // Cues 3 and 5 both at position 4.0 leave lastNumber at 3, since the second is not
        // strictly later.
        tail.lastNumber = number;
        tail.lastNumberPosition = cue.position;
    }
}

std::optional<double> CueTrackView::availableNumber(double position, std::optional<double> requested) const
{
    // Among existing cues the tail says too little, so the rules go through the numbered cues.
    if (!beyondAll(position))
        return numbering::availableCueNumberAmong(numberedCues(), position, requested, {});
    // Every cue that stays lies before: a requested number one of them has is taken.
    if (requested && *requested > 0.0 && numbering::repeatsSeenNumber(tail.numbersLeft, *requested))
        return numbering::roundToThousandths(*requested);
    // No cue follows, hence no upper neighbour. With numbers 1, 2 and 7 left, a request for 2 has
    // already been granted above as a repeat, while a request for 8 is judged here against the
    // last number alone.
    return numbering::availableCueNumber(requested, tail.lastNumber, std::nullopt);
}

void CueTrackView::add(MediaItem* item)
{
    const auto lightsBefore = lightCues.size();
    const auto recordsBefore = recordCues.size();
    readItem(item);
    if (!fitting)
        return;
    const bool newLight = lightCues.size() > lightsBefore;
    const bool newRecord = recordCues.size() > recordsBefore;
    // Both cues are compared with the tail as it was before this item, so this must precede the
    // updates below.
    appended = (!newLight || beyondAll(lightCues.back().position)) &&
               (!newRecord || beyondAll(recordCues.back().position));
    predecessor.reset();
    latestRecord = newRecord;
    // The tail is now out of date; markReferences() recounts it after the full paths have run.
    if (!appended)
        return;
    if (newLight)
    {
        // Has to be saved before appendLight() makes the new cue the last one.
        predecessor = lastLight;
        appendLight(lightCues.size() - 1);
    }
    if (newRecord)
    {
        tail.lastPosition =
            tail.any ? std::max(tail.lastPosition, recordCues.back().position) : recordCues.back().position;
        tail.any = true;
    }
}

void CueTrackView::appendLight(std::size_t index)
{
    const auto& cue = lightCues[index];
    lastLight = index;
    tail.lastPosition = tail.any ? std::max(tail.lastPosition, cue.position) : cue.position;
    tail.any = true;
    if (!cue.cueNumber)
        return;
    // The latest cue: a reference exactly when it repeats a number already counted.
    if (countsForReferences(cue) && numbering::repeatsSeenNumber(tail.numberSeen, *cue.cueNumber))
        return;
    keepNumber(cue);
}

void CueTrackView::chainDurations(WriteTransaction& write)
{
    if (appended && tail.chained)
    {
        chainLast(write);
        return;
    }
    // Fixes are computed from the whole list, and the check afterwards uses the lengths read back,
    // so a refused write leaves chained false.
    for (const auto& fix : numbering::chainedDurations(lightCues))
        setLength(lightByGuid.at(fix.guid), fix.duration, write);
    tail.chained = numbering::chainedDurations(lightCues).empty();
}

void CueTrackView::chainLast(WriteTransaction& write)
{
    // Only the cue before the latest one has a new next cue.
    if (!predecessor)
        return;
    // A predecessor at 10.0 with duration 2.0 and a new cue at 14.5 give a gap of 4.5, which
    // becomes its length. At the same position the gap is 0.0 and the length is left alone.
    const double gap = lightCues.back().position - lightCues[*predecessor].position;
    if (gap > 0.0 && std::fabs(lightCues[*predecessor].duration - gap) >= lengthTolerance)
        setLength(*predecessor, gap, write);
    // Judged again after the write, since setLength() may have been refused or the item may hold
    // another length.
    tail.chained = !(gap > 0.0) || std::fabs(lightCues[*predecessor].duration - gap) < lengthTolerance;
}

void CueTrackView::setLength(std::size_t index, double seconds, WriteTransaction& write)
{
    auto* item = lights[index].item;
    if (!write.setItemValue(item, "D_LENGTH", seconds))
        return;
    api.updateItem(item);
    // The length is read back from the item instead of trusting seconds, so the view holds what
    // REAPER kept.
    lightCues[index].duration =
        CueTrackReader::recordedDuration(lights[index].copy, api.itemValue(item, "D_LENGTH"));
}

bool CueTrackView::markReferences(const std::string& trackGuid)
{
    bool complete = true;
    if (appended && tail.tagged)
        complete = tagLast(trackGuid);
    else
    {
        // writeTags() stands before the && so that the remaining cues are still written after one
        // has failed.
        for (const auto index : detail::retagReferences(recordCues))
            complete = writeTags(index, trackGuid) && complete;
        recounting = true;
    }
    // Cleared so that a further call without a new add() takes the full path.
    appended = false;
    if (recounting && complete)
        recount();
    recounting = false;
    // After a failed write the view's tags may differ from the stored ones, so it stops being
    // usable.
    fitting = fitting && complete;
    return complete;
}

bool CueTrackView::tagLast(const std::string& trackGuid)
{
    // Only the latest cue can change: the ones before it are judged before it.
    if (!latestRecord)
        return true;
    auto& cue = recordCues.back();
    // With 1 and 2 seen, a new 2 needs the ref tag, while a new 3 does not and joins the seen
    // numbers. A cue tagged "copy" is never a reference here, so a ref tag on it is removed.
    const bool should =
        countsForReferences(cue) && numbering::repeatsSeenNumber(tail.recordSeen, *cue.cueNumber);
    if (countsForReferences(cue) && !should)
        tail.recordSeen.insert(*cue.cueNumber);
    if (should == hasTag(cue, refTag))
        return true;
    if (should)
        cue.tags.push_back(refTag);
    else
        cue.tags.erase(std::remove(cue.tags.begin(), cue.tags.end(), refTag), cue.tags.end());
    return writeTags(recordCues.size() - 1, trackGuid);
}

bool CueTrackView::writeTags(std::size_t index, const std::string& trackGuid)
{
    auto stored = detail::storedCue(api, recordItems[index]);
    // The record can no longer be read, which counts as a failed write.
    if (!stored)
        return false;
    // Read afresh: the batch's chaining may have changed its length since the view was read.
    stored->cue.tags = recordCues[index].tags;
    // An unwritten tag stays as REAPER has it, which the view no longer says.
    if (!detail::writeReferenceTags(api, trackGuid, *stored).value_or(false))
        return false;
    refreshLight(recordCues[index].guid, api.itemString(recordItems[index], legacy::objectCopyKey));
    return true;
}

void CueTrackView::refreshLight(const std::string& guid, const std::string& text)
{
    const auto found = lightByGuid.find(guid);
    const auto copy = legacy::parseObject(text);
    if (found == lightByGuid.end() || !copy)
    {
        // Having neither a light cue nor a readable copy is consistent. Having just one of them
        // means the view no longer matches the item.
        fitting = fitting && found == lightByGuid.end() && !copy;
        return;
    }
    auto& cue = lightCues[found->second];
    auto* item = lights[found->second].item;
    lights[found->second].copy = *copy;
    // Compared with the old values before they are overwritten below. A NaN number never equals
    // itself, so it always leads to a recount.
    const auto number = legacy::numericProperty(*copy, legacy::keys::cueNumber);
    const double duration = CueTrackReader::recordedDuration(*copy, api.itemValue(item, "D_LENGTH"));
    // What the rules count besides the tags changed: the tail is counted again.
    recounting = recounting || number.has_value() != cue.cueNumber.has_value() ||
                 (number && !(*number == *cue.cueNumber)) || duration != cue.duration;
    cue.duration = duration;
    cue.cueNumber = number;
    cue.tags = legacy::tagsProperty(*copy);
}
} // namespace tvrn
