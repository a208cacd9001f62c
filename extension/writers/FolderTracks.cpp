#include "writers/FolderTracks.h"

#include "model/LegacySchema.h"
#include "writers/WriteSupport.h"

#include <cmath>
#include <vector>

namespace tvrn::detail
{
namespace
{
constexpr const char* folderDepthKey = "I_FOLDERDEPTH";

double folderDepth(const ReaperApi& api, MediaTrack* track)
{
    return api.trackValue(track, folderDepthKey);
}

// The 0-based index of the track after `track`.
int indexAfter(const ReaperApi& api, MediaTrack* track)
{
    return static_cast<int>(api.trackValue(track, "IP_TRACKNUMBER"));
}

bool moveOnly(const ReaperApi& api, MediaTrack* track, int beforeIndex, int mode)
{
    api.selectOnlyTrack(track);
    return api.reorderSelectedTracksBefore(beforeIndex, mode);
}
} // namespace

int timecodeFolderInsertIndex(const ReaperApi& api, ReaProject* project, double number,
                              const std::map<std::string, double>& folders)
{
    int candidate = 0;
    bool inFolder = false;
    double sum = 0.0;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        if (sum < 0.5)
        {
            const auto folder = folders.find(api.trackGuid(track));
            if (folder != folders.end())
            {
                if (folder->second > number)
                    return i;
                inFolder = true;
            }
        }
        sum += folderDepth(api, track);
        if (inFolder && sum < 0.5)
        {
            candidate = i + 1;
            inFolder = false;
        }
    }
    return candidate;
}

MediaTrack* insertEmptyFolderTrack(const ReaperApi& api, ReaProject* project, int index)
{
    auto* track = api.insertTrackAtPosition(project, index);
    if (track == nullptr)
        return nullptr;
    if (!api.setTrackValue(track, folderDepthKey, 0.0))
    {
        api.deleteTrack(track);
        return nullptr;
    }
    return track;
}

std::map<std::string, std::string> parentFolderGuids(const ReaperApi& api, ReaProject* project)
{
    std::map<std::string, std::string> parents;
    std::vector<std::string> open;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        const auto guid = api.trackGuid(track);
        parents[guid] = open.empty() ? std::string{} : open.back();
        const double depth = folderDepth(api, track);
        if (depth >= 1.0)
            open.push_back(guid);
        else if (depth <= -1.0)
            for (auto closing = std::trunc(-depth); closing >= 1.0 && !open.empty(); closing -= 1.0)
                open.pop_back();
    }
    return parents;
}

bool reparentAsFirstChildOfFolder(const ReaperApi& api, MediaTrack* track, MediaTrack* folder)
{
    return moveOnly(api, track, indexAfter(api, folder), 1);
}

bool reparentAsLastChildOfFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                 MediaTrack* folder)
{
    double sum = folderDepth(api, folder);
    int index = indexAfter(api, folder);
    if (sum < 1.0)
        return moveOnly(api, track, index, 1);

    const int count = api.trackCount(project);
    while (sum >= 1.0 && index < count)
        sum += folderDepth(api, api.track(project, index++));
    return moveOnly(api, track, index, 2);
}

bool moveTrackToTopLevel(const ReaperApi& api, MediaTrack* track)
{
    return moveOnly(api, track, 0, 0);
}

void compensateFolderDepthForRemoval(const ReaperApi& api, ReaProject* project,
                                     const std::set<std::string>& removed)
{
    if (removed.empty())
        return;
    const int count = api.trackCount(project);
    int i = 0;
    while (i < count)
    {
        if (removed.count(api.trackGuid(api.track(project, i))) == 0)
        {
            ++i;
            continue;
        }
        double sum = 0.0;
        while (i < count && removed.count(api.trackGuid(api.track(project, i))) != 0)
            sum += folderDepth(api, api.track(project, i++));
        if (i < count && sum != 0.0)
        {
            auto* after = api.track(project, i);
            api.setTrackValue(after, folderDepthKey, folderDepth(api, after) + sum);
        }
    }
}

bool moveTrackIntoTimecodeFolder(const ReaperApi& api, ReaProject* project, MediaTrack* track,
                                 const std::string& timecodeGuid)
{
    if (track == nullptr || timecodeGuid.empty())
        return false;
    const auto record =
        legacy::parseObject(api.projectExtState(nullptr, legacy::timecodesSection, timecodeGuid));
    if (!record)
        return false;
    const auto folderGuid = legacy::decodeTimecode(timecodeGuid, *record).folderTrackGUID;
    if (folderGuid.empty())
        return false;
    auto* folder = findTrack(api, project, folderGuid);
    if (folder == nullptr)
        return false;

    const auto parents = parentFolderGuids(api, project);
    const auto parent = parents.find(api.trackGuid(track));
    if (parent != parents.end() && parent->second == folderGuid)
        return true;
    return moveOnly(api, track, indexAfter(api, folder), 1);
}
} // namespace tvrn::detail
