#pragma once

#include "reaper/ReaperPlugin.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace tvrn::sim
{
// REAPER's GUID text: braces, upper-case hexadecimal digits in groups of 8-4-4-4-12.
std::string guidText(const GUID& guid);
std::optional<GUID> parseGuid(std::string_view text);
bool operator==(const GUID& a, const GUID& b);

// Hands out GUIDs from a fixed seed, so every run of a test sees the same ones.
class GuidSource
{
public:
    explicit GuidSource(std::uint64_t seed = 0x54565254ULL) : engine(seed) {}
    GUID next();

private:
    std::mt19937_64 engine;
};
} // namespace tvrn::sim
