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
    const auto central = lastWritten.find(one.guid);
    const bool centralWritten = central != lastWritten.end();
    if (const auto& record = centralWritten ? writtenRecord(central->second) : one.central)
        return {&*record, centralWritten ? &written.at(central->second) : &one.centralText, false};
    const bool copyWritten = written.count(index) != 0;
    if (const auto& copy = copyWritten ? writtenRecord(index) : one.copy)
        return {&*copy, copyWritten ? &written.at(index) : &one.copyText, true};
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
    auto found = parsedWritten.find(index);
    if (found == parsedWritten.end())
        found = parsedWritten.emplace(index, legacy::parseObject(written.at(index))).first;
    return found->second;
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
    written[index] = std::move(text);
    parsedWritten.erase(index);
    lastWritten[read[index].guid] = index;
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
    const auto central = lastWritten.find(one.guid);
    auto record =
        central != lastWritten.end() ? legacy::parseObject(written.at(central->second)) : one.central;
    if (record)
        return record;
    const auto copy = written.find(index);
    return copy != written.end() ? legacy::parseObject(copy->second) : one.copy;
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
