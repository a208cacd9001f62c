/*
 * Plays arrange-view edits on a simulated project, making the changes of each undoable edit
 * between begin and end so that they form one undo state. copyItems fills a clipboard that paste
 * reads but does not empty, so one copy can be pasted repeatedly. Folder edits work on each
 * track's depth, the change in nesting after it. Tracks to be moved or removed first go to the end
 * of the project while their neighbours' depths are corrected, and only then are they placed or
 * deleted.
 */
#include "sim/ArrangeEdits.h"

#include "sim/SimReaper.h"

#include <algorithm>

namespace tvrn::sim
{
namespace
{
constexpr const char* depthKey = "I_FOLDERDEPTH";

double depthOf(const SimTrack* track)
{
    // Dereferenced without a check, so a track must hold a value for this key.
    return *track->value(depthKey);
}

// The folders open around each track as REAPER nests them, and after the last one.
std::vector<double> nestingLevels(const SimProject& project)
{
    // Holds one entry more than there are tracks: levels[i] is the nesting before track i,
    // levels[i + 1] the nesting after it. Depths 1, 0, -1 give 0, 1, 1, 0. The clamp keeps a track
    // that closes more folders than are open from pushing later levels below zero.
    std::vector<double> levels{0.0};
    for (int i = 0; i < project.trackCount(); ++i)
        levels.push_back(std::max(0.0, levels.back() + depthOf(project.track(i))));
    return levels;
}

void selectOnly(SimProject& project, SimTrack* chosen)
{
    for (int i = 0; i < project.trackCount(); ++i)
        project.track(i)->setSelected(project.track(i) == chosen);
}

// A copy gets GUIDs of its own, as REAPER gives every pasted or duplicated object.
void freshGuids(World& world, ItemSnapshot& item)
{
    item.data.guid = world.guids.next();
    for (auto& take : item.takes)
        take.guid = world.guids.next();
}
} // namespace

// Offsets count from the topmost copied track and the earliest copied time, which may come from
// different items. Items on track 2 at 5 s and track 4 at 3 s get offsets 0 and 2.0, and 2 and
// 0.0.
struct ArrangeEdits::Copied
{
    ItemSnapshot item;
    int trackOffset = 0;
    double timeOffset = 0.0;
};

ArrangeEdits::ArrangeEdits(SimReaper& owner) : sim(owner) {}

// Defined here because destroying the clipboard vector needs Copied to be a complete type.
ArrangeEdits::~ArrangeEdits() = default;

void ArrangeEdits::begin(SimProject& project)
{
    sim.undo().beginBlock(project);
}

void ArrangeEdits::end(SimProject& project, const char* label, int flags)
{
    sim.undo().endBlock(project, label, everything ? UNDO_STATE_ALL : flags);
}

SimItem* ArrangeEdits::copyOnto(SimTrack& track, const ItemSnapshot& source, double position)
{
    // Changes are made to a private copy, so a clipboard entry keeps its GUIDs and position for
    // the next paste.
    auto copy = source;
    freshGuids(sim.world(), copy);
    copy.data.values.set("D_POSITION", position);
    auto* made = track.addItem(position, *copy.data.values.get("D_LENGTH"));
    made->restore(copy);
    return made;
}

void ArrangeEdits::duplicateTracks(SimProject& project, const std::vector<SimTrack*>& tracks)
{
    if (tracks.empty())
        return;
    begin(project);
    std::vector<SimTrack*> copies;
    for (auto* source : tracks)
    {
        // The index is looked up for each source, since copies already inserted shift the tracks
        // below them.
        auto* copy = project.insertTrack(project.indexOf(source) + 1);
        auto data = source->data();
        // The new track's own GUID replaces the source's before the settings are restored, so the
        // two never share one.
        data.guid = *copy->guidSlot();
        for (auto& effect : data.effects)
            for (auto& line : effect.trailer)
                if (line.rfind("FXID ", 0) == 0)
                    line = "FXID " + guidText(sim.world().guids.next());
        copy->restoreSettings(data);
        copy->restoreEffects(data.effects);
        // The copy closes the folders its source closed; a folder's copy is its first child.
        const double depth = depthOf(source);
        // A source at -1 passes that to its copy and becomes 0, so the folder now closes after the
        // copy. A source at 1 stays 1 and its copy gets 0.
        copy->setValue(depthKey, depth > 0.0 ? 0.0 : depth);
        if (depth < 0.0)
            source->setValue(depthKey, 0.0);
        for (int i = 0; i < source->itemCount(); ++i)
            copyOnto(*copy, source->item(i)->snapshot(), source->item(i)->position());
        copies.push_back(copy);
    }
    for (int i = 0; i < project.trackCount(); ++i)
    {
        auto* track = project.track(i);
        track->setSelected(std::find(copies.begin(), copies.end(), track) != copies.end());
    }
    end(project, "Duplicate tracks", duplicateFlags);
}

void ArrangeEdits::copyItems(const std::vector<SimItem*>& items)
{
    // Copying an empty list empties the clipboard, whereas cutItems returns before this call and
    // keeps the earlier copy.
    clipboard.clear();
    if (items.empty())
        return;
    int firstTrack = -1;
    double firstTime = items.front()->position();
    for (auto* item : items)
    {
        const int index = item->track().project().indexOf(&item->track());
        firstTrack = firstTrack < 0 ? index : std::min(firstTrack, index);
        firstTime = std::min(firstTime, item->position());
    }
    for (auto* item : items)
    {
        auto snapshot = item->snapshot();
        snapshot.data.values.set("B_UISEL", 0.0);
        clipboard.push_back({std::move(snapshot),
                             item->track().project().indexOf(&item->track()) - firstTrack,
                             item->position() - firstTime});
    }
}

void ArrangeEdits::cutItems(SimProject& project, const std::vector<SimItem*>& items)
{
    if (items.empty())
        return;
    // Snapshots must be taken while the items still exist, before any is removed.
    copyItems(items);
    begin(project);
    for (auto* item : items)
        item->track().removeItem(item);
    end(project, "Cut items", itemFlags);
}

void ArrangeEdits::paste(SimProject& project, SimTrack* track, double position)
{
    if (clipboard.empty() || track == nullptr || project.indexOf(track) < 0)
        return;
    begin(project);
    for (auto* selected : project.selectedItems())
        selected->setValue("B_UISEL", 0.0);
    int flags = itemFlags;
    double end = position;
    for (const auto& copied : clipboard)
    {
        const int index = project.indexOf(track) + copied.trackOffset;
        // With four tracks, pasting at index 2 with offset 3 needs index 5, so two tracks are
        // added. Only then does the undo state cover track settings too.
        while (index >= project.trackCount())
        {
            project.addTrack();
            flags |= trackFlags;
        }
        auto* made = copyOnto(*project.track(index), copied.item, position + copied.timeOffset);
        made->setValue("B_UISEL", 1.0);
        end = std::max(end, made->position() + made->length());
    }
    project.settings().editCursor = end;
    // The local variable end hides the method, hence this->.
    this->end(project, "Paste items", flags);
}

void ArrangeEdits::removeItems(SimProject& project, const std::vector<SimItem*>& items)
{
    if (items.empty())
        return;
    begin(project);
    for (auto* item : items)
        item->track().removeItem(item);
    end(project, "Remove items", itemFlags);
}

void ArrangeEdits::moveItem(SimItem* item, SimTrack* track, double position)
{
    auto& project = item->track().project();
    begin(project);
    // The item object itself changes tracks, which is how it keeps its GUID. Its position is set
    // while it is on neither track, so adoptItem receives it with the new time.
    auto released = item->track().releaseItem(item);
    released->setValue("D_POSITION", position);
    track->adoptItem(std::move(released));
    end(project, "Move items", itemFlags);
}

void ArrangeEdits::dragRegion(SimProject& project, int number, double start, double finish)
{
    auto& markers = project.markers();
    const int index = markers.indexOfNumber(true, number);
    if (index < 0)
        return;
    begin(project);
    markers.set(index, true, start, finish, number, nullptr, 0, 0);
    end(project, "Move region", markerFlags);
}

void ArrangeEdits::takeOut(SimTrack* track)
{
    auto& project = track->project();
    const int index = project.indexOf(track);
    const double depth = depthOf(track);
    if (depth < 0.0)
    {
        // Depths 1, 0, -1 without the last track become 1, -1. If the previous track is the folder
        // itself, 1 + -1 makes it a plain track.
        if (auto* previous = project.track(index - 1))
            previous->setValue(depthKey, depthOf(previous) + depth);
    }
    else if (depth > 0.0)
    {
        // Its tracks move up: the one that closed its folder closes one folder less.
        double open = depth;
        for (int i = index + 1; i < project.trackCount(); ++i)
        {
            auto* inside = project.track(i);
            open += depthOf(inside);
            // Below 1, the removed folder has been closed too. With depths 1, 1, -2 and the first
            // taken out, open runs 1, 2, 0, and the last track's -2 becomes -1, closing just the
            // inner folder.
            if (open < 1.0)
            {
                inside->setValue(depthKey, depthOf(inside) + depth);
                break;
            }
        }
    }
    // At depth 0 the track changes no nesting at the end, whether it stays there or is removed.
    track->setValue(depthKey, 0.0);
    project.moveTrack(track, project.trackCount() - 1);
}

std::vector<SimTrack*> ArrangeEdits::takeOutWithTracksInside(SimTrack* track)
{
    auto& project = track->project();
    const int first = project.indexOf(track);
    std::vector<SimTrack*> block{track};
    double open = depthOf(track);
    for (int i = first + 1; open > 0.0 && i < project.trackCount(); ++i)
    {
        block.push_back(project.track(i));
        open += depthOf(project.track(i));
    }
    // What the block closes beyond itself is closed by the track before it instead.
    if (open < 0.0)
    {
        if (auto* previous = project.track(first - 1))
            previous->setValue(depthKey, depthOf(previous) + open);
        block.back()->setValue(depthKey, depthOf(block.back()) - open);
    }
    // Sending each track to the last slot in turn keeps the block's order.
    for (auto* moving : block)
        project.moveTrack(moving, project.trackCount() - 1);
    return block;
}
void ArrangeEdits::removeTracks(SimProject& project, const std::vector<SimTrack*>& tracks)
{
    if (tracks.empty())
        return;
    begin(project);
    for (auto* track : tracks)
    {
        takeOut(track);
        project.removeTrack(track);
    }
    end(project, "Remove tracks", removeTrackFlags);
}

void ArrangeEdits::dragIntoFolder(SimTrack* track, SimTrack* folder)
{
    auto& project = track->project();
    begin(project);
    // The dragged tracks wait at the end, where they change no other track's nesting.
    const auto block = takeOutWithTracksInside(track);
    const auto levels = nestingLevels(project);
    const auto before = [&levels](int index) { return levels[static_cast<std::size_t>(index)]; };
    const auto after = [&levels](int index) { return levels[static_cast<std::size_t>(index) + 1]; };
    // The folder must stand outside the dragged block, because the indices below count on it being
    // among the other tracks.
    const int at = project.indexOf(folder);
    const int lastOther = project.trackCount() - 1 - static_cast<int>(block.size());
    const double inside = before(at) + 1.0;
    int place = at;
    double closing = 0.0;
    if (depthOf(folder) <= 0.0)
    {
        // A childless folder track at -1 also closed an outer folder. It becomes 1 and the dragged
        // block closes both with -2.
        closing = depthOf(folder) - 1.0;
        folder->setValue(depthKey, 1.0);
    }
    else
    {
        // The folder's last track: the first after which the nesting falls below the folder's inside.
        place = at + 1;
        while (place < lastOther && after(place) >= inside)
            ++place;
        // With depths 1, 1, -2 and the second track as folder, inside is 2 and the nesting after
        // the last track 0. That track becomes 0, and the block takes over the -2.
        closing = std::min(0.0, after(place) - inside);
        project.track(place)->setValue(depthKey, inside - before(place));
    }
    for (std::size_t i = 0; i < block.size(); ++i)
        project.moveTrack(block[i], place + 1 + static_cast<int>(i));
    // Added to the block's own depth, so folders inside the block still close as well.
    block.back()->setValue(depthKey, depthOf(block.back()) + closing);
    selectOnly(project, track);
    end(project, "Move tracks", trackFlags);
}

void ArrangeEdits::dragToTopLevel(SimTrack* track)
{
    auto& project = track->project();
    begin(project);
    const auto block = takeOutWithTracksInside(track);
    const int lastOther = project.trackCount() - 1 - static_cast<int>(block.size());
    if (auto* last = project.track(lastOther))
    {
        const auto levels = nestingLevels(project);
        const double open = levels[static_cast<std::size_t>(lastOther) + 1];
        // Folders still open after the last other track are closed there, so the block starts at
        // level 0: depths 1, 0 become 1, -1.
        if (open > 0.0)
            last->setValue(depthKey, depthOf(last) - open);
    }
    selectOnly(project, track);
    end(project, "Move tracks", trackFlags);
}
} // namespace tvrn::sim
