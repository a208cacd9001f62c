/*
 * Looks up the project, then the track, then the item, and stops at the first one missing, whose
 * message becomes the failure. The pointers are good only for the write they were looked up for.
 */
#include "writers/CueLocation.h"

#include "writers/StoredRecords.h"
#include "writers/WriteSupport.h"

namespace tvrn
{
CueLocation CueLocation::ofTrack(const ReaperApi& api, const std::string& trackGuid)
{
    CueLocation location;
    std::string path;
    // The call also fills in a path, which is not needed here.
    location.project = api.currentProject(path);
    if (location.project == nullptr)
        location.failure = detail::messages::noProject;
    else if ((location.track = detail::findTrack(api, location.project, trackGuid)) == nullptr)
        location.failure = detail::messages::trackMissing;
    return location;
}

CueLocation CueLocation::ofItem(const ReaperApi& api, const std::string& trackGuid,
                                const std::string& itemGuid)
{
    auto location = ofTrack(api, trackGuid);
    // Without a project the message from ofTrack() stands.
    if (location.project == nullptr)
        return location;
    if (location.track != nullptr)
        location.item = detail::findItemOnTrack(api, location.track, itemGuid);
    // This replaces whatever ofTrack() reported: a missing track leaves item null and so ends with
    // the item message, and a found item clears the failure.
    location.failure = location.item == nullptr ? detail::messages::itemMissing : "";
    return location;
}
} // namespace tvrn
