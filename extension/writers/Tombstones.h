#pragma once
// What a deleted console-bound track or timecode leaves behind, so that the sync can delete its
// console counterpart. Written into REAPER's current project.

#include "host/ReaperApi.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn::detail
{
// The tombstone of a sequence track, from its last record: none when the record is no object or
// the track was never bound to a console track and sequence.
std::optional<std::string> trackTombstoneText(const std::string& trackGuid, const std::string& recordText);
std::optional<std::string> trackTombstoneText(const std::string& trackGuid, const juce::var& record);
// The same for a timecode bound to a console timecode.
std::optional<std::string> timecodeTombstoneText(const std::string& timecodeGuid,
                                                 const std::string& recordText);
std::optional<std::string> timecodeTombstoneText(const std::string& timecodeGuid, const juce::var& record);

// Called with a sequence track's last record before the track and its record go; the write's
// answer is not looked at.
void writeTombstoneIfGma3Bound(const ReaperApi& api, const std::string& trackGuid,
                               const std::string& recordText);
void writeTimecodeTombstoneIfGma3Bound(const ReaperApi& api, const std::string& timecodeGuid,
                                       const std::string& recordText);
} // namespace tvrn::detail
