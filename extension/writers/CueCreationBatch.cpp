/*
 * Keeps one view for each track GUID, made on first demand and made again when the GUID comes with
 * another MediaTrack pointer. A view that is not usable stays in the map but is handed out as
 * null.
 */
#include "writers/CueCreationBatch.h"

namespace tvrn
{
CueTrackView* CueCreationBatch::viewOf(const ReaperApi& api, const std::string& trackGuid, MediaTrack* track)
{
    auto& view = views[trackGuid];
    if (view == nullptr || view->track() != track)
        view = std::make_unique<CueTrackView>(api, track);
    return view->usable() ? view.get() : nullptr;
}

void CueCreationBatch::forget(const std::string& trackGuid)
{
    views.erase(trackGuid);
}

void CueCreationBatch::clear()
{
    views.clear();
}
} // namespace tvrn
