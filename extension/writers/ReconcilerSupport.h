#pragma once
// What the reconciler's steps share. Internal to the reconciler's files.

#include "model/LegacySchema.h"
#include "model/ProjectSnapshot.h"
#include "writers/ProjectScan.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn::reconcile
{
// GUID texts as REAPER compares the extension-state keys they name: without regard to case.
bool sameGuid(const std::string& a, const std::string& b);

// The central record, else the object's own copy; none when neither is a JSON object.
const std::optional<juce::var>& trackRecord(ProjectScan& scan, ProjectScan::Track& track);
const std::optional<juce::var>& cueRecord(ProjectScan& scan, ProjectScan::Item& item);
// The same record decoded; null exactly when cueRecord gives none.
const legacy::CueRecordValues* cueValues(ProjectScan& scan, ProjectScan::Item& item);
// The stored "number" of a timecode; none without a timecode or a record.
std::optional<double> timecodeNumber(ProjectScan& scan, const std::string& timecodeGuid);

// The part of a cue record that labels and references read: name, number and tags, as decodeCue
// gives them, with the GUID and position (the rest left as a default cue has it).
CueEvent numberedCue(const std::string& guid, const legacy::CueRecordValues& record, double position);

// A cue record written as every writer writes it: object copy, central record, label, item update.
void writeCue(ProjectScan& scan, ProjectScan::Item& item, const std::string& text, const std::string& notes);
} // namespace tvrn::reconcile
