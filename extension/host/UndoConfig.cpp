#include "host/UndoConfig.h"

#include "host/Guarded.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace tvrn::host
{
namespace
{
constexpr std::string_view linePrefix = "TVRN_UNDO_V1 ";

// REAPER formats an undo line into a fixed buffer and its readers hand back lines of at most 4,095
// bytes, so no line is written at or above this length: a longer key or value goes out in pieces on
// PART lines (a word older readers ignore) that the SET line, which carries the last pieces, joins.
constexpr std::size_t lineBytes = 4000;

const ReaperApi* api = nullptr;
project_config_extension_t projectConfig{processUndoExtensionLine, saveUndoExtensionConfig, nullptr, nullptr};

// The pieces of the PART lines read so far, for the SET line of the same section that ends them.
struct PendingValue
{
    std::size_t section = 0;
    std::string keyHex;
    std::string valueHex;
};
std::optional<PendingValue> pending;

void ignoreLine(std::string_view line)
{
    // Values can be long; the start of the line says enough.
    constexpr std::size_t shown = 80;
    std::string text(line.substr(0, shown));
    if (line.size() > shown)
        text += "...";
    reportError("undo state line ignored: " + text);
}

// The project REAPER is saving or restoring, which may be a background tab; the active one when
// REAPER does not say.
ReaProject* project()
{
    if (ReaProject* inLoadSave = api->projectInLoadSave())
        return inLoadSave;
    std::string path;
    return api->currentProject(path);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;)
    {
        const std::size_t blank = line.find(' ', start);
        fields.push_back(line.substr(start, blank == std::string_view::npos ? blank : blank - start));
        if (blank == std::string_view::npos)
            return fields;
        start = blank + 1;
    }
}

// Only a plain decimal index that names a section; anything else would pick a section by accident.
std::optional<std::size_t> sectionIndex(std::string_view field)
{
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), index);
    if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
        index >= undoSections.size())
        return std::nullopt;
    return index;
}

// One key of a section on lines below lineBytes: "SET <index> <key> <value>" when it fits, else PART
// lines with the next pieces of the key and then of the value, the SET line carrying the last ones.
void saveKey(ProjectStateContext& context, int section, const std::string& key, const std::string& value)
{
    const auto keyHex = hexEncode(key);
    const auto valueHex = hexEncode(value);
    // "TVRN_UNDO_V1 PART " (the longer word), the index and two blanks; pieces of whole bytes.
    const std::size_t overhead = linePrefix.size() + 5 + std::to_string(section).size() + 2;
    const std::size_t room = (lineBytes - 1 - overhead) / 2 * 2;
    std::size_t keyAt = 0;
    std::size_t valueAt = 0;
    while (keyHex.size() - keyAt + valueHex.size() - valueAt > room)
    {
        const auto keyPiece = std::min(keyHex.size() - keyAt, room);
        const auto valuePiece = std::min(valueHex.size() - valueAt, room - keyPiece);
        context.AddLine("TVRN_UNDO_V1 PART %d %s %s", section, keyHex.substr(keyAt, keyPiece).c_str(),
                        valueHex.substr(valueAt, valuePiece).c_str());
        keyAt += keyPiece;
        valueAt += valuePiece;
    }
    context.AddLine("TVRN_UNDO_V1 SET %d %s %s", section, keyHex.substr(keyAt).c_str(),
                    valueHex.substr(valueAt).c_str());
}

void saveSections(ProjectStateContext& context)
{
    ReaProject* current = project();
    for (std::size_t index = 0; index < undoSections.size(); ++index)
    {
        const int number = static_cast<int>(index);
        context.AddLine("TVRN_UNDO_V1 CLEAR %d", number);
        std::string key;
        std::string value;
        for (int j = 0; api->enumProjectExtState(current, undoSections[index], j, key, value); ++j)
            saveKey(context, number, key, value);
    }
}

// A PART line: its pieces join those before it; a PART of another section starts afresh.
bool keepPart(std::size_t section, std::string_view keyPiece, std::string_view valuePiece)
{
    if (!hexDecode(keyPiece) || !hexDecode(valuePiece))
        return false;
    if (!pending || pending->section != section)
        pending = PendingValue{section, {}, {}};
    pending->keyHex += keyPiece;
    pending->valueHex += valuePiece;
    return true;
}

// A SET line: the last pieces of its key and value, after the PART lines of the same section.
bool setValue(std::size_t section, std::string_view keyPiece, std::string_view valuePiece)
{
    PendingValue whole{section, {}, {}};
    if (pending && pending->section == section)
        whole = std::move(*pending);
    pending.reset();
    whole.keyHex += keyPiece;
    whole.valueHex += valuePiece;
    const auto key = hexDecode(whole.keyHex);
    const auto value = hexDecode(whole.valueHex);
    // An empty key would make REAPER drop the whole section.
    if (!key || !value || key->empty())
        return false;
    api->setProjectExtState(project(), undoSections[section], *key, *value);
    return true;
}

void restoreLine(std::string_view line)
{
    const auto fields = fieldsOf(line);
    const auto index = fields.size() >= 3 ? sectionIndex(fields[2]) : std::nullopt;
    if (!index)
    {
        pending.reset();
        return ignoreLine(line);
    }
    if (fields[1] == "CLEAR" && fields.size() == 3)
    {
        pending.reset();
        api->noteUndoRestore();
        api->setProjectExtState(project(), undoSections[*index], "", "");
        return;
    }
    if (fields[1] == "PART" && fields.size() == 5 && keepPart(*index, fields[3], fields[4]))
        return;
    if (fields[1] == "SET" && fields.size() == 5 && setValue(*index, fields[3], fields[4]))
        return;
    pending.reset();
    ignoreLine(line);
}
} // namespace

bool registerUndoConfig(reaper_plugin_info_t& rec, const ReaperApi& reaperApi)
{
    api = &reaperApi;
    if (rec.Register("projectconfig", &projectConfig) != 0)
        return true;
    api = nullptr;
    return false;
}

void unregisterUndoConfig(reaper_plugin_info_t& rec)
{
    rec.Register("-projectconfig", &projectConfig);
    api = nullptr;
    pending.reset();
}

void saveUndoExtensionConfig(ProjectStateContext* context, bool isUndo, project_config_extension_t*)
{
    // A project file save (isUndo false) carries none of this: the sections are saved by REAPER itself.
    if (context == nullptr || !isUndo || api == nullptr)
        return;
    guarded("undo state save", 0,
            [&]
            {
                saveSections(*context);
                return 0;
            });
}

bool processUndoExtensionLine(const char* line, ProjectStateContext*, bool isUndo,
                              project_config_extension_t*)
{
    if (line == nullptr || !isUndo || api == nullptr)
        return false;
    const std::string_view text(line);
    if (!text.starts_with(linePrefix))
        return false;
    return guarded("undo state restore", false,
                   [&]
                   {
                       restoreLine(text);
                       return true;
                   });
}

std::string hexEncode(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

std::optional<std::string> hexDecode(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}
} // namespace tvrn::host
