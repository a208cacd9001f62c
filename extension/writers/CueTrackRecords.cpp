#include "writers/CueTrackRecords.h"

#include "model/LegacySchema.h"
#include "writers/CueTrackReader.h"

#include <algorithm>

namespace tvrn
{
CueTrackRecords::CueTrackRecords(const ReaperApi& api, MediaTrack* track)
{
    const int count = api.itemCount(track);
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
        one.copy = legacy::parseObject(one.copyText);
        // Most items hold the same text twice: it is parsed once.
        one.central = one.centralText == one.copyText ? one.copy : legacy::parseObject(one.centralText);
        read.push_back(std::move(one));
    }
    // The GUIDs are looked at only now that the items no longer move.
    sameGuid.resize(read.size());
    firstByGuid.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        sameGuid[i] = firstByGuid.emplace(read[i].guid, i).first->second;
    written.resize(read.size());
    lastWritten.assign(read.size(), none);
}

std::optional<std::size_t> CueTrackRecords::indexOf(const std::string& guid, std::size_t hint) const
{
    if (hint < read.size() && read[hint].guid == guid)
        return sameGuid[hint];
    const auto found = firstByGuid.find(guid);
    if (found == firstByGuid.end())
        return std::nullopt;
    return found->second;
}

std::vector<CueEvent> CueTrackRecords::lightCues() const
{
    std::vector<CueEvent> cues;
    for (const auto& one : read)
    {
        if (!one.copy)
            continue;
        CueEvent cue;
        cue.guid = one.guid;
        cue.position = one.position;
        cue.duration = CueTrackReader::recordedDuration(*one.copy, one.length);
        cue.cueNumber = legacy::numericProperty(*one.copy, legacy::keys::cueNumber);
        cue.tags = legacy::tagsProperty(*one.copy);
        cues.push_back(std::move(cue));
    }
    return cues;
}

CueTrackRecords::Held CueTrackRecords::held(std::size_t index) const
{
    const auto& one = read[index];
    const auto central = centralWriter(index);
    const bool centralWritten = central != none;
    if (const auto& record = centralWritten ? writtenRecord(central) : one.central)
        return {&*record, centralWritten ? &*written[central].text : &one.centralText, false};
    const bool copyWritten = written[index].text.has_value();
    if (const auto& copy = copyWritten ? writtenRecord(index) : one.copy)
        return {&*copy, copyWritten ? &*written[index].text : &one.copyText, true};
    return {};
}

std::optional<detail::StoredRecord> CueTrackRecords::record(std::size_t index) const
{
    const auto now = held(index);
    if (now.record == nullptr)
        return std::nullopt;
    return detail::StoredRecord{*now.record, *now.text, now.fromObjectCopy};
}

const std::optional<juce::var>& CueTrackRecords::writtenRecord(std::size_t index) const
{
    const auto& text = written[index];
    if (!text.parsed)
    {
        text.record = legacy::parseObject(*text.text);
        text.parsed = true;
    }
    return text.record;
}

void CueTrackRecords::dropParsed(std::size_t index)
{
    read[index].copy.reset();
    read[index].central.reset();
}

CueTrackRecords::ReadTexts CueTrackRecords::takeReadTexts(std::size_t index)
{
    auto& one = read[index];
    dropParsed(index);
    return {std::move(one.copyText), std::move(one.centralText)};
}

void CueTrackRecords::wrote(std::size_t index, std::string text)
{
    auto& now = written[index];
    now.text = std::move(text);
    now.parsed = false;
    now.record.reset();
    lastWritten[sameGuid[index]] = index;
}

bool CueTrackRecords::inPositionOrder() const
{
    return std::is_sorted(read.begin(), read.end(),
                          [](const Item& a, const Item& b) { return a.position < b.position; });
}

std::optional<juce::var> CueTrackRecords::recordNow(std::size_t index) const
{
    // As held(), but a written text is parsed afresh and not kept: a whole track's records are
    // decoded once each and let go while they are at hand.
    const auto& one = read[index];
    const auto central = centralWriter(index);
    auto record = central != none ? legacy::parseObject(*written[central].text) : one.central;
    if (record)
        return record;
    const auto& copy = written[index].text;
    return copy ? legacy::parseObject(*copy) : one.copy;
}

CueTrackRecords::StoredCues CueTrackRecords::storedCues() const
{
    StoredCues stored;
    for (std::size_t i = 0; i < read.size(); ++i)
        if (const auto record = recordNow(i))
        {
            const auto& one = read[i];
            stored.cues.push_back(legacy::decodeCue(one.guid, *record, one.position, one.length, false));
            stored.items.push_back(i);
        }
    return stored;
}

detail::StoredCue CueTrackRecords::storedCue(std::size_t index) const
{
    const auto& one = read[index];
    auto record = recordNow(index).value_or(juce::var());
    return {one.item, legacy::decodeCue(one.guid, record, one.position, one.length, false), record};
}
} // namespace tvrn
