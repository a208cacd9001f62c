#include "sim/Guids.h"

#include <cstdio>
#include <cstring>

namespace tvrn::sim
{
std::string guidText(const GUID& g)
{
    char text[64];
    std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

namespace
{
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
} // namespace

std::optional<GUID> parseGuid(std::string_view text)
{
    static constexpr std::string_view shape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (text.size() != shape.size())
        return std::nullopt;
    unsigned char bytes[16] = {};
    int nibble = 0;
    for (std::size_t i = 0; i < shape.size(); ++i)
    {
        if (shape[i] != 'X')
        {
            if (text[i] != shape[i])
                return std::nullopt;
            continue;
        }
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return std::nullopt;
        bytes[nibble / 2] = static_cast<unsigned char>(bytes[nibble / 2] << 4 | digit);
        ++nibble;
    }
    GUID g{};
    g.Data1 = unsigned(bytes[0]) << 24 | unsigned(bytes[1]) << 16 | unsigned(bytes[2]) << 8 | bytes[3];
    g.Data2 = static_cast<unsigned short>(bytes[4] << 8 | bytes[5]);
    g.Data3 = static_cast<unsigned short>(bytes[6] << 8 | bytes[7]);
    std::memcpy(g.Data4, bytes + 8, 8);
    return g;
}

bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

GUID GuidSource::next()
{
    GUID g = draw();
    while (reserved.count(guidText(g)) != 0)
        g = draw();
    return g;
}

GUID GuidSource::draw()
{
    const auto high = engine();
    const auto low = engine();
    GUID g{};
    g.Data1 = static_cast<unsigned>(high >> 32);
    g.Data2 = static_cast<unsigned short>(high >> 16);
    g.Data3 = static_cast<unsigned short>(high);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = static_cast<unsigned char>(low >> (8 * (7 - i)));
    return g;
}
} // namespace tvrn::sim
