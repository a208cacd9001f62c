#pragma once
// The read model of a project's cue-list data. Plain copyable values holding GUID texts, never REAPER
// handles, so a snapshot stays valid after the objects it describes are gone.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
// Stored as the track record's "type" number; any other number is no sequence.
enum class TrackType : int
{
    CueList = 1,
    Flash = 2,
    Temp = 3,
    GoPlus = 4,
    Top = 5,
    TopRelease = 6,
    Video = 7,
    Command = 8,
};

// Display name of a type; a value outside 1 to 8 gives "Unknown".
const char* trackTypeName(TrackType type);

// What a cue on a Command track fires; an absent member means the console's own value holds.
struct CueCommand
{
    std::optional<std::string> token;
    std::optional<std::string> endToken;
    // Three states: not given; given without a target (stored as null); given with a cue number.
    bool hasTargetCue = false;
    std::optional<double> targetCue;

    bool operator==(const CueCommand&) const = default;
};

// One cue role's binding to the console, carried for the sync client.
struct EventBinding
{
    std::string role;
    std::string gma3EventAddress;
    std::string gma3CueAddress;
    std::string gma3CueGUID;
    std::string token;
    std::string status;
    std::optional<double> time;

    bool operator==(const EventBinding&) const = default;
};

struct CueEvent
{
    std::string guid;
    std::optional<double> cueNumber;
    std::string name;
    std::optional<double> fadeTime;
    double position = 0.0;
    double duration = 0.0;
    bool fromObjectCopy = false;
    std::map<std::string, EventBinding> gma3Events;
    std::vector<std::string> tags;
    std::optional<CueCommand> command;

    bool operator==(const CueEvent&) const = default;
};

struct SequenceTrack
{
    std::string guid;
    std::optional<TrackType> type;
    std::string name;
    std::optional<double> num;
    std::optional<double> page;
    std::optional<double> exec;
    std::string tc;
    bool fromObjectCopy = false;
    std::string gma3TrackGUID;
    std::string gma3TrackAddress;
    std::string gma3SequenceGUID;
    std::string gma3SequenceAddress;
    std::string gma3TimecodeGUID;
    std::string gma3TimecodeAddress;
    std::vector<CueEvent> items;

    bool operator==(const SequenceTrack&) const = default;
};

struct Timecode
{
    std::string guid;
    std::optional<double> number;
    std::string name;
    std::optional<double> fps;
    std::string gma3TimecodeGUID;
    std::string gma3TimecodeAddress;
    std::string folderTrackGUID;

    bool operator==(const Timecode&) const = default;
};

struct DeletedTrackTombstone
{
    std::string reaperTrackGUID;
    std::optional<TrackType> type;
    std::string name;
    std::string gma3TrackGUID;
    std::string gma3TrackAddress;
    std::string gma3SequenceGUID;
    std::string gma3SequenceAddress;
    std::string gma3TimecodeGUID;
    std::string gma3TimecodeAddress;

    bool operator==(const DeletedTrackTombstone&) const = default;
};

struct DeletedTimecodeTombstone
{
    std::string timecodeGUID;
    std::optional<double> number;
    std::string name;
    std::string gma3TimecodeGUID;
    std::string gma3TimecodeAddress;

    bool operator==(const DeletedTimecodeTombstone&) const = default;
};

// One timecode of a planned deletion, shown for confirmation before anything is removed.
struct TimecodeDeletion
{
    struct Member
    {
        std::string trackGUID;
        std::string name;
        int cueCount = 0;
    };

    std::string guid;
    std::string name;
    std::optional<double> number;
    std::string folderTrackGUID;
    std::vector<Member> members;
};

struct RegionInfo
{
    std::string name;
    double start = 0.0;
    double end = 0.0;
    int number = 0;

    bool operator==(const RegionInfo&) const = default;
};

struct SelectionContext
{
    std::string trackGUID;
    std::string itemGUID;
    std::string itemTrackGUID;
    // 0 tracks, 1 items, 2 envelopes, 3 anything else.
    int cursorContext = 3;
    double position = 0.0;
    bool playing = false;

    bool operator==(const SelectionContext&) const = default;
};

struct ProjectSnapshot
{
    std::string projectIdentity;
    // 0: written before versioning, or no readable version.
    int schemaVersion = 0;
    std::string expectedGMA3ShowGUID;
    int stateChangeCount = 0;
    std::vector<Timecode> timecodes;
    std::vector<SequenceTrack> tracks;
    std::vector<DeletedTrackTombstone> trackTombstones;
    std::vector<DeletedTimecodeTombstone> timecodeTombstones;
    int ignoredTracks = 0;
    int ignoredItems = 0;
    std::vector<std::string> diagnostics;

    bool operator==(const ProjectSnapshot&) const = default;
};

// Multi-line plain-text dump of everything the snapshot holds, for people inspecting a project.
std::string formatSnapshot(const ProjectSnapshot& snapshot);
// One-line JSON of the cue-list structure and its console bindings, keys in a fixed order, so that
// two snapshots compare as texts.
std::string canonicalJson(const ProjectSnapshot& snapshot);
// "-" for no value, else at most 12 significant digits without trailing zeros.
std::string number(std::optional<double> value);
} // namespace tvrn
