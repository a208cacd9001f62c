#pragma once
// The console command vocabulary of Command tracks and the rules that combine a cue's console
// bindings, its stored override and edits into what the cue fires. Pure; callable from any thread.

#include "model/ProjectSnapshot.h"

#include <optional>
#include <string>
#include <vector>

namespace tvrn::commands
{
// A requested change of a cue's command; absent members, and a target that is not given, leave the
// stored value alone.
struct Patch
{
    std::optional<std::string> token;
    std::optional<std::string> endToken;
    bool hasTargetCue = false;
    std::optional<double> targetCue;
};

// What a cue fires.
struct Effective
{
    std::string start;
    std::optional<std::string> end;
    std::optional<double> target;
    // The cue has an end on the console; only then does `end` count.
    bool sendsEnd = false;
};

// What one cue becomes when its track changes type to or from Command; no command means it is removed.
struct Conversion
{
    std::string guid;
    double cueNumber = 0.0;
    std::optional<CueCommand> command;
};

inline constexpr const char* startRoleKey = "action-start";
inline constexpr const char* triggerRoleKey = "action-trigger";
inline constexpr const char* endRoleKey = "action-end";

// The 24 tokens in the order the cue editor offers them.
const std::vector<std::string>& tokens();
bool takesTarget(const std::string& token);
bool requiresTarget(const std::string& token);

std::string startRole(const CueEvent& cue);
Effective onConsole(const CueEvent& cue);
Effective effective(const CueEvent& cue);
std::string defaultName(const std::string& token, std::optional<double> target);

void applyPatch(CueEvent& cue, const Patch& patch);
void initialiseNewItem(CueEvent& cue, const std::vector<CueEvent>& siblings, double position);
void settle(CueEvent& cue, const std::string& role, const std::string& token, std::optional<double> target,
            const std::string& previousToken);

bool switchesCommand(std::optional<TrackType> from, TrackType to);
std::vector<Conversion> convertForType(const std::vector<CueEvent>& cues, TrackType from, TrackType to);
} // namespace tvrn::commands
