#include "model/GuidKey.h"

namespace tvrn
{
namespace
{
// Each byte's hexadecimal value, -1 for a byte that is no hexadecimal digit.
struct HexDigits
{
    signed char values[256];

    constexpr HexDigits() : values()
    {
        for (int c = 0; c < 256; ++c)
            values[c] = -1;
        for (int d = 0; d < 10; ++d)
            values['0' + d] = static_cast<signed char>(d);
        for (int d = 0; d < 6; ++d)
        {
            values['A' + d] = static_cast<signed char>(10 + d);
            values['a' + d] = static_cast<signed char>(10 + d);
        }
    }
};

constexpr HexDigits hexDigits;

int hexValue(char c)
{
    return hexDigits.values[static_cast<unsigned char>(c)];
}

constexpr std::size_t guidTextLength = 38;

// Where the 32 digits stand between the braces and the four dashes.
constexpr std::size_t digitAt[32] = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 15, 16, 17, 18,
                                     20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

// Sixteen digits from digitAt[first], with every digit's value or'ed into invalid: negative once
// one is no digit. No branch per digit, so the loop runs straight through.
std::uint64_t half(std::string_view text, std::size_t first, int& invalid)
{
    std::uint64_t value = 0;
    for (std::size_t i = first; i < first + 16; ++i)
    {
        const int digit = hexValue(text[digitAt[i]]);
        invalid |= digit;
        value = (value << 4) | static_cast<std::uint64_t>(digit & 0xF);
    }
    return value;
}
} // namespace

std::optional<GuidKey> GuidKey::parse(std::string_view text)
{
    if (text.size() != guidTextLength || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
        text[14] != '-' || text[19] != '-' || text[24] != '-')
        return std::nullopt;
    int invalid = 0;
    GuidKey key;
    key.high = half(text, 0, invalid);
    key.low = half(text, 16, invalid);
    if (invalid < 0)
        return std::nullopt;
    return key;
}
} // namespace tvrn
