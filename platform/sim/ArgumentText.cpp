/*
 * Writes one call argument as log text, the parameter's static type choosing the overload. Pointer
 * overloads test for null before they read anything, and handles go through one helper that prints
 * their type name in place of the address, so the text does not vary with where objects lie in
 * memory.
 */
#include "sim/ArgumentText.h"

#include "sim/Guids.h"

#include <charconv>

namespace tvrn::sim
{
namespace
{
std::string handleText(const void* handle, const char* type)
{
    return handle == nullptr ? "null" : std::string("<") + type + ">";
}
} // namespace

std::string argText(int value)
{
    return std::to_string(value);
}

std::string argText(long value)
{
    return std::to_string(value);
}

std::string argText(double value)
{
    char text[64];
    // to_chars gives the shortest digits that read back as the same double, whatever the locale:
    // 2.0 becomes 2 and 0.5 stays 0.5. It writes no terminating null, so the end pointer bounds
    // the string.
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

std::string argText(bool value)
{
    return value ? "true" : "false";
}

std::string argText(const char* text)
{
    return text == nullptr ? "null" : "\"" + std::string(text) + "\"";
}

std::string argText(char* buffer)
{
    return buffer == nullptr ? "null" : "<buf>";
}

std::string argText(const GUID* guid)
{
    return guid == nullptr ? "null" : guidText(*guid);
}

std::string argText(const int* value)
{
    return value == nullptr ? "null" : "&" + std::to_string(*value);
}

std::string argText(ReaProject* handle)
{
    return handleText(handle, "ReaProject");
}

std::string argText(MediaTrack* handle)
{
    return handleText(handle, "MediaTrack");
}

std::string argText(MediaItem* handle)
{
    return handleText(handle, "MediaItem");
}

std::string argText(MediaItem_Take* handle)
{
    return handleText(handle, "MediaItem_Take");
}

std::string argText(PCM_source* handle)
{
    return handleText(handle, "PCM_source");
}

std::string argText(HWND handle)
{
    return handleText(handle, "HWND");
}

std::string argText(screensetNewCallbackFunc callback)
{
    return callback == nullptr ? "null" : "<fn>";
}
std::string argText(void* pointer)
{
    return pointer == nullptr ? "null" : "<ptr>";
}
} // namespace tvrn::sim
