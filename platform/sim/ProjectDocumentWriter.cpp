// ProjectDocument::text: the project file written, leaving out what equals the simulator's defaults.
#include "sim/JsonFields.h"
#include "sim/ProjectDocument.h"
#include "sim/ProjectDocumentFields.h"

namespace tvrn::sim
{
namespace
{
Json object()
{
    return Json::object();
}

void putIfAny(Json& target, const char* key, Json value)
{
    if (!value.empty())
        target[key] = std::move(value);
}

Json valuesJson(const ValueTable& values, const ValueTable& defaults)
{
    Json out = object();
    for (const auto& [key, value] : values.entries())
        if (defaults.get(key) != value)
            out[key] = value;
    return out;
}

Json stringsJson(const StringTable& strings)
{
    Json out = object();
    for (const auto& [key, value] : strings.entries())
        if (!value.empty())
            out[key] = value;
    return out;
}

Json sourceJson(const SourceChain& chain)
{
    Json out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        Json source = object();
        if (!it->file.empty())
            source["file"] = it->file;
        source["type"] = it->type;
        if (!out.is_null())
            source["parent"] = std::move(out);
        out = std::move(source);
    }
    return out;
}

Json takeJson(const TakeDocument& take)
{
    Json out = object();
    out["guid"] = guidText(take.data.guid);
    putIfAny(out, "strings", stringsJson(take.data.strings));
    putIfAny(out, "values", valuesJson(take.data.values, TakeData{}.values));
    if (!take.source.empty())
        out["source"] = sourceJson(take.source);
    return out;
}

Json itemJson(const ItemDocument& item)
{
    Json out = object();
    out["guid"] = guidText(item.data.guid);
    putIfAny(out, "strings", stringsJson(item.data.strings));
    putIfAny(out, "values", valuesJson(item.data.values, ItemData{}.values));
    if (!item.data.imageResourceFlags.empty())
        out["imageResourceFlags"] = item.data.imageResourceFlags;
    if (item.activeTake != 0)
        out["activeTake"] = item.activeTake;
    Json takes = Json::array();
    for (const auto& take : item.takes)
        takes.push_back(takeJson(take));
    putIfAny(out, "takes", std::move(takes));
    return out;
}

Json effectJson(const Effect& fx)
{
    Json out = object();
    out["name"] = fx.name;
    if (fx.params != Effect{}.params)
        out["params"] = fx.params;
    putIfAny(out, "trailer", Json(fx.trailer));
    return out;
}

Json trackJson(const TrackDocument& track)
{
    Json out = object();
    out["guid"] = guidText(track.data.guid);
    putIfAny(out, "strings", stringsJson(track.data.strings));
    putIfAny(out, "values", valuesJson(track.data.values, TrackData{}.values));
    Json effects = Json::array();
    for (const auto& fx : track.data.effects)
        effects.push_back(effectJson(fx));
    putIfAny(out, "effects", std::move(effects));
    Json items = Json::array();
    for (const auto& item : track.items)
        items.push_back(itemJson(item));
    putIfAny(out, "items", std::move(items));
    return out;
}

Json settingsJson(const ProjectSettings& settings)
{
    const ProjectSettings defaults;
    Json out = object();
    for (const auto& field : settingFields)
    {
        if (field.number != nullptr && settings.*field.number != defaults.*field.number)
            out[field.name] = settings.*field.number;
        else if (field.integer != nullptr && settings.*field.integer != defaults.*field.integer)
            out[field.name] = settings.*field.integer;
        else if (field.flag != nullptr && settings.*field.flag != defaults.*field.flag)
            out[field.name] = settings.*field.flag;
    }
    return out;
}

Json tempoJson(const TabDocument& tab)
{
    Json out = object();
    out["bpm"] = tab.bpm;
    out["numerator"] = tab.numerator;
    out["denominator"] = tab.denominator;
    Json points = Json::array();
    for (const auto& p : tab.tempo)
    {
        Json point = object();
        point["time"] = p.time;
        point["bpm"] = p.bpm;
        if (p.numerator != 0 || p.denominator != 0)
        {
            point["numerator"] = p.numerator;
            point["denominator"] = p.denominator;
        }
        if (p.linear)
            point["linear"] = true;
        if (p.flags != 0)
            point["flags"] = p.flags;
        points.push_back(std::move(point));
    }
    putIfAny(out, "points", std::move(points));
    return out;
}

Json markersJson(const std::vector<Marker>& markers)
{
    Json out = Json::array();
    for (const auto& m : markers)
    {
        Json marker = object();
        if (m.isRegion)
            marker["region"] = true;
        marker["position"] = m.position;
        if (m.isRegion)
            marker["end"] = m.end;
        if (!m.name.empty())
            marker["name"] = m.name;
        marker["number"] = m.number;
        if (m.color != 0)
            marker["color"] = m.color;
        out.push_back(std::move(marker));
    }
    return out;
}

Json extStateJson(const ProjectExtState& state)
{
    Json out = object();
    for (const auto& section : state.sections())
    {
        Json keys = object();
        for (int i = 0; const auto entry = state.at(section, i); ++i)
            keys[entry->first] = entry->second;
        putIfAny(out, section.c_str(), std::move(keys));
    }
    return out;
}

Json tabJson(const TabDocument& tab)
{
    Json out = object();
    out["path"] = tab.path;
    if (tab.dirty)
        out["dirty"] = true;
    putIfAny(out, "settings", settingsJson(tab.settings));
    out["tempo"] = tempoJson(tab);
    putIfAny(out, "markers", markersJson(tab.markers));
    if (tab.master)
    {
        Json master = trackJson(*tab.master);
        master.erase("items");
        out["master"] = std::move(master);
    }
    Json tracks = Json::array();
    for (const auto& track : tab.tracks)
        tracks.push_back(trackJson(track));
    putIfAny(out, "tracks", std::move(tracks));
    putIfAny(out, "extState", extStateJson(tab.extState));
    return out;
}

Json globalJson(const GlobalExtState::Values& values)
{
    Json out = object();
    for (const auto& [name, value] : values)
        out[name.first][name.second] = value;
    return out;
}
} // namespace

std::string ProjectDocument::text() const
{
    Json root = object();
    root["format"] = format;
    root["version"] = version;
    root["activeTab"] = activeTab;
    Json tabList = Json::array();
    for (const auto& tab : tabs)
        tabList.push_back(tabJson(tab));
    root["tabs"] = std::move(tabList);
    putIfAny(root, "globalExtState", globalJson(globalExtState));
    Json prefs = object();
    for (const auto& [name, value] : preferences)
        prefs[name] = value;
    putIfAny(root, "preferences", std::move(prefs));
    try
    {
        return root.dump(2, ' ', false, Json::error_handler_t::strict) + "\n";
    }
    catch (const Json::type_error& e)
    {
        throw ProjectFileError(
            std::string("the project holds text that is not UTF-8, which JSON cannot carry (") + e.what() +
            ")");
    }
}
} // namespace tvrn::sim
