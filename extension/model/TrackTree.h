#pragma once
// The project's tracks as a tree of timecode folders, sequences, other folders and plain tracks,
// the set of tracks the user hid (stored with the project), and which tracks have nothing at a
// given time. GUIDs are compared upper-cased here. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"

#include <set>
#include <string>
#include <vector>

namespace tvrn
{
struct TrackNode
{
    enum class Kind : int
    {
        TimecodeFolder = 0,
        Sequence = 1,
        Folder = 2,
        Track = 3,
    };

    std::string guid;
    std::string name;
    Kind kind = Kind::Track;
    std::string detail;
    bool visible = true;
    std::vector<TrackNode> children;
};

// The top-level nodes in REAPER's track order; empty without a current project.
std::vector<TrackNode> buildTrackTree(const ReaperApi& api, const ProjectSnapshot& snapshot,
                                      const std::set<std::string>& hidden);
// The node's GUID, then its children's, depth first.
void collectGuids(const TrackNode& node, std::vector<std::string>& out);

std::set<std::string> readHiddenTracks(const ReaperApi& api);
// An empty set deletes the stored key.
void writeHiddenTracks(const ReaperApi& api, const std::set<std::string>& hidden);
// Hides the hidden tracks and shows the shown ones not also hidden; true when anything changed.
bool applyHiddenTracks(const ReaperApi& api, const std::set<std::string>& hidden,
                       const std::set<std::string>& shown);
// The GUIDs of the nodes that have nothing at the time; a timecode folder counts as having
// something anywhere from the first to the last end of the items in its whole subtree.
std::set<std::string> hiddenAtTime(const ReaperApi& api, const std::vector<TrackNode>& roots, double time);
} // namespace tvrn
