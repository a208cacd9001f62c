/*
 * Creates media sources and tracks which of them still count as live, apart from who owns their
 * memory.
 */
#include "sim/SimSource.h"

#include <algorithm>
#include <cctype>

namespace tvrn::sim
{
SimSource* SourcePool::create(std::string file, std::string type, SimSource* parent)
{
    // Each source has its own heap block that is kept after destroy, so its address is not reused
    // and an old handle cannot match a newer source.
    sources.push_back(std::make_unique<SimSource>(SimSource{std::move(file), std::move(type), parent}));
    live.insert(sources.back().get());
    return sources.back().get();
}

bool SourcePool::owns(const void* handle) const
{
    return live.count(handle) != 0;
}

void SourcePool::destroy(SimSource* source, bool stillUsed)
{
    // Null, foreign and already destroyed sources are ignored and not counted.
    if (source == nullptr || live.count(source) == 0)
        return;
    if (stillUsed)
        ++destroyedInUse;
    // A section owns the source it cuts from.
    for (SimSource* s = source; s != nullptr && live.count(s) != 0; s = s->parent)
        live.erase(s);
}

std::string SourcePool::typeForFile(const std::string& file)
{
    const auto dot = file.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
    // The unsigned char matters: std::tolower is undefined for negative values. "Take.01.WAV"
    // becomes "wav" and so "WAVE".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "wav" || ext == "aif" || ext == "aiff" || ext == "w64")
        return "WAVE";
    if (ext == "mp3")
        return "MP3";
    if (ext == "flac")
        return "FLAC";
    if (ext == "ogg")
        return "VORBIS";
    if (ext == "mid" || ext == "midi")
        return "MIDI";
    if (ext == "mp4" || ext == "mov" || ext == "m4v")
        return "VIDEO";
    return "UNKNOWN";
}
} // namespace tvrn::sim
