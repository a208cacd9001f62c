// Items, item selection and chunks, takes and media sources.
#include "sim/ReaperCalls.h"

#include "sim/ArrangeScreen.h"

#include "sim/SimReaper.h"
#include "sim/TextBuffer.h"

namespace tvrn::sim
{
// Answers item, take and source calls by turning opaque handles into simulator objects through
// track(), item(), take() and source(), working on those objects and handing handles back. A
// lookup that gives null ends in a neutral result such as 0, null, false or empty text. The string
// calls also ask refused() or readRefused(), so a planned fault can make them fail. Takes point at
// sources held in one shared pool, so giving a take a source may copy it, and destroying a source
// first searches the projects' takes for it.
int ReaperCalls::GetTrackNumMediaItems(MediaTrack* tr)
{
    auto* t = track(tr);
    return t == nullptr ? 0 : t->itemCount();
}

MediaItem* ReaperCalls::GetTrackMediaItem(MediaTrack* tr, int itemidx)
{
    auto* t = track(tr);
    // The index is not checked here; a null from SimTrack::item() gives the same answer as a track
    // that does not resolve.
    auto* i = t == nullptr ? nullptr : t->item(itemidx);
    if (i == nullptr)
        return nullptr;
    // A live track lists only live items, and calls on the item follow.
    sim.world().liveness.reached(i->handle(), Kind::item);
    return i->handle();
}

MediaItem* ReaperCalls::AddMediaItemToTrack(MediaTrack* tr)
{
    auto* t = track(tr);
    // appendItem() has to deliver an item, since its handle is taken without a test.
    return t == nullptr ? nullptr : t->appendItem()->handle();
}

bool ReaperCalls::DeleteTrackMediaItem(MediaTrack* tr, MediaItem* it)
{
    auto* t = track(tr);
    auto* i = item(it);
    // The tests run left to right, so removeItem() is reached only when both handles resolve.
    return t != nullptr && i != nullptr && t->removeItem(i);
}

bool ReaperCalls::GetSetMediaItemInfo_String(MediaItem* it, const char* parmname, char* stringNeedBig,
                                             bool setNewValue)
{
    auto* i = item(it);
    if (i == nullptr || parmname == nullptr || stringNeedBig == nullptr)
        return false;
    // refused() is asked first, so a refused write never reaches setString() and the item keeps
    // its old text.
    if (setNewValue)
        return !refused("GetSetMediaItemInfo_String", parmname) && i->setString(parmname, stringNeedBig);
    const auto value = i->string(parmname);
    // A name without a value fails before readRefused() is asked, so such a read does not use up a
    // planned fault.
    if (!value || readRefused("GetSetMediaItemInfo_String", parmname))
        return false;
    // The call carries no buffer size, so the caller must provide room for needBigSize characters.
    copyOut(stringNeedBig, needBigSize, *value);
    return true;
}

double ReaperCalls::GetMediaItemInfo_Value(MediaItem* it, const char* parmname)
{
    auto* i = item(it);
    // A name the item has no value for reads as 0.0, which the caller cannot tell from a stored
    // 0.0.
    return i == nullptr || parmname == nullptr ? 0.0 : i->value(parmname).value_or(0.0);
}

bool ReaperCalls::SetMediaItemInfo_Value(MediaItem* it, const char* parmname, double newvalue)
{
    auto* i = item(it);
    return i != nullptr && parmname != nullptr && i->setValue(parmname, newvalue);
}

bool ReaperCalls::GetItemStateChunk(MediaItem* it, char* strNeedBig, int strNeedBig_sz, bool)
{
    auto* i = item(it);
    if (i == nullptr || strNeedBig == nullptr)
        return false;
    const auto chunk = i->stateChunk();
    // Equal sizes fail too, which leaves room for the terminating zero: 99 characters fit a buffer
    // of 100, 100 do not. On failure the buffer is left untouched rather than given a cut chunk,
    // which could not be applied again.
    if (static_cast<int>(chunk.size()) >= strNeedBig_sz)
        return false;
    copyOut(strNeedBig, strNeedBig_sz, chunk);
    return true;
}

bool ReaperCalls::SetItemStateChunk(MediaItem* it, const char* str, bool)
{
    auto* i = item(it);
    return i != nullptr && str != nullptr && i->applyStateChunk(str);
}

int ReaperCalls::CountSelectedMediaItems(ReaProject* proj)
{
    auto* p = project(proj);
    return p == nullptr ? 0 : p->selectedItemCount();
}

MediaItem* ReaperCalls::GetSelectedMediaItem(ReaProject* proj, int selitem)
{
    auto* p = project(proj);
    if (p == nullptr)
        return nullptr;
    // Negative indices are stopped here; the upper end is left to selectedItem(), whose null is
    // passed on.
    auto* selected = selitem < 0 ? nullptr : p->selectedItem(selitem);
    return selected == nullptr ? nullptr : selected->handle();
}

MediaItem* ReaperCalls::GetItemFromPoint(int screen_x, int screen_y, bool, MediaItem_Take** takeOut)
{
    // Cleared on entry, whether or not an item is hit, so the caller does not read a stale
    // pointer.
    if (takeOut != nullptr)
        *takeOut = nullptr;
    // The call has no project parameter, so only the active project is searched.
    auto* found = itemAt(sim.activeProject(), screen_x, screen_y);
    return found == nullptr ? nullptr : found->handle();
}

MediaTrack* ReaperCalls::GetMediaItem_Track(MediaItem* it)
{
    auto* i = item(it);
    return i == nullptr ? nullptr : i->track().handle();
}

void ReaperCalls::UpdateItemInProject(MediaItem* it)
{
    if (auto* i = item(it))
        i->track().placeItem(i);
}

MediaItem_Take* ReaperCalls::GetActiveTake(MediaItem* it)
{
    auto* i = item(it);
    // An item without an active take gives null, just like an item that does not resolve.
    auto* t = i == nullptr ? nullptr : i->activeTake();
    return t == nullptr ? nullptr : t->handle();
}

double ReaperCalls::GetMediaItemTakeInfo_Value(MediaItem_Take* tk, const char* parmname)
{
    auto* t = take(tk);
    return t == nullptr || parmname == nullptr ? 0.0 : t->value(parmname).value_or(0.0);
}

bool ReaperCalls::GetSetMediaItemTakeInfo_String(MediaItem_Take* tk, const char* parmname,
                                                 char* stringNeedBig, bool setNewValue)
{
    auto* t = take(tk);
    if (t == nullptr || parmname == nullptr || stringNeedBig == nullptr)
        return false;
    if (setNewValue)
        return !refused("GetSetMediaItemTakeInfo_String", parmname) && t->setString(parmname, stringNeedBig);
    const auto value = t->string(parmname);
    if (!value || readRefused("GetSetMediaItemTakeInfo_String", parmname))
        return false;
    copyOut(stringNeedBig, needBigSize, *value);
    return true;
}

PCM_source* ReaperCalls::GetMediaItemTake_Source(MediaItem_Take* tk)
{
    auto* t = take(tk);
    // A take can exist without a source; that gives null too.
    return t == nullptr || t->source() == nullptr ? nullptr : t->source()->handle();
}

void ReaperCalls::GetMediaSourceFileName(PCM_source* src, char* filenamebufOut, int filenamebufOut_sz)
{
    auto* s = source(src);
    // An unresolved source still goes through copyOut() with empty text, so the caller does not
    // mistake earlier buffer content for a file name.
    copyOut(filenamebufOut, filenamebufOut_sz, s == nullptr ? "" : s->file);
}

void ReaperCalls::GetMediaSourceType(PCM_source* src, char* typebufOut, int typebufOut_sz)
{
    auto* s = source(src);
    copyOut(typebufOut, typebufOut_sz, s == nullptr ? "" : s->type);
}

PCM_source* ReaperCalls::GetMediaSourceParent(PCM_source* src)
{
    auto* s = source(src);
    // Goes one step up; a caller reaches the outermost parent by repeating the call until it gives
    // null.
    return s == nullptr || s->parent == nullptr ? nullptr : s->parent->handle();
}

MediaItem_Take* ReaperCalls::AddTakeToMediaItem(MediaItem* it)
{
    auto* i = item(it);
    return i == nullptr ? nullptr : i->addTake()->handle();
}

int ReaperCalls::CountTakes(MediaItem* it)
{
    auto* i = item(it);
    return i == nullptr ? 0 : i->takeCount();
}

MediaItem_Take* ReaperCalls::GetTake(MediaItem* it, int takeidx)
{
    auto* i = item(it);
    auto* t = i == nullptr ? nullptr : i->take(takeidx);
    return t == nullptr ? nullptr : t->handle();
}

void ReaperCalls::SetActiveTake(MediaItem_Take* tk)
{
    // The item holds the choice of active take, so the take is only the way to find its item.
    if (auto* t = take(tk))
        t->item().setActiveTake(t);
}

PCM_source* ReaperCalls::PCM_Source_CreateFromFile(const char* filename)
{
    // Only null and empty names are turned down here; any other name goes on to addFileSource().
    if (filename == nullptr || filename[0] == '\0')
        return nullptr;
    return sim.addFileSource(filename)->handle();
}

namespace
{
// A copy owns copies of the parents, as each source owns the ones it cuts from.
SimSource* copyOf(SourcePool& pool, const SimSource& source)
{
    // The recursion ends at a source without a parent, so the chain must have no loop. The
    // parent's copy is made first, as an argument: a source with one parent adds two sources to
    // the pool.
    return pool.create(source.file, source.type,
                       source.parent == nullptr ? nullptr : copyOf(pool, *source.parent));
}
} // namespace

bool ReaperCalls::SetMediaItemTake_Source(MediaItem_Take* tk, PCM_source* src)
{
    auto* t = take(tk);
    auto* s = source(src);
    if (t == nullptr || s == nullptr)
        return false;
    // A source another take already has is copied; the take's old source is not freed.
    if (s->used && t->source() != s)
        s = copyOf(sim.sources(), *s);
    // By now s may be the copy, so the take's source can have another handle than src;
    // GetMediaItemTake_Source() gives the real one. Setting the source the take already has makes
    // no copy.
    t->setSource(s);
    return true;
}

void ReaperCalls::PCM_Source_Destroy(PCM_source* src)
{
    auto* s = source(src);
    if (s == nullptr)
        return;
    // Ends the search at the first hit. The test in the innermost loop is essential: without it
    // the next take would overwrite a true with false.
    bool stillUsed = false;
    for (int p = 0; p < sim.projects().count() && !stillUsed; ++p)
    {
        SimProject& project = *sim.projects().at(p);
        for (int t = 0; t < project.trackCount() && !stillUsed; ++t)
            for (int i = 0; i < project.track(t)->itemCount() && !stillUsed; ++i)
            {
                const SimItem& item = *project.track(t)->item(i);
                for (int k = 0; k < item.takeCount() && !stillUsed; ++k)
                    stillUsed = item.take(k)->source() == s;
            }
    }
    // The pool is told even when a take still has the source, so what happens then is decided in
    // destroy(), not here.
    sim.sources().destroy(s, stillUsed);
}

bool ReaperCalls::SetMediaItemTakeInfo_Value(MediaItem_Take* tk, const char* parmname, double newvalue)
{
    auto* t = take(tk);
    return t != nullptr && parmname != nullptr && t->setValue(parmname, newvalue);
}
} // namespace tvrn::sim
