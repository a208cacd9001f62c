#include "host/UndoConfig.h"

#include "host/Guarded.h"

#include <charconv>
#include <vector>

namespace tvrn::host
{
namespace
{
constexpr std::string_view linePrefix = "TVRN_UNDO_V1 ";

// REAPER formats an undo line into a fixed buffer and its readers hand back lines of at most 4,095
// bytes, so no line is written at or above this length: a longer value goes out as PART lines
// (a word older readers ignore) that its SET line, which carries the last piece, joins.
constexpr std::size_t lineBytes = 4000;

const ReaperApi* api = nullptr;
project_config_extension_t projectConfig{processUndoExtensionLine, saveUndoExtensionConfig, nullptr, nullptr};

// The PART lines read so far, for the SET line of the same section and key that ends them.
struct PendingValue
{
    std::size_t section = 0;
    std::string key;
    std::string hex;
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

ReaProject* project()
{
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

// One key of a section: its value in pieces of whole bytes, every line below lineBytes.
void saveKey(ProjectStateContext& context, int section, const std::string& key, const std::string& value)
{
    const auto keyHex = hexEncode(key);
    const auto valueHex = hexEncode(value);
    // "TVRN_UNDO_V1 PART " or "TVRN_UNDO_V1 SET ", the index and two blanks.
    const std::size_t overhead = linePrefix.size() + 5 + std::to_string(section).size() + 2 + keyHex.size();
    if (overhead + 2 >= lineBytes)
    {
        reportError("undo state cannot keep a key of " + std::to_string(key.size()) + " bytes in section " +
                    undoSections[static_cast<std::size_t>(section)]);
        return;
    }
    const std::size_t piece = (lineBytes - 1 - overhead) / 2 * 2;
    std::size_t start = 0;
    for (; valueHex.size() - start > piece; start += piece)
        context.AddLine("TVRN_UNDO_V1 PART %d %s %s", section, keyHex.c_str(),
                        valueHex.substr(start, piece).c_str());
    context.AddLine("TVRN_UNDO_V1 SET %d %s %s", section, keyHex.c_str(), valueHex.substr(start).c_str());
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

// A PART line: its piece joins those before it of the same key; any other key starts afresh.
bool keepPart(std::size_t section, std::string_view key, std::string_view piece)
{
    if (!hexDecode(key) || !hexDecode(piece))
        return false;
    if (!pending || pending->section != section || pending->key != key)
        pending = PendingValue{section, std::string(key), {}};
    pending->hex += piece;
    return true;
}

// A SET line: the last piece of its value, after the PART lines of the same key.
bool setValue(std::size_t section, std::string_view keyField, std::string_view piece)
{
    std::string hex;
    if (pending && pending->section == section && pending->key == keyField)
        hex = std::move(pending->hex);
    pending.reset();
    hex += piece;
    const auto key = hexDecode(keyField);
    const auto value = hexDecode(hex);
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
