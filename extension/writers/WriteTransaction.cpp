#include "writers/WriteTransaction.h"

#include "model/LegacySchema.h"
#include "writers/TrackStyle.h"

namespace tvrn
{
namespace
{
constexpr const char* chunkKey = "<chunk>";
constexpr const char* effectsKey = "<effects>";
} // namespace

WriteTransaction::WriteTransaction(const ReaperApi& reaperApi, ReaProject* target, std::string undoLabel,
                                   int undoFlags)
    : api(reaperApi), project(target), label(std::move(undoLabel)), flags(undoFlags)
{
    api.beginUndo(project);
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

bool WriteTransaction::setItemValue(MediaItem* item, const char* key, double value)
{
    rememberItemValue(item, key);
    return keep(api.setItemValue(item, key, value));
}

bool WriteTransaction::setItemString(MediaItem* item, const char* key, const std::string& value)
{
    rememberItemString(item, key);
    return keep(api.setItemString(item, key, value));
}

bool WriteTransaction::setTrackValue(MediaTrack* track, const char* key, double value)
{
    rememberTrackValue(track, key);
    return keep(api.setTrackValue(track, key, value));
}

bool WriteTransaction::setTrackString(MediaTrack* track, const char* key, const std::string& value)
{
    rememberTrackString(track, key);
    return keep(api.setTrackString(track, key, value));
}

bool WriteTransaction::setTrackFxParameter(MediaTrack* track, int fx, int param, double value)
{
    touchEffects();
    if (firstTouch(track, "<fx " + std::to_string(fx) + " " + std::to_string(param) + ">"))
        rememberStep([this, track, fx, param, old = api.trackFxParameter(track, fx, param, nullptr, nullptr)]
                     { api.setTrackFxParameter(track, fx, param, old); });
    return keep(api.setTrackFxParameter(track, fx, param, value));
}

bool WriteTransaction::setRecord(const char* section, const std::string& key, const std::string& text)
{
    // A record without a key (an object whose GUID REAPER did not give) is refused here: to REAPER
    // an empty key names the whole section.
    if (key.empty())
        return keep(false);
    if (firstTouchOfRecord(section, key))
        restoreRecordTo(section, key, api.projectExtState(nullptr, section, key));
    return keep(api.setProjectExtState(nullptr, section, key, text));
}

bool WriteTransaction::setCueRecord(MediaItem* item, const std::string& itemGuid, const std::string& text)
{
    const bool copied = setItemString(item, legacy::objectCopyKey, text);
    const bool stored = setRecord(legacy::cuesSection, itemGuid, text);
    return copied && stored;
}

bool WriteTransaction::setCueRecordAndLabel(MediaItem* item, const std::string& itemGuid,
                                            const std::string& text, const std::string& notes)
{
    const bool recorded = setCueRecord(item, itemGuid, text);
    return setItemString(item, "P_NOTES", notes) && recorded;
}

bool WriteTransaction::applyItemStyle(MediaItem* item)
{
    rememberItemChunk(item);
    return keep(detail::applyTvrnItemStyle(api, item));
}

MediaItem* WriteTransaction::addItem(MediaTrack* track)
{
    auto* item = api.addItem(track);
    if (item != nullptr)
    {
        created.insert(item);
        createdItems.emplace_back(track, item);
    }
    return item;
}

void WriteTransaction::rememberItemValue(MediaItem* item, const char* key)
{
    if (firstTouch(item, key))
        rememberStep([this, item, key, old = api.itemValue(item, key)] { api.setItemValue(item, key, old); });
}

void WriteTransaction::rememberItemString(MediaItem* item, const char* key)
{
    if (firstTouch(item, key))
        rememberStep([this, item, key, old = api.itemString(item, key)]
                     { api.setItemString(item, key, old); });
}

void WriteTransaction::rememberItemChunk(MediaItem* item)
{
    if (!firstTouch(item, chunkKey))
        return;
    if (auto old = api.itemStateChunk(item); !old.empty())
        rememberStep([this, item, old = std::move(old)] { api.setItemStateChunk(item, old); });
}

void WriteTransaction::rememberTrackValue(MediaTrack* track, const char* key)
{
    if (firstTouch(track, key))
        rememberStep([this, track, key, old = api.trackValue(track, key)]
                     { api.setTrackValue(track, key, old); });
}

void WriteTransaction::rememberTrackString(MediaTrack* track, const char* key)
{
    if (firstTouch(track, key))
        rememberStep([this, track, key, old = api.trackString(track, key)]
                     { api.setTrackString(track, key, old); });
}

void WriteTransaction::rememberTrackChunk(MediaTrack* track)
{
    touchEffects();
    if (!firstTouch(track, chunkKey))
        return;
    if (auto old = api.trackStateChunk(track); !old.empty())
        rememberStep([this, track, old = std::move(old)] { api.setTrackStateChunk(track, old); });
}

void WriteTransaction::rememberTrackEffects(MediaTrack* track)
{
    touchEffects();
    if (!firstTouch(track, effectsKey))
        return;
    rememberStep(
        [this, track, count = api.trackFxCount(track)]
        {
            for (int fx = api.trackFxCount(track) - 1; fx >= count; --fx)
                api.deleteTrackFx(track, fx);
        });
}

void WriteTransaction::rememberRecord(const char* section, const std::string& key, std::string textRead)
{
    if (!key.empty() && firstTouchOfRecord(section, key))
        restoreRecordTo(section, key, std::move(textRead));
}

void WriteTransaction::restoreRecordTo(const char* section, const std::string& key, std::string text)
{
    rememberStep(
        [this, section, key, old = std::move(text)]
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

void WriteTransaction::createdTrack(MediaTrack* track)
{
    created.insert(track);
    createdTracks.push_back(track);
}

void WriteTransaction::createdRecord(const char* section, const std::string& key)
{
    if (key.empty())
        return;
    touchedRecords.emplace(section, key);
    createdRecords.emplace_back(section, key);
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
    restore();
    close(failedSuffix);
    return WriteResult::failure(std::move(message));
}

bool WriteTransaction::firstTouch(const void* object, const std::string& key)
{
    return created.count(object) == 0 && touched.emplace(object, key).second;
}

bool WriteTransaction::firstTouchOfRecord(const char* section, const std::string& key)
{
    return touchedRecords.emplace(section, key).second;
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
    api.endUndo(project, (label + suffix).c_str(), effectsTouched ? flags | UNDO_STATE_FX : flags);
}
} // namespace tvrn
