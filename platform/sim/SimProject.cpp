/*
 * Holds a simulated project: an ordered list of tracks, a master track kept apart from it,
 * markers, a tempo map and settings, with the queries, edits and undo restores that work on them.
 * The project owns its tracks through unique pointers and hands out raw ones, so reordering the
 * list leaves the objects at their addresses. Tracks and items dropped by a removal or a restore
 * go to the world's graveyard instead of being destroyed here. A snapshot copies state out; a
 * restore matches tracks and items by GUID to put it back into the objects that still exist.
 */
#include "sim/SimProject.h"

#include <algorithm>
#include <cmath>

namespace tvrn::sim
{
SimProject::SimProject(World& w, std::string path)
    : LiveObject(w.liveness, Kind::project), world(w), filePath(std::move(path)), markerList(w.guids)
{
    TrackData master;
    master.guid = world.guids.next();
    // The master never enters the track list, so trackCount, indexOf, the selection queries and
    // sortItems pass over it.
    masterTrack = std::make_unique<SimTrack>(world, *this, std::move(master), true);
}

SimProject::~SimProject()
{
    // Destroys the tracks while the markers, the tempo map and the other members still exist.
    tracks.clear();
    masterTrack.reset();
}

std::optional<std::string> SimProject::infoString(std::string_view key) const
{
    // A stored value wins over a computed one: once "PROJECT_NAME" has been set, the file path no
    // longer decides the answer.
    const auto it = info.find(key);
    if (it != info.end())
        return it->second;
    if (constexpr std::string_view markerGuid = "MARKER_GUID:";
        key.substr(0, markerGuid.size()) == markerGuid)
        return markerGuidAt(key.substr(markerGuid.size()));
    if (key == "PROJECT_NAME")
    {
        // "/songs/Live.rpp" gives "Live.rpp"; a path without a slash is returned whole.
        const auto slash = filePath.find_last_of('/');
        return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    }
    return std::nullopt;
}

std::optional<std::string> SimProject::markerGuidAt(std::string_view indexText) const
{
    // The enumeration index, in decimal digits only.
    if (indexText.empty() || indexText.size() > 9 ||
        indexText.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Nine digits make at most 999999999, which fits an int, so std::stoi cannot throw here. An
    // index without a marker ends as nullopt.
    const Marker* marker = markerList.at(std::stoi(std::string(indexText)));
    return marker != nullptr ? std::optional<std::string>(marker->guid) : std::nullopt;
}

void SimProject::setInfoString(std::string_view key, std::string_view value)
{
    info[std::string(key)] = std::string(value);
}

SimTrack* SimProject::track(int index) const
{
    return index < 0 || index >= trackCount() ? nullptr : tracks[static_cast<std::size_t>(index)].get();
}

SimTrack* SimProject::insertTrack(int index, std::string name)
{
    TrackData data;
    data.guid = world.guids.next();
    data.strings.set("P_NAME", name);
    // With three tracks, -1 becomes 0 and 99 becomes 3, which appends.
    const int at = std::clamp(index, 0, trackCount());
    auto track = std::make_unique<SimTrack>(world, *this, std::move(data));
    // Taken before the move empties the unique pointer; the track itself stays put when the vector
    // grows.
    auto* raw = track.get();
    tracks.insert(tracks.begin() + at, std::move(track));
    return raw;
}

bool SimProject::removeTrack(const SimTrack* t)
{
    const int index = indexOf(t);
    if (index < 0)
        return false;
    // The move leaves a null slot, which the erase must remove at once because the other methods
    // dereference each slot unchecked.
    world.graveyard.bury(std::move(tracks[static_cast<std::size_t>(index)]));
    tracks.erase(tracks.begin() + index);
    return true;
}

int SimProject::indexOf(const SimTrack* t) const
{
    // Compares addresses without reading through t, so a pointer that is not in the list, the
    // master's included, just gives -1.
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].get() == t)
            return static_cast<int>(i);
    return -1;
}

void SimProject::moveTrack(const SimTrack* t, int index)
{
    const int from = indexOf(t);
    if (from < 0)
        return;
    auto moved = std::move(tracks[static_cast<std::size_t>(from)]);
    tracks.erase(tracks.begin() + from);
    // The clamp sees the list already shortened by the erase. Moving A to 2 in A B C D gives B C A
    // D, and 3 or more puts it last.
    tracks.insert(tracks.begin() + std::clamp(index, 0, trackCount()), std::move(moved));
}

std::vector<SimTrack*> SimProject::selectedTracks() const
{
    std::vector<SimTrack*> out;
    for (const auto& t : tracks)
        if (t->isSelected())
            out.push_back(t.get());
    return out;
}

std::vector<SimItem*> SimProject::selectedItems() const
{
    std::vector<SimItem*> out;
    for (const auto& t : tracks)
        for (int i = 0; i < t->itemCount(); ++i)
            if (t->item(i)->isSelected())
                out.push_back(t->item(i));
    return out;
}

int SimProject::selectedTrackCount() const
{
    return static_cast<int>(
        std::count_if(tracks.begin(), tracks.end(), [](const auto& t) { return t->isSelected(); }));
}

SimTrack* SimProject::selectedTrack(int index) const
{
    // The index drops only at a selected track, since the && stops earlier for the others. With
    // tracks 1 and 3 selected, index 1 falls to 0 at track 1 and matches at track 3. A negative
    // index starts below zero and finds nothing.
    for (const auto& t : tracks)
        if (t->isSelected() && index-- == 0)
            return t.get();
    return nullptr;
}

int SimProject::selectedItemCount() const
{
    int count = 0;
    for (const auto& t : tracks)
        for (int i = 0; i < t->itemCount(); ++i)
            count += t->item(i)->isSelected() ? 1 : 0;
    return count;
}

SimItem* SimProject::selectedItem(int index) const
{
    for (const auto& t : tracks)
        for (int i = 0; i < t->itemCount(); ++i)
            if (t->item(i)->isSelected() && index-- == 0)
                return t->item(i);
    return nullptr;
}

ProjectSnapshot SimProject::snapshot() const
{
    ProjectSnapshot s;
    for (const auto& t : tracks)
        s.tracks.push_back(t->snapshot());
    s.master = masterTrack->snapshot();
    s.markers = markerList.all();
    s.tempo = tempoMap.all();
    s.selectionStart = values.selectionStart;
    s.selectionEnd = values.selectionEnd;
    return s;
}

void SimProject::restore(const ProjectSnapshot& s)
{
    restore(RestoredParts{&s, &s, &s, &s});
}

void SimProject::restore(const RestoredParts& parts)
{
    // Tracks come first, so that a track brought back is already in the list when effects and
    // items are matched to it.
    if (parts.tracks != nullptr)
        restoreTracks(*parts.tracks);
    if (parts.effects != nullptr)
    {
        // A track whose GUID is not in the snapshot keeps the effects it has.
        for (auto& t : tracks)
            for (const auto& ts : parts.effects->tracks)
                if (ts.data.guid == t->data().guid)
                    t->restoreEffects(ts.data.effects);
        masterTrack->restoreEffects(parts.effects->master.data.effects);
    }
    if (parts.items != nullptr)
        restoreItems(*parts.items);
    if (parts.misc != nullptr)
    {
        markerList.assign(parts.misc->markers);
        values.selectionStart = parts.misc->selectionStart;
        values.selectionEnd = parts.misc->selectionEnd;
    }
}

void SimProject::restoreTracks(const ProjectSnapshot& s)
{
    // Tracks that still exist keep their handles (matched by GUID); a track that comes back comes
    // back whole, items and effects as the snapshot holds them.
    std::vector<std::unique_ptr<SimTrack>> restored;
    std::vector<std::unique_ptr<SimItem>> none;
    for (const auto& ts : s.tracks)
    {
        // A track matched earlier has left a null slot behind, hence the test of t before its GUID
        // is read.
        auto it = std::find_if(tracks.begin(), tracks.end(),
                               [&](const auto& t) { return t && t->data().guid == ts.data.guid; });
        if (it != tracks.end())
        {
            (*it)->restoreSettings(ts.data);
            restored.push_back(std::move(*it));
            continue;
        }
        auto track = std::make_unique<SimTrack>(world, *this, ts.data);
        // The empty pool makes each item of a returning track a new object.
        track->restoreItems(ts.items, none);
        restored.push_back(std::move(track));
    }
    masterTrack->restoreSettings(s.master.data);
    // What is still in the old list is unknown to the snapshot. It must be buried before the
    // assignment below, which would destroy it. Going from A B X to a snapshot of B A C reuses B
    // and A, makes C and buries X.
    for (auto& left : tracks)
        if (left != nullptr)
            world.graveyard.bury(std::move(left));
    tracks = std::move(restored);
    tempoMap.assign(s.tempo);
}

void SimProject::restoreItems(const ProjectSnapshot& s)
{
    // Items that still exist keep their handles, wherever they were; a track the snapshot does not
    // know keeps its items.
    const auto kept = [&s](const SimTrack& t) -> const TrackSnapshot*
    {
        // The master is matched by its role, not by GUID, so it has a snapshot in any case and
        // kept never gives null for a track in known.
        if (t.isMaster())
            return &s.master;
        for (const auto& ts : s.tracks)
            if (ts.data.guid == t.data().guid)
                return &ts;
        return nullptr;
    };
    std::vector<SimTrack*> known;
    for (auto& t : tracks)
        if (kept(*t) != nullptr)
            known.push_back(t.get());
    known.push_back(masterTrack.get());
    // All known tracks are emptied before any is refilled. An item moved from one to another is
    // then found by its GUID, where refilling track by track could miss it and make a second one.
    std::vector<std::unique_ptr<SimItem>> pool;
    for (auto* t : known)
        for (auto& it : t->releaseAllItems())
            pool.push_back(std::move(it));
    for (auto* t : known)
        t->restoreItems(kept(*t)->items, pool);
    // Items no snapshot entry claimed are left over here.
    for (auto& left : pool)
        if (left != nullptr)
            world.graveyard.bury(std::move(left));
}

void SimProject::changeTempo(double from, const std::function<void()>& change)
{
    struct Placed
    {
        SimItem* item;
        double startBeats;
        double endBeats;
    };
    // Places in beats have to be read before change runs, while the map still holds the old tempo.
    const auto beats = [this](double time) { return tempoMap.musicalAt(time).fullBeats; };
    std::vector<Placed> items;
    // An item ending at or before from is left out. The list holds raw pointers that are not
    // checked again, so change must not take items away.
    for (auto& t : tracks)
        for (int i = 0; i < t->itemCount(); ++i)
            if (auto* it = t->item(i); it->position() + it->length() > from)
                items.push_back({it, beats(it->position()), beats(it->position() + it->length())});
    // This copy is written back at the end, so marker edits made inside change would be lost.
    auto markers = markerList.all();
    std::vector<std::pair<double, double>> markerBeats;
    for (const auto& m : markers)
        markerBeats.emplace_back(beats(m.position), beats(m.end));

    change();

    // A time that the change leaves where it was (to the last bits) stays exactly as it was.
    const auto moved = [this, from](double time, double inBeats)
    {
        // Take 120 beats a minute becoming 60 from 2 s on, and an item from 1 s to 3 s, beats 2 to
        // 6. Its start lies before 2 s and stays; its end moves to 4 s, so the length grows from 2
        // s to 3 s.
        const double now = tempoMap.timeAtBeats(inBeats);
        return time < from || std::fabs(now - time) < 1e-9 ? time : now;
    };
    for (const auto& placed : items)
    {
        const double position = placed.item->position();
        const double start = moved(position, placed.startBeats);
        const double end = moved(position + placed.item->length(), placed.endBeats);
        // Exact comparison works because moved hands back the very time it was given when nothing
        // shifted.
        if (start == position && end == position + placed.item->length())
            continue;
        // Both ends were worked out before either value is written, since the old end depends on
        // the old position and length.
        placed.item->setValue("D_LENGTH", end - start);
        placed.item->setValue("D_POSITION", start);
    }
    for (std::size_t i = 0; i < markers.size(); ++i)
    {
        markers[i].position = moved(markers[i].position, markerBeats[i].first);
        markers[i].end = moved(markers[i].end, markerBeats[i].second);
    }
    markerList.assign(std::move(markers));
}

void SimProject::sortItems()
{
    for (auto& t : tracks)
        t->sortItems();
}

void SimProject::retire()
{
    LiveObject::retire();
    // Retiring runs downwards: the project, its master, its tracks, and through each track its
    // items.
    masterTrack->retire();
    for (auto& t : tracks)
        t->retire();
}
} // namespace tvrn::sim
