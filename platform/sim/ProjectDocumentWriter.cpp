// ProjectDocument::text: the project file written, leaving out what equals the simulator's defaults.
#include "sim/JsonFields.h"
#include "sim/ProjectDocument.h"
#include "sim/ProjectDocumentFields.h"

namespace tvrn::sim
{
namespace
{
// A default-constructed Json is null and would be written as null if nothing were added to it;
// this one is written as {} when it stays empty.
Json object()
{
    return Json::object();
}

// Json::empty holds for null, {} and [], so a builder may return an empty container and leave it
// to this function to keep the key out of the file.
void putIfAny(Json& target, const char* key, Json value)
{
    if (!value.empty())
        target[key] = std::move(value);
}

// The loop runs over the keys in values, so a key found in defaults alone leaves no trace in the
// output. Whatever reads the result has to start from the same defaults, because a value equal to
// its default is not written.
Json valuesJson(const ValueTable& values, const ValueTable& defaults)
{
    Json out = object();
    for (const auto& [key, value] : values.entries())
        if (defaults.get(key) != value)
            out[std::string(key)] = value;
    return out;
}

// A string without characters is skipped, so in the file it cannot be told from one that was not
// set.
Json stringsJson(const StringTable& strings)
{
    Json out = object();
    for (const auto& [key, value] : strings.entries())
        if (!value.empty())
            out[key] = value;
    return out;
}

// Turns the flat chain, which starts with the take's own source, into nested objects. It walks
// from the last parent forwards, so the parent is complete when its child is made. For the chain
// {"", "SECTION"}, {"a.wav", "WAVE"} the first pass builds the WAVE object with its file, and the
// second builds SECTION with that object as "parent". An empty chain gives null.
Json sourceJson(const SourceChain& chain)
{
    Json out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        Json source = object();
        if (!it->file.empty())
            source["file"] = it->file;
        source["type"] = it->type;
        // out is null in the first pass, which is how the last parent ends up without a "parent"
        // key.
        if (!out.is_null())
            source["parent"] = std::move(out);
        out = std::move(source);
    }
    return out;
}

// The GUID, the texts, and the values that differ from a new object's.
template <typename Data> Json objectJson(const Data& data)
{
    Json out = object();
    out["guid"] = guidText(data.guid);
    putIfAny(out, "strings", stringsJson(data.strings));
    // Data{} is a temporary that lives to the end of this full expression, so its table may be
    // passed by reference here but must not be kept.
    putIfAny(out, "values", valuesJson(data.values, Data{}.values));
    return out;
}

// Keeps the order of the entries. An empty vector gives [], which putIfAny then drops.
template <typename Entry, typename Write> Json listJson(const std::vector<Entry>& entries, Write write)
{
    Json out = Json::array();
    for (const auto& entry : entries)
        out.push_back(write(entry));
    return out;
}

Json takeJson(const TakeDocument& take)
{
    Json out = objectJson(take.data);
    // The test is needed because sourceJson answers null for an empty chain, and the key would be
    // written with it.
    if (!take.source.empty())
        out["source"] = sourceJson(take.source);
    return out;
}

Json itemJson(const ItemDocument& item)
{
    Json out = objectJson(item.data);
    if (!item.data.imageResourceFlags.empty())
        out["imageResourceFlags"] = item.data.imageResourceFlags;
    // Index 0 is left out, so a missing "activeTake" stands for the first take.
    if (item.activeTake != 0)
        out["activeTake"] = item.activeTake;
    putIfAny(out, "takes", listJson(item.takes, takeJson));
    return out;
}

// The name is written even when empty; the other fields appear when they hold something other than
// a new Effect's.
Json effectJson(const Effect& fx)
{
    Json out = object();
    out["name"] = fx.name;
    if (!fx.type.empty())
        out["type"] = fx.type;
    if (fx.params != Effect{}.params)
        out["params"] = fx.params;
    putIfAny(out, "trailer", Json(fx.trailer));
    return out;
}

// Serves ordinary tracks and the master alike; tabJson takes the items out again for the master.
Json trackJson(const TrackDocument& track)
{
    Json out = objectJson(track.data);
    putIfAny(out, "effects", listJson(track.data.effects, effectJson));
    putIfAny(out, "items", listJson(track.items, itemJson));
    return out;
}

// Walks the table of member pointers instead of naming the settings here, so a setting that is
// missing from settingFields is not saved.
Json settingsJson(const ProjectSettings& settings)
{
    const ProjectSettings defaults;
    Json out = object();
    for (const auto& field : settingFields)
    {
        // The member pointer field.number is read first and then applied to both objects, as in
        // settings.*(field.number). A null pointer or an equal value falls through to the next
        // kind, so a field with one pointer set is either written by its own branch or left out.
        if (field.number != nullptr && settings.*field.number != defaults.*field.number)
            out[field.name] = settings.*field.number;
        else if (field.integer != nullptr && settings.*field.integer != defaults.*field.integer)
            out[field.name] = settings.*field.integer;
        else if (field.flag != nullptr && settings.*field.flag != defaults.*field.flag)
            out[field.name] = settings.*field.flag;
    }
    return out;
}

// The base tempo and meter are written even when they are those of a new project, so the result is
// not empty and tabJson stores it without a test.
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
        // The meter is written as a pair as soon as one half is set: 0 and 4 writes both, while 0
        // and 0 writes neither.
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

// Position and number are written for markers and regions alike. The GUID is already text here,
// unlike that of tracks, items and takes, which goes through guidText.
Json markersJson(const std::vector<Marker>& markers)
{
    Json out = Json::array();
    for (const auto& m : markers)
    {
        Json marker = object();
        if (!m.guid.empty())
            marker["guid"] = m.guid;
        if (m.isRegion)
            marker["region"] = true;
        marker["position"] = m.position;
        // The end belongs to regions; whatever m.end holds for a plain marker is dropped.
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
        // at answers nothing past the last entry, which ends the loop. It also closes the gaps of
        // removed keys first, so i runs over the entries that are left, in their order.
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
    // captureTab leaves master unset when it equals a new project's apart from the GUID.
    if (tab.master)
    {
        Json master = trackJson(*tab.master);
        master.erase("items");
        out["master"] = std::move(master);
    }
    putIfAny(out, "tracks", listJson(tab.tracks, trackJson));
    putIfAny(out, "extState", extStateJson(tab.extState));
    return out;
}

Json globalJson(const GlobalExtState::Values& values)
{
    Json out = object();
    // The name is a pair of section and key. Indexing with a section not met before makes a null
    // value, which turns into an object when the key is set in it.
    for (const auto& [name, value] : values)
        out[name.first][name.second] = value;
    return out;
}
} // namespace

// Builds the whole tree in memory and turns it into text in one step at the end, so a failure
// there yields no partial text. The format, version, active tab and tab list are written even when
// they hold defaults or nothing.
std::string ProjectDocument::text() const
{
    Json root = object();
    root["format"] = format;
    root["version"] = version;
    root["activeTab"] = activeTab;
    root["tabs"] = listJson(tabs, tabJson);
    putIfAny(root, "globalExtState", globalJson(globalExtState));
    Json prefs = object();
    for (const auto& [name, value] : preferences)
        prefs[name] = value;
    putIfAny(root, "preferences", std::move(prefs));
    Json installedJson = Json::array();
    for (const auto& effect : installed)
    {
        Json one = object();
        one["type"] = effect.type;
        one["name"] = effect.name;
        // Only a JS effect is installed from a file when the project is loaded; the others need
        // just type and name.
        if (effect.type == "JS")
            one["file"] = effect.file;
        installedJson.push_back(std::move(one));
    }
    putIfAny(root, "installed", std::move(installedJson));
    try
    {
        // Indents by two spaces and keeps non-ASCII characters as UTF-8 instead of escaping them.
        // With the strict handler, bytes that are not UTF-8 make dump throw a type_error rather
        // than being replaced or skipped.
        return root.dump(2, ' ', false, Json::error_handler_t::strict) + "\n";
    }
    catch (const Json::type_error& e)
    {
        // ProjectFile::save catches ProjectFileError and not the library's exception, so the
        // failure is translated here to reach its error text.
        throw ProjectFileError(
            std::string("the project holds text that is not UTF-8, which JSON cannot carry (") + e.what() +
            ")");
    }
}
} // namespace tvrn::sim
