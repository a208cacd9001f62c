#include "host/UndoConfig.h"

#include "host/Guarded.h"

#include <charconv>
#include <vector>

namespace tvrn::host
{
namespace
{
constexpr std::string_view linePrefix = "TVRN_UNDO_V1 ";

const ReaperApi* api = nullptr;
project_config_extension_t projectConfig{processUndoExtensionLine, saveUndoExtensionConfig, nullptr, nullptr};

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
            context.AddLine("TVRN_UNDO_V1 SET %d %s %s", number, hexEncode(key).c_str(),
                            hexEncode(value).c_str());
    }
}

void restoreLine(std::string_view line)
{
    const auto fields = fieldsOf(line);
    const auto index = fields.size() >= 3 ? sectionIndex(fields[2]) : std::nullopt;
    if (!index)
        return ignoreLine(line);
    const char* section = undoSections[*index];
    if (fields[1] == "CLEAR" && fields.size() == 3)
    {
        api->setProjectExtState(project(), section, "", "");
        return;
    }
    if (fields[1] == "SET" && fields.size() == 5)
    {
        const auto key = hexDecode(fields[3]);
        const auto value = hexDecode(fields[4]);
        // An empty key would make REAPER drop the whole section.
        if (key && value && !key->empty())
        {
            api->setProjectExtState(project(), section, *key, *value);
            return;
        }
    }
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
