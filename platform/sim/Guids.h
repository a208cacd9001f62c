#pragma once

#include "reaper/ReaperPlugin.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace tvrn::sim
{
// REAPER's GUID text: braces, upper-case hexadecimal digits in groups of 8-4-4-4-12.
std::string guidText(const GUID& guid);
std::optional<GUID> parseGuid(std::string_view text);
bool operator==(const GUID& a, const GUID& b);
// Each GUID written in a text (a record, a chunk, a file), in REAPER's form, in order.
void forEachGuidIn(std::string_view text, const std::function<void(const std::string&)>& found);

// Hands out GUIDs from a fixed seed, so every run of a test sees the same ones.
class GuidSource
{
public:
    explicit GuidSource(std::uint64_t seed = 0x54565254ULL) : engine(seed) {}
    GUID next();
    // The next one that is neither reserved nor held (by its text, in REAPER's form).
    GUID next(const std::function<bool(const std::string&)>& held);
    // Never hands out this one: a loaded file's objects may hold GUIDs of the same sequence.
    void reserve(const GUID& guid) { reserved.insert(guidText(guid)); }
    // Never hands out any GUID the text holds (a loaded file's records, keys and chunks).
    void reserveAllIn(std::string_view text);

private:
    GUID draw();

    std::mt19937_64 engine;
    std::set<std::string> reserved;
};
} // namespace tvrn::sim
