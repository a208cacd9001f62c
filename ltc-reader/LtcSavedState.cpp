#include "LtcSavedState.h"

#include "shared/JsonText.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>

namespace tvrn::ltc
{
namespace
{
// JUCE's binary form: a magic number, the text's length, then the text.
constexpr int headerBytes = 8;

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The ASCII characters JUCE's reader takes for names.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ':' || c == '.';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Past the next `end` from `from`, or the end of the text when there is none (the reader stops there too).
std::size_t pastToken(std::string_view text, std::string_view end, std::size_t from)
{
    const auto found = text.find(end, from);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

bool startsAt(std::string_view text, std::size_t pos, std::string_view token)
{
    return text.substr(pos, token.size()) == token;
}

// Past whitespace and comments from `pos`, and processing instructions too when `instructions`, as the
// reader skips them between tokens.
std::size_t pastSpace(std::string_view text, std::size_t pos, bool instructions)
{
    while (true)
    {
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
        if (startsAt(text, pos, "<!--"))
            pos = pastToken(text, "-->", pos + 4);
        else if (instructions && startsAt(text, pos, "<?"))
            pos = pastToken(text, "?>", pos + 2);
        else
            return pos;
    }
}

// A processing instruction followed by text: the reader steps back before the instruction to read the
// text, skips the instruction again and never gets further. Every "<?" is taken for one, wherever it is.
bool instructionBeforeText(std::string_view text)
{
    auto close = std::string_view::npos;
    auto checked = std::string_view::npos;
    for (auto start = text.find("<?"); start != std::string_view::npos; start = text.find("<?", start + 1))
    {
        // The first "?>" after one "<?" is the first after every "<?" before it too.
        if (close == std::string_view::npos || close < start + 2)
            close = text.find("?>", start + 2);
        if (close == std::string_view::npos)
            return false;
        if (close == checked)
            continue;
        checked = close;
        const auto next = pastSpace(text, close + 2, false);
        if (next < text.size() && text[next] != '<')
            return true;
    }
    return false;
}

// Where the reader reads past the end of its text: a character reference "&#x" cut off by the end, and
// text after "&<", which it reads up to the next ";" as markup of its own, whose end it can pass the same
// way.
bool readsPastTheEnd(std::string_view text)
{
    if (text.find("&<") != std::string_view::npos)
        return true;
    constexpr std::size_t longestCut = 11; // "&#x" and 8 digits
    const auto tail = text.substr(text.size() - std::min(text.size(), longestCut));
    const auto reference = tail.rfind("&#");
    if (reference == std::string_view::npos || reference + 2 == tail.size() ||
        (tail[reference + 2] != 'x' && tail[reference + 2] != 'X'))
        return false;
    const auto digits = tail.substr(reference + 3);
    return std::all_of(digits.begin(), digits.end(), isHexDigit);
}

// Follows the text as JUCE's XML reader (XmlDocument) reads it, counting the elements open. The forms
// JUCE's writer uses are followed step for step; past any other form the reader's path is no longer
// followed and every further "<" counts as one level more, since the reader opens an element only at
// a "<" of the text.
class NestingScan
{
public:
    NestingScan(std::string_view xml, int maximumDepth) : text(xml), limit(maximumDepth) {}

    bool withinLimit()
    {
        skipSpace();
        if (!at("<") || !startTag())
            return restWithinLimit();
        // The reader stops once the outer element is closed.
        while (depth > 0 && pos < text.size())
        {
            if (!contentStep())
                return restWithinLimit();
            if (depth > limit)
                return false;
        }
        return depth <= limit;
    }

private:
    bool at(std::string_view token) const { return startsAt(text, pos, token); }

    bool atIgnoringCase(std::string_view token) const
    {
        const auto here = text.substr(pos, token.size());
        return here.size() == token.size() &&
               std::equal(here.begin(), here.end(), token.begin(),
                          [](char a, char b)
                          { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b; });
    }

    void skipPast(std::string_view end, std::size_t from) { pos = pastToken(text, end, from); }

    void skipSpace() { pos = pastSpace(text, pos, true); }

    bool restWithinLimit() const
    {
        const auto rest = std::count(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), '<');
        return depth + rest <= limit;
    }

    // One piece of an open element's content: text, an entity, markup or a child's start tag.
    bool contentStep()
    {
        if (text[pos] == '&')
            return entity();
        if (text[pos] != '<')
        {
            pos = std::min(text.find_first_of("<&", pos), text.size());
            return true;
        }
        if (at("<!--"))
            skipPast("-->", pos + 4);
        else if (at("<?"))
            skipPast("?>", pos + 2);
        else if (at("<![CDATA["))
            skipPast("]]>", pos + 9);
        else if (at("</"))
        {
            // The reader closes the open element at any end tag, whatever its name.
            skipPast(">", pos + 2);
            --depth;
        }
        else
            return startTag();
        return true;
    }

    // At a "<": when no name follows (the reader allows a gap first) it stays there, counted with the rest.
    bool startTag()
    {
        if (pos + 1 == text.size() || !isNameChar(text[pos + 1]))
            return false;
        ++pos;
        ++depth;
        skipName();
        while (true)
        {
            skipSpace();
            if (at("/>"))
            {
                pos += 2;
                --depth;
                return true;
            }
            if (at(">"))
            {
                ++pos;
                return true;
            }
            if (!attribute())
                return false;
        }
    }

    void skipName()
    {
        while (pos < text.size() && isNameChar(text[pos]))
            ++pos;
    }

    bool attribute()
    {
        if (pos == text.size() || !isNameChar(text[pos]))
            return false;
        skipName();
        skipSpace();
        if (!at("="))
            return false;
        ++pos;
        skipSpace();
        if (!at("\"") && !at("'"))
            return false;
        return quotedValue();
    }

    bool quotedValue()
    {
        const char stops[] = {text[pos], '&', '\0'};
        ++pos;
        while (true)
        {
            const auto stop = text.find_first_of(stops, pos);
            if (stop == std::string_view::npos)
            {
                pos = text.size();
                return true;
            }
            pos = stop;
            if (text[pos] == stops[0])
            {
                ++pos;
                return true;
            }
            if (!entity())
                return false;
        }
    }

    // The entities JUCE's writer writes: the five named ones and character references.
    bool entity()
    {
        ++pos;
        constexpr std::array<std::string_view, 5> named{"amp;", "quot;", "apos;", "lt;", "gt;"};
        for (const auto name : named)
            if (atIgnoringCase(name))
            {
                pos += name.size();
                return true;
            }
        if (at("#x") || at("#X"))
            return characterReference(2, 8, isHexDigit);
        if (at("#"))
            return characterReference(1, 12, isDigit);
        return false;
    }

    bool characterReference(std::size_t prefix, std::size_t maximumDigits, bool (*isDigitOfBase)(char))
    {
        pos += prefix;
        std::size_t digits = 0;
        while (pos < text.size() && isDigitOfBase(text[pos]) && digits < maximumDigits)
        {
            ++pos;
            ++digits;
        }
        if (digits == 0 || !at(";"))
            return false;
        ++pos;
        return true;
    }

    std::string_view text;
    int limit;
    std::size_t pos = 0;
    std::ptrdiff_t depth = 0;
};
} // namespace

bool stateTextIsReadable(std::string_view text)
{
    return isUtf8(text) && text.find("<!DOCTYPE") == std::string_view::npos && !instructionBeforeText(text) &&
           !readsPastTheEnd(text) && NestingScan(text, maximumStateDepth).withinLimit();
}

std::unique_ptr<juce::XmlElement> readSavedState(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes)
        return nullptr;
    const auto* bytes = static_cast<const char*>(data);
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (length <= 0)
        return nullptr;
    // The text JUCE reads: up to its length, the end of the data or a zero byte, whichever comes first.
    auto text = std::string_view(bytes + headerBytes,
                                 static_cast<std::size_t>(std::min(sizeInBytes - headerBytes, length)));
    text = text.substr(0, text.find('\0'));
    if (!stateTextIsReadable(text))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
}
} // namespace tvrn::ltc
