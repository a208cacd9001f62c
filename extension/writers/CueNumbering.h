#pragma once
// Console-side numbering rules: cue numbers between neighbours, references, renumbering, chained
// lengths, spacing and pool clashes. Pure computations over model values; callable from any thread.

#include "model/ProjectSnapshot.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tvrn::numbering
{
// The numbering view of one sequence track.
struct SequenceSlot
{
    std::string trackGuid;
    std::string name;
    std::optional<double> num;
    std::optional<double> page;
    std::optional<double> exec;
    std::string gma3SequenceGUID;
};

struct PoolCheck
{
    bool ok = true;
    std::string message;
};

struct FreeNumbers
{
    double num = 1.0;
    double page = 1.0;
    double exec = 1.0;
};

struct Neighbours
{
    std::optional<double> previous;
    std::optional<double> next;
    double previousPosition = 0.0;
    double nextPosition = 0.0;
};

struct CueAssignment
{
    std::string guid;
    double number = 0.0;
};

struct RenumberPlan
{
    // The renumbered cues in position order, then the references that follow them.
    std::vector<CueAssignment> assignments;
    bool reachesCueBefore = false;
    bool reachesCueAfter = false;
    double suggestedStep = 0.0;
};

struct DurationFix
{
    std::string guid;
    double duration = 0.0;
};

struct PositionFix
{
    std::string guid;
    double position = 0.0;
};

using Cues = std::vector<CueEvent>;
using GuidSet = std::set<std::string>;

// Two console numbers are the same number when they differ by less than this.
inline constexpr double sameNumberTolerance = 0.0005;

bool sameNumber(double a, double b);
double roundToThousandths(double value);
// Whether number is the same number as one of seen.
bool repeatsSeenNumber(const std::set<double>& seen, double number);

std::vector<SequenceSlot> slotsFrom(const std::vector<SequenceTrack>& tracks);
PoolCheck findPoolConflict(const SequenceSlot& slot, const std::vector<SequenceSlot>& slots);
FreeNumbers nextFreeNumbers(const std::vector<SequenceSlot>& slots);

std::optional<double> nextPossibleDotNumber(double previous, double next);
std::optional<double> availableCueNumber(std::optional<double> requested, std::optional<double> previous,
                                         std::optional<double> next);
Neighbours neighboursAt(const Cues& cues, double position, const std::string& excludeGuid);
GuidSet cueReferences(const Cues& cues);
// A requested number that a cue at or before the position already has is taken (the new cue is then
// the reference); otherwise the request has to fit between the neighbours.
std::optional<double> availableCueNumberAmong(const Cues& cues, double position,
                                              std::optional<double> requested,
                                              const std::string& excludeGuid);
std::optional<double> suggestedCueNumber(const Cues& cues, double position);

RenumberPlan planRenumber(const Cues& cues, const std::vector<std::string>& guids, double start, double step);
std::vector<DurationFix> chainedDurations(const Cues& cues);
std::vector<DurationFix> trimmedOverlaps(const Cues& cues);
bool isAscending(const Cues& cues);
std::vector<PositionFix> spacedPositions(const Cues& cues, double minimumGap, const GuidSet& yielding);
} // namespace tvrn::numbering
