#pragma once

#include "reaper/ReaperPlugin.h"

#include <memory>
#include <set>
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
    // Set once a take has it: REAPER gives a take a copy of a source another take already has.
    bool used = false;

    PCM_source* handle() { return reinterpret_cast<PCM_source*>(this); }
};

// Owns every source for the simulator's life, as REAPER keeps sources alive while any take
// may still name them.
class SourcePool
{
public:
    SimSource* create(std::string file, std::string type, SimSource* parent = nullptr);
    // A live source's handle; false once destroyed.
    bool owns(const void* handle) const;
    // PCM_Source_Destroy: the source and the parents it owns stop being sources; their memory stays.
    // Destroying one a take still has is counted, a fault REAPER would crash on later.
    void destroy(SimSource* source, bool stillUsed);
    // The sources not destroyed: a caller that replaces a take's source and never destroys the old
    // one leaves one more alive per call.
    int liveCount() const { return static_cast<int>(live.size()); }
    int destroyedWhileUsed() const { return destroyedInUse; }
    // REAPER's type name for a file, from its extension ("WAVE" for .wav).
    static std::string typeForFile(const std::string& file);

private:
    std::vector<std::unique_ptr<SimSource>> sources;
    std::set<const void*> live;
    int destroyedInUse = 0;
};
} // namespace tvrn::sim
