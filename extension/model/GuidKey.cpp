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

bool isDash(std::size_t at)
{
    return at == 9 || at == 14 || at == 19 || at == 24;
}
} // namespace

std::optional<GuidKey> GuidKey::parse(std::string_view text)
{
    if (text.size() != guidTextLength || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    GuidKey key;
    int digits = 0;
    for (std::size_t at = 1; at + 1 < guidTextLength; ++at)
    {
        if (isDash(at))
        {
            if (text[at] != '-')
                return std::nullopt;
            continue;
        }
        const int value = hexValue(text[at]);
        if (value < 0)
            return std::nullopt;
        std::uint64_t& half = digits < 16 ? key.high : key.low;
        half = (half << 4) | static_cast<std::uint64_t>(value);
        ++digits;
    }
    return key;
}
} // namespace tvrn
