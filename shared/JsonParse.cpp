#include "shared/JsonParse.h"

#include <cstring>
#include <string_view>

namespace tvrn
{
namespace
{
int hexQuad(std::string_view text, size_t start)
{
    if (start + 4 > text.size())
        return -1;
    int value = 0;
    for (size_t i = start; i < start + 4; ++i)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(text[i]));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The code point of a "\uD8xx\uDCxx" pair starting at index, or 0 when there is none there.
unsigned surrogatePairAt(std::string_view text, size_t index)
{
    const int high = hexQuad(text, index + 2);
    if (high < 0xD800 || high > 0xDBFF || text.substr(index + 6, 2) != "\\u")
        return 0;
    const int low = hexQuad(text, index + 8);
    if (low < 0xDC00 || low > 0xDFFF)
        return 0;
    return 0x10000u + (static_cast<unsigned>(high - 0xD800) << 10) + static_cast<unsigned>(low - 0xDC00);
}

void appendUtf8(std::string& out, unsigned codePoint)
{
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

// Counts nesting as JUCE's parser meets it: brackets outside strings, which JUCE quotes with '"' or '\''
// and in which a backslash takes the next byte along. Wherever JUCE reads a quote or a bracket otherwise
// it stops with a syntax error, so it never nests deeper than counted here; a multi-byte character never
// hides one of these bytes, as JUCE only joins continuation bytes to it. Joining surrogate pairs turns
// twelve bytes of an escape into four non-ASCII ones and so leaves the nesting as it was.
bool nestedTooDeep(const char* bytes)
{
    int depth = 0;
    char quote = 0;
    for (const char* p = bytes; *p != 0; ++p)
    {
        const char c = *p;
        if (quote != 0)
        {
            if (c == '\\' && p[1] != 0)
                ++p;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[' || c == '{')
        {
            if (++depth > maximumJsonDepth)
                return true;
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return false;
}

std::string withSurrogatePairsJoined(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 >= text.size())
        {
            result += text[i];
            continue;
        }
        if (text[i + 1] == 'u')
        {
            if (const unsigned joined = surrogatePairAt(text, i))
            {
                appendUtf8(result, joined);
                i += 11;
                continue;
            }
        }
        // Any other escape is copied whole, so an escaped backslash never starts a new escape.
        result += text.substr(i, 2);
        ++i;
    }
    return result;
}
} // namespace

juce::String jsonTooDeepError()
{
    return "JSON nested deeper than " + juce::String(maximumJsonDepth) + " levels";
}

juce::Result parseJson(const juce::String& text, juce::var& result)
{
    result = juce::var();
    // Read as plain bytes: counting the text's UTF-8 bytes first cost as much as a tenth of the
    // parse of a short record.
    const char* bytes = text.toRawUTF8();
    if (nestedTooDeep(bytes))
        return juce::Result::fail(jsonTooDeepError());
    if (std::strstr(bytes, "\\u") == nullptr)
        return juce::JSON::parse(text, result);
    const std::string joined = withSurrogatePairsJoined(bytes);
    return juce::JSON::parse(juce::String::fromUTF8(joined.data(), static_cast<int>(joined.size())), result);
}

juce::var parseJson(const juce::String& text)
{
    juce::var result;
    return parseJson(text, result) ? result : juce::var();
}
} // namespace tvrn
