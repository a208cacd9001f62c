#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvrn::sim
{
// Small helpers for REAPER's chunk text: one field per blank, texts in double quotes.
std::string chunkNumber(double value);
std::string chunkQuoted(std::string_view text);
std::vector<std::string> chunkFields(std::string_view line);
std::vector<std::string_view> chunkLines(std::string_view chunk);
} // namespace tvrn::sim
