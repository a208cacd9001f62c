/*
 * Writes and reads the exchange payload as plain JSON or as a header followed by an array of
 * shifted byte values. Encoding turns the payload into one line of JSON and shifts its bytes;
 * decoding finds the header, undoes the shift and rebuilds that text. Both readers end in the same
 * strict check, so either form yields a JSON object or none.
 */
#include "model/CueListDataCodec.h"

#include "model/LegacySchema.h"
#include "shared/JsonLine.h"
#include "shared/JsonParse.h"

#include <cmath>
#include <string_view>

namespace tvrn::legacy
{
namespace
{
// Added to every byte by the writer and taken off by the reader.
constexpr double byteShift = 24.0;

// Strict JSON first: JUCE's own reader also takes single quotes, "\a" and text after the value.
std::optional<juce::var> strictObject(std::string_view text)
{
    if (!oneLineJson(text))
        return std::nullopt;
    return parseObject(std::string(text));
}

std::optional<unsigned char> unshiftedByte(const juce::var& element)
{
    double value = 0.0;
    if (element.isInt() || element.isInt64())
        value = static_cast<double>(static_cast<juce::int64>(element));
    else if (element.isDouble())
        value = static_cast<double>(element);
    else
        return std::nullopt;
    // Must come before the conversion to a byte, which is undefined for values outside the range.
    if (!std::isfinite(value))
        return std::nullopt;
    // Fractions are cut off before the shift is undone: 147.9 becomes 147, then 123, the byte of
    // "{". Accepted numbers thus run from 24 to just under 280.
    const double byte = std::trunc(value) - byteShift;
    if (byte < 0.0 || byte > 255.0)
        return std::nullopt;
    return static_cast<unsigned char>(byte);
}
} // namespace

std::string exportFileText(const juce::var& payload)
{
    return json::toIndentedText(payload);
}

std::optional<juce::var> readExportFile(const std::string& text)
{
    return strictObject(text);
}

std::string headerLine()
{
    return "ZOLV Reaper Plugin Exchange Format: <3>\n";
}

std::string encodeCueListDataFile(const juce::var& payload)
{
    const std::string text = json::toLine(payload);
    juce::Array<juce::var> numbers;
    numbers.ensureStorageAllocated(static_cast<int>(text.size()));
    for (const char c : text)
        numbers.add(static_cast<int>(static_cast<unsigned char>(c)) + static_cast<int>(byteShift));
    return headerLine() + juce::JSON::toString(numbers, true).toStdString();
}

std::optional<juce::var> decodeCueListDataFile(const std::string& text)
{
    const std::string header = headerLine();
    const auto start = text.find(header);
    // A header with nothing after it is refused here, before any parsing.
    if (start == std::string::npos || start + header.size() == text.size())
        return std::nullopt;
    const std::string body = text.substr(start + header.size());
    const juce::var parsed = parseJson(juce::String::fromUTF8(body.data(), static_cast<int>(body.size())));
    const auto* elements = parsed.getArray();
    if (elements == nullptr)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(elements->size()));
    for (const auto& element : *elements)
    {
        const auto byte = unshiftedByte(element);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    // The text ends at the first zero byte, if there is one; whatever follows it is ignored.
    return strictObject(std::string_view(bytes).substr(0, bytes.find('\0')));
}
} // namespace tvrn::legacy
