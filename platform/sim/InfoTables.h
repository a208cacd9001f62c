#pragma once

#include "reaper/ReaperPlugin.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvrn::sim
{
// The numeric parameters of one object: only keys it was built with exist, in key order. REAPER keeps
// them as fields of the object: a read or an undo state's copy chases no pointers, so neither does
// this table (one block of entries). The keys are the literals the object kinds are built with.
class ValueTable
{
public:
    using Entry = std::pair<std::string_view, double>;

    ValueTable(std::initializer_list<std::pair<const char*, double>> defaults);
    std::optional<double> get(std::string_view key) const;
    bool set(std::string_view key, double value);
    const std::vector<Entry>& entries() const { return values; }
    bool operator==(const ValueTable&) const = default;

private:
    const Entry* find(std::string_view key) const;

    std::vector<Entry> values;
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
