#include "sim/InfoTables.h"

#include "sim/Guids.h"

#include <algorithm>

namespace tvrn::sim
{
bool isExtKey(std::string_view key)
{
    return key.size() > 6 && key.substr(0, 6) == "P_EXT:";
}

ValueTable::ValueTable(std::initializer_list<std::pair<const char*, double>> defaults)
{
    values.reserve(defaults.size());
    for (const auto& [key, value] : defaults)
        if (find(key) == nullptr)
            values.emplace_back(key, value);
    std::sort(values.begin(), values.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
}

const ValueTable::Entry* ValueTable::find(std::string_view key) const
{
    const auto it =
        std::find_if(values.begin(), values.end(), [key](const Entry& e) { return e.first == key; });
    return it == values.end() ? nullptr : &*it;
}

std::optional<double> ValueTable::get(std::string_view key) const
{
    const auto* entry = find(key);
    return entry == nullptr ? std::nullopt : std::optional<double>(entry->second);
}

bool ValueTable::set(std::string_view key, double value)
{
    auto* entry = const_cast<Entry*>(find(key));
    if (entry == nullptr)
        return false;
    entry->second = value;
    return true;
}

StringTable::StringTable(std::initializer_list<const char*> keys)
{
    for (const auto* key : keys)
        values.emplace(key, "");
}

std::optional<std::string> StringTable::get(std::string_view key) const
{
    const auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool StringTable::set(std::string_view key, std::string_view value)
{
    const auto it = values.find(key);
    if (isExtKey(key))
    {
        if (value.empty())
        {
            if (it != values.end())
                values.erase(it);
        }
        else if (it == values.end())
            values.emplace(std::string(key), std::string(value));
        else
            // Into the text's own buffer: a record rewritten is about as long as it was.
            it->second.assign(value);
        return true;
    }
    if (it == values.end())
        return false;
    it->second.assign(value);
    return true;
}

std::optional<std::string> guidOrString(const GUID& guid, const StringTable& strings, std::string_view key)
{
    if (key == "GUID")
        return guidText(guid);
    return strings.get(key);
}

bool setGuidOrString(GUID& guid, StringTable& strings, std::string_view key, std::string_view value)
{
    if (key != "GUID")
        return strings.set(key, value);
    const auto parsed = parseGuid(value);
    if (parsed)
        guid = *parsed;
    return parsed.has_value();
}
} // namespace tvrn::sim
