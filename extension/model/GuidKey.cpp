#include "model/GuidKey.h"

namespace tvrn
{
namespace
{
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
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
