#pragma once

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/WriteResult.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tvrn
{
// Puts the LTC reader plug-in on the one track the user chose, or on none, as one undo step: a
// reader already on the chosen track stays with its state, a reader moved from another track takes
// its channel along, every other effect stays, and the chosen track is stored only once the reader
// is on it. Message thread only.
class LtcReaderPlacement
{
public:
    static constexpr const char* pluginName = "TVRN LTC Reader";
    static constexpr const char* undoLabel = "TVRN: Set LTC reader track";
    // The plug-in's "channel" parameter (left, right, auto).
    static constexpr int channelParameter = 0;

    // A track the reader may go on.
    struct Candidate
    {
        std::string trackGuid;
        // The track's name, else "Track " and its number.
        std::string label;
    };

    LtcReaderPlacement(const ReaperApi& api, const ProjectReader& reader);

    // Every track of the current project but the cue-list tracks, in order; none without a project.
    std::vector<Candidate> candidates() const;
    // The same with the sequence tracks taken from project, a read of the current project (the
    // refresh pass has one at hand, so the tracks are not read again).
    std::vector<Candidate> candidates(const ProjectSnapshot& project) const;

    // An empty GUID, or one of no track that may carry the reader, removes the reader everywhere.
    WriteResult assign(const std::string& trackGuid) const;

private:
    using Instance = std::pair<MediaTrack*, int>;

    static std::set<std::string> sequenceTracks(const ProjectSnapshot& project);
    MediaTrack* chosenTrack(ReaProject* project, const std::string& trackGuid) const;
    std::vector<Instance> readers(ReaProject* project) const;
    int insertReader(MediaTrack* track) const;

    const ReaperApi& api;
    const ProjectReader& reader;
};
} // namespace tvrn
