// ProjectDocument::parse: the project file read and checked whole.
#include "sim/JsonFields.h"
#include "sim/ProjectDocument.h"
#include "sim/ProjectDocumentFields.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

namespace tvrn::sim
{
namespace
{
// Works byte by byte. The parameter is unsigned char because std::tolower is undefined for the
// negative values a plain char can hold in UTF-8 text.
std::string folded(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// REAPER finds extension-state sections and keys without regard to case: two names that differ
// only in case would be one.
class CaseFoldedNames
{
public:
    // Remembers just the folded form, so after "Window" a "window" is refused; the caller keeps
    // the file's own spelling.
    void add(const std::string& name, const std::string& where)
    {
        if (name.empty())
            failAt(where, "a name may not be empty");
        if (!seen.insert(folded(name)).second)
            failAt(where, "REAPER compares these names without regard to case: this one is already there");
    }

private:
    std::set<std::string> seen;
};

std::string lineFree(const JsonAt& at)
{
    std::string s = at.nonEmptyText();
    checkOneLine(s, at.where);
    return s;
}

std::string knownKeys(const ValueTable& table)
{
    std::string out;
    for (const auto& entry : table.entries())
    {
        out += out.empty() ? "" : ", ";
        out += entry.first;
    }
    return out;
}

// Writes only the keys the file names; the others keep what the table held before. The last
// parameter names the kind of object for the error message.
void readValues(ValueTable& table, const JsonFields& fields, const char* whose)
{
    if (!fields.has("values"))
        return;
    // Copied before the first write, so the message lists the keys the table had on entry.
    const ValueTable known = table;
    fields.required("values").forEachMember(
        [&](const std::string& key, const JsonAt& value)
        {
            if (!table.set(key, value.number()))
                failAt(value.where, std::string("not a ") + whose + " value; known: " + knownKeys(known));
        });
}

void readStrings(StringTable& table, const JsonFields& fields, const char* whose)
{
    if (!fields.has("strings"))
        return;
    fields.required("strings").forEachMember(
        [&](const std::string& key, const JsonAt& value)
        {
            const std::string text = value.text();
            // Other texts may be empty; only the P_EXT keys are held to this.
            if (isExtKey(key) && text.empty())
                failAt(value.where, "REAPER keeps no empty P_EXT value: leave the key out");
            if (!table.set(key, text))
                failAt(value.where, std::string("not a ") + whose + " text");
        });
}

// Parses the text and prints it again: a spelling that parses but differs from the printed form,
// such as one in lower-case digits, is refused. The text in the file is therefore the same text
// guidText gives later.
GUID readGuid(const JsonAt& at)
{
    const std::string text = at.text();
    const auto guid = parseGuid(text);
    if (!guid || guidText(*guid) != text)
        failAt(at.where, "expected a GUID in REAPER's text form, {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} in "
                         "upper-case hexadecimal digits");
    return *guid;
}

// GUIDs of one project are its objects' identities: no two objects share one.
class GuidRegister
{
public:
    // Compares the text form, which std::set can order without a comparison for GUID itself.
    void add(const GUID& guid, const std::string& where)
    {
        if (!seen.insert(guidText(guid)).second)
            failAt(where, "this GUID belongs to another object of the tab already");
    }

private:
    std::set<std::string> seen;
};

// Answers true when the file names no GUID, and callers store that as newGuid. A GUID that is
// named goes into the register as well, so a duplicate fails at the second object that uses it.
template <typename Data> bool readGuidInto(Data& data, const JsonFields& fields, GuidRegister& guids)
{
    if (!fields.has("guid"))
        return true;
    data.guid = readGuid(fields.required("guid"));
    guids.add(data.guid, fields.where("guid"));
    return false;
}

// Follows the parent links in a loop, moving its own copy of the position from source to source,
// so the chain comes out with the take's source first and the outermost parent last.
SourceChain readSource(JsonAt at)
{
    SourceChain chain;
    while (true)
    {
        // Tested before the next source is read: with a limit of 8 the eighth source is still
        // added, and a ninth is refused when the chain already holds 8.
        if (static_cast<int>(chain.size()) == ProjectDocument::maxSourceDepth)
            failAt(at.where, "a source chain is at most " + std::to_string(ProjectDocument::maxSourceDepth) +
                                 " sources deep");
        const JsonFields f(at, {"file", "type", "parent"});
        SourceSpec spec{f.text("file"), ""};
        // Without a type the file name decides it. The SECTION rule below comes after this, so it
        // sees the final type either way.
        spec.type = f.has("type") ? f.required("type").nonEmptyText() : SourcePool::typeForFile(spec.file);
        if (spec.type == "SECTION" && (!f.has("parent") || !spec.file.empty()))
            failAt(at.where, "a SECTION source has no file of its own and names its parent");
        chain.push_back(std::move(spec));
        if (!f.has("parent"))
            return chain;
        at = f.required("parent");
    }
}

TakeDocument readTake(const JsonAt& at, GuidRegister& guids)
{
    const JsonFields f(at, {"guid", "strings", "values", "source"});
    TakeDocument take;
    take.newGuid = readGuidInto(take.data, f, guids);
    readStrings(take.data.strings, f, "take");
    readValues(take.data.values, f, "take");
    if (f.has("source"))
        take.source = readSource(f.required("source"));
    return take;
}

ItemDocument readItem(const JsonAt& at, GuidRegister& guids)
{
    const JsonFields f(at, {"guid", "strings", "values", "imageResourceFlags", "activeTake", "takes"});
    ItemDocument item;
    item.newGuid = readGuidInto(item.data, f, guids);
    readStrings(item.data.strings, f, "item");
    readValues(item.data.values, f, "item");
    // Checked once the file's values are in, so it sees the length the item will really have. The
    // dereference relies on a new ItemData's table holding D_LENGTH even when the file leaves it
    // out.
    if (*item.data.values.get("D_LENGTH") < 0.0)
        failAt(f.where("values"), "D_LENGTH may not be negative");
    if (f.has("imageResourceFlags"))
        item.data.imageResourceFlags = lineFree(f.required("imageResourceFlags"));
    if (f.has("takes"))
        for (const auto& take : f.required("takes").elements())
            item.takes.push_back(readTake(take, guids));
    // With three takes 0 to 2 are valid. An item without takes accepts only 0, which is why the
    // bound is never below 1.
    item.activeTake = f.integer("activeTake", 0);
    if (item.activeTake < 0 || item.activeTake >= std::max<int>(1, static_cast<int>(item.takes.size())))
        failAt(f.where("activeTake"), "not the index of one of the item's takes");
    return item;
}

std::string readEffectType(const JsonAt& at)
{
    const std::string type = at.text();
    // The list in the message is plain text: a type added to the catalogue has to be added there
    // too.
    if (type != "JS" && !EffectCatalogue::isPluginType(type))
        failAt(at.where, "not an effect type; known: JS, VST3, VST, CLAP, AU");
    return type;
}

Effect readEffect(const JsonAt& at)
{
    const JsonFields f(at, {"name", "type", "params", "trailer"});
    Effect fx;
    fx.name = f.required("name").nonEmptyText();
    // The name as shown after its type: a name that still carries a type would show it twice.
    if (!AskedEffect::parse(fx.name).type.empty())
        failAt(f.where("name"), "the type goes in \"type\", not in the name");
    if (f.has("type"))
        fx.type = readEffectType(f.required("type"));
    if (f.has("params"))
    {
        // A params list replaces whatever a new Effect starts with, so an empty list means no
        // parameters, while leaving the key out keeps the initial ones.
        fx.params.clear();
        for (const auto& p : f.required("params").elements())
            fx.params.push_back(p.number());
    }
    if (f.has("trailer"))
        for (const auto& line : f.required("trailer").elements())
            fx.trailer.push_back(lineFree(line));
    return fx;
}

// Reads the master track and ordinary tracks alike, except that the master's field list has no
// items. Items are sorted after the last one is read, and the sort is stable, so items at the same
// position stay in file order.
TrackDocument readTrack(const JsonAt& at, GuidRegister& guids, bool isMaster)
{
    const JsonFields f = isMaster ? JsonFields(at, {"guid", "strings", "values", "effects"})
                                  : JsonFields(at, {"guid", "strings", "values", "effects", "items"});
    TrackDocument track;
    track.newGuid = readGuidInto(track.data, f, guids);
    readStrings(track.data.strings, f, "track");
    readValues(track.data.values, f, "track");
    if (f.has("effects"))
        for (const auto& fx : f.required("effects").elements())
            track.data.effects.push_back(readEffect(fx));
    if (f.has("items"))
        for (const auto& item : f.required("items").elements())
            track.items.push_back(readItem(item, guids));
    // REAPER keeps a track's items in position order.
    std::stable_sort(track.items.begin(), track.items.end(),
                     [](const ItemDocument& a, const ItemDocument& b)
                     { return *a.data.values.get("D_POSITION") < *b.data.values.get("D_POSITION"); });
    return track;
}

// Settings the file leaves out keep the values of a new ProjectSettings. The ranges are checked
// after the last key, on the settings as a whole, so the order of keys in the file does not
// matter.
void readSettings(TabDocument& tab, const JsonAt& at)
{
    at.forEachMember(
        [&](const std::string& key, const JsonAt& value)
        {
            const auto field = std::find_if(settingFields.begin(), settingFields.end(),
                                            [&](const SettingField& s) { return key == s.name; });
            // failAt has to throw here, because field is dereferenced right after.
            if (field == settingFields.end())
                failAt(value.where, "not a project setting");
            // The row's one non-null pointer picks how the value is read; a row with neither
            // number nor integer is taken to be a flag.
            if (field->number != nullptr)
                tab.settings.*field->number = value.number();
            else if (field->integer != nullptr)
                tab.settings.*field->integer = value.integer();
            else
                tab.settings.*field->flag = value.flag();
        });
    // The play states are sums of REAPER's bits, 1 for playing, 2 for paused and 4 for recording:
    // 5 is 1 + 4 and 6 is 2 + 4. A sum such as 3 or 4 is refused.
    const auto& s = tab.settings;
    if (s.frameRate <= 0.0 || s.playRate <= 0.0 || s.gridDivision <= 0.0)
        failAt(at.where, "frameRate, playRate and gridDivision must be above 0");
    // Stopped, playing, paused, recording, paused recording.
    if (s.playState != 0 && s.playState != 1 && s.playState != 2 && s.playState != 5 && s.playState != 6)
        failAt(at.where + ".playState", "REAPER's play state is 0, 1, 2, 5 or 6");
}

// 0 and 0 together mean no signature, which passes only with mayBeNone. Half a signature always
// fails: 0 and 4 is not none, and its numerator is below 1.
void checkSignature(int numerator, int denominator, bool mayBeNone, const std::string& where)
{
    const bool none = numerator == 0 && denominator == 0;
    if ((none && !mayBeNone) || (!none && (numerator < 1 || denominator < 1)))
        failAt(where, mayBeNone ? "a time signature is two numbers from 1, or 0 and 0 for no change"
                                : "a time signature is two numbers from 1");
}

TempoPoint readTempoPoint(const JsonAt& at)
{
    const JsonFields f(at, {"time", "bpm", "numerator", "denominator", "linear", "flags"});
    // The values go in by position, so this order must follow TempoPoint's members. A point
    // without a signature gets 0 and 0, meaning no change.
    TempoPoint p{f.required("time").number(), f.required("bpm").number(), f.integer("numerator", 0),
                 f.integer("denominator", 0), f.flag("linear", false),    f.integer("flags", 0)};
    if (p.time < 0.0 || p.bpm <= 0.0)
        failAt(at.where, "a tempo point has a time from 0 and a tempo above 0");
    checkSignature(p.numerator, p.denominator, true, at.where);
    return p;
}

// Missing keys keep the tab's own start values, 120 bpm in 4/4. The points are appended in the
// order the file gives them.
void readTempo(TabDocument& tab, const JsonAt& at)
{
    const JsonFields f(at, {"bpm", "numerator", "denominator", "points"});
    tab.bpm = f.number("bpm", tab.bpm);
    tab.numerator = f.integer("numerator", tab.numerator);
    tab.denominator = f.integer("denominator", tab.denominator);
    if (tab.bpm <= 0.0)
        failAt(f.where("bpm"), "the tempo must be above 0");
    // Unlike a point, the tab's signature may not be 0 and 0: there is no earlier one it could
    // leave unchanged.
    checkSignature(tab.numerator, tab.denominator, false, at.where);
    if (f.has("points"))
        for (const auto& point : f.required("points").elements())
            tab.tempo.push_back(readTempoPoint(point));
}

Marker readMarker(const JsonAt& at, GuidRegister& guids)
{
    const JsonFields f(at, {"guid", "region", "position", "end", "name", "number", "color"});
    Marker m;
    // Without a GUID the text stays empty, the state for which MarkerList::assign draws one from
    // its source. That is why a marker needs no newGuid flag.
    if (f.has("guid"))
    {
        const GUID guid = readGuid(f.required("guid"));
        guids.add(guid, f.where("guid"));
        m.guid = guidText(guid);
    }
    m.isRegion = f.flag("region", false);
    m.position = f.required("position").number();
    // A region must name its end. A plain marker may not, and gets its position as end, the same
    // form MarkerList::add and set store.
    if (m.isRegion)
        m.end = f.required("end").number();
    else if (f.has("end"))
        failAt(f.where("end"), "only a region has an end");
    else
        m.end = m.position;
    // Equal start and end pass, so a region may have no length.
    if (m.end < m.position)
        failAt(f.where("end"), "a region ends at or after its start");
    m.name = f.text("name");
    // 0 is accepted from a file, although MarkerList::add hands out numbers from 1.
    m.number = f.required("number").integer();
    if (m.number < 0)
        failAt(f.where("number"), "marker and region numbers are not negative");
    m.color = f.integer("color", 0);
    return m;
}

void readMarkers(TabDocument& tab, const JsonAt& at, GuidRegister& guids)
{
    // Markers may share a number; regions may not.
    std::set<int> regionNumbers;
    // Only region numbers enter the set, so a marker 3 beside a region 3 is fine and a second
    // region 3 is not.
    for (const auto& entry : at.elements())
    {
        tab.markers.push_back(readMarker(entry, guids));
        // The reference is used only until the next push_back, which may move the vector's
        // contents.
        const Marker& m = tab.markers.back();
        if (m.isRegion && !regionNumbers.insert(m.number).second)
            failAt(entry.where, "another region has this number");
    }
}

// Extension state: sections of keys and values, none of them empty.
void readSections(const JsonAt& at,
                  const std::function<void(const std::string&, const std::string&, const JsonAt&)>& store)
{
    // Section names are compared across the whole object, but keys only within their section: each
    // section starts a new set, so two sections may hold the same key.
    CaseFoldedNames sections;
    at.forEachMember(
        [&](const std::string& section, const JsonAt& keys)
        {
            sections.add(section, keys.where);
            CaseFoldedNames names;
            keys.forEachMember(
                [&](const std::string& key, const JsonAt& value)
                {
                    names.add(key, value.where);
                    // Names are checked here; which values are allowed is up to the caller's
                    // store.
                    store(section, key, value);
                });
            // A section without keys would never reach store and so would vanish unnoticed; it is
            // refused instead.
            if (keys.value->empty())
                failAt(keys.where, "a section exists only with keys: leave it out");
        });
}

// Values have to be non-empty but may contain line breaks, unlike those of the global state.
ProjectExtState readProjectExtState(const JsonAt& at)
{
    ProjectExtState state;
    readSections(at, [&](const std::string& section, const std::string& key, const JsonAt& value)
                 { state.set(section, key, value.nonEmptyText()); });
    return state;
}

TabDocument readTab(const JsonAt& at)
{
    const JsonFields f(at, {"path", "dirty", "settings", "tempo", "markers", "tracks", "master", "extState"});
    TabDocument tab;
    tab.path = f.text("path");
    tab.dirty = f.flag("dirty", false);
    if (f.has("settings"))
        readSettings(tab, f.required("settings"));
    if (f.has("tempo"))
        readTempo(tab, f.required("tempo"));
    // One register serves the markers, the master, the tracks and everything on them, so a GUID
    // used by a marker cannot return on a take. It is made anew for each tab, and two tabs may
    // therefore hold the same GUID.
    GuidRegister guids;
    if (f.has("markers"))
        readMarkers(tab, f.required("markers"), guids);
    if (f.has("master"))
        tab.master = readTrack(f.required("master"), guids, true);
    if (f.has("tracks"))
        for (const auto& track : f.required("tracks").elements())
            tab.tracks.push_back(readTrack(track, guids, false));
    if (f.has("extState"))
        tab.extState = readProjectExtState(f.required("extState"));
    return tab;
}

// REAPER persists global extension state as lines of a settings file.
GlobalExtState::Values readGlobalExtState(const JsonAt& at)
{
    GlobalExtState::Values values;
    readSections(at,
                 [&](const std::string& section, const std::string& key, const JsonAt& value)
                 {
                     // The section name arrives together with each key, so it is checked again for
                     // every key it holds.
                     checkOneLine(section, value.where);
                     checkOneLine(key, value.where);
                     values[{section, key}] = lineFree(value);
                 });
    return values;
}

// Any non-empty name with an integer value is taken; whether the simulator has such a preference
// is not checked here.
std::vector<std::pair<std::string, int>> readPreferences(const JsonAt& at)
{
    std::vector<std::pair<std::string, int>> out;
    at.forEachMember(
        [&](const std::string& name, const JsonAt& value)
        {
            if (name.empty())
                failAt(value.where, "a preference has a name");
            out.emplace_back(name, value.integer());
        });
    return out;
}

// A JS effect names its file under the Effects folder; the other types have none.
InstalledEffect readInstalledEffect(const JsonAt& at)
{
    const JsonFields f(at, {"type", "name", "file"});
    InstalledEffect effect{readEffectType(f.required("type")), lineFree(f.required("name")), {}};
    // A JS effect without a file fails in required(), and a file given for another type is refused
    // rather than ignored.
    if (effect.type == "JS")
        effect.file = lineFree(f.required("file"));
    else if (f.has("file"))
        failAt(f.where("file"), "only a JS effect names a file");
    return effect;
}

// Type and name together identify an effect: the same name may be installed once as VST and once
// as VST3, but two JS effects of one name are refused even when their files differ.
std::vector<InstalledEffect> readInstalled(const JsonAt& at)
{
    std::vector<InstalledEffect> out;
    for (const auto& element : at.elements())
    {
        auto effect = readInstalledEffect(element);
        for (const auto& earlier : out)
            if (earlier.type == effect.type && earlier.name == effect.name)
                failAt(element.where, "this " + effect.type + " effect is already installed");
        out.push_back(std::move(effect));
    }
    return out;
}

void readHeader(const JsonFields& f)
{
    if (f.required("format").text() != ProjectDocument::format)
        failAt(f.where("format"),
               "not a simulated REAPER project (expected \"" + std::string(ProjectDocument::format) + "\")");
    const int version = f.required("version").integer();
    if (version != ProjectDocument::version)
        failAt(f.where("version"), "version " + std::to_string(version) + " is not read here (only version " +
                                       std::to_string(ProjectDocument::version) + ")");
}
} // namespace

// Builds the document in a local and returns it only when every check has passed; the first
// failure throws, so a caller never receives part of a file.
ProjectDocument ProjectDocument::parse(std::string_view text)
{
    // The fields point into root instead of copying it, so root has to outlive the reading below.
    const Json root = parseStrictJson(text);
    const JsonFields f(JsonAt{&root, ""}, {"format", "version", "activeTab", "tabs", "globalExtState",
                                           "preferences", "installed"});
    // Comes before the tabs, so a file of another format or version is refused for that reason and
    // not for something inside a tab.
    readHeader(f);
    ProjectDocument doc;
    for (const auto& tab : f.required("tabs").elements())
        doc.tabs.push_back(readTab(tab));
    if (doc.tabs.empty())
        failAt(f.where("tabs"), "REAPER has at least one project tab");
    // Can be checked only once the tabs are read, since their number is the upper bound: with two
    // tabs 0 and 1 are valid.
    doc.activeTab = f.integer("activeTab", 0);
    if (doc.activeTab < 0 || doc.activeTab >= static_cast<int>(doc.tabs.size()))
        failAt(f.where("activeTab"), "not the index of one of the tabs");
    if (f.has("globalExtState"))
        doc.globalExtState = readGlobalExtState(f.required("globalExtState"));
    if (f.has("preferences"))
        doc.preferences = readPreferences(f.required("preferences"));
    if (f.has("installed"))
        doc.installed = readInstalled(f.required("installed"));
    return doc;
}
} // namespace tvrn::sim
