#pragma once

#include "sim/MarkerList.h"
#include "sim/ProjectExtState.h"
#include "sim/SimTrack.h"
#include "sim/TempoMap.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvrn::sim
{
// Per-project settings that REAPER answers directly; tests set them freely.
struct ProjectSettings
{
    // The 8-byte "projtimeoffs" project variable.
    double timeOffset = 0.0;
    double frameRate = 30.0;
    bool dropFrame = false;
    // Grid division in whole notes (0.25 is a quarter note).
    double gridDivision = 0.25;
    // What GetSetProjectGrid answers: REAPER's grid flags, never the division.
    int gridFlags = 0;
    int swingMode = 0;
    double swingAmount = 0.0;
    // Bit 1 playing, bit 2 paused, bit 4 recording.
    int playState = 0;
    double playPosition = 0.0;
    double playRate = 1.0;
    double editCursor = 0.0;
    double selectionStart = 0.0;
    double selectionEnd = 0.0;
    double loopStart = 0.0;
    double loopEnd = 0.0;
    // Arrange view: the time range shown over the screen columns arrangeLeft..arrangeRight.
    double viewStart = 0.0;
    double viewEnd = 100.0;
    int arrangeLeft = 0;
    int arrangeRight = 1000;
    // The screen under the pointer (GetThingFromPoint, GetItemFromPoint): the track panel spans the
    // columns trackPanelLeft..arrangeLeft; every track shown in it has a lane of laneHeight rows,
    // in track order from laneTop. Without a lane height no track is under any point.
    int trackPanelLeft = 0;
    int laneTop = 0;
    int laneHeight = 0;
};

// What an undo state keeps of a project.
struct ProjectSnapshot
{
    std::vector<TrackSnapshot> tracks;
    TrackSnapshot master;
    std::vector<Marker> markers;
    std::vector<TempoPoint> tempo;
    double selectionStart = 0.0;
    double selectionEnd = 0.0;

    bool operator==(const ProjectSnapshot&) const = default;
};

// The parts of a project an undo brings back, each from the snapshot that holds it; a null part
// stays as it is. REAPER's undo-state bits name them.
struct RestoredParts
{
    // UNDO_STATE_TRACKCFG: the track list and every track's settings and record copies, the master
    // track's, and the tempo map.
    const ProjectSnapshot* tracks = nullptr;
    // UNDO_STATE_FX: every track's effects.
    const ProjectSnapshot* effects = nullptr;
    // UNDO_STATE_ITEMS: every track's items.
    const ProjectSnapshot* items = nullptr;
    // UNDO_STATE_MISCCFG: markers, regions and the time selection.
    const ProjectSnapshot* misc = nullptr;
};

class SimProject : public LiveObject
{
public:
    SimProject(World& world, std::string path);
    ~SimProject() override;

    ReaProject* handle() { return reinterpret_cast<ReaProject*>(this); }

    const std::string& path() const { return filePath; }
    void setPath(std::string path) { filePath = std::move(path); }
    bool isDirty() const { return dirty; }
    void setDirty(bool isDirty) { dirty = isDirty; }
    // GetProjectStateChangeCount. REAPER's count rises when an undo state is made, undone or redone,
    // not with an API change outside an undo block, extension state, the dirty flag, the selection,
    // the cursor or the play state; where unsure, the simulator takes the fewer rises.
    int changeCount() const { return changes; }
    void noteStateChange() { ++changes; }

    ProjectSettings& settings() { return values; }
    const ProjectSettings& settings() const { return values; }

    // GetSetProjectInfo_String keys; "PROJECT_NAME" falls back to the file name; "MARKER_GUID:<n>"
    // answers the GUID of the marker or region at enumeration index n.
    std::optional<std::string> infoString(std::string_view key) const;
    void setInfoString(std::string_view key, std::string_view value);

    int trackCount() const { return static_cast<int>(tracks.size()); }
    SimTrack* track(int index) const;
    // Inserts at index, clamped to the list.
    SimTrack* insertTrack(int index, std::string name = {});
    SimTrack* addTrack(std::string name = {}) { return insertTrack(trackCount(), std::move(name)); }
    bool removeTrack(const SimTrack* track);
    int indexOf(const SimTrack* track) const;
    SimTrack& master() { return *masterTrack; }
    // Moves a track to another list position (index in the list without it).
    void moveTrack(const SimTrack* track, int index);

    std::vector<SimTrack*> selectedTracks() const;
    // Track order, then item order on each track.
    std::vector<SimItem*> selectedItems() const;
    // The same one at a time, stopping at the one asked for, as REAPER's queries do; null past the
    // last.
    int selectedTrackCount() const;
    SimTrack* selectedTrack(int index) const;
    int selectedItemCount() const;
    SimItem* selectedItem(int index) const;

    ProjectExtState& extState() { return ext; }
    MarkerList& markers() { return markerList; }
    TempoMap& tempo() { return tempoMap; }
    // A tempo change made through REAPER's API under its default beats timebase: items, markers and
    // regions keep their place in beats from `from` on, so they move in time, and an item that
    // reaches over `from` stretches. Tempo points stay where they are.
    void changeTempo(double from, const std::function<void()>& change);

    ProjectSnapshot snapshot() const;
    // Everything back as the snapshot holds it.
    void restore(const ProjectSnapshot& snapshot);
    void restore(const RestoredParts& parts);
    // Every track's items in position order, as REAPER has them once the project is updated.
    void sortItems();
    void retire() override;

private:
    void restoreTracks(const ProjectSnapshot& snapshot);
    void restoreItems(const ProjectSnapshot& snapshot);
    std::optional<std::string> markerGuidAt(std::string_view indexText) const;

    World& world;
    std::string filePath;
    bool dirty = false;
    int changes = 0;
    ProjectSettings values;
    std::map<std::string, std::string, std::less<>> info;
    std::vector<std::unique_ptr<SimTrack>> tracks;
    std::unique_ptr<SimTrack> masterTrack;
    ProjectExtState ext;
    MarkerList markerList;
    TempoMap tempoMap;
};
} // namespace tvrn::sim
