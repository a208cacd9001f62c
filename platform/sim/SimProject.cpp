#include "sim/SimProject.h"

#include <algorithm>

namespace tvrn::sim
{
SimProject::SimProject(World& w, std::string path)
    : LiveObject(w.liveness, Kind::project), world(w), filePath(std::move(path))
{
    TrackData master;
    master.guid = world.guids.next();
    masterTrack = std::make_unique<SimTrack>(world, *this, std::move(master), true);
}

SimProject::~SimProject()
{
    tracks.clear();
    masterTrack.reset();
}

std::optional<std::string> SimProject::infoString(std::string_view key) const
{
    const auto it = info.find(key);
    if (it != info.end())
        return it->second;
    if (key == "PROJECT_NAME")
    {
        const auto slash = filePath.find_last_of('/');
        return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    }
    return std::nullopt;
}

void SimProject::setInfoString(std::string_view key, std::string_view value)
{
    info[std::string(key)] = std::string(value);
    touch();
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
    const int at = std::clamp(index, 0, trackCount());
    auto track = std::make_unique<SimTrack>(world, *this, std::move(data));
    auto* raw = track.get();
    tracks.insert(tracks.begin() + at, std::move(track));
    touch();
    return raw;
}

bool SimProject::removeTrack(const SimTrack* t)
{
    const int index = indexOf(t);
    if (index < 0)
        return false;
    world.graveyard.bury(std::move(tracks[static_cast<std::size_t>(index)]));
    tracks.erase(tracks.begin() + index);
    touch();
    return true;
}

int SimProject::indexOf(const SimTrack* t) const
{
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
    tracks.insert(tracks.begin() + std::clamp(index, 0, trackCount()), std::move(moved));
    touch();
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

ProjectSnapshot SimProject::snapshot() const
{
    ProjectSnapshot s;
    for (const auto& t : tracks)
        s.tracks.push_back(t->snapshot());
    s.master = masterTrack->snapshot();
    s.markers = markerList.all();
    s.tempo = tempoMap.all();
    return s;
}

void SimProject::restore(const ProjectSnapshot& s)
{
    // Tracks and items that still exist keep their handles; matched by GUID.
    std::vector<std::unique_ptr<SimItem>> items;
    for (auto& t : tracks)
        for (auto& it : t->releaseAllItems())
            items.push_back(std::move(it));
    for (auto& it : masterTrack->releaseAllItems())
        items.push_back(std::move(it));
    std::vector<std::unique_ptr<SimTrack>> restored;
    for (const auto& ts : s.tracks)
    {
        auto it = std::find_if(tracks.begin(), tracks.end(),
                               [&](const auto& t) { return t && t->data().guid == ts.data.guid; });
        auto track = it != tracks.end() ? std::move(*it) : std::make_unique<SimTrack>(world, *this, ts.data);
        track->restore(ts, items);
        restored.push_back(std::move(track));
    }
    masterTrack->restore(s.master, items);
    for (auto& left : tracks)
        if (left != nullptr)
            world.graveyard.bury(std::move(left));
    for (auto& left : items)
        if (left != nullptr)
            world.graveyard.bury(std::move(left));
    tracks = std::move(restored);
    markerList.assign(s.markers);
    tempoMap.assign(s.tempo);
    touch();
}

void SimProject::retire()
{
    LiveObject::retire();
    masterTrack->retire();
    for (auto& t : tracks)
        t->retire();
}
} // namespace tvrn::sim
