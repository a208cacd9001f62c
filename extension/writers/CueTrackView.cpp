#include "writers/CueTrackView.h"

#include "model/LegacySchema.h"
#include "writers/CueNumbering.h"
#include "writers/CueTrackReader.h"

namespace tvrn
{
CueTrackView::CueTrackView(const ReaperApi& reaperApi, MediaTrack* viewedTrack)
    : api(reaperApi), viewed(viewedTrack)
{
    const int count = api.itemCount(viewed);
    for (int i = 0; i < count && fitting; ++i)
        readItem(api.item(viewed, i));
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

void CueTrackView::add(MediaItem* item)
{
    readItem(item);
}

void CueTrackView::chainDurations(WriteTransaction& write)
{
    for (const auto& fix : numbering::chainedDurations(lightCues))
    {
        const auto index = lightByGuid.at(fix.guid);
        auto* item = lights[index].item;
        if (!write.setItemValue(item, "D_LENGTH", fix.duration))
            continue;
        api.updateItem(item);
        lightCues[index].duration =
            CueTrackReader::recordedDuration(lights[index].copy, api.itemValue(item, "D_LENGTH"));
    }
}

bool CueTrackView::markReferences(const std::string& trackGuid)
{
    bool complete = true;
    for (const auto index : detail::retagReferences(recordCues))
    {
        auto stored = detail::storedCue(api, recordItems[index]);
        if (!stored)
            return false;
        // Read afresh: the batch's chaining may have changed its length since the view was read.
        stored->cue.tags = recordCues[index].tags;
        const auto written = detail::writeReferenceTags(api, trackGuid, *stored);
        // An unwritten tag stays as REAPER has it, which the view no longer says.
        complete = complete && written.value_or(false);
        if (!written)
            continue;
        refreshLight(recordCues[index].guid, api.itemString(recordItems[index], legacy::objectCopyKey));
    }
    fitting = fitting && complete;
    return complete;
}

void CueTrackView::refreshLight(const std::string& guid, const std::string& text)
{
    const auto found = lightByGuid.find(guid);
    const auto copy = legacy::parseObject(text);
    if (found == lightByGuid.end() || !copy)
    {
        fitting = fitting && found == lightByGuid.end() && !copy;
        return;
    }
    auto& cue = lightCues[found->second];
    auto* item = lights[found->second].item;
    lights[found->second].copy = *copy;
    cue.duration = CueTrackReader::recordedDuration(*copy, api.itemValue(item, "D_LENGTH"));
    cue.cueNumber = legacy::numericProperty(*copy, legacy::keys::cueNumber);
    cue.tags = legacy::tagsProperty(*copy);
}
} // namespace tvrn
