#pragma once

#include "sim/Guids.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tvrn::sim
{
enum class Kind
{
    project,
    track,
    item,
    take,
    source
};

// Which handles point at live simulator objects, so a deleted or foreign handle is told apart
// without being dereferenced.
class Liveness
{
public:
    void add(const void* object, Kind kind) { live[object] = kind; }
    void remove(const void* object) { live.erase(object); }
    bool is(const void* object, Kind kind) const
    {
        const auto it = live.find(object);
        return it != live.end() && it->second == kind;
    }

private:
    std::unordered_map<const void*, Kind> live;
};

// A simulator object that REAPER hands out as a handle: live from construction until retired.
class LiveObject
{
public:
    LiveObject(Liveness& registry, Kind kind) : liveness(registry) { liveness.add(this, kind); }
    virtual ~LiveObject() { liveness.remove(this); }
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

    // Its handle stops working; the memory stays until the simulator goes, so no new object
    // can take over a deleted one's address.
    virtual void retire() { liveness.remove(this); }

private:
    Liveness& liveness;
};

// Deleted objects, kept until the simulator is destroyed.
class Graveyard
{
public:
    void bury(std::unique_ptr<LiveObject> object)
    {
        if (object != nullptr)
        {
            object->retire();
            dead.push_back(std::move(object));
        }
    }

private:
    std::vector<std::unique_ptr<LiveObject>> dead;
};

// Installed effects whose chunk block names a file other than the name REAPER reports, as a JSFX
// does ("TVRN Header" is written <JS "ZOLV/TVRN Header"). REAPER shows an effect's name with its
// type in front ("JS: TVRN Header"; effects not installed here count as VST3 plug-ins), and finds
// one by its name with or without that prefix.
class EffectCatalogue
{
public:
    void install(std::string name, std::string file) { files[std::move(name)] = std::move(file); }
    std::string shownName(const std::string& name) const
    {
        return (files.count(name) != 0 ? "JS: " : "VST3: ") + name;
    }
    // The name an effect is asked for by, without a type prefix such as "JS:".
    static std::string_view plainName(std::string_view asked)
    {
        for (std::string_view prefix : {"JS:", "VST3:", "VST:", "AU:", "CLAP:", "DX:"})
            if (asked.substr(0, prefix.size()) == prefix)
            {
                asked.remove_prefix(prefix.size());
                while (!asked.empty() && asked.front() == ' ')
                    asked.remove_prefix(1);
                break;
            }
        return asked;
    }
    std::string fileOf(const std::string& name) const
    {
        const auto it = files.find(name);
        return it == files.end() ? name : it->second;
    }
    std::string nameOf(const std::string& file) const
    {
        for (const auto& [name, named] : files)
            if (named == file)
                return name;
        return file;
    }

private:
    std::map<std::string, std::string> files;
};

// What every simulator object is built with.
struct World
{
    Liveness liveness;
    GuidSource guids;
    Graveyard graveyard;
    EffectCatalogue effects;
};
} // namespace tvrn::sim
