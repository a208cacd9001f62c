#pragma once

#include "reaper/ReaperPlugin.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvrn::sim
{
// The numeric parameters an object kind is built with, in key order, and their defaults: one per
// kind, shared by every object of it, so that an object holds only its numbers.
class ValueLayout
{
public:
    ValueLayout(std::initializer_list<std::pair<const char*, double>> defaults);
    std::optional<std::size_t> indexOf(std::string_view key) const;
    std::size_t size() const { return keys.size(); }
    std::string_view key(std::size_t index) const { return keys[index]; }
    double defaultValue(std::size_t index) const { return defaults[index]; }
    bool operator==(const ValueLayout& other) const { return keys == other.keys; }

private:
    std::vector<std::string_view> keys;
    std::vector<double> defaults;
};

// The numeric parameters of one object: only keys its kind's layout has exist, in key order. REAPER
// keeps them as fields of the object: a read or an undo state's copy chases no pointers, so neither
// does this table (its numbers are held in place). The keys are the literals the layouts are built
// with.
class ValueTable
{
public:
    using Entry = std::pair<std::string_view, double>;
    static constexpr std::size_t capacity = 16;

    // The layout outlives the table (each kind's is built once, for the program's run).
    explicit ValueTable(const ValueLayout& kindLayout);
    std::optional<double> get(std::string_view key) const;
    bool set(std::string_view key, double value);
    std::vector<Entry> entries() const;
    bool operator==(const ValueTable& other) const;

private:
    const ValueLayout* layout;
    std::array<double, capacity> numbers{};
};

// The text parameters of one object: its fixed keys plus any "P_EXT:<key>".
class StringTable
{
public:
    StringTable(std::initializer_list<const char*> keys);
    std::optional<std::string> get(std::string_view key) const;
    // An empty "P_EXT:" value removes the key. Unknown keys are refused.
    bool set(std::string_view key, std::string_view value);
    const std::map<std::string, std::string, std::less<>>& entries() const { return values; }
    bool operator==(const StringTable&) const = default;

private:
    std::map<std::string, std::string, std::less<>> values;
};

bool isExtKey(std::string_view key);

// Items and takes answer "GUID" from their GUID and every other text key from their table.
std::optional<std::string> guidOrString(const GUID& guid, const StringTable& strings, std::string_view key);
bool setGuidOrString(GUID& guid, StringTable& strings, std::string_view key, std::string_view value);
} // namespace tvrn::sim
