#pragma once
// How the call log writes each argument of a REAPER call: numbers as values, texts quoted,
// caller buffers as <buf>, output pointers as <out>, handles by their type, null as null.

#include "reaper/ReaperPlugin.h"

#include <string>

namespace tvrn::sim
{
std::string argText(int value);
std::string argText(long value);
std::string argText(double value);
std::string argText(bool value);
std::string argText(const char* text);
std::string argText(char* buffer);
std::string argText(const GUID* guid);
std::string argText(const int* value);
std::string argText(ReaProject* handle);
std::string argText(MediaTrack* handle);
std::string argText(MediaItem* handle);
std::string argText(MediaItem_Take* handle);
std::string argText(PCM_source* handle);
std::string argText(HWND handle);
std::string argText(screensetNewCallbackFunc callback);
std::string argText(void* pointer);

// Every other pointer is somewhere REAPER writes an answer.
template <typename T> std::string argText(T* out)
{
    return out == nullptr ? "null" : "<out>";
}
} // namespace tvrn::sim
