#pragma once

#include <string_view>

namespace tvrn::sim
{
// Copies at most size - 1 bytes and a terminating zero into a caller's buffer, as REAPER does,
// so that a caller's fixed buffer limit shows. Nothing is written for a null buffer or size < 1.
void copyOut(char* dest, int size, std::string_view text);

// The size REAPER assumes for "NeedBig" buffers that come without a size.
inline constexpr int needBigSize = 65536;
} // namespace tvrn::sim
