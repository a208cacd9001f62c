#pragma once
// What REAPER can add by name: JS effects in its Effects folder and the plug-ins its scan found.

#include <string>
#include <string_view>
#include <vector>

namespace tvrn::sim
{
struct InstalledEffect
{
    // "JS", "VST3", "VST", "CLAP" or "AU": what REAPER shows in front of the name.
    std::string type;
    std::string name;
    // A JS effect's file under the Effects folder, which its chunk block names; empty for the others.
    std::string file;

    bool operator==(const InstalledEffect&) const = default;
};

// A name as TrackFX_AddByName is asked for it: a type prefix ("JS:", "VST3:", "VST2:" or "VST:" for
// VST, "CLAP:", "AU:", "DX:") restricts it to that type; without one any type matches.
struct AskedEffect
{
    std::string type;
    std::string name;

    static AskedEffect parse(std::string_view asked);
    bool matches(std::string_view effectType, std::string_view effectName) const
    {
        return effectName == name && (type.empty() || effectType == type);
    }
};

class EffectCatalogue
{
public:
    // Effects on a track that are not installed here (added by hand or loaded with a project) count
    // as VST3 plug-ins.
    static constexpr std::string_view otherType = "VST3";

    // A JS effect; installed again under the same name, it names the new file.
    void installJs(std::string name, std::string file);
    // A plug-in REAPER's scan found, of a type other than JS; false for an unknown type or no name.
    bool installPlugin(std::string type, std::string name);
    static bool isPluginType(std::string_view type);
    const std::vector<InstalledEffect>& installed() const { return effects; }

    // The first installed effect the asked name adds, or null when none is installed.
    const InstalledEffect* find(const AskedEffect& asked) const;
    // The type an effect of this name has when its instance names none.
    std::string typeOf(const std::string& name) const;
    static std::string shownName(const std::string& type, const std::string& name)
    {
        return type + ": " + name;
    }

    // A JS effect's chunk block names its file; other effects their name.
    std::string fileOf(const std::string& name) const;
    std::string nameOf(const std::string& file) const;

private:
    std::vector<InstalledEffect> effects;
};
} // namespace tvrn::sim
