#pragma once
// Timecode records and whole sequence tracks built from the console's source objects, for the full
// replace from the console and the timecode import. Everything goes through the caller's write, which
// keeps REAPER's answers; message thread only.

#include "host/ReaperApi.h"
#include "sync/Gma3Apply.h"
#include "writers/WriteTransaction.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace tvrn::sync
{
// The elements of an array; nothing for any other value.
std::vector<juce::var> arrayValues(const juce::var& value);
// Every key of a section of the current project, in REAPER's enumeration order.
std::vector<std::string> sectionKeys(const ReaperApi& api, const char* section);
// A new timecode record for the source's console timecode; its GUID, or empty when REAPER gave none.
std::string createTimecodeRecord(const ReaperApi& api, WriteTransaction& write, const juce::var& source);
// A new track at the end with its record, holding the source's cues; counts into result. Null with the
// error when REAPER refused the track or an item.
MediaTrack* createTrackFromSource(const ReaperApi& api, ReaProject* project, WriteTransaction& write,
                                  const juce::var& source, TrackType type, const std::string& timecodeGuid,
                                  ApplyResult& result, std::string& error);
// Every cue of the source lies where a project can hold it.
bool sourceCuesFit(const juce::var& source);

// The building part of a replace or an import; it answers why it must be undone, or nothing.
using StructureBuild = std::function<std::string(ReaProject*, WriteTransaction&, ApplyResult&)>;
// Runs the build in one undo block under label, then gives every timecode its folder track and every
// header effect its slot. When a step fails the block is closed and undone through REAPER's undo, and
// the result ends with what + " failed and was rolled back: " and the reason.
ApplyResult buildInOneUndoStep(const ReaperApi& api, const char* label, const std::string& what,
                               const StructureBuild& build);
} // namespace tvrn::sync
