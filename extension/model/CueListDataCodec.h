#pragma once
// The two file forms of the exchange payload. The export file holds the payload as indented JSON;
// the wrapped form, which only the diagnostics window reads and writes, is a header line naming the
// format and its version, then the payload's UTF-8 bytes, each shifted by a fixed amount, as one JSON
// array of numbers. Pure functions of texts and JSON values: no file and no REAPER state.

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn::legacy
{
// What the windows show for a file that is neither form.
inline constexpr const char* invalidExportFileMessage = "The selected file is not valid .cueListData";
inline constexpr const char* invalidWrappedFileMessage =
    "Not a valid .cueListData file (unexpected header or content)";

// The payload as indented JSON text, at most 15 decimals, every line ended by CR LF.
std::string exportFileText(const juce::var& payload);
// The payload when the whole text is one JSON object (strict JSON, UTF-8); none otherwise.
std::optional<juce::var> readExportFile(const std::string& text);

// "ZOLV Reaper Plugin Exchange Format: <3>" and a line feed.
std::string headerLine();
// The header line, then the shifted bytes of the payload's one-line JSON text.
std::string encodeCueListDataFile(const juce::var& payload);
// The payload object; none when the header is not found (text before it is allowed), when what follows
// is no array of numbers that unshift to bytes, or when those bytes are no JSON object.
std::optional<juce::var> decodeCueListDataFile(const std::string& text);
} // namespace tvrn::legacy
