#pragma once
// The read side of the project store: REAPER's current project as a snapshot, its regions, the
// selection, the cursor and the time selection. Holds nothing but the API, so every call reads
// REAPER afresh. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
class RecordDecoder;
namespace legacy
{
struct CueRecordValues;
}

// The cues of the read before, which a read again takes over where an item's cue is made from the
// same decoded record: that read's snapshot, given only while nothing else holds it, and the
// record each of its cues was made from, in the order they were made. A read leaves its own
// records here for the next one.
struct CueReuse
{
    ProjectSnapshot* previous = nullptr;
    std::vector<std::shared_ptr<const legacy::CueRecordValues>> records;
};

// "<handle as unsigned decimal>|<file path or <unsaved>>"; empty without a current project.
std::string projectIdentity(const ReaperApi& api);
// The same for the given project and its file path.
std::string projectIdentity(ReaProject* project, const std::string& path);

class ProjectReader
{
public:
    explicit ProjectReader(const ReaperApi& reaperApi) : api(reaperApi) {}

    // The binding it reads through, for a window's own ProjectCache.
    const ReaperApi& reaperApi() const { return api; }

    ProjectSnapshot readCurrentProject() const;
    // The same, with the records decoded by decoder (one that remembers skips the texts it knows).
    ProjectSnapshot readCurrentProject(RecordDecoder& decoder) const;
    // The same, taking over what it can of reuse.previous (which it leaves in a valid state).
    ProjectSnapshot readCurrentProject(RecordDecoder& decoder, CueReuse& reuse) const;
    // Regions in REAPER's marker order; unnamed ones are called "Region <number>".
    std::vector<RegionInfo> listRegions() const;
    // The last listed region with start <= time < end.
    std::optional<RegionInfo> regionAt(double time) const;
    SelectionContext readSelection() const;
    // The type stored for the track with exactly this GUID, central record before object copy.
    std::optional<TrackType> trackType(const std::string& trackGuid) const;
    std::vector<std::string> selectedTrackGuids() const;
    // Changes REAPER's track selection, not the reader.
    void selectOnlyTracks(const std::vector<std::string>& trackGuids) const;
    std::vector<std::string> selectedItemGuids() const;
    bool timeSelection(double& start, double& end) const;
    // The existing folder of the saved project file, else the empty file.
    juce::File projectDirectory() const;
    // The project's timecodes and cue lists as the exchange payload of format version 3: a fresh
    // object the caller owns; only its name, version and type without a current project.
    juce::var buildExportPayload() const;

private:
    const ReaperApi& api;
};
} // namespace tvrn
