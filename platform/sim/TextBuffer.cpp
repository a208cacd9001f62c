/*
 * Bounds the copy by both the text and the buffer: size 4 turns "hello" into "hel" and a zero.
 */
#include "sim/TextBuffer.h"

#include <algorithm>
#include <cstring>

namespace tvrn::sim
{
void copyOut(char* dest, int size, std::string_view text)
{
    if (dest == nullptr || size < 1)
        return;
    const auto count = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(dest, text.data(), count);
    dest[count] = '\0';
}
} // namespace tvrn::sim
