#pragma once
// The text a cue shows in REAPER's item notes, its tags, and the number form of writer messages.

#include "model/ProjectSnapshot.h"

#include <optional>
#include <string>
#include <vector>

namespace tvrn::detail
{
// 15 significant digits, shortest notation; the fallback when there is no value.
std::string formatNumber(const std::optional<double>& value, const std::string& fallback);

// Tags from user text: split at commas and white space, leading "#" removed, empty pieces and
// repeats dropped.
std::vector<std::string> parseTags(const std::string& text);
// Removes every "copy" tag; true when there was one.
bool dropCopyTag(std::vector<std::string>& tags);
// "#ref #copy"
std::string formatTags(const std::vector<std::string>& tags);

std::string cueLabelWithoutTags(const std::string& name, TrackType type,
                                const std::optional<double>& cueNumber);
// The P_NOTES text: always at least three lines, so REAPER's item notes keep their height.
std::string cueLabel(const std::string& name, TrackType type, const std::optional<double>& cueNumber,
                     const std::vector<std::string>& tags);
} // namespace tvrn::detail
