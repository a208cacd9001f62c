/*
 * Takes one snapshot of a track's items and their record texts, then answers every later question
 * from that snapshot plus the texts reported through wrote(). The central record is shared by all
 * items with one GUID while each item has its own object copy, so the two are tracked separately.
 * Texts are parsed on request, the central one first and the copy as fallback. A writer reads,
 * takes the old texts, reports each new text with wrote(), and then asks for storedCues().
 */
#include "writers/CueTrackRecords.h"

#include "model/FastRecordReader.h"
#include "model/LegacySchema.h"

#include <algorithm>

namespace tvrn
{
CueTrackRecords::CueTrackRecords(const ReaperApi& api, MediaTrack* track)
{
    const int count = api.itemCount(track);
    // A negative count would become a huge size when cast, hence the clamp to zero.
    read.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        Item one;
        one.item = api.item(track, i);
        one.guid = api.itemGuid(one.item);
        one.position = api.itemValue(one.item, "D_POSITION");
        one.length = api.itemValue(one.item, "D_LENGTH");
        one.color = api.itemValue(one.item, "I_CUSTOMCOLOR");
        one.copyText = api.itemString(one.item, legacy::objectCopyKey);
        one.centralText = api.projectExtState(nullptr, legacy::cuesSection, one.guid);
        read.push_back(std::move(one));
    }
    // The GUIDs are looked at only now that the items no longer move.
    sameGuid.resize(read.size());
    firstByGuid.reserve(read.size());
    // The map's keys are views into the guid strings in read, so read must not grow afterwards.
    // For GUIDs A, B, A, emplace hands back the existing entry for the third item and sameGuid
    // becomes 0, 1, 0.
    for (std::size_t i = 0; i < read.size(); ++i)
        sameGuid[i] = firstByGuid.emplace(read[i].guid, i).first->second;
    written.resize(read.size());
    lastWritten.assign(read.size(), none);
}

std::optional<std::size_t> CueTrackRecords::indexOf(const std::string& guid, std::size_t hint) const
{
    // The hint may point at a later item of a repeated GUID, so the answer is still its first
    // item.
    if (hint < read.size() && read[hint].guid == guid)
        return sameGuid[hint];
    const auto found = firstByGuid.find(guid);
    if (found == firstByGuid.end())
        return std::nullopt;
    return found->second;
}

namespace
{
// What decodeCueRecord gives for the text parsed, straight from its bytes where the fast reader can;
// none when the text is no JSON object.
std::optional<legacy::CueRecordValues> decodedText(FastRecordReader& fast, const std::string& text)
{
    legacy::CueRecordValues values;
    switch (fast.cue(text, values))
    {
    case FastRecordReader::Outcome::decoded:
        return values;
    case FastRecordReader::Outcome::noObject:
        return std::nullopt;
    case FastRecordReader::Outcome::askJuce:
        break;
    }
    // Reached only when the fast reader leaves the text undecided; JUCE's parser then has the last
    // word.
    const auto parsed = legacy::parseObject(text);
    return parsed ? std::optional(legacy::decodeCueRecord(*parsed)) : std::nullopt;
}
} // namespace

std::vector<CueEvent> CueTrackRecords::lightCues() const
{
    std::vector<CueEvent> cues;
    cues.reserve(read.size());
    FastRecordReader fast;
    for (const auto& one : read)
    {
        auto values = decodedText(fast, one.copyText);
        if (!values)
            continue;
        auto whole = legacy::placedCue(std::move(*values), one.guid, one.position, one.length, false);
        CueEvent cue;
        cue.guid = std::move(whole.guid);
        cue.position = whole.position;
        cue.duration = whole.duration;
        cue.cueNumber = whole.cueNumber;
        cue.tags = std::move(whole.tags);
        cues.push_back(std::move(cue));
    }
    return cues;
}

const std::string& CueTrackRecords::centralNow(std::size_t index) const
{
    // With items 0 and 2 sharing a GUID, wrote(2, text) makes this return that text for both,
    // while copyNow(0) still gives item 0's own copy.
    const auto central = centralWriter(index);
    return central != none ? *written[central] : read[index].centralText;
}

const std::string& CueTrackRecords::copyNow(std::size_t index) const
{
    return written[index] ? *written[index] : read[index].copyText;
}

std::optional<detail::StoredRecord> CueTrackRecords::record(std::size_t index) const
{
    const auto& central = centralNow(index);
    if (auto record = legacy::parseObject(central))
        return detail::StoredRecord{std::move(*record), central, false};
    const auto& copy = copyNow(index);
    if (auto record = legacy::parseObject(copy))
        return detail::StoredRecord{std::move(*record), copy, true};
    return std::nullopt;
}

CueTrackRecords::ReadTexts CueTrackRecords::takeReadTexts(std::size_t index)
{
    auto& one = read[index];
    // The texts are moved out, so the index must get its wrote() before its record is asked for
    // again.
    return {std::move(one.copyText), std::move(one.centralText)};
}

void CueTrackRecords::wrote(std::size_t index, std::string text)
{
    written[index] = std::move(text);
    // The latest call wins for a shared GUID, so calls have to come in the order in which the
    // central records were set.
    lastWritten[sameGuid[index]] = index;
}

bool CueTrackRecords::inPositionOrder() const
{
    // Equal positions count as ordered: 1.0, 1.0, 2.0 passes.
    return std::is_sorted(read.begin(), read.end(),
                          [](const Item& a, const Item& b) { return a.position < b.position; });
}

std::optional<juce::var> CueTrackRecords::recordNow(std::size_t index) const
{
    if (auto record = legacy::parseObject(centralNow(index)))
        return record;
    return legacy::parseObject(copyNow(index));
}

std::optional<legacy::CueRecordValues> CueTrackRecords::decodedNow(std::size_t index,
                                                                   FastRecordReader& fast) const
{
    if (auto values = decodedText(fast, centralNow(index)))
        return values;
    return decodedText(fast, copyNow(index));
}

CueTrackRecords::StoredCues CueTrackRecords::storedCues() const
{
    StoredCues stored;
    stored.cues.reserve(read.size());
    stored.items.reserve(read.size());
    FastRecordReader fast;
    for (std::size_t i = 0; i < read.size(); ++i)
        if (auto values = decodedNow(i, fast))
        {
            const auto& one = read[i];
            stored.cues.push_back(
                legacy::placedCue(std::move(*values), one.guid, one.position, one.length, false));
            // Keeps both lists parallel: cues[k] belongs to the item at items[k], even after items
            // without a record were passed over.
            stored.items.push_back(i);
        }
    return stored;
}

detail::StoredCue CueTrackRecords::storedCue(std::size_t index) const
{
    const auto& one = read[index];
    // Indices from storedCues() have a record; for others a void var is decoded and returned.
    auto record = recordNow(index).value_or(juce::var());
    return {one.item, legacy::decodeCue(one.guid, record, one.position, one.length, false), record};
}
} // namespace tvrn
