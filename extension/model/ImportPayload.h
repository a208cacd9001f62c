#pragma once
// An exchange payload read for the cue-list import: its timecodes and cue lists as the import takes
// them, checked whole before the import writes anything. A member that is missing takes its default;
// one of the wrong type, a number that is not finite, a negative length or a time beyond any project
// is refused, with the place it was found in words for the user. Entries the import passes over
// (timecodes without a GUID, tracks without a cue-list type or a name) are left out unchecked.

#include "model/ProjectSnapshot.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tvrn
{
struct ImportPayload
{
    // Positions and durations beyond this are refused: 100 days is beyond any show's project, and far
    // below where REAPER's sample positions and time texts lose their way.
    static constexpr double longestTime = 100.0 * 24.0 * 3600.0;

    struct Timecode
    {
        std::string guid;
        // The whole entry, stored as it came apart from its folder track.
        juce::var entry;
        std::string name;
        std::optional<double> number;
        std::string folderTrackGUID;
    };

    struct Cue
    {
        // The whole entry, the base of the stored record.
        juce::var entry;
        // Seconds in the exporting project's time, its start offset included.
        double position = 0.0;
        double duration = 5.0;
        std::optional<int> colour;
    };

    struct CueList
    {
        int trackIndex = 0;
        TrackType type = TrackType::CueList;
        std::string name;
        std::optional<double> number;
        std::optional<double> page;
        std::optional<double> executor;
        std::string timecodeGuid;
        std::vector<Cue> cues;
    };

    std::vector<Timecode> timecodes;
    // By track index, ascending.
    std::vector<CueList> cueLists;
};

// The payload's entries, or the first fault found in it. The payload must be a JSON object.
std::variant<ImportPayload, std::string> readImportPayload(const juce::var& payload);
} // namespace tvrn
