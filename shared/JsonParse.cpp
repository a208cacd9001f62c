#include "shared/JsonParse.h"

#include <simdjson.h>

#include <cstdint>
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
// Whether an escape of a surrogate is left (joining took the pairs): JUCE writes such a lone half
// as three bytes that are no UTF-8, which only JUCE's own parser reproduces. An escaped backslash
// before "u" counts too, which only costs that text the slower parse.
bool hasSurrogateEscape(std::string_view text)
{
    for (auto at = text.find("\\u"); at != std::string_view::npos; at = text.find("\\u", at + 2))
        if (const int unit = hexQuad(text, at + 2); unit >= 0xD800 && unit <= 0xDFFF)
            return true;
    return false;
}

// Turns simdjson's document into the values JUCE's parser makes of the same text, or answers false
// where JUCE would read it otherwise or refuse it (an empty name, a character 0 in a string).
class JuceValues
{
public:
    explicit JuceValues(std::string_view json) : numbers(json) {}

    bool convert(simdjson::dom::element element, juce::var& value)
    {
        switch (element.type())
        {
        case simdjson::dom::element_type::OBJECT:
            return object(element.get_object().value_unsafe(), value);
        case simdjson::dom::element_type::ARRAY:
            return array(element.get_array().value_unsafe(), value);
        case simdjson::dom::element_type::STRING:
            return string(element.get_string().value_unsafe(), value);
        case simdjson::dom::element_type::INT64:
        case simdjson::dom::element_type::UINT64:
        case simdjson::dom::element_type::DOUBLE:
            return juceJsonNumber(numbers.next(), value);
        case simdjson::dom::element_type::BOOL:
            value = element.get_bool().value_unsafe();
            return true;
        case simdjson::dom::element_type::NULL_VALUE:
            value = juce::var();
            return true;
        }
        return false;
    }

private:
    static bool string(std::string_view text, juce::var& value)
    {
        if (text.find('\0') != std::string_view::npos)
            return false;
        value = juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
        return true;
    }

    bool object(simdjson::dom::object fields, juce::var& value)
    {
        auto* made = new juce::DynamicObject();
        value = juce::var(made);
        auto& properties = made->getProperties();
        for (const auto field : fields)
        {
            if (field.key.empty() || field.key.find('\0') != std::string_view::npos)
                return false;
            juce::var entry;
            if (!convert(field.value, entry))
                return false;
            // As JUCE's parser: a repeated name keeps its first place and takes the later value.
            properties.set(juce::Identifier(
                               juce::String::fromUTF8(field.key.data(), static_cast<int>(field.key.size()))),
                           std::move(entry));
        }
        return true;
    }

    bool array(simdjson::dom::array elements, juce::var& value)
    {
        value = juce::var(juce::Array<juce::var>());
        auto* made = value.getArray();
        made->ensureStorageAllocated(static_cast<int>(elements.size()));
        for (const auto element : elements)
        {
            juce::var entry;
            if (!convert(element, entry))
                return false;
            made->add(std::move(entry));
        }
        return true;
    }

    JsonNumberTokens numbers;
};

// The values of text that simdjson reads as strict JSON with an object or array at its top, where
// those are what JUCE's parser gives; false for all else, which JUCE's parser then reads or refuses
// with its own error.
bool fastParse(const char* bytes, std::size_t size, juce::var& result)
{
    simdjson::dom::parser parser;
    std::string padded;
    padded.reserve(size + simdjson::SIMDJSON_PADDING);
    padded.assign(bytes, size);
    simdjson::dom::element root;
    if (parser.parse(padded.data(), size, false).get(root) != simdjson::SUCCESS)
        return false;
    if (!root.is_object() && !root.is_array())
        return false;
    juce::var value;
    if (!JuceValues(std::string_view(bytes, size)).convert(root, value))
        return false;
    result = std::move(value);
    return true;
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
    {
        if (fastParse(bytes, std::strlen(bytes), result))
            return juce::Result::ok();
        return juce::JSON::parse(text, result);
    }
    const std::string joined = withSurrogatePairsJoined(bytes);
    if (!hasSurrogateEscape(joined) && fastParse(joined.data(), joined.size(), result))
        return juce::Result::ok();
    return juce::JSON::parse(juce::String::fromUTF8(joined.data(), static_cast<int>(joined.size())), result);
}

bool fastJsonText(std::string_view bytes, std::size_t padding, std::string& padded)
{
    if (bytes.find('\0') != std::string_view::npos)
        return false;
    if (bytes.find("\\u") == std::string_view::npos)
        padded.assign(bytes);
    else
    {
        padded = withSurrogatePairsJoined(bytes);
        if (hasSurrogateEscape(padded))
            return false;
    }
    padded.append(padding, ' ');
    return true;
}

std::optional<std::string_view> fastJsonView(const std::string& bytes, std::size_t padding,
                                             std::string& padded, bool& unicodeEscapes)
{
    unicodeEscapes = bytes.find("\\u") != std::string::npos;
    if (!unicodeEscapes && bytes.capacity() >= bytes.size() + padding)
    {
        if (bytes.find('\0') != std::string::npos)
            return std::nullopt;
        return std::string_view(bytes);
    }
    if (!fastJsonText(bytes, padding, padded))
        return std::nullopt;
    return std::string_view(padded.data(), padded.size() - padding);
}

std::string_view JsonNumberTokens::next()
{
    const auto inNumber = [](char c)
    { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };
    while (at < text.size())
    {
        const char c = text[at];
        if (c == '"')
        {
            for (++at; at < text.size() && text[at] != '"'; ++at)
                if (text[at] == '\\')
                    ++at;
            ++at;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
        {
            const std::size_t start = at;
            while (at < text.size() && inNumber(text[at]))
                ++at;
            return text.substr(start, at - start);
        }
        ++at;
    }
    return {};
}

namespace
{
// The double of a decimal with at most 15 digits and a power of ten up to 22 either way: both are
// exact doubles, so one multiplication or division rounds it correctly, as strtod does with the
// digits JUCE's reader hands it (it drops none below 18). None for other numbers.
std::optional<double> exactlyRoundedDecimal(std::string_view digits)
{
    std::int64_t mantissa = 0;
    int count = 0;
    int power = 0;
    bool fraction = false;
    std::size_t at = 0;
    for (; at < digits.size(); ++at)
    {
        const char c = digits[at];
        if (c == '.')
        {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (mantissa != 0 || c != '0' || fraction)
            ++count;
        mantissa = mantissa * 10 + (c - '0');
        if (fraction)
            --power;
        if (count > 15)
            return std::nullopt;
    }
    if (at < digits.size())
    {
        // The exponent: 'e' or 'E', a sign, digits.
        ++at;
        bool negative = false;
        if (at < digits.size() && (digits[at] == '-' || digits[at] == '+'))
            negative = digits[at++] == '-';
        int exponent = 0;
        for (; at < digits.size(); ++at)
        {
            exponent = exponent * 10 + (digits[at] - '0');
            if (exponent > 1000)
                return std::nullopt;
        }
        power += negative ? -exponent : exponent;
    }
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (power > 22 || power < -22)
        return std::nullopt;
    const auto value = static_cast<double>(mantissa);
    return power >= 0 ? value * powers[power] : value / powers[-power];
}
} // namespace

namespace
{
// A number token as JUCE's parser reads it: an integer, held as an int unless it needs 32 bits or
// more, or a double.
struct JuceNumber
{
    bool integer = false;
    bool wide = false;
    juce::int64 whole = 0;
    double real = 0.0;
};

std::optional<JuceNumber> readJuceNumber(std::string_view token)
{
    const bool negative = !token.empty() && token.front() == '-';
    const std::string_view digits = negative ? token.substr(1) : token;
    JuceNumber read;
    if (digits.find_first_of(".eE") == std::string_view::npos)
    {
        if (digits.empty() || digits.size() > 18)
            return std::nullopt;
        juce::int64 number = 0;
        for (const char c : digits)
            number = number * 10 + (c - '0');
        read.integer = true;
        read.wide = (number >> 31) != 0;
        read.whole = negative ? -number : number;
        return read;
    }
    if (const auto exact = exactlyRoundedDecimal(digits))
    {
        read.real = negative ? -*exact : *exact;
        return read;
    }
    // JUCE's reader reads a valid JSON number whole.
    char buffer[64];
    std::string longer;
    const char* terminated = buffer;
    if (digits.size() < sizeof buffer)
    {
        std::memcpy(buffer, digits.data(), digits.size());
        buffer[digits.size()] = 0;
    }
    else
        terminated = (longer = std::string(digits)).c_str();
    auto cursor = juce::CharPointer_UTF8(terminated);
    const double number = juce::CharacterFunctions::readDoubleValue(cursor);
    if (cursor.getAddress() != terminated + digits.size())
        return std::nullopt;
    read.real = negative ? -number : number;
    return read;
}
} // namespace

bool juceJsonNumber(std::string_view token, juce::var& value)
{
    const auto read = readJuceNumber(token);
    if (!read)
        return false;
    if (!read->integer)
        value = read->real;
    else if (read->wide)
        value = read->whole;
    else
        value = static_cast<int>(read->whole);
    return true;
}

bool juceJsonNumber(std::string_view token, double& value)
{
    const auto read = readJuceNumber(token);
    if (!read)
        return false;
    value = read->integer ? static_cast<double>(read->whole) : read->real;
    return true;
}

juce::var parseJson(const juce::String& text)
{
    juce::var result;
    return parseJson(text, result) ? result : juce::var();
}
} // namespace tvrn
