#pragma once

#include "reaper/ReaperPlugin.h"

#include <memory>
#include <string>
#include <vector>

namespace tvrn::sim
{
// A media source. A "SECTION" source has no file of its own; its parent has.
struct SimSource
{
    std::string file;
    std::string type;
    SimSource* parent = nullptr;

    PCM_source* handle() { return reinterpret_cast<PCM_source*>(this); }
};

// Owns every source for the simulator's life, as REAPER keeps sources alive while any take
// may still name them.
class SourcePool
{
public:
    SimSource* create(std::string file, std::string type, SimSource* parent = nullptr);
    bool owns(const void* handle) const;
    // REAPER's type name for a file, from its extension ("WAVE" for .wav).
    static std::string typeForFile(const std::string& file);

private:
    std::vector<std::unique_ptr<SimSource>> sources;
};
} // namespace tvrn::sim
