#include "link/LinkLineBuffer.h"

namespace tvrn::link
{
namespace
{
// No character of UTF-8 takes more bytes, so a longer rest is over the limit whatever it holds (bytes
// that are no UTF-8 would otherwise not be counted at all).
constexpr std::size_t maximumBytes = 4 * LinkLineBuffer::maximumCharacters;

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

std::size_t characterCount(std::string_view bytes)
{
    std::size_t count = 0;
    for (const char byte : bytes)
        if (!isContinuationByte(byte))
            ++count;
    return count;
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && isWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}
} // namespace

bool LinkLineBuffer::append(std::string_view bytes, std::vector<std::string>& lines)
{
    for (auto end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n'))
    {
        pending.append(bytes.substr(0, end));
        if (auto line = trimmed(pending); !line.empty())
            lines.push_back(std::move(line));
        clear();
        bytes.remove_prefix(end + 1);
    }
    pending.append(bytes);
    pendingCharacters += characterCount(bytes);
    if (pendingCharacters <= maximumCharacters && pending.size() <= maximumBytes)
        return true;
    clear();
    return false;
}

void LinkLineBuffer::clear()
{
    pending.clear();
    pendingCharacters = 0;
}
} // namespace tvrn::link
