#include "sync/Gma3Apply.h"

#include "model/LegacySchema.h"
#include "sync/Gma3Sources.h"
#include "writers/StoredRecords.h"
#include "writers/TrackRemoval.h"
#include "writers/WriteTransaction.h"

#include <map>
#include <set>

namespace tvrn::sync
{
namespace
{
namespace keys = legacy::keys;

// A track is typed when its central record, or else its copy, gives it a type.
bool isTyped(const ReaperApi& api, MediaTrack* track)
{
    const auto central =
        legacy::parseObject(api.projectExtState(nullptr, legacy::tracksSection, api.trackGuid(track)));
    if (central && legacy::trackType(*central))
        return true;
    const auto copy = legacy::parseObject(api.trackString(track, legacy::objectCopyKey));
    return copy && legacy::trackType(*copy);
}

// Every typed track with its items' records, every timecode folder track and every timecode record,
// without tombstones: the console's show replaces them.
bool removeStructure(const ReaperApi& api, ReaProject* project, WriteTransaction& write)
{
    std::set<std::string> folders;
    const auto timecodes = sectionKeys(api, legacy::timecodesSection);
    for (const auto& key : timecodes)
        if (const auto record =
                legacy::parseObject(api.projectExtState(nullptr, legacy::timecodesSection, key)))
            if (auto folder = legacy::decodeTimecode(key, *record).folderTrackGUID; !folder.empty())
                folders.insert(std::move(folder));

    TrackRemoval removal(api, write, project);
    for (int i = 0; i < api.trackCount(project); ++i)
    {
        auto* track = api.track(project, i);
        const auto guid = api.trackGuid(track);
        if (isTyped(api, track))
            removal.sequenceTrack(track, guid, {});
        else if (folders.count(guid) != 0)
            removal.folderTrack(track, guid);
    }
    for (const auto& key : timecodes)
        removal.timecodeRecord(key, {});
    if (!removal.prepare())
        return false;
    removal.deleteTracks();
    return true;
}

// The console timecode a source belongs to, as the replace tells timecodes apart: not normalised.
std::string overwriteTimecodeKey(const juce::var& source)
{
    auto guid = legacy::stringProperty(source, keys::gma3TimecodeGUID);
    return !guid.empty() ? guid : legacy::stringProperty(source, keys::gma3TimecodeAddress);
}
// The payload's source tracks, each with its timecode record, one per console timecode key; the
// reason the replace must be undone, or nothing.
std::string buildSources(const ReaperApi& api, ReaProject* project, WriteTransaction& write,
                         const juce::var& payload, ApplyResult& result)
{
    std::map<std::string, std::string> timecodes;
    for (const auto& source : arrayValues(legacy::objectProperty(payload, "tracks")))
    {
        const auto type = legacy::trackType(source);
        if (!type)
            return "a source track carries no usable type";
        if (!sourceCuesFit(source))
            return "a source cue lies outside the project";
        std::string timecode;
        if (const auto key = overwriteTimecodeKey(source); !key.empty())
        {
            if (const auto known = timecodes.find(key); known != timecodes.end())
                timecode = known->second;
            else if ((timecode = createTimecodeRecord(api, write, source)).empty())
                return "REAPER could not generate a timecode GUID";
            else if (write.failed())
                return "REAPER refused a timecode record";
            else
            {
                timecodes.emplace(key, timecode);
                ++result.timecodes;
            }
        }
        std::string error;
        if (createTrackFromSource(api, project, write, source, *type, timecode, result, error) == nullptr)
            return error;
    }
    return {};
}
} // namespace

ApplyResult Gma3Apply::applyOverwrite(const juce::var& payload) const
{
    return buildInOneUndoStep(
        api, overwriteLabel, "overwrite",
        [this, &payload](ReaProject* project, WriteTransaction& write, ApplyResult& result)
        {
            if (!removeStructure(api, project, write))
                return std::string("REAPER refused to remove the present structure");
            return buildSources(api, project, write, payload, result);
        });
}
} // namespace tvrn::sync
