#include "writers/WriteTransaction.h"

namespace tvrn
{
WriteTransaction::WriteTransaction(const ReaperApi& reaper, ReaProject* target, std::string undoLabel,
                                   int undoFlags)
    : api(reaper), project(target), label(std::move(undoLabel)), flags(undoFlags)
{
}

WriteTransaction::~WriteTransaction()
{
    if (!open)
        return;
    try
    {
        restore();
        close(rolledBackSuffix);
        api.refreshArrange();
    }
    catch (...)
    {
    }
}

void WriteTransaction::rememberItemValue(MediaItem* item, const char* key)
{
    const double old = api.itemValue(item, key);
    rememberStep([this, item, key, old] { api.setItemValue(item, key, old); });
}

void WriteTransaction::rememberItemString(MediaItem* item, const char* key)
{
    const auto old = api.itemString(item, key);
    rememberStep([this, item, key, old] { api.setItemString(item, key, old); });
}

void WriteTransaction::rememberItemChunk(MediaItem* item)
{
    const auto old = api.itemStateChunk(item);
    if (!old.empty())
        rememberStep([this, item, old] { api.setItemStateChunk(item, old); });
}

void WriteTransaction::rememberTrackValue(MediaTrack* track, const char* key)
{
    const double old = api.trackValue(track, key);
    rememberStep([this, track, key, old] { api.setTrackValue(track, key, old); });
}

void WriteTransaction::rememberTrackString(MediaTrack* track, const char* key)
{
    const auto old = api.trackString(track, key);
    rememberStep([this, track, key, old] { api.setTrackString(track, key, old); });
}

void WriteTransaction::rememberTrackChunk(MediaTrack* track)
{
    const auto old = api.trackStateChunk(track);
    if (!old.empty())
        rememberStep([this, track, old] { api.setTrackStateChunk(track, old); });
}

void WriteTransaction::rememberTrackEffects(MediaTrack* track)
{
    const int count = api.trackFxCount(track);
    rememberStep(
        [this, track, count]
        {
            for (int fx = api.trackFxCount(track) - 1; fx >= count; --fx)
                api.deleteTrackFx(track, fx);
        });
}

void WriteTransaction::rememberRecord(const char* section, const std::string& key)
{
    rememberRecord(section, key, api.projectExtState(nullptr, section, key));
}

void WriteTransaction::rememberRecord(const char* section, const std::string& key, std::string textRead)
{
    rememberStep(
        [this, section, key, old = std::move(textRead)]
        {
            if (old.empty())
                api.deleteProjectExtState(nullptr, section, key);
            else
                api.setProjectExtState(nullptr, section, key, old);
        });
}

void WriteTransaction::rememberStep(std::function<void()> step)
{
    restores.push_back(std::move(step));
}

void WriteTransaction::createdItem(MediaTrack* track, MediaItem* item)
{
    createdItems.emplace_back(track, item);
}

void WriteTransaction::createdTrack(MediaTrack* track)
{
    createdTracks.push_back(track);
}

void WriteTransaction::createdRecord(const char* section, const std::string& key)
{
    createdRecords.emplace_back(section, key);
}

void WriteTransaction::begin()
{
    api.beginUndo(project);
    open = true;
}

bool WriteTransaction::keep(bool answer)
{
    refused = refused || !answer;
    return answer;
}

WriteResult WriteTransaction::commit(std::string message, std::int32_t notice)
{
    api.markProjectDirty(project);
    close({});
    api.refreshArrange();
    return WriteResult::success(std::move(message), notice);
}

WriteResult WriteTransaction::rollBack(std::string message)
{
    restore();
    close(rolledBackSuffix);
    api.refreshArrange();
    return WriteResult::failure(std::move(message));
}

WriteResult WriteTransaction::refuse(std::string message)
{
    close(failedSuffix);
    return WriteResult::failure(std::move(message));
}

void WriteTransaction::restore()
{
    for (const auto& step : restores)
        step();
    for (const auto& [section, key] : createdRecords)
        api.deleteProjectExtState(nullptr, section, key);
    for (const auto& [track, item] : createdItems)
        api.deleteItem(track, item);
    for (auto* track : createdTracks)
        api.deleteTrack(track);
    restores.clear();
    createdRecords.clear();
    createdItems.clear();
    createdTracks.clear();
}

void WriteTransaction::close(const std::string& suffix)
{
    if (!open)
        return;
    open = false;
    api.endUndo(project, (label + suffix).c_str(), flags);
}
} // namespace tvrn
