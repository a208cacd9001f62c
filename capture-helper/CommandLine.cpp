#include "CommandLine.h"

#include "CommandValues.h"
#include "shared/JsonParse.h"
#include "shared/JsonText.h"

#include <tuple>
#include <utility>

namespace tvrn
{
namespace
{
// The code unit of the escape at text[pos] (the backslash), and where the escape ends.
std::pair<unsigned, std::size_t> escapeAt(std::string_view text, std::size_t pos)
{
    const char kind = text[pos + 1];
    if (kind != 'u')
    {
        static constexpr std::string_view from = "bfnrt";
        static constexpr std::string_view to = "\b\f\n\r\t";
        const auto index = from.find(kind);
        return {static_cast<unsigned char>(index == std::string_view::npos ? kind : to[index]), pos + 2};
    }
    unsigned unit = 0;
    for (std::size_t i = pos + 2; i < pos + 6; ++i)
        unit = unit * 16 + static_cast<unsigned>(juce::CharacterFunctions::getHexDigitValue(
                               static_cast<juce::juce_wchar>(static_cast<unsigned char>(text[i]))));
    return {unit, pos + 6};
}

// Reads the string that starts at text[pos] (its opening quote); returns where it ends and whether
// it spells name, escapes decoded. The text is valid JSON, so every escape is complete.
std::size_t readString(std::string_view text, std::size_t pos, std::string_view name, bool& equal)
{
    std::size_t matched = 0;
    equal = true;
    ++pos;
    while (text[pos] != '"')
    {
        unsigned unit = static_cast<unsigned char>(text[pos]);
        std::size_t next = pos + 1;
        if (text[pos] == '\\')
            std::tie(unit, next) = escapeAt(text, pos);
        equal = equal && matched < name.size() && unit == static_cast<unsigned char>(name[matched]);
        ++matched;
        pos = next;
    }
    equal = equal && matched == name.size();
    return pos + 1;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the value that starts at text[pos] ends.
std::size_t skipValue(std::string_view text, std::size_t pos)
{
    int depth = 0;
    bool unused = false;
    for (;;)
    {
        const char c = text[pos];
        if (c == '"')
            pos = readString(text, pos, {}, unused);
        else if (depth == 0 && (c == ',' || c == '}' || c == ']'))
            return pos;
        else
        {
            depth += (c == '{' || c == '[') ? 1 : (c == '}' || c == ']') ? -1 : 0;
            ++pos;
        }
    }
}

// The text of the last top-level member called name in a valid JSON text, trailing spaces cut.
std::string memberText(std::string_view json, std::string_view name)
{
    std::size_t pos = 0;
    while (isSpace(json[pos]))
        ++pos;
    if (json[pos] != '{')
        return {};
    std::string found;
    for (++pos;;)
    {
        while (isSpace(json[pos]) || json[pos] == ',')
            ++pos;
        if (json[pos] != '"')
            return found;
        bool isName = false;
        pos = readString(json, pos, name, isName);
        while (isSpace(json[pos]) || json[pos] == ':')
            ++pos;
        const auto end = skipValue(json, pos);
        if (isName)
        {
            auto value = json.substr(pos, end - pos);
            while (!value.empty() && isSpace(value.back()))
                value.remove_suffix(1);
            found = value;
        }
        pos = end;
    }
}

// The text with every "\u0000" escape turned into "\uFFFD".
std::string withoutNulEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
    {
        if (text[pos] != '\\')
        {
            out += text[pos++];
            continue;
        }
        const bool nul = text.substr(pos, 6) == "\\u0000";
        out.append(nul ? std::string_view("\\uFFFD") : text.substr(pos, 2));
        pos += nul ? 6 : 2;
    }
    return out;
}
} // namespace

std::optional<CommandLine> CommandLine::read(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        return std::nullopt;
    // JUCE 7 reads the first value of a line and ignores what follows it, so a line of two commands
    // would run one and drop the other: only a line that is strict JSON as a whole counts.
    const auto json = oneLineJson(line);
    if (!json)
        return CommandLine({}, {});
    const auto readable = withoutNulEscapes(*json);
    auto id = memberText(*json, "id");
    if (id == "null")
        id.clear();
    return CommandLine(parseJson(juce::String::fromUTF8(readable.data(), static_cast<int>(readable.size()))),
                       std::move(id));
}

juce::String CommandLine::cmd() const
{
    return CommandValues::toText(command["cmd"], {});
}

bool CommandLine::recordOn() const
{
    return CommandValues::toBool(command["on"], true);
}

CaptureSession::Options CommandLine::openOptions() const
{
    CaptureSession::Options options;
    options.deviceType = CommandValues::toText(command["deviceType"], {});
    options.device = CommandValues::toText(command["device"], {});
    options.sampleRate = CommandValues::toDouble(command["sampleRate"], 0.0);
    options.bufferSize = CommandValues::toInt(command["bufferSize"], 0);
    options.s24 = CommandValues::toText(command["format"], "s24") != "f32";
    options.levelIntervalMs = CommandValues::toInt(command["levelIntervalMs"], 50);
    if (const auto* channels = command["channels"].getArray())
        for (const auto& channel : *channels)
            options.channels.push_back(CommandValues::toInt(channel, 0));
    return options;
}
} // namespace tvrn
