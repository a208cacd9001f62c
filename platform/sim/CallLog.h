#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tvrn::sim
{
// One REAPER call as the extension made it.
struct Call
{
    std::string name;
    std::vector<std::string> args;
    // The GUIDs of the live tracks, items and takes the call names (a take's item too), in argument
    // order: which objects a call was about, where the arguments only say <MediaItem>.
    std::vector<std::string> objects;

    // "EnumProjects(-1, <buf>, 4096)"
    std::string text() const;
};

// Every REAPER function call made through GetFunc's table, in order.
class CallLog
{
public:
    void record(Call call);
    // Every call is noted, recorded or not: benchmarks count calls without keeping them.
    void note() { ++made; }
    std::size_t callsMade() const { return made; }
    void clear()
    {
        entries.clear();
        made = 0;
    }
    // Benchmarks switch recording off: REAPER keeps no such log, so it is no cost of a call.
    void setRecording(bool on) { recordingOn = on; }
    bool recording() const { return recordingOn; }

    const std::vector<Call>& all() const { return entries; }
    std::vector<Call> to(std::string_view name) const;
    int count(std::string_view name) const;
    // The calls' texts, optionally only those of one function.
    std::vector<std::string> texts(std::string_view name = {}) const;
    bool contains(std::string_view callText) const;

private:
    std::vector<Call> entries;
    bool recordingOn = true;
    std::size_t made = 0;
};
} // namespace tvrn::sim
