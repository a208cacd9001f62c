#include "ui/ValueFields.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tvrn::ui
{
namespace
{
// Six decimals, without the trailing zeros and point. std::to_chars ignores the process locale
// (a host may have set a decimal comma) and writes even the largest doubles in full.
std::string sixDecimals(double value)
{
    std::array<char, 400> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 6);
    std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
    if (text.find('.') != std::string::npos)
    {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    // A negative value that rounds to zero would otherwise read "-0".
    if (text == "-0")
        text = "0";
    return text;
}
} // namespace

juce::String displayNumber(const std::optional<double>& value)
{
    return value ? juce::String(sixDecimals(*value)) : juce::String("-");
}

juce::String editableNumber(const std::optional<double>& value)
{
    return value ? juce::String(sixDecimals(*value)) : juce::String();
}

std::optional<double> parseOptionalNumber(const juce::String& text, bool& ok)
{
    const auto cleaned = text.trim().replaceCharacter(',', '.').toStdString();
    ok = true;
    if (cleaned.empty())
        return std::nullopt;

    char* end = nullptr;
    errno = 0;
    const auto value = std::strtod(cleaned.c_str(), &end);
    if (end != cleaned.c_str() + cleaned.size() || errno != 0 || !std::isfinite(value))
    {
        ok = false;
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseOptionalInteger(const juce::String& text, bool& ok)
{
    auto value = parseOptionalNumber(text, ok);
    if (value && std::floor(*value) != *value)
    {
        ok = false;
        return std::nullopt;
    }
    return value;
}

void restrictToInteger(juce::TextEditor& editor)
{
    editor.setInputRestrictions(0, "0123456789");
}

void restrictToDecimal(juce::TextEditor& editor, bool allowNegative)
{
    editor.setInputRestrictions(0, allowNegative ? "-0123456789.," : "0123456789.,");
}
} // namespace tvrn::ui
