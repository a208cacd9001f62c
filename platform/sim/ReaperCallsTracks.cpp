// Tracks, track selection, track chunks and track effects.
#include "sim/ReaperCalls.h"

#include "sim/ArgumentText.h"
#include "sim/ArrangeScreen.h"
#include "sim/SimReaper.h"
#include "sim/TextBuffer.h"

#include <algorithm>

namespace tvrn::sim
{
// A project that does not resolve counts as having no tracks, so a caller's loop bounded by this
// count simply does not run.
int ReaperCalls::CountTracks(ReaProject* proj)
{
    auto* p = project(proj);
    return p == nullptr ? 0 : p->trackCount();
}

MediaTrack* ReaperCalls::GetTrack(ReaProject* proj, int trackidx)
{
    auto* p = project(proj);
    auto* t = p == nullptr ? nullptr : p->track(trackidx);
    return t == nullptr ? nullptr : t->handle();
}

void ReaperCalls::InsertTrackAtIndex(int idx, bool wantDefaults)
{
    // REAPER inserts into the active tab whatever project the caller has in mind, and leaves the
    // neighbours' folder depths alone. The user's default track may bring effects.
    auto* t = sim.activeProject().insertTrack(idx);
    // The default effects are added in list order, so the new track's chain follows the order of
    // defaultTrackEffects.
    if (wantDefaults)
        for (const auto& effect : sim.host().defaultTrackEffects)
            t->addEffect(effect);
}

void ReaperCalls::DeleteTrack(MediaTrack* tr)
{
    // A request for the master track is ignored. The track is removed through its own project, not
    // the active one, so deleting a track that lives in another tab changes that tab.
    if (auto* t = track(tr); t != nullptr && !t->isMaster())
        t->project().removeTrack(t);
}

GUID* ReaperCalls::GetTrackGUID(MediaTrack* tr)
{
    auto* t = track(tr);
    return t == nullptr ? nullptr : t->guidSlot();
}

void ReaperCalls::guidToString(const GUID* g, char* destNeed64)
{
    if (g != nullptr)
        copyOut(destNeed64, 64, guidText(*g));
}

bool ReaperCalls::GetSetMediaTrackInfo_String(MediaTrack* tr, const char* parmname, char* stringNeedBig,
                                              bool setNewValue)
{
    auto* t = track(tr);
    if (t == nullptr || parmname == nullptr || stringNeedBig == nullptr)
        return false;
    // The master track has no name.
    if (t->isMaster() && std::string_view(parmname) == "P_NAME")
        return false;
    // The refusal is tested first, so a refused write never reaches setString and the track keeps
    // its old value.
    if (setNewValue)
        return !refused("GetSetMediaTrackInfo_String", parmname) && t->setString(parmname, stringNeedBig);
    // An unknown parameter fails on the empty value before readRefused is called, so only a read
    // that would have succeeded consults it.
    const auto value = t->string(parmname);
    if (!value || readRefused("GetSetMediaTrackInfo_String", parmname))
        return false;
    // The call has no size argument, so the caller's buffer must hold needBigSize characters.
    copyOut(stringNeedBig, needBigSize, *value);
    return true;
}

double ReaperCalls::GetMediaTrackInfo_Value(MediaTrack* tr, const char* parmname)
{
    auto* t = track(tr);
    // A missing track, a null name and an unknown parameter all read as 0.0, which a caller cannot
    // tell from a stored zero.
    return t == nullptr || parmname == nullptr ? 0.0 : t->value(parmname).value_or(0.0);
}

bool ReaperCalls::SetMediaTrackInfo_Value(MediaTrack* tr, const char* parmname, double newvalue)
{
    auto* t = track(tr);
    return t != nullptr && parmname != nullptr && t->setValue(parmname, newvalue);
}

void ReaperCalls::SetTrackColor(MediaTrack* tr, int color)
{
    // The OR sets bit 24 beside the colour bits: 0x0000FF is stored as 0x10000FF, or 16777471.
    // Black (0) therefore still gives a value other than 0, the default.
    if (auto* t = track(tr))
        t->setValue("I_CUSTOMCOLOR", color | 0x1000000);
}

int ReaperCalls::CountSelectedTracks(ReaProject* proj)
{
    auto* p = project(proj);
    return p == nullptr ? 0 : p->selectedTrackCount();
}

MediaTrack* ReaperCalls::GetSelectedTrack(ReaProject* proj, int seltrackidx)
{
    auto* p = project(proj);
    if (p == nullptr)
        return nullptr;
    // A negative index is answered with null here and never reaches selectedTrack.
    auto* selected = seltrackidx < 0 ? nullptr : p->selectedTrack(seltrackidx);
    return selected == nullptr ? nullptr : selected->handle();
}

MediaTrack* ReaperCalls::GetMasterTrack(ReaProject* proj)
{
    auto* p = project(proj);
    return p == nullptr ? nullptr : p->master().handle();
}

double ReaperCalls::SetTrackUIVolume(MediaTrack* tr, double volume, bool relative, bool, int)
{
    auto* t = track(tr);
    if (t == nullptr)
        return 0.0;
    // A relative call adds to the present value rather than scaling it: 0.5 with a volume of 0.25
    // gives 0.75. An absolute call replaces it.
    const double value = relative ? t->value("D_VOL").value_or(1.0) + volume : volume;
    t->setValue("D_VOL", value);
    return value;
}

void ReaperCalls::SetTrackSelected(MediaTrack* tr, bool selected)
{
    if (auto* t = track(tr))
        t->setSelected(selected);
}

void ReaperCalls::SetOnlyTrackSelected(MediaTrack* tr)
{
    auto* t = track(tr);
    if (t == nullptr)
        return;
    auto& p = t->project();
    for (int i = 0; i < p.trackCount(); ++i)
        p.track(i)->setSelected(p.track(i) == t);
    // This selects the track even if it is not among the indexed ones, a case the loop alone would
    // miss.
    t->setSelected(true);
}

bool ReaperCalls::ReorderSelectedTracks(int beforeTrackIdx, int makePrevFolder)
{
    auto& p = sim.activeProject();
    // The list is a copy, so the moves below cannot disturb the loop that walks it. Its front and
    // back also serve later as the ends of the moved block.
    const auto selected = p.selectedTracks();
    if (selected.empty() || beforeTrackIdx < 0 || beforeTrackIdx > p.trackCount())
        return false;
    // The insertion point is counted in the list as it was, before the selected tracks leave it.
    auto* anchor = p.track(beforeTrackIdx);
    // The anchor must be a track that stays put. With A B C D, B and C selected and an index of 1,
    // it steps from B over C to D. A null anchor means the end of the list.
    while (anchor != nullptr && anchor->isSelected())
        anchor = p.track(p.indexOf(anchor) + 1);
    for (auto* t : selected)
    {
        // The index is looked up again for each track because every move may shift the anchor.
        // Placing each track directly before the same anchor keeps the selection's order and makes
        // it one block.
        const int at = anchor == nullptr ? p.trackCount() : p.indexOf(anchor);
        // A track leaving a place before the target shifts the target down by one. In A B C D,
        // moving A before C has at = 2 and A at 0, so A goes to 1, giving B A C D.
        p.moveTrack(t, at > p.indexOf(t) ? at - 1 : at);
    }
    // This is looked up only after the moves, since it means the neighbour above the block's new
    // place. It is null when the block lands at the top.
    auto* previous = p.track(p.indexOf(selected.front()) - 1);
    if (previous != nullptr && makePrevFolder == 1)
    {
        // The previous track becomes a folder holding the moved tracks.
        const double depth = *previous->value("I_FOLDERDEPTH");
        // The old depth had to be read before this overwrites it. The last moved track takes up
        // the difference, so the sum of depths is unchanged: 0 and 0 become 1 and -1, while -1 and
        // 0 become 1 and -2.
        previous->setValue("I_FOLDERDEPTH", 1.0);
        selected.back()->setValue("I_FOLDERDEPTH", *selected.back()->value("I_FOLDERDEPTH") + depth - 1.0);
    }
    else if (previous != nullptr && makePrevFolder == 2)
    {
        // The moved tracks close the previous track's folder.
        const double depth = *previous->value("I_FOLDERDEPTH");
        if (depth < 0)
        {
            // The closing depth passes from the previous track to the end of the block: -1 and 0
            // become 0 and -1. A depth of 0 or more closes nothing and is left alone.
            previous->setValue("I_FOLDERDEPTH", 0.0);
            selected.back()->setValue("I_FOLDERDEPTH", *selected.back()->value("I_FOLDERDEPTH") + depth);
        }
    }
    return true;
}

bool ReaperCalls::GetTrackStateChunk(MediaTrack* tr, char* strNeedBig, int strNeedBig_sz, bool)
{
    auto* t = track(tr);
    if (t == nullptr || strNeedBig == nullptr)
        return false;
    const auto chunk = t->stateChunk();
    // The terminating zero needs room too, so a chunk of 100 characters needs a buffer of at least
    // 101. A chunk that does not fit is refused whole and the buffer stays untouched, as a cut
    // chunk would not be usable.
    if (static_cast<int>(chunk.size()) >= strNeedBig_sz)
        return false;
    copyOut(strNeedBig, strNeedBig_sz, chunk);
    return true;
}

bool ReaperCalls::SetTrackStateChunk(MediaTrack* tr, const char* str, bool)
{
    auto* t = track(tr);
    return t != nullptr && str != nullptr && t->applyStateChunk(str);
}

int ReaperCalls::TrackFX_GetCount(MediaTrack* tr)
{
    auto* t = track(tr);
    return t == nullptr ? 0 : t->effectCount();
}

bool ReaperCalls::TrackFX_GetFXName(MediaTrack* tr, int fx, char* bufOut, int bufOut_sz)
{
    auto* t = track(tr);
    auto* e = t == nullptr ? nullptr : t->effect(fx);
    if (e == nullptr)
        return false;
    // The effect lookup above has already proved the index, so effectType can be asked with it.
    copyOut(bufOut, bufOut_sz, EffectCatalogue::shownName(t->effectType(fx), e->name));
    return true;
}

double ReaperCalls::TrackFX_GetParam(MediaTrack* tr, int fx, int param, double* minvalOut, double* maxvalOut)
{
    auto* t = track(tr);
    auto* e = t == nullptr ? nullptr : t->effect(fx);
    // The range outputs are written even for an unknown parameter, as 0 to 0. A known one reports
    // 0 to 1, so the maximum tells a missing parameter from one whose value is 0.
    const bool known = e != nullptr && param >= 0 && param < static_cast<int>(e->params.size());
    if (minvalOut != nullptr)
        *minvalOut = 0.0;
    if (maxvalOut != nullptr)
        *maxvalOut = known ? 1.0 : 0.0;
    return known ? e->params[static_cast<std::size_t>(param)] : 0.0;
}

bool ReaperCalls::TrackFX_GetFormattedParamValue(MediaTrack* tr, int fx, int param, char* bufOut,
                                                 int bufOut_sz)
{
    auto* t = track(tr);
    auto* e = t == nullptr ? nullptr : t->effect(fx);
    if (e == nullptr || param < 0 || param >= static_cast<int>(e->params.size()))
        return false;
    copyOut(bufOut, bufOut_sz, argText(e->params[static_cast<std::size_t>(param)]));
    return true;
}

bool ReaperCalls::TrackFX_SetParam(MediaTrack* tr, int fx, int param, double val)
{
    auto* t = track(tr);
    auto* e = t == nullptr ? nullptr : t->effect(fx);
    if (e == nullptr || param < 0 || param >= static_cast<int>(e->params.size()))
        return false;
    // The check above must stay in front of this, because the vector's index operator does not
    // test its range.
    e->params[static_cast<std::size_t>(param)] = val;
    return true;
}

int ReaperCalls::TrackFX_AddByName(MediaTrack* tr, const char* fxname, bool recFX, int instantiate)
{
    auto* t = track(tr);
    // The simulator has no record-input chain to add to.
    if (t == nullptr || fxname == nullptr || fxname[0] == '\0' || recFX)
        return -1;
    // 0 only looks; > 0 adds when missing; < 0 always adds (<= -1000 at position -instantiate - 1000).
    // Only what is installed is added; an instance already there is found whether installed or not.
    const auto asked = AskedEffect::parse(fxname);
    const int found = t->findEffect(asked);
    // A negative value skips this return even when an instance was found, which is how a second
    // copy of the same effect gets added.
    if (instantiate == 0 || (instantiate > 0 && found >= 0))
        return found;
    const auto* installed = sim.world().effects.find(asked);
    if (installed == nullptr)
        return -1;
    // For example -1002 gives position 2 and -1000 gives 0, while 1 or -1 passes -1, meaning no
    // position was asked for. The catalogue's own name is stored, not the text the caller typed.
    return t->addEffect(installed->name, instantiate <= -1000 ? -instantiate - 1000 : -1, installed->type);
}

bool ReaperCalls::TrackFX_Delete(MediaTrack* tr, int fx)
{
    auto* t = track(tr);
    return t != nullptr && t->removeEffect(fx);
}

MediaTrack* ReaperCalls::GetThingFromPoint(int screen_x, int screen_y, char* infoOut, int infoOut_sz)
{
    const auto thing = thingAt(sim.activeProject(), screen_x, screen_y);
    // The area text is written before the track is looked at, so the caller learns the area even
    // where the answer is null.
    copyOut(infoOut, infoOut_sz, thing.area);
    return thing.track == nullptr ? nullptr : thing.track->handle();
}
} // namespace tvrn::sim
