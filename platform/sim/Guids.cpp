/*
 * Converts GUIDs to and from one canonical text and draws new ones from a seeded engine. The
 * reserved set, the text scanner and the caller's held test all work on the text guidText writes,
 * so a GUID read in lower case still blocks its upper-case twin. Each draw advances the engine, so
 * what a run gets depends on the draws before it.
 */
#include "sim/Guids.h"

#include <cstdio>
#include <cstring>

namespace tvrn::sim
{
namespace
{
// Upper-case hexadecimal of the value's low digits, most significant first.
char* putHex(char* out, unsigned long value, int digits)
{
    constexpr char hex[] = "0123456789ABCDEF";
    // Fills from the right and drops digits above the width: 0x1A2 with 4 digits gives 01A2.
    for (int at = digits - 1; at >= 0; --at, value >>= 4)
        out[at] = hex[value & 0xF];
    return out + digits;
}
} // namespace

// What "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}" prints, without the formatter: every
// read of an item's GUID makes this text.
std::string guidText(const GUID& g)
{
    std::string text(38, '\0');
    char* out = text.data();
    *out++ = '{';
    out = putHex(out, g.Data1, 8);
    *out++ = '-';
    out = putHex(out, g.Data2, 4);
    *out++ = '-';
    out = putHex(out, g.Data3, 4);
    *out++ = '-';
    for (int i = 0; i < 8; ++i)
    {
        if (i == 2)
            *out++ = '-';
        out = putHex(out, g.Data4[i], 2);
    }
    *out = '}';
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
        // The second digit pushes the first into the high half: for "3F" the byte is 0x03, then
        // 0x3F.
        bytes[nibble / 2] = static_cast<unsigned char>(bytes[nibble / 2] << 4 | digit);
        ++nibble;
    }
    GUID g{};
    // Shifts make the result independent of the machine's byte order: bytes 12 34 56 78 give
    // 0x12345678.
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

void forEachGuidIn(std::string_view text, const std::function<void(const std::string&)>& found)
{
    constexpr std::size_t length = 38;
    // Resumes one character after each brace, so a brace that starts no GUID can't hide one right
    // behind it.
    for (auto at = text.find('{'); at != std::string_view::npos && at + length <= text.size();
         at = text.find('{', at + 1))
        if (const auto guid = parseGuid(text.substr(at, length)))
            found(guidText(*guid));
}

GUID GuidSource::next()
{
    // The result isn't added to reserved; only the engine moving on keeps later calls from
    // repeating it.
    GUID g = draw();
    while (reserved.count(guidText(g)) != 0)
        g = draw();
    return g;
}

GUID GuidSource::next(const std::function<bool(const std::string&)>& held)
{
    // Every candidate comes through next(), so a redraw after a held one is checked against
    // reserved again.
    GUID g = next();
    while (held(guidText(g)))
        g = next();
    return g;
}

void GuidSource::reserveAllIn(std::string_view text)
{
    forEachGuidIn(text, [this](const std::string& guid) { reserved.insert(guid); });
}

GUID GuidSource::draw()
{
    // The order of the two draws is part of the repeatable sequence: the first fills Data1 to
    // Data3, the second Data4.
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
