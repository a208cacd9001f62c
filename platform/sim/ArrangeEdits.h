#pragma once
// What a user does to a project in REAPER's own arrange view, each edit one undo state made as REAPER
// makes it: objects copied with new GUIDs and their P_EXT values carried, items kept in position
// order, folder depths handed on so the nesting of the other tracks stays as it was. The native
// commands run the ones that have a command; the mouse drags have none.
//
// Undo flags are REAPER's own and, where unsure, the narrower ones: no edit here keeps UNDO_STATE_MISCCFG,
// so an undo of one brings back tracks and items but none of the extension's project sections.
// Tests may make every edit's state keep everything (UNDO_STATE_ALL), the widest REAPER could do.

#include "reaper/ReaperPlugin.h"

#include <vector>

namespace tvrn::sim
{
class SimReaper;
class SimProject;
class SimTrack;
class SimItem;
struct ItemSnapshot;

class ArrangeEdits
{
public:
    static constexpr int trackFlags = UNDO_STATE_TRACKCFG;
    static constexpr int itemFlags = UNDO_STATE_ITEMS;
    static constexpr int duplicateFlags = UNDO_STATE_TRACKCFG | UNDO_STATE_FX | UNDO_STATE_ITEMS;
    static constexpr int removeTrackFlags = UNDO_STATE_TRACKCFG | UNDO_STATE_ITEMS;
    static constexpr int markerFlags = UNDO_STATE_MISCCFG;

    explicit ArrangeEdits(SimReaper& owner);
    ~ArrangeEdits();
    ArrangeEdits(const ArrangeEdits&) = delete;
    ArrangeEdits& operator=(const ArrangeEdits&) = delete;

    // "Track: Duplicate tracks": each track's copy right after it, settings, P_EXT values, effects
    // and items carried under new GUIDs; the copies end up selected. A track that opens a folder is
    // copied alone, its copy becoming its first child. "Duplicate tracks".
    void duplicateTracks(SimProject& project, const std::vector<SimTrack*>& tracks);
    // "Edit: Copy items": the items as they are now, for a later paste; no undo state.
    void copyItems(const std::vector<SimItem*>& items);
    // "Edit: Cut items": copied, then removed. "Cut items".
    void cutItems(SimProject& project, const std::vector<SimItem*>& items);
    // "Item: Paste items": the copied items onto the track at the position, each one as many tracks
    // below it as it was below the first copied item's track (new tracks at the end where needed),
    // spaced as they were; new GUIDs, P_EXT values carried. The pasted items end up selected and the
    // edit cursor at their end. Nothing happens without copied items or a track. "Paste items".
    void paste(SimProject& project, SimTrack* track, double position);
    // "Track: Remove tracks": the tracks go with their items; the tracks a removed folder track held
    // move up into its place, and the folders a removed track closed are closed by the track before
    // it. "Remove tracks".
    void removeTracks(SimProject& project, const std::vector<SimTrack*>& tracks);
    // Items removed as "Item: Remove items" does. "Remove items".
    void removeItems(SimProject& project, const std::vector<SimItem*>& items);
    // An item dragged onto another track and, optionally, to another time; it keeps its GUID and
    // everything it carries. "Move items".
    void moveItem(SimItem* item, SimTrack* track, double position);
    // A track dragged to be the last direct child of a folder track (one without children becomes a
    // folder), or out of every folder to the end of the project; a folder track goes with the tracks
    // inside it. "Move tracks".
    void dragIntoFolder(SimTrack* track, SimTrack* folder);
    void dragToTopLevel(SimTrack* track);
    // The region with this number dragged or resized in the ruler to start..end; it keeps its number,
    // name and colour. Nothing happens without such a region. "Move region".
    void dragRegion(SimProject& project, int number, double start, double finish);

    bool hasCopiedItems() const { return !clipboard.empty(); }
    void setWideUndoStates(bool wide) { everything = wide; }

private:
    struct Copied;

    void begin(SimProject& project);
    void end(SimProject& project, const char* label, int flags);
    SimItem* copyOnto(SimTrack& track, const ItemSnapshot& source, double position);
    // The track leaves its place, the nesting of the others kept; it ends last with depth 0.
    void takeOut(SimTrack* track);
    // The same for a track with the tracks inside it: they end last, closing only their own folders.
    std::vector<SimTrack*> takeOutWithTracksInside(SimTrack* track);

    SimReaper& sim;
    std::vector<Copied> clipboard;
    bool everything = false;
};
} // namespace tvrn::sim
