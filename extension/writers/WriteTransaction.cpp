/*
 * Makes changes to a REAPER project inside one undo block and can take them back by itself. A
 * typical setter remembers the old value, writes, and lets keep note a refusal; created objects
 * are only listed, since undoing them means deleting them. A transaction ends once, by commit, by
 * one of the calls that restore, or by undoInReaper; when it is still open, its destructor
 * restores. restoreFrom walks the lists back in a fixed order, and a savepoint is little more than
 * the lengths of those lists.
 */
#include "writers/WriteTransaction.h"

#include "model/LegacySchema.h"
#include "writers/FolderTracks.h"
#include "writers/TrackStyle.h"

#include <algorithm>

namespace tvrn
{
namespace
{
// These two keys stand in the same touched set as REAPER's value keys; the brackets keep them from
// meeting one.
constexpr const char* chunkKey = "<chunk>";
constexpr const char* effectsKey = "<effects>";
constexpr const char* folderDepthKey = "I_FOLDERDEPTH";

// The number is left out of the comparison, because REAPER may give a marker another number than
// the one asked for.
bool sameMarker(const ReaperApi::ProjectMarker& a, const ReaperApi::ProjectMarker& b)
{
    // REAPER keeps a marker's end at its position.
    return a.isRegion == b.isRegion && a.position == b.position && (!a.isRegion || a.end == b.end) &&
           a.name == b.name && a.color == b.color;
}

} // namespace

WriteTransaction::WriteTransaction(const ReaperApi& reaperApi, ReaProject* target, std::string undoLabel,
                                   int undoFlags)
    : api(reaperApi), project(target), label(std::move(undoLabel)), flags(undoFlags)
{
    // The block opened here must be ended exactly once; the ways out all pass through close, which
    // sees to that.
    api.beginUndo(project);
}

WriteTransaction::~WriteTransaction()
{
    // Still open means that no finishing call was made, for instance after an early return or an
    // exception in the caller. An exception must not leave a destructor, hence the catch.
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
    // The key names effect and parameter, such as "<fx 2 0>", so each parameter is remembered on
    // its own. The old value is read while the step is built, before the write below.
    if (firstTouch(track, "<fx " + std::to_string(fx) + " " + std::to_string(param) + ">"))
        rememberStep([this, track, fx, param, old = api.trackFxParameter(track, fx, param, nullptr, nullptr)]
                     { api.setTrackFxParameter(track, fx, param, old); });
    return keep(api.setTrackFxParameter(track, fx, param, value));
}

bool WriteTransaction::setRecord(const char* section, const std::string& key, const std::string& text)
{
    // A record without a key (an object whose GUID REAPER did not give) is refused here: to REAPER
    // an empty key names the whole section.
    if (key.empty() || (!conflictingRecordKeys.empty() && conflictingRecordKeys.count({section, key}) != 0))
        return keep(false);
    // A record that does not exist reads as empty text, and restoreOne turns empty text back into
    // a deletion.
    if (firstTouchOfRecord(section, key))
        restoreRecordTo(section, key, api.projectExtState(project, section, key));
    return keep(api.setProjectExtState(project, section, key, text));
}

bool WriteTransaction::setCueRecord(MediaItem* item, const std::string& itemGuid, const std::string& text)
{
    const bool copied = setItemString(item, legacy::objectCopyKey, text);
    const bool stored = setRecord(legacy::cuesSection, itemGuid, text);
    return copied && stored;
}

bool WriteTransaction::setUntouchedCueRecordAndLabel(MediaItem* item, const std::string& itemGuid,
                                                     const std::string& text, const std::string& notes,
                                                     std::string copyRead, std::string recordRead)
{
    // The same REAPER calls, in the same order, as setCueRecordAndLabel after remembering the read.
    const auto remember = [this](Restore step)
    {
        // The index is taken before the step is added, so it points at that step. The touched sets
        // are not filled here; addPendingTouches does it once some other method needs them, which
        // spares the lookups in bulk writes.
        pendingTouches.push_back(restores.size());
        restores.push_back(std::move(step));
    };
    // The caller passes the copy and the record as it read them, so they are not fetched again.
    // They must be the texts from before any change, because a rollback writes them back as they
    // are.
    remember({Restore::Kind::itemString, item, legacy::objectCopyKey, {}, std::move(copyRead)});
    if (!itemGuid.empty())
        remember({Restore::Kind::record, nullptr, legacy::cuesSection, itemGuid, std::move(recordRead)});
    const bool copied = keep(api.setItemString(item, legacy::objectCopyKey, text));
    // An empty GUID or a key in conflict counts as a refusal without a call to REAPER, as in
    // setRecord.
    const bool stored =
        !itemGuid.empty() && (conflictingRecordKeys.empty() ||
                              conflictingRecordKeys.count({legacy::cuesSection, itemGuid}) == 0)
            ? keep(api.setProjectExtState(project, legacy::cuesSection, itemGuid, text))
            : keep(false);
    remember({Restore::Kind::itemString, item, "P_NOTES", {}, api.itemString(item, "P_NOTES")});
    // The notes are written first in this expression, so a refused copy or record does not hold
    // them back.
    return keep(api.setItemString(item, "P_NOTES", notes)) && copied && stored;
}

bool WriteTransaction::setCueRecordAndLabel(MediaItem* item, const std::string& itemGuid,
                                            const std::string& text, const std::string& notes)
{
    const bool recorded = setCueRecord(item, itemGuid, text);
    return setItemString(item, "P_NOTES", notes) && recorded;
}

bool WriteTransaction::setTrackRecord(MediaTrack* track, const std::string& trackGuid,
                                      const std::string& name, const std::string& text)
{
    // The three writes are all tried, and the answers are joined afterwards. Any refusal is
    // already noted by keep, so a caller may also ask once at the end.
    const bool named = setTrackString(track, "P_NAME", name);
    const bool copied = setTrackString(track, legacy::objectCopyKey, text);
    const bool stored = setRecord(legacy::tracksSection, trackGuid, text);
    return named && copied && stored;
}

bool WriteTransaction::applyItemStyle(MediaItem* item)
{
    // The style rewrites the whole chunk, so the old chunk has to be taken before it.
    rememberItemChunk(item);
    return keep(detail::applyTvrnItemStyle(api, item));
}

MediaItem* WriteTransaction::addItem(MediaTrack* track)
{
    auto* item = api.addItem(track);
    // A created item needs no old values: firstTouch answers false for it, and a rollback deletes
    // it whole. A null item is handed back without being counted as a refusal, so the caller has
    // to check for it.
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
        restores.push_back({Restore::Kind::itemValue, item, key, {}, {}, api.itemValue(item, key)});
}

void WriteTransaction::rememberItemString(MediaItem* item, const char* key)
{
    if (firstTouch(item, key))
        restores.push_back({Restore::Kind::itemString, item, key, {}, api.itemString(item, key)});
}

void WriteTransaction::rememberItemString(MediaItem* item, const char* key, std::string textRead)
{
    // For a caller that has already read the text; it must be the text from before the first
    // change.
    if (firstTouch(item, key))
        restores.push_back({Restore::Kind::itemString, item, key, {}, std::move(textRead)});
}

bool WriteTransaction::removeRecord(const char* section, const std::string& key)
{
    // To REAPER an empty key names the whole section.
    if (key.empty())
        return keep(false);
    const auto old = api.projectExtState(project, section, key);
    // Nothing stored means nothing to remove, which is a success and leaves no restore step.
    if (old.empty())
        return true;
    if (firstTouchOfRecord(section, key))
        restoreRecordTo(section, key, old);
    api.deleteProjectExtState(project, section, key);
    // Success is judged by reading the record again, not by an answer from the deletion.
    return keep(api.projectExtState(project, section, key).empty());
}

bool WriteTransaction::applyStyle(MediaTrack* track, const std::function<bool()>& style)
{
    // The styles write to REAPER directly, past the setters of this class, so whatever they may
    // touch is remembered beforehand. The list covers both styles; a key that one of them leaves
    // alone is merely restored to its own value.
    rememberTrackChunk(track);
    rememberTrackEffects(track);
    for (const auto* key : {"P_ICON", "P_TCP_LAYOUT", "P_MCP_LAYOUT"})
        rememberTrackString(track, key);
    rememberTrackValue(track, "I_CUSTOMCOLOR");
    rememberTrackValue(track, "B_SHOWINMIXER");
    return keep(style());
}

bool WriteTransaction::applySequenceStyle(MediaTrack* track, TrackType type)
{
    return applyStyle(track, [this, track, type] { return detail::applyLegacyTrackStyle(api, track, type); });
}

bool WriteTransaction::applyTimecodeStyle(MediaTrack* track)
{
    return applyStyle(track, [this, track] { return detail::applyTimecodeGroupStyle(api, track); });
}

int WriteTransaction::syncHeaderSlots(const std::set<MediaTrack*>& leaving)
{
    int changed = 0;
    // Goes through setTrackFxParameter, unlike detail::syncHeaderSlotParameters, so that each old
    // parameter is remembered and each refusal noted.
    for (const auto& slot : detail::staleHeaderSlots(api, project, leaving))
        if (setTrackFxParameter(slot.track, slot.fx, 0, static_cast<double>(slot.index)))
            ++changed;
    return changed;
}

bool WriteTransaction::moveIntoTimecodeFolder(MediaTrack* track, const std::string& timecodeGuid)
{
    const auto move = detail::planMoveIntoTimecodeFolder(api, project, track, timecodeGuid);
    // A move that cannot be planned counts as a refusal and fails the write, while having no
    // folder, or being in it already, is a success without changes.
    if (!keep(move.planned))
        return false;
    if (move.folder == nullptr || move.alreadyInside)
        return true;
    // Has to precede the depth changes, because the depths are recorded together with the order.
    rememberTrackOrder();
    for (const auto& change : move.depths)
        if (!setTrackValue(change.track, folderDepthKey, change.depth))
            return false;
    return keep(detail::reparentAsFirstChildOfFolder(api, track, move.folder));
}

bool WriteTransaction::deleteMarker(int index)
{
    // Read before the deletion, since afterwards the index names another marker or none.
    const auto marker = api.projectMarker(project, index);
    if (!keep(api.deleteProjectMarker(project, index)))
        return false;
    // Added only once the deletion took; otherwise a rollback would add a second marker beside the
    // one that stayed.
    rememberStep(
        [this, marker]
        {
            api.addProjectMarker(project, marker.isRegion, marker.position, marker.end, marker.name,
                                 marker.number, marker.color);
        });
    return true;
}

bool WriteTransaction::addMarker(const ReaperApi::ProjectMarker& marker)
{
    const int number = api.addProjectMarker(project, marker.isRegion, marker.position, marker.end,
                                            marker.name, marker.number, marker.color);
    // Both the marker as asked for and the number REAPER gave are kept, for removeAddedMarker to
    // search with.
    if (number >= 0)
        addedMarkers.push_back({marker, number});
    return keep(number >= 0);
}

void WriteTransaction::removeAddedMarker(const ReaperApi::ProjectMarker& marker, int number)
{
    // Indices shift with every change: the marker is found again by what it is, its number first.
    int found = -1;
    const int count = api.projectMarkerCount(project);
    for (int i = 0; i < count; ++i)
    {
        const auto candidate = api.projectMarker(project, i);
        if (!sameMarker(candidate, marker))
            continue;
        // The first match is only a fallback; a match with the right number replaces it and ends
        // the search. With two alike numbered 3 and 7 and ours being 7, the second is deleted.
        if (found < 0 || candidate.number == number)
            found = i;
        if (candidate.number == number)
            break;
    }
    if (found >= 0)
        api.deleteProjectMarker(project, found);
}

void WriteTransaction::rememberItemChunk(MediaItem* item)
{
    if (!firstTouch(item, chunkKey))
        return;
    // An empty chunk could not be read and is not kept, so a rollback does not write it over the
    // object.
    if (auto old = api.itemStateChunk(item); !old.empty())
        chunkRestores.push_back([this, item, old = std::move(old)] { api.setItemStateChunk(item, old); });
}

void WriteTransaction::rememberTrackValue(MediaTrack* track, const char* key)
{
    if (firstTouch(track, key))
        restores.push_back({Restore::Kind::trackValue, track, key, {}, {}, api.trackValue(track, key)});
}

void WriteTransaction::rememberTrackString(MediaTrack* track, const char* key)
{
    if (firstTouch(track, key))
        restores.push_back({Restore::Kind::trackString, track, key, {}, api.trackString(track, key)});
}

void WriteTransaction::rememberTrackChunk(MediaTrack* track)
{
    touchEffects();
    if (!firstTouch(track, chunkKey))
        return;
    if (auto old = api.trackStateChunk(track); !old.empty())
        chunkRestores.push_back([this, track, old = std::move(old)] { api.setTrackStateChunk(track, old); });
}

void WriteTransaction::rememberTrackEffects(MediaTrack* track)
{
    touchEffects();
    if (!firstTouch(track, effectsKey))
        return;
    // Only the count is remembered; a rollback deletes the effects past it, from the last one down
    // so that the remaining indices stay valid. With 2 effects before and 3 now, index 2 goes.
    rememberStep(
        [this, track, count = api.trackFxCount(track)]
        {
            for (int fx = api.trackFxCount(track) - 1; fx >= count; --fx)
                api.deleteTrackFx(track, fx);
        });
}

void WriteTransaction::rememberTrackOrder()
{
    // Taken once, before the first move. The order is not part of a savepoint: rollBackTo leaves
    // moved tracks where they are, and only a full restore puts them back.
    if (orderRemembered)
        return;
    orderRemembered = true;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        trackOrder.push_back(track);
        trackDepths.push_back(api.trackValue(track, folderDepthKey));
    }
}

void WriteTransaction::restoreTrackOrder()
{
    if (!orderRemembered)
        return;
    std::vector<MediaTrack*> current;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
        current.push_back(api.track(project, i));
    int place = 0;
    // Settles one place after another from the top. With A B C D remembered and A D B C found, B
    // moves before place 1, giving A B D C, then C before place 2, giving A B C D.
    for (auto* track : trackOrder)
    {
        const auto at = std::find(current.begin(), current.end(), track);
        // A track that no longer exists takes no place, so the ones after it close up.
        if (at == current.end())
            continue;
        if (at != current.begin() + place)
        {
            // REAPER moves whatever is selected, so this track must be the only selected one.
            api.selectOnlyTrack(track);
            api.reorderSelectedTracksBefore(place, 0);
            // Repeats the move in the local list, so that the tracks need not be read again after
            // each step.
            current.erase(at);
            current.insert(current.begin() + place, track);
        }
        ++place;
    }
    // Depths come after all moves, because a folder depth has its meaning only in the final order;
    // those already right are not written.
    for (std::size_t i = 0; i < trackOrder.size(); ++i)
        if (std::find(current.begin(), current.end(), trackOrder[i]) != current.end() &&
            api.trackValue(trackOrder[i], folderDepthKey) != trackDepths[i])
            api.setTrackValue(trackOrder[i], folderDepthKey, trackDepths[i]);
    orderRemembered = false;
    trackOrder.clear();
    trackDepths.clear();
}

void WriteTransaction::rememberRecord(const char* section, const std::string& key, std::string textRead)
{
    if (!key.empty() && firstTouchOfRecord(section, key))
        restoreRecordTo(section, key, std::move(textRead));
}

void WriteTransaction::restoreRecordTo(const char* section, const std::string& key, std::string text)
{
    restores.push_back({Restore::Kind::record, nullptr, section, key, std::move(text)});
}

void WriteTransaction::rememberStep(std::function<void()> step)
{
    Restore restore;
    restore.step = std::move(step);
    restores.push_back(std::move(restore));
}

void WriteTransaction::restoreOne(Restore& step)
{
    switch (step.kind)
    {
    case Restore::Kind::itemValue:
        api.setItemValue(static_cast<MediaItem*>(step.object), step.key, step.value);
        break;
    case Restore::Kind::itemString:
        api.setItemString(static_cast<MediaItem*>(step.object), step.key, step.text);
        break;
    case Restore::Kind::trackValue:
        api.setTrackValue(static_cast<MediaTrack*>(step.object), step.key, step.value);
        break;
    case Restore::Kind::trackString:
        api.setTrackString(static_cast<MediaTrack*>(step.object), step.key, step.text);
        break;
    case Restore::Kind::record:
        if (step.text.empty())
            api.deleteProjectExtState(project, step.key, step.recordKey);
        else
            api.setProjectExtState(project, step.key, step.recordKey, step.text);
        break;
    case Restore::Kind::step:
        step.step();
        break;
    }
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
    // A new record under a key the project held before this write would overwrite another object's
    // record, and a rollback would then remove it: the write fails, and the record is never written.
    addPendingTouches();
    // Call this before the record is first written: text found under a key this write has not
    // touched is taken to be another object's.
    if (touchedRecords.count({section, key}) == 0 && !api.projectExtState(project, section, key).empty())
    {
        conflictingRecordKeys.emplace(section, key);
        // Only the first conflict is kept for the message; the calls that end a write with a
        // failure and restore append it.
        if (conflict.empty())
            conflict = " (the project already holds a record under the key " + key + ")";
        keep(false);
        return;
    }
    // From here on firstTouchOfRecord answers false for the key, and a rollback deletes the record
    // instead of restoring a text.
    createdRecordKeys.emplace(section, key);
    createdRecords.emplace_back(section, key);
}

bool WriteTransaction::keep(bool answer)
{
    // A refusal sticks: later successes do not clear it, and only rollBackTo sets the flag back,
    // to its value at the savepoint.
    refused = refused || !answer;
    return answer;
}

WriteResult WriteTransaction::commit(std::string message, std::int32_t notice)
{
    // Nothing here looks at refused. Whoever wants all or nothing asks failed() first and then
    // chooses between this and a call that restores.
    api.markProjectDirty(project);
    close({});
    api.refreshArrange();
    return WriteResult::success(std::move(message), notice);
}

WriteResult WriteTransaction::rollBack(std::string message)
{
    message += conflict;
    restore();
    close(rolledBackSuffix);
    api.refreshArrange();
    return WriteResult::failure(std::move(message));
}

// Differs from rollBack in the suffix on the undo label and in leaving the arrange view as it is.
WriteResult WriteTransaction::refuse(std::string message)
{
    message += conflict;
    restore();
    close(failedSuffix);
    return WriteResult::failure(std::move(message));
}

WriteResult WriteTransaction::abandon(std::string message)
{
    message += conflict;
    restore();
    // Restores as rollBack does, but the undo label stays without a suffix.
    close({});
    api.refreshArrange();
    return WriteResult::failure(std::move(message));
}

WriteResult WriteTransaction::commitFailure(std::string message)
{
    // The changes stay in the project and can be undone there; only the result tells the caller of
    // a failure.
    auto result = commit(std::move(message));
    result.ok = false;
    return result;
}

bool WriteTransaction::undoInReaper()
{
    // The block must be ended first, as REAPER can undo only a recorded action. The remembered
    // values are not used, and with the transaction closed the destructor does not restore either.
    close({});
    const bool undone = api.undoLastAction(project);
    api.refreshArrange();
    return undone;
}

WriteTransaction::Savepoint WriteTransaction::savepoint()
{
    pendingTouches.clear();
    // Forgetting the touches makes the next change remember its value anew. A value set from 1 to
    // 2, then after the savepoint to 3, goes back to 2 by rollBackTo, while a full restore ends at
    // 1.
    touched.clear();
    touchedRecords.clear();
    return {chunkRestores.size(),
            restores.size(),
            createdRecords.size(),
            createdItems.size(),
            createdTracks.size(),
            addedMarkers.size(),
            refused};
}

void WriteTransaction::rollBackTo(const Savepoint& point)
{
    restoreFrom(point);
    refused = point.refused;
    pendingTouches.clear();
    // The steps behind these touches are gone; if they were kept, a new change to the same value
    // would not be remembered.
    touched.clear();
    touchedRecords.clear();
}

void WriteTransaction::reserve(std::size_t count)
{
    // An object copy, a label and a record each, as most bulk writes touch.
    touched.reserve(touched.size() + 2 * count);
    // For 100 cues this makes room for 200 touches, 100 record touches and 300 restore steps.
    touchedRecords.reserve(touchedRecords.size() + count);
    restores.reserve(restores.size() + 3 * count);
}

bool WriteTransaction::firstTouch(const void* object, std::string_view key)
{
    // Must come before the lookup, or a value remembered by setUntouchedCueRecordAndLabel would
    // look untouched and be remembered again.
    addPendingTouches();
    if (created.count(object) != 0 ||
        touched.find(std::pair<const void*, std::string_view>(object, key)) != touched.end())
        return false;
    touched.emplace(object, key);
    return true;
}

bool WriteTransaction::firstTouchOfRecord(const char* section, const std::string& key)
{
    // Most writes create no records: the lookup (and its key's copy) is spared then.
    addPendingTouches();
    const std::pair<std::string_view, std::string_view> viewedKey(section, key);
    if ((!createdRecordKeys.empty() && createdRecordKeys.find(viewedKey) != createdRecordKeys.end()) ||
        touchedRecords.find(viewedKey) != touchedRecords.end())
        return false;
    touchedRecords.emplace(section, key);
    return true;
}

void WriteTransaction::addPendingTouches()
{
    if (pendingTouches.empty())
        return;
    for (const auto index : pendingTouches)
    {
        const auto& step = restores[index];
        // In a record step, key holds the section and recordKey the record's own key, while the
        // other pending steps are told apart by object and key.
        if (step.kind == Restore::Kind::record)
            touchedRecords.emplace(step.key, step.recordKey);
        else
            touched.emplace(step.object, step.key);
    }
    pendingTouches.clear();
}

void WriteTransaction::restoreFrom(const Savepoint& point)
{
    // Added markers go first: a region's number is free again only then.
    for (auto i = addedMarkers.size(); i > point.addedMarkers; --i)
        removeAddedMarker(addedMarkers[i - 1].marker, addedMarkers[i - 1].number);
    addedMarkers.resize(point.addedMarkers);
    // Chunks go before single values, as a chunk brings back everything it held when it was taken,
    // earlier changes included. Notes changed from A to B before the chunk was taken return as B
    // here and become A in the next loop.
    for (auto i = chunkRestores.size(); i > point.chunkRestores; --i)
        chunkRestores[i - 1]();
    chunkRestores.resize(point.chunkRestores);
    // Backwards, so that a value remembered more than once ends at its oldest text or number.
    for (auto i = restores.size(); i > point.restores; --i)
        restoreOne(restores[i - 1]);
    restores.resize(point.restores);
    // Pending indices rise, so those pointing past the shortened list are all at its end.
    while (!pendingTouches.empty() && pendingTouches.back() >= point.restores)
        pendingTouches.pop_back();
    for (auto i = point.createdRecords; i < createdRecords.size(); ++i)
    {
        api.deleteProjectExtState(project, createdRecords[i].first, createdRecords[i].second);
        createdRecordKeys.erase({createdRecords[i].first, createdRecords[i].second});
    }
    createdRecords.resize(point.createdRecords);
    // Created objects go after the restores, which may still write to them, and items before
    // tracks, since an item's track may be a created one.
    for (auto i = point.createdItems; i < createdItems.size(); ++i)
    {
        // Forgotten before the deletion; a later object at the same address would otherwise pass
        // for one created here.
        created.erase(createdItems[i].second);
        api.deleteItem(createdItems[i].first, createdItems[i].second);
    }
    createdItems.resize(point.createdItems);
    for (auto i = point.createdTracks; i < createdTracks.size(); ++i)
    {
        created.erase(createdTracks[i]);
        api.deleteTrack(createdTracks[i]);
    }
    createdTracks.resize(point.createdTracks);
}

void WriteTransaction::restore()
{
    // A default savepoint stands for the start of the write. The order follows once the created
    // tracks are gone, so that they do not stand between the remembered ones.
    restoreFrom({});
    restoreTrackOrder();
}

void WriteTransaction::close(const std::string& suffix)
{
    if (!open)
        return;
    // Cleared before the call into REAPER, so that the block is not ended a second time, even if
    // that call throws.
    open = false;
    // Effects enter the undo point only when effectsTouched is set; otherwise the flags given by
    // the caller stand as they are.
    api.endUndo(project, (label + suffix).c_str(), effectsTouched ? flags | UNDO_STATE_FX : flags);
}
} // namespace tvrn
